#include "platform/audio/sound_bank.h"

#include "platform/audio/audio_system.h"
#include "platform/audio/synth.h"

namespace platform {

SoundBank::SoundBank()
    : engineLoop(synth::engineLoop()),
      horn(synth::horn()),
      airBrake(synth::airBrake()),
      melodyHorn(synth::melodyHorn()),
      tripleToot(synth::tripleToot()),
      reverseBeep(synth::reverseBeep()),
      carAlarm(synth::carAlarm()),
      crash(synth::crash()),
      success(synth::success()),
      lost(synth::lost())
{
}

std::array<ClipPtr, 10> SoundBank::all() const
{
    return {engineLoop, horn, airBrake, melodyHorn, tripleToot, reverseBeep, carAlarm, crash, success, lost};
}

ClipPtr SoundBank::byName(std::string_view name) const
{
    for (const ClipPtr& c : all())
        if (c && c->name == name) return c;
    return nullptr;
}

const SoundBank& AudioSystem::sounds()
{
    // The clips know their lengths at once and make their samples when a device first plays
    // them: with no device (headless, the level check) nothing is ever synthesised.
    if (!mSounds) mSounds = std::make_shared<SoundBank>();
    // With a device, make them all now, while a scene loads, not at the first horn mid-level.
    if (mBackend && !mSoundsMade) {
        for (const ClipPtr& c : mSounds->all()) c->samples();
        mSoundsMade = true;
    }
    return *mSounds;
}

} // namespace platform
