#pragma once

#include <array>
#include <string_view>

#include "platform/audio/audio_clip.h"

namespace platform {

/// The game's synthesised clips, made once per engine (AudioSystem::sounds()) and shared by
/// every scene that plays them. Their samples are made when first needed (AudioClip).
struct SoundBank {
    ClipPtr engineLoop;
    ClipPtr horn;
    ClipPtr airBrake;
    ClipPtr melodyHorn;
    ClipPtr tripleToot;
    ClipPtr reverseBeep;
    ClipPtr carAlarm;
    ClipPtr crash;
    ClipPtr success;
    ClipPtr lost;

    SoundBank();
    std::array<ClipPtr, 10> all() const;
    /// The clip of that name ("EngineLoop", "Horn", … as in AudioClip::name), or null.
    ClipPtr byName(std::string_view name) const;
};

} // namespace platform
