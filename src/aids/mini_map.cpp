#include "aids/mini_map.h"

#include <cmath>

#include "platform/scene/scene.h"
#include "platform/scene/transform.h"

namespace game::aids {

void MiniMap::start()
{
    if (mapCamera) {
        // Straight down with +z at the top of the map.
        mapCamera->transform().setEulerAngles({90.0f, 0.0f, 0.0f});
        const float height = 0.5f * kSpan / std::tan(glm::radians(0.5f * mapCamera->fieldOfView));
        mapCamera->farClipPlane = height + 20.0f;
        mapCamera->nearClipPlane = 1.0f;
    }
}

void MiniMap::lateUpdate()
{
    if (!mVehicle) mVehicle = scene().findWithTag("Player");
    const bool on = mapCamera && mVehicle && game::levelRunning(report);
    if (mapCamera) mapCamera->setEnabled(on);
    if (frame) frame->setActive(on);
    if (!on) return;
    const float height = 0.5f * kSpan / std::tan(glm::radians(0.5f * mapCamera->fieldOfView));
    const platform::Vec3 p = mVehicle->transform().position();
    mapCamera->transform().setPosition({p.x, p.y + height, p.z});
}

void MiniMap::onDisable()
{
    if (mapCamera) mapCamera->setEnabled(false);
    if (frame) frame->setActive(false);
}

} // namespace game::aids
