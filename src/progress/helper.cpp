#include "progress/helper.h"

#include "platform/engine.h"
#include "platform/render/mesh_renderer.h"

namespace game {

void Helper::start() { startRoutine(startup()); }

void Helper::onEnable()
{
    // The input component hides the arrow 0.03 s into the level, which stops the start-up
    // routine before it finds the place: shown again, the arrow finishes its start-up.
    if (started() && !Started) startRoutine(startup());
}

platform::Routine Helper::startup()
{
    // The garage shows the vehicle model, arrow included, with nowhere to point.
    if (scenes().activeSceneName() == "Garage") {
        scene().destroy(gameObject());
        co_return;
    }
    co_await platform::wait(kFindDelay);
    Started = true;
    Target = scene().findWithTag("ParkPlace");
}

void Helper::update()
{
    if (!Started) return;
    platform::Transform& arrow = transform();
    arrow.setRotation(platform::quatFromEuler({0.0f, arrow.eulerAngles().y, 0.0f}));
    platform::GameObject* target = Target.get();
    if (!target) return;
    const platform::Vec3 targetPosition = target->transform().position();
    const float d = glm::distance(arrow.position(), targetPosition);
    if (d <= DistanceToHide) {
        if (auto* renderer = gameObject().getComponentInChildren<platform::MeshRenderer>()) renderer->setEnabled(false);
    } else {
        arrow.lookAt(targetPosition);
    }
}

} // namespace game
