/*
 * Hands a requested displacement to the physics world's sweep and keeps the flags, grounded state
 * and velocity. simpleMove builds up a fall speed and goes through move. The grounded state one
 * move leaves is input to the next.
 */
#include "platform/physics/character_controller.h"

#include "platform/engine.h"
#include "platform/physics/physics_world.h"

namespace platform {

void CharacterController::setRadius(float r)
{
    mRadius = std::max(0.01f, r);
    shapeChanged();
}

void CharacterController::setHeight(float h)
{
    mHeight = h;
    shapeChanged();
}

CollisionFlags CharacterController::move(Vec3 motion)
{
    const float dt = time().deltaTime();
    mFlags = physics().world().moveCharacter(*this, motion, mGrounded);
    mVelocity = dt > 0.0f ? motion / dt : Vec3(0.0f);
    return mFlags;
}

bool CharacterController::simpleMove(Vec3 speed)
{
    const float dt = time().deltaTime();
    // Landing clears the speed gained in the fall. One frame of gravity still follows: at -9.81
    // and dt 0.02 that is a drop of about 4 mm.
    if (mGrounded) mFallSpeed = 0.0f;
    mFallSpeed += physics().gravity().y * dt;
    move(Vec3(speed.x * dt, mFallSpeed * dt, speed.z * dt));
    return mGrounded;
}

detail::ShapeDesc CharacterController::shapeDesc() const
{
    detail::ShapeDesc d;
    d.kind = detail::ShapeDesc::Kind::Capsule;
    d.radius = mRadius;
    d.height = std::max(mHeight, 2.0f * mRadius);
    d.axis = 1;
    return d;
}

float CharacterController::volume() const
{
    const float cyl = std::max(0.0f, mHeight - 2.0f * mRadius);
    return 3.14159265f * mRadius * mRadius * cyl + 4.18879f * mRadius * mRadius * mRadius;
}

} // namespace platform
