/*
 * Derives each wheel's spring, damper, force point and, when asked, travel from the mass it
 * carries. All of it is worked out afresh each frame, so shifting load or edited settings take
 * effect at once, overwriting values set on the colliders elsewhere.
 */
#include "vehicle/easy_suspension.h"

#include <cmath>

#include "platform/engine.h"
#include "platform/physics/rigidbody.h"
#include "platform/physics/wheel_collider.h"

namespace game {

void EasySuspension::update()
{
    platform::Rigidbody& body = *platform::Ref<platform::Rigidbody>(gameObject().getComponent<platform::Rigidbody>());
    const float gravity = glm::length(physics().gravity());
    for (platform::WheelCollider* wheel : mWheels.of(gameObject())) {
        const float m = wheel->sprungMass();
        platform::JointSpring spring = wheel->suspensionSpring;
        // This equals mass times frequency squared: 400 kg at 10 gives a spring of 40000, and with
        // ratio 0.8 a damper of 2 * 0.8 * sqrt(40000 * 400) = 6400.
        spring.spring = std::pow(std::sqrt(m) * naturalFrequency, 2.0f);
        spring.damper = 2.0f * dampingRatio * std::sqrt(spring.spring * m);
        wheel->suspensionSpring = spring;

        const platform::Vec3 p = transform().inverseTransformPoint(wheel->transform().position());
        wheel->forceAppPointDistance = (body.centerOfMass().y - p.y + wheel->radius) - forceShift;

        // A wheel carrying no mass has no spring to size the travel from.
        if (spring.targetPosition > 0.0f && setSuspensionDistance && spring.spring > 0.0f)
            wheel->suspensionDistance = m * gravity / (spring.targetPosition * spring.spring);
    }
}

} // namespace game
