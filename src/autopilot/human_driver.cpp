/*
 * Turns the true poses of a vehicle into the late and slightly wrong ones a person would act on.
 * The constructor draws the run's errors once. see() then queues poses, which must come in time
 * order, and judged() takes the oldest queued one, carries it forward and applies the errors.
 */
#include "autopilot/human_driver.h"

#include <algorithm>
#include <random>

namespace autopilot {

using platform::Vec2;

HumanSenses::HumanSenses(const HumanProfile& profile) : mProfile(profile)
{
    // The order of the draws fixes what a seed means: a draw added in between changes every later
    // error.
    std::mt19937 random(profile.seed);
    std::uniform_real_distribution<float> unit(0.0f, 1.0f);
    const float side = unit(random) < 0.5f ? -1.0f : 1.0f;
    mHeadingError = side * (1.0f + 2.0f * unit(random));
    mDistanceScale = 1.0f + 0.12f * (unit(random) - 0.5f);
    mSteerGain = 1.2f + 0.8f * unit(random);
}

void HumanSenses::see(double time, const Pose& truth)
{
    Pose p = truth;
    if (!mSeen.empty()) {
        // A change of speed is judged over a moment, not from one frame to the next.
        const Sample& last = mSeen.back();
        const float dt = static_cast<float>(time - last.time);
        // At 1/60 s frames a new reading weighs one sixth; a gap of 0.1 s or more takes it whole.
        if (dt > 1e-4f) p.accel = last.pose.accel + ((p.speed - last.pose.speed) / dt - last.pose.accel) * std::min(1.0f, dt / 0.1f);
    }
    mSeen.push_back({time, p});
    // Keep the newest sample at least a reaction time old.
    while (mSeen.size() > 1 && mSeen[1].time <= time - mProfile.reaction) mSeen.pop_front();
}

HumanSenses::Pose HumanSenses::judged(Vec2 place) const
{
    if (mSeen.empty()) return {};
    Pose p = mSeen.front().pose;
    const float ahead = kAnticipation * static_cast<float>(mSeen.back().time - mSeen.front().time);
    const float turn = p.turnRate * ahead;
    const float mid = 0.5f * turn;
    const Vec2 midForward{std::cos(mid) * p.forward.x + std::sin(mid) * p.forward.y,
                          -std::sin(mid) * p.forward.x + std::cos(mid) * p.forward.y};
    p.position += midForward * (p.speed + 0.5f * p.accel * ahead) * ahead;
    p.speed += p.accel * ahead;
    p.forward = {std::cos(turn) * p.forward.x + std::sin(turn) * p.forward.y,
                 -std::sin(turn) * p.forward.x + std::cos(turn) * p.forward.y};
    const float a = mHeadingError * platform::kDegToRad;
    const float c = std::cos(a), s = std::sin(a);
    p.forward = {c * p.forward.x + s * p.forward.y, -s * p.forward.x + c * p.forward.y};
    // Scaling about the place makes the error shrink on approach: at most 0.6 m at 10 m.
    p.position = place + (p.position - place) * mDistanceScale;
    return p;
}

} // namespace autopilot
