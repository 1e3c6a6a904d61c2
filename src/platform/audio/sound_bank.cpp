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

ClipPtr SoundBank::byName(std::string_view name) const
{
    for (const ClipPtr& c : {engineLoop, horn, airBrake, melodyHorn, tripleToot, reverseBeep, carAlarm, crash, success, lost})
        if (c && c->name == name) return c;
    return nullptr;
}

const SoundBank& AudioSystem::sounds()
{
    // Made on first use: a scene without sound costs nothing at start-up.
    if (!mSounds) mSounds = std::make_shared<SoundBank>();
    return *mSounds;
}

} // namespace platform
