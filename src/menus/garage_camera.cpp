/*
 * Turns the camera to its target each frame and moves it between listed positions. The public
 * calls settle the station index first, then glideTo starts a routine that moves the transform
 * over several frames.
 */
#include "menus/garage_camera.h"

#include "platform/input/input.h"
#include "platform/time.h"

namespace game {

void GarageCamera::update()
{
    if (platform::Transform* t = target.get()) transform().lookAt(t->position(), {0.0f, 1.0f, 0.0f});
    if (input().getKeyDown(platform::Key::N)) NextTarget();
}

void GarageCamera::NextTarget()
{
    const int last = static_cast<int>(camPosition.size()) - 1;
    // Wraps after the last station: with three, 0, 1, 2 and then 0 again.
    targetPosition = targetPosition >= last ? 0 : targetPosition + 1;
    glideTo(targetPosition);
}

void GarageCamera::DeActivateTarget()
{
    if (targetPosition != 1) return;
    targetPosition = 0;
    glideTo(targetPosition);
}

void GarageCamera::GoTarget(int number)
{
    if (number >= 0 && number < static_cast<int>(camPosition.size())) targetPosition = number;
    glideTo(targetPosition);
}

void GarageCamera::SetTarget(platform::Ref<platform::Transform> transform_t) { target = transform_t; }

void GarageCamera::glideTo(int station)
{
    // The list must hold this station, since at() throws on an index outside it.
    const platform::Vec3 end = camPosition.at(static_cast<std::size_t>(station));
    startRoutine(MoveResource(platform::Ref<platform::Transform>(transform()), end, cameraMoveSpeed));
}

platform::Routine GarageCamera::MoveResource(platform::Ref<platform::Transform> resourceTransform,
                                             platform::Vec3 endPosition, float speed)
{
    const platform::Vec3 from = resourceTransform->position();
    float t = 0.0f;
    while (t < 1.0f) {
        t += time().deltaTime() * speed;
        // The clamp keeps a long last frame from overshooting: t = 1.2 still lands on the end
        // position.
        resourceTransform->setPosition(from + (endPosition - from) * platform::clamp01(t));
        co_await platform::nextFrame();
    }
}

} // namespace game
