/*
 * Fades the cover by scaling its original alpha with the time since it was last enabled.
 */
#include "menus/cover_lift.h"

#include "menus/scene_fade.h"
#include "platform/engine.h"

namespace game {

void CoverLift::onEnable()
{
    mElapsed = 0.0f;
    if (!cover) return;
    // Read once: a cover enabled again after fading would otherwise take its cleared alpha as the
    // full darkness.
    if (mDarkness < 0.0f) mDarkness = cover->color.a;
    cover->color.a = mDarkness;
}

void CoverLift::update()
{
    if (!cover || mDarkness < 0.0f) return;
    mElapsed += fadeStep(time());
    cover->color.a = mDarkness * fadeLeft(mElapsed, kSeconds);
}

} // namespace game
