/*
 * Connects a wheel component to the physics world and answers queries from the state it shares
 * with the simulation. Enabling adds the wheel to the world and disabling removes it. Contact,
 * spin and steering come from that state, while the pose combines it with the current transform.
 * The friction curve depends on nothing but its own fields.
 */
#include "platform/physics/wheel_collider.h"

#include <cmath>

#include "platform/engine.h"
#include "platform/physics/physics_world.h"
#include "platform/physics/rigidbody.h"
#include "platform/physics/wheel_model.h"

namespace platform {

float WheelFrictionCurve::evaluate(float slip) const
{
    const float x = std::abs(slip);
    // An infinite or NaN slip counts as full sliding.
    if (!std::isfinite(x)) return asymptoteValue * stiffness;
    float v;
    if (!(extremumSlip > 0.0f)) {
        v = x <= asymptoteSlip ? extremumValue : asymptoteValue;
    } else if (x < extremumSlip) {
        // Rises from zero with slope 2·value/slip and flattens at the extremum.
        const float t = x / extremumSlip;
        v = extremumValue * t * (2.0f - t);
    } else if (x < asymptoteSlip) {
        const float t = (x - extremumSlip) / (asymptoteSlip - extremumSlip);
        v = extremumValue + (asymptoteValue - extremumValue) * t * t * (3.0f - 2.0f * t);
    } else {
        v = asymptoteValue;
    }
    return v * stiffness;
}

WheelCollider::WheelCollider() : mState(std::make_unique<detail::WheelState>()) {}

WheelCollider::~WheelCollider()
{
    // The world refers to wheels by pointer, so one still registered must be taken out before it
    // dies.
    if (mState->world) mState->world->removeWheel(*this);
}

float WheelCollider::sprungMass() const
{
    return mSprungMassOverride > 0.0f ? mSprungMassOverride : mState->autoSprungMass;
}

// Zero marks "no override", so NaN, infinity and negative values also go back to the shared mass.
void WheelCollider::setSprungMass(float kg) { mSprungMassOverride = std::isfinite(kg) && kg > 0.0f ? kg : 0.0f; }

// A grounded flag left from an earlier step doesn't count once the wheel has no body.
bool WheelCollider::isGrounded() const { return mState->body && mState->grounded; }

bool WheelCollider::getGroundHit(WheelHit& hit) const
{
    const bool grounded = isGrounded();
    hit = grounded ? mState->hit : WheelHit{};
    return grounded;
}

void WheelCollider::getWorldPose(Vec3& position, Quat& rotation) const
{
    const Transform& t = transform();
    const Quat rot = t.rotation();
    const Vec3 up = rot * Vec3(0, 1, 0);
    const float travel = std::max(suspensionDistance, 0.0f);
    float drop = travel * (1.0f - std::clamp(suspensionSpring.targetPosition, 0.0f, 1.0f));
    // After the first step the wheel sits at its contact, or hangs at full travel in the air;
    // before that it is shown at rest.
    if (mState->simulated) drop = isGrounded() ? mState->poseDrop : travel;
    position = t.transformPoint(center) - up * drop;
    const float steer = steerNow();
    // Applied right to left: spin about the axle, then the body's rotation, then steering about
    // its up axis. The spin is in radians, the steer in degrees.
    rotation = glm::normalize(angleAxis(steer, up) * rot * glm::angleAxis(mState->spin, Vec3(1, 0, 0)));
}

float WheelCollider::steerNow() const
{
    if (mState->steerSet) return mState->steerNow;
    return std::isfinite(steerAngle) ? steerAngle : 0.0f;
}

// Radians per second to revolutions per minute, 60 / 2π: 10 rad/s is about 95.5 rpm.
float WheelCollider::rpm() const { return mState->omega * 9.54929658f; }

Rigidbody* WheelCollider::attachedRigidbody() const
{
    // Flushes the world before the body is read, but only for an active wheel.
    if (gameObject().activeInHierarchy()) physics().world().flush();
    return mState->body ? mState->body->rb : nullptr;
}

void WheelCollider::onEnable() { physics().world().addWheel(*this); }

void WheelCollider::onDisable() { physics().world().removeWheel(*this); }

} // namespace platform
