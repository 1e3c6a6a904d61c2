#pragma once

#include <array>
#include <limits>

#include "progress/footprint.h"
#include "platform/audio/audio_clip.h"
#include "platform/audio/audio_source.h"
#include "platform/physics/rigidbody.h"
#include "platform/scene/component.h"
#include "platform/scene/game_object.h"
#include "progress/level_result.h"
#include "platform/ui/widgets.h"

namespace game::aids {

/// Front and rear parking sensors: rays from the bumpers (and from the trailer's tail) find the
/// nearest obstacle in three zones per end; a beep quickens as it nears and turns into a steady
/// tone at the last step. A strip on the HUD shows each zone's distance by colour.
class ParkingSensors final : public platform::Component {
public:
    /// Beeping starts inside this distance (m) from a bumper.
    static constexpr float kRange = 1.5f;
    /// Inside this distance (m) the beep becomes a steady tone.
    static constexpr float kSolid = 0.3f;
    /// Seconds between beeps at kRange and just outside kSolid.
    static constexpr float kSlowestGap = 0.7f;
    static constexpr float kFastestGap = 0.12f;

    enum End { Front = 0, Rear = 1 };
    enum Zone { Left = 0, Centre = 1, Right = 2 };

    platform::Ref<platform::AudioSource> beeper;
    /// The level's result: the aid works only while the run goes on (none: always).
    platform::Ref<game::LevelReport> report;
    platform::ClipPtr beep;
    platform::ClipPtr tone;
    /// The HUD strip, shown while anything is in range, and its cells per end and zone.
    platform::Ref<platform::GameObject> strip;
    std::array<std::array<platform::Ref<platform::Image>, 3>, 2> cells;

    /// Every kMeasureEvery-th physics step the rays are cast again: the vehicle moves a few
    /// centimetres between, well under what a beep can tell, and the rays cost as much as a step.
    static constexpr int kMeasureEvery = 3;

    void fixedUpdate() override;
    void update() override;
    void onDisable() override;

    /// Nearest obstacle (m) in front of the vehicle and behind it (or behind its trailer);
    /// infinity when nothing is within range.
    float distance(End end) const;
    float zoneDistance(End end, Zone zone) const { return mZones[end][zone]; }
    /// Seconds between beeps at `distance` (0: a steady tone; negative: silent).
    static float beepGap(float distance);

private:
    void findVehicle();
    void measure();
    /// Nearest hit along `count` rays fanned from the face of `body` at local z `faceZ`.
    void sense(const platform::GameObject& body, const Footprint& box, bool front, std::array<float, 3>& zones) const;
    void sound(float nearest);
    void paint();

    platform::Ref<platform::GameObject> mVehicle;
    platform::Ref<platform::GameObject> mTrailer;
    // Their bodies: the rays skip them without testing them.
    platform::Ref<platform::Rigidbody> mVehicleBody, mTrailerBody;
    Footprint mVehicleBox, mTrailerBox;
    static constexpr float kNothing = std::numeric_limits<float>::infinity();
    std::array<std::array<float, 3>, 2> mZones{{{kNothing, kNothing, kNothing}, {kNothing, kNothing, kNothing}}};
    float mSinceBeep = 0.0f;
    bool mToneOn = false;
    int mStepsSinceMeasure = kMeasureEvery;
};

} // namespace game::aids
