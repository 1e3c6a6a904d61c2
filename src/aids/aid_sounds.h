#pragma once

#include "platform/audio/audio_clip.h"

namespace game::aids {

/// A short, high sensor beep (distinct from the reversing warning's lower tone).
platform::ClipPtr sensorBeep();
/// The sensor's steady tone, seamless when looped.
platform::ClipPtr sensorTone();
/// A dull knock for a hit on an obstacle, unlike the parked cars' siren.
platform::ClipPtr hitKnock();
/// A bright tick as coins count up, and a two-note chime as the count lands.
platform::ClipPtr coinTick();
platform::ClipPtr coinChime();

} // namespace game::aids
