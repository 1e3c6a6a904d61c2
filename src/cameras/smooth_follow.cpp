#include "cameras/smooth_follow.h"

#include <algorithm>
#include <cmath>

#include "game/saved_keys.h"
#include "game/saved_values.h"
#include "platform/engine.h"

namespace game {

using platform::Vec3;

void SmoothFollow::start() { startRoutine(startUp()); }

platform::Routine SmoothFollow::startUp()
{
    if (const ScreenResolution* resolution = findResolution(store().getInt(keys::kResolution))) {
        // No aspect is forced on the camera: on a display of another shape the window keeps the
        // display's own mode, and the picture follows it rather than being squashed to 16:9.
        screen().setResolution(resolution->width, resolution->height, true);
    }

    // Every entry into the scene loads it twice: the first pass asks for the reload.
    if (store().getInt(keys::kLoaded) == kYes) {
        store().setInt(keys::kLoaded, kLoadedSecondPass);
    } else {
        scenes().reloadActive();
        store().setInt(keys::kLoaded, kYes);
    }

    co_await platform::endOfFrame();
    platform::GameObject* player = scene().findWithTag("Player");
    if (!player) co_return;
    target = player->transform();
    CarRigidBody = player->getComponent<platform::Rigidbody>();
}

Vec3 SmoothFollow::pivot(float yaw) const { return target->position() + platform::quatFromEuler({0.0f, yaw, 0.0f}) * offset; }

std::optional<CameraView> SmoothFollow::restingView() const
{
    if (!target) return std::nullopt;
    const float yaw = target->eulerAngles().y;
    const Vec3 at = pivot(yaw);
    const float r = yaw * platform::kDegToRad;
    return CameraView{at - distance * Vec3(std::sin(r), 0.0f, std::cos(r)) + Vec3(0.0f, height, 0.0f), at};
}

void SmoothFollow::lateUpdate()
{
    if (!target || !CarRigidBody) return;
    const float dt = time().deltaTime();
    const float wantedYaw = target->eulerAngles().y;
    // The look back turns the pivot's offset with it: the camera looks ahead of where it faces.
    const Vec3 pivot = this->pivot(wantedYaw + lookYaw);
    const float wantedHeight = pivot.y + height;

    platform::Transform& self = transform();
    float currentYaw = self.eulerAngles().y - mLookApplied;
    float currentHeight = self.position().y;

    const float speed = glm::length(CarRigidBody->velocity());
    rotationDamping = 3.0f * std::min(1.0f, speed * 3.0f / 40.0f);

    float d = wantedYaw - currentYaw;
    d -= std::floor(d / 360.0f) * 360.0f;
    if (d > 180.0f) d -= 360.0f;
    currentYaw += d * platform::clamp01(rotationDamping * dt);
    currentHeight += (wantedHeight - currentHeight) * platform::clamp01(heightDamping * dt);

    mLookApplied = lookYaw;
    const float yaw = (currentYaw + lookYaw) * platform::kDegToRad;
    Vec3 position = pivot - distance * Vec3(std::sin(yaw), 0.0f, std::cos(yaw));
    position.y = currentHeight;
    self.setPosition(position);
    self.lookAt(pivot, {0.0f, 1.0f, 0.0f});
}

} // namespace game
