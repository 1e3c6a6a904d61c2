/*
 * Plays the level-complete card from one clock, mAge, which stays negative until the panel is
 * first seen active. That frame reads the new balance and gathers the star glyphs; later frames
 * advance the clock and work out star size, opacity and shown coins from it. The earlier balance
 * is read in start, so start has to run before the award is saved.
 */
#include "aids/celebration.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "game/saved_keys.h"
#include "platform/engine.h"
#include "platform/scene/transform.h"

namespace game::aids {

namespace {

// Overshoots a little and settles: a landing, not a slide.
float easeOutBack(float t)
{
    // With 1.7 the curve leaves 0 at t = 0, peaks at about 1.10 near t = 0.58 and returns to
    // exactly 1 at t = 1.
    constexpr float c = 1.7f;
    const float u = t - 1.0f;
    return 1.0f + (c + 1.0f) * u * u * u + c * u * u;
}

} // namespace

void Celebration::start() { mBefore = store().getInt(keys::kCoins); }

void Celebration::update()
{
    if (mAge < 0.0f) {
        if (!panel || !panel->activeInHierarchy()) return;
        mAge = 0.0f;
        mAfter = store().getInt(keys::kCoins);
        mShown = mBefore;
        if (balance) balance->text = std::to_string(mShown);
        for (const auto& group : starGroups)
            if (group && group->activeInHierarchy())
                for (platform::Transform* star : group->transform().children())
                    if (auto* glyph = star->gameObject().getComponent<platform::Text>(); glyph && star->gameObject().name().find("Earned") != std::string::npos)
                        mStars.emplace_back(glyph, glyph->fontSize);
    } else {
        // Real time: the card may open over a stopped clock.
        mAge += time().unscaledDeltaTime();
    }
    landStars();
    count();
}

void Celebration::landStars()
{
    // The star at index 2 waits 0.44 s and lands at 0.74 s, just after the count begins.
    for (std::size_t i = 0; i < mStars.size(); ++i) {
        const float t = std::clamp((mAge - kStarStagger * static_cast<float>(i)) / kStarLand, 0.0f, 1.0f);
        auto& [glyph, size] = mStars[i];
        glyph->fontSize = size * (kLandScale + (1.0f - kLandScale) * easeOutBack(t));
        glyph->color.a = t > 0.0f ? std::min(1.0f, 0.25f + t) : 0.0f;
    }
}

void Celebration::count()
{
    // An unchanged balance neither ticks nor chimes.
    if (!balance || mAfter == mBefore) return;
    const float t = std::clamp((mAge - kCountStart) / kCountSeconds, 0.0f, 1.0f);
    const int now = mBefore + static_cast<int>(std::lround(static_cast<float>(mAfter - mBefore) * t));
    if (now == mShown) return;
    // A tick for every tenth of the way, not for every coin.
    const int step = std::max(1, std::abs(mAfter - mBefore) / 10);
    // From 200 to 450 coins the step is 25, so moving from 224 to 226 ticks; a frame that crosses
    // several steps ticks once.
    const bool ticked = (now - mBefore) / step != (mShown - mBefore) / step;
    mShown = now;
    balance->text = std::to_string(now);
    if (!source) return;
    if (now == mAfter && chime) source->playOneShot(chime);
    else if (ticked && tick) source->playOneShot(tick, 0.6f);
}

} // namespace game::aids
