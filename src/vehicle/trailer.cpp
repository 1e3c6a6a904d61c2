/*
 * Copies each wheel collider's simulated pose to the mesh of the same index every frame.
 */
#include "vehicle/trailer.h"

#include "platform/engine.h"

namespace game {

void Trailer::start()
{
    // The body is reached through the first wheel, so at least one collider must be assigned; at()
    // throws otherwise.
    platform::Ref<platform::Rigidbody>(Wheel_Colliders.at(0)->attachedRigidbody())->setCenterOfMass(centerOfMass);
    rigid = gameObject().getComponent<platform::Rigidbody>();
    rigid->setInterpolation(platform::RigidbodyInterpolation::Interpolate);
}

void Trailer::update()
{
    for (std::size_t i = 0; i < Wheel_Colliders.size(); ++i) {
        platform::Vec3 position;
        platform::Quat rotation;
        Wheel_Colliders[i]->getWorldPose(position, rotation);
        // Each collider needs a transform at its own index.
        Wheel_Transforms.at(i)->setPositionAndRotation(position, rotation);
    }
    for (auto& wheel : Wheel_Colliders) wheel->motorTorque = wheel->isGrounded() ? kRollingTorque : 0.0f;
}

} // namespace game
