#include "autopilot/human_driver.h"

#include <random>

namespace autopilot {

using platform::Vec2;

HumanSenses::HumanSenses(const HumanProfile& profile) : mProfile(profile)
{
    std::mt19937 random(profile.seed);
    std::uniform_real_distribution<float> unit(0.0f, 1.0f);
    const float side = unit(random) < 0.5f ? -1.0f : 1.0f;
    mHeadingError = side * (1.0f + 2.0f * unit(random));
    mDistanceScale = 1.0f + 0.12f * (unit(random) - 0.5f);
    mSteerGain = 1.2f + 0.8f * unit(random);
}

void HumanSenses::see(double time, const Pose& truth)
{
    mSeen.push_back({time, truth});
    // Keep the newest sample at least a reaction time old.
    while (mSeen.size() > 1 && mSeen[1].time <= time - mProfile.reaction) mSeen.pop_front();
}

HumanSenses::Pose HumanSenses::judged(Vec2 place) const
{
    if (mSeen.empty()) return {};
    Pose p = mSeen.front().pose;
    const float a = mHeadingError * platform::kDegToRad;
    const float c = std::cos(a), s = std::sin(a);
    p.forward = {c * p.forward.x + s * p.forward.y, -s * p.forward.x + c * p.forward.y};
    p.position = place + (p.position - place) * mDistanceScale;
    return p;
}

} // namespace autopilot
