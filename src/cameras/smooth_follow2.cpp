/*
 * Finds the object tagged Player once at the start, then eases the camera towards a point in that
 * object's frame after each update.
 */
#include "cameras/smooth_follow2.h"

#include "platform/engine.h"

namespace game {

using platform::Vec3;

void SmoothFollow2::start()
{
    if (platform::GameObject* player = scene().findWithTag("Player")) target = player->transform();
}

void SmoothFollow2::lateUpdate()
{
    if (!target) return;
    const float dt = time().deltaTime();
    const Vec3 wanted = target->transformPoint({0.0f, height, followBehind ? -distance : distance});
    platform::Transform& self = transform();
    // With damping 5, a 0.1 s frame covers half the gap; the clamp keeps a frame over 0.2 s from
    // overshooting.
    const Vec3 position = self.position() + (wanted - self.position()) * platform::clamp01(dt * damping);
    self.setPosition(position);
    if (smoothRotation) {
        const platform::Quat wantedRotation = platform::lookRotation(target->position() - position, target->up());
        self.setRotation(platform::slerp(self.rotation(), wantedRotation, dt * rotationDamping));
    } else {
        self.lookAt(target->position(), target->up());
    }
}

} // namespace game
