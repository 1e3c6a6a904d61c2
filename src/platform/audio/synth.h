#pragma once

#include "platform/audio/audio_clip.h"

namespace platform::synth {

/// Every clip is mono 16-bit at this rate; the loops hold a whole number of periods of every
/// partial, so they repeat without a click. Each clip knows its length at once and synthesises
/// its samples on their first use.
inline constexpr int kSampleRate = 22050;

/// Idle engine rumble, one second, seamless; played faster (pitch 1 to 6) as the revs rise.
ClipPtr engineLoop();
/// Two-tone car horn.
ClipPtr horn();
/// Hiss of air brakes being released.
ClipPtr airBrake();
/// A short four-note musical horn.
ClipPtr melodyHorn();
/// Three quick toots.
ClipPtr tripleToot();
/// Reversing warning: one beep and its pause, seamless when looped.
ClipPtr reverseBeep();
/// Rising and falling alarm siren, seamless when looped.
ClipPtr carAlarm();
/// Thump, crunch and a metallic ring.
ClipPtr crash();
/// Rising bright arpeggio.
ClipPtr success();
/// Falling, dull tones.
ClipPtr lost();

} // namespace platform::synth
