#pragma once

#include "platform/physics/collider.h"

namespace platform {

enum class CollisionFlags : unsigned { None = 0, Sides = 1, Above = 2, Below = 4 };
constexpr CollisionFlags operator|(CollisionFlags a, CollisionFlags b)
{
    return static_cast<CollisionFlags>(static_cast<unsigned>(a) | static_cast<unsigned>(b));
}
constexpr bool hasFlag(CollisionFlags set, CollisionFlags f)
{
    return (static_cast<unsigned>(set) & static_cast<unsigned>(f)) != 0;
}

/// An upright capsule moved by sweeps that slide along what they hit; not simulated and not
/// pushed. Use it on an object without a Rigidbody.
class CharacterController : public Collider {
public:
    CharacterController() = default;

    float radius() const { return mRadius; }
    void setRadius(float r);
    /// Total height, caps included.
    float height() const { return mHeight; }
    void setHeight(float h);
    /// Steepest walkable ground, degrees.
    float slopeLimit() const { return mSlopeLimit; }
    void setSlopeLimit(float degrees) { mSlopeLimit = degrees; }
    /// Tallest step climbed without jumping, metres.
    float stepOffset() const { return mStepOffset; }
    void setStepOffset(float metres) { mStepOffset = metres; }
    float skinWidth() const { return mSkinWidth; }
    void setSkinWidth(float metres) { mSkinWidth = metres; }

    /// Moves by `motion` (world metres) at once, sliding along walls and climbing steps.
    CollisionFlags move(Vec3 motion);
    /// Moves at `speed` (m/s, y ignored) over this frame's delta time, with gravity. Returns
    /// whether the capsule stands on the ground afterwards.
    bool simpleMove(Vec3 speed);

    bool isGrounded() const { return mGrounded; }
    CollisionFlags collisionFlags() const { return mFlags; }
    /// Velocity of the last move.
    Vec3 velocity() const { return mVelocity; }

    detail::ShapeDesc shapeDesc() const override;
    float volume() const override;

private:
    float mRadius = 0.5f;
    float mHeight = 2.0f;
    float mSlopeLimit = 45.0f;
    float mStepOffset = 0.3f;
    float mSkinWidth = 0.02f;
    bool mGrounded = false;
    float mFallSpeed = 0.0f;
    CollisionFlags mFlags = CollisionFlags::None;
    Vec3 mVelocity{0.0f};
};

} // namespace platform
