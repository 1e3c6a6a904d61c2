/*
 * Each update advances one yaw angle or unwinds it to zero, then gives the same rotation to this
 * object and the tagged vehicle.
 */
#include "scenes/turntable.h"

#include <cmath>

#include "platform/engine.h"

namespace scenes {

void Turntable::update()
{
    const float dt = time().deltaTime();
    if (!camera || camera->targetPosition == 0) {
        mAngle = std::fmod(mAngle + degreesPerSecond * dt, 360.0f);
    } else {
        // Back the short way round, quickly but without a jump.
        const float back = mAngle > 180.0f ? mAngle - 360.0f : mAngle;
        const float step = 90.0f * dt;
        // From 350, back is -10; a step of 1.5 makes it -8.5, stored as 351.5.
        mAngle = std::fabs(back) <= step ? 0.0f : back - std::copysign(step, back);
        if (mAngle < 0.0f) mAngle += 360.0f;
    }
    const platform::Quat turn = platform::quatFromEuler({0.0f, mAngle, 0.0f});
    transform().setRotation(turn);
    if (platform::GameObject* shown = scene().findWithTag("Player")) shown->transform().setRotation(turn);
}

} // namespace scenes
