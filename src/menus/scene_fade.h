#pragma once

#include <string_view>

#include "platform/scene/component.h"
#include "platform/ui/widgets.h"
#include "progress/level_intro.h"

namespace platform {
class Time;
}

namespace game {

/// What is left of a fade `seconds` long, `elapsed` seconds in: 1 at the start, 0 from its end,
/// eased at both ends so there is no visible step as it starts or ends.
float fadeLeft(float elapsed, float seconds);
/// The real time a fade moves on this frame: a frame longer than 1/30 s (the one that built the
/// scene) counts as 1/30 s, so a slow load does not swallow the fade.
float fadeStep(const platform::Time& time);

/// A new scene comes up out of the dark: the cover over everything clears in a quarter of a
/// second, then goes. It only lays itself over a scene already built and running (taps reach
/// the scene under it, nothing waits for it), it runs on real time, so a paused scene clears
/// too, and in a level it holds the level's intro while it covers the course, so it never
/// costs clock time.
class SceneFade final : public platform::Component {
public:
    /// Long enough to read as a fade, short enough that nobody waits on it.
    static constexpr float kSeconds = 0.25f;
    static constexpr std::string_view kIntroPart = "scene fade";

    platform::Ref<platform::Image> cover;

    void start() override;
    void update() override;

    /// How dark the cover is after `elapsed` seconds: 1 at the start, 0 from kSeconds on.
    static float coverAt(float elapsed);

private:
    void finish();
    float mElapsed = 0.0f;
    platform::Ref<LevelIntro> mIntro;
};

} // namespace game
