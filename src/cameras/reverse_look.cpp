/*
 * Turns the vehicle's speed along its own heading into the yaw offset that SmoothFollow adds when
 * it next places the camera.
 */
#include "cameras/reverse_look.h"

#include <algorithm>

#include "platform/engine.h"

namespace game {

void ReverseLook::update()
{
    if (!chase || !chase->target || !chase->CarRigidBody) return;
    const float dt = time().deltaTime();
    const float along = glm::dot(chase->CarRigidBody->velocity(), chase->target->forward());
    // Between the two thresholds neither timer counts or resets, so a brief stop in mid-manoeuvre
    // keeps the time gathered.
    if (along < -kMoving) {
        mReversing += dt;
        mForwards = 0.0f;
    } else if (along > kMoving) {
        mForwards += dt;
        mReversing = 0.0f;
    }
    if (mReversing > kAfter) mBack = true;
    if (mForwards > kBackAfter) mBack = false;
    mLook = std::clamp(mLook + (mBack ? dt : -dt) / kTurnTime, 0.0f, 1.0f);
    // Eased at both ends, as a head turns.
    const float eased = mLook * mLook * (3.0f - 2.0f * mLook);
    chase->lookYaw = 180.0f * eased;
}

} // namespace game
