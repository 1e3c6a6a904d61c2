#include "scenes/traffic_vehicle.h"

#include "platform/scene/game_object.h"
#include "platform/time.h"

namespace scenes {

namespace {
/// A step longer than this is the next departure, not driving: the vehicle is set down there.
constexpr float kJumpMetres = 2.0f;
} // namespace

void TrafficVehicle::start()
{
    mBody = gameObject().getComponent<platform::Rigidbody>();
    moveTo(0.0f, true);
}

void TrafficVehicle::fixedUpdate()
{
    mElapsed += time().deltaTime();
    moveTo(mElapsed, false);
}

void TrafficVehicle::moveTo(float t, bool teleport)
{
    const GroundPose p = data.poseAt(t);
    const platform::Vec3 now = transform().position();
    const platform::Vec3 at{p.position.x, now.y, p.position.y};
    const platform::Quat facing = platform::quatFromEuler({0.0f, p.heading, 0.0f});
    if (teleport || !mBody || glm::length(at - now) > kJumpMetres) {
        transform().setPositionAndRotation(at, facing);
        return;
    }
    mBody->movePosition(at);
    mBody->moveRotation(facing);
}

} // namespace scenes
