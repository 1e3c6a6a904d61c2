#pragma once

#include <vector>

#include "platform/audio/audio_clip.h"
#include "platform/audio/audio_source.h"
#include "platform/scene/component.h"
#include "platform/scene/game_object.h"
#include "platform/ui/widgets.h"

namespace game::aids {

/// The level-complete card's moment: the earned stars land one after another, then the coin
/// balance counts up from what it was when the level opened to what it is now, ticking, and
/// chimes as it lands. Only looks and sound: the award and its text are the level's.
class Celebration final : public platform::Component {
public:
    static constexpr float kStarLand = 0.3f;     // s each star takes to land
    static constexpr float kStarStagger = 0.22f; // s between stars
    static constexpr float kCountStart = 0.7f;   // s after the card opens
    static constexpr float kCountSeconds = 1.1f;
    static constexpr float kLandScale = 2.2f;    // a star's size as it starts to fall

    platform::Ref<platform::GameObject> panel;
    /// Per star group (one, two, three stars), its three star glyphs; the group shown says how many are earned.
    std::vector<platform::Ref<platform::GameObject>> starGroups;
    platform::Ref<platform::Text> balance;
    platform::Ref<platform::AudioSource> source;
    platform::ClipPtr tick, chime;

    void start() override;
    void update() override;

    bool finished() const { return mAge >= kCountStart + kCountSeconds; }

private:
    void landStars();
    void count();

    int mBefore = 0;
    int mAfter = 0;
    float mAge = -1.0f; // < 0: the card has not opened
    int mShown = 0;
    std::vector<std::pair<platform::Text*, float>> mStars; // the earned glyphs, their resting size
};

} // namespace game::aids
