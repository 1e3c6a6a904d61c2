/*
 * Adds up capped real time each frame, sets the cover's alpha from it, and ends by releasing the
 * intro held in start.
 */
#include "menus/scene_fade.h"

#include <algorithm>

#include "platform/engine.h"
#include "platform/scene/scene.h"

namespace game {

float fadeLeft(float elapsed, float seconds)
{
    const float t = std::clamp(elapsed / seconds, 0.0f, 1.0f);
    // Halfway, t = 0.5 gives 1 - 0.25 * 2 = 0.5.
    return 1.0f - t * t * (3.0f - 2.0f * t);
}

float fadeStep(const platform::Time& time)
{
    constexpr float kLongestStep = 1.0f / 30.0f;
    // With this cap the quarter-second fade takes at least 8 frames.
    return std::min(time.unscaledDeltaTime(), kLongestStep);
}

float SceneFade::coverAt(float elapsed)
{
    return fadeLeft(elapsed, kSeconds);
}

void SceneFade::start()
{
    mIntro = scene().findObjectOfType<LevelIntro>();
    if (mIntro) mIntro->hold(kIntroPart);
}

void SceneFade::update()
{
    mElapsed += fadeStep(time());
    if (cover) cover->color.a = coverAt(mElapsed);
    if (mElapsed >= kSeconds) finish();
}

void SceneFade::finish()
{
    if (mIntro) mIntro->release(kIntroPart);
    gameObject().setActive(false);
}

} // namespace game
