#pragma once

#include <cmath>
#include <cstdint>
#include <deque>

#include "platform/math.h"

namespace autopilot {

/// A person at the wheel: how late they act and how a run's seed misjudges things.
struct HumanProfile {
    /// Seconds between seeing and acting (0.3 quick, 0.45 typical, 0.6 slow).
    float reaction = 0.45f;
    std::uint32_t seed = 1;
};

/// What the person sees of the vehicle: its pose a reaction time ago, carried on by most of the
/// way it was moving then (people expect the motion they see to go on), the heading misjudged by
/// 1 to 3 degrees and distances to the place by up to 6 %, both fixed for the run by its seed;
/// and how they handle it: over-steering 1.2 to 2 times, never holding a button shorter than
/// kShortestPress.
class HumanSenses {
public:
    static constexpr float kShortestPress = 0.15f; // s
    /// Share of the reaction time a person carries the motion they saw forward.
    static constexpr float kAnticipation = 0.7f;

    explicit HumanSenses(const HumanProfile& profile);

    struct Pose {
        platform::Vec2 position{0.0f};
        platform::Vec2 forward{0.0f, 1.0f};
        float speed = 0.0f; // along forward, m/s
        float turnRate = 0.0f; // heading change, rad/s (positive turning right)
        float accel = 0.0f;    // change of speed, m/s² (filled in by see())
    };
    /// Records the true pose at `time` (seconds); forgets what is older than the reaction time.
    void see(double time, const Pose& truth);
    /// The pose as the person judges it now, distances measured from `place`.
    Pose judged(platform::Vec2 place) const;

    float steerGain() const { return mSteerGain; }
    /// Metres a person keeps in hand at `speed` for acting late: what the part of the reaction
    /// time they do not anticipate carries the vehicle.
    float lateMargin(float speed) const { return std::abs(speed) * (1.0f - kAnticipation) * mProfile.reaction; }
    float reaction() const { return mProfile.reaction; }

private:
    struct Sample {
        double time;
        Pose pose;
    };
    HumanProfile mProfile;
    std::deque<Sample> mSeen;
    float mHeadingError = 0.0f;  // degrees
    float mDistanceScale = 1.0f;
    float mSteerGain = 1.0f;
};

} // namespace autopilot
