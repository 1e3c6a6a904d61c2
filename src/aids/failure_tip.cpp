#include "aids/failure_tip.h"

#include <cmath>

#include "platform/strings.h"

namespace game::aids {

namespace {

/// Reversing faster than this (km/h) near the place is what went wrong before anything else.
constexpr float kFastReverse = 8.0f;
/// Degrees off the place's direction that need straightening.
constexpr float kAskew = 6.0f;
/// Metres: "just short" of the place.
constexpr float kNear = 3.0f;

int rounded(float v) { return static_cast<int>(std::lround(v)); }

} // namespace

std::string tipFor(const LevelResult& r)
{
    if (!r.failed()) return "";
    if (r.outcome == LevelOutcome::LeftCourse) return "Stay on the yard: the arrow over the vehicle points to the place";
    if (r.fastestReverseNear > kFastReverse)
        return platform::format("You reversed at %d km/h: go slower near the place", rounded(r.fastestReverseNear));
    if (r.outcome == LevelOutcome::FailedCollisions) return "Four knocks: slow down and leave more room round the others";
    const EndPose& p = r.endPose;
    if (!p.measured) return "Time ran out: drive on, and slow down only near the place";
    if (p.distance < kNear && p.headingError > kAskew)
        return platform::format("You ended %d degrees askew: straighten before the end", rounded(p.headingError));
    if (p.distance < kNear) return platform::format("Time ran out %.1f m from the place: drive in and hold still", static_cast<double>(p.distance));
    return platform::format("Time ran out %d m from the place: drive on, and slow down only near it", rounded(p.distance));
}

void FailureTip::start()
{
    // In the step the run ends, so the line is there before the panel is drawn.
    const platform::Ref<FailureTip> self(*this);
    if (report) report->onEnded.add([self](const LevelResult& r) {
        if (self) self->show(r);
    });
}

void FailureTip::show(const LevelResult& result)
{
    mTip = tipFor(result);
    if (mTip.empty()) return;
    const platform::Ref<platform::Text>& line = result.outcome == LevelOutcome::LeftCourse ? terrainTip : failedTip;
    if (line) line->text = mTip;
}

} // namespace game::aids
