#include "menus/cover_lift.h"

#include <algorithm>

#include "platform/engine.h"

namespace game {

void CoverLift::onEnable()
{
    mElapsed = 0.0f;
    if (!cover) return;
    if (mDarkness < 0.0f) mDarkness = cover->color.a;
    cover->color.a = mDarkness;
}

void CoverLift::update()
{
    if (!cover || mDarkness < 0.0f) return;
    mElapsed += std::min(time().unscaledDeltaTime(), kLongestStep);
    const float t = std::clamp(mElapsed / kSeconds, 0.0f, 1.0f);
    cover->color.a = mDarkness * (1.0f - t * t * (3.0f - 2.0f * t));
}

} // namespace game
