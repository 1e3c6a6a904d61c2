#include "menus/scene_fade.h"

#include <algorithm>

#include "platform/engine.h"
#include "platform/scene/scene.h"

namespace game {

float SceneFade::coverAt(float elapsed)
{
    const float t = std::clamp(elapsed / kSeconds, 0.0f, 1.0f);
    // Eased at both ends: no visible step as it starts or as it ends.
    return 1.0f - t * t * (3.0f - 2.0f * t);
}

void SceneFade::start()
{
    mIntro = scene().findObjectOfType<LevelIntro>();
    if (mIntro) mIntro->hold(kIntroPart);
}

void SceneFade::update()
{
    mElapsed += std::min(time().unscaledDeltaTime(), kLongestStep);
    if (cover) cover->color.a = coverAt(mElapsed);
    if (mElapsed >= kSeconds) finish();
}

void SceneFade::finish()
{
    if (mIntro) mIntro->release(kIntroPart);
    gameObject().setActive(false);
}

} // namespace game
