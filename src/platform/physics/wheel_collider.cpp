#include "platform/physics/wheel_collider.h"

#include "platform/engine.h"
#include "platform/physics/physics_world.h"
#include "platform/physics/rigidbody.h"

namespace platform {

namespace detail {
struct WheelState {
    bool grounded = false;
    WheelHit hit;
    float omega = 0.0f;
    float spin = 0.0f;
    float autoSprungMass = 0.0f;
    BodyRec* body = nullptr;
};
} // namespace detail

float WheelFrictionCurve::evaluate(float slip) const
{
    const float x = std::abs(slip);
    float v;
    if (extremumSlip <= 0.0f) {
        v = x <= asymptoteSlip ? extremumValue : asymptoteValue;
    } else if (x < extremumSlip) {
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
WheelCollider::~WheelCollider() = default;

float WheelCollider::sprungMass() const { return mSprungMassOverride > 0.0f ? mSprungMassOverride : mState->autoSprungMass; }
void WheelCollider::setSprungMass(float kg) { mSprungMassOverride = kg > 0.0f ? kg : 0.0f; }
bool WheelCollider::isGrounded() const { return mState->grounded; }
bool WheelCollider::getGroundHit(WheelHit& hit) const
{
    hit = mState->grounded ? mState->hit : WheelHit{};
    return mState->grounded;
}
void WheelCollider::getWorldPose(Vec3& position, Quat& rotation) const
{
    position = transform().transformPoint(center);
    rotation = transform().rotation();
}
float WheelCollider::rpm() const { return mState->omega * 9.5492966f; }
Rigidbody* WheelCollider::attachedRigidbody() const { return gameObject().getComponentInParent<Rigidbody>(); }
void WheelCollider::onEnable() { physics().world().addWheel(*this); }
void WheelCollider::onDisable() { physics().world().removeWheel(*this); }

} // namespace platform
