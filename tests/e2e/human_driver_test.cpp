// The human driver model: people's driving through the player's controls, late and a little
// wrong, repeatable by its seed.
#include <sstream>

#include <gtest/gtest.h>

#include "autopilot/human_driver.h"
#include "autopilot/human_runs.h"

namespace {

platform::EngineConfig content()
{
    platform::EngineConfig c;
    c.logEcho = false;
    c.contentDir = VELMORA_SOURCE_DATA_DIR;
    return c;
}

// Drives the first car level from the start with a configuration of its own, so two calls share
// nothing but their arguments and can be compared. The clock is endless, which is why the caller
// compares clockUsed with clockSeconds itself.
autopilot::AutoplayResult drive(float reaction, std::uint32_t seed, autopilot::Control control)
{
    autopilot::AutoplayRequest r;
    r.kind = game::VehicleType::Car;
    r.level = 0;
    r.vehicle = 0;
    r.control = control;
    r.human = autopilot::HumanProfile{reaction, seed};
    r.endlessClock = true;
    return autopilot::runAutoplay(content(), r);
}

} // namespace

TEST(HumanSenses, SeesLateCarriesTheMotionOnAndMisjudgesByItsSeed)
{
    // a and b are the same person, while c differs in the seed alone.
    autopilot::HumanSenses a({0.5f, 3}), b({0.5f, 3}), c({0.5f, 4});
    // Driving straight along +z at 5 m/s.
    for (int i = 0; i <= 60; ++i) {
        // At step 60 the car is at 5 m; half a second earlier, at step 30, it was at 2.5 m.
        const autopilot::HumanSenses::Pose truth{{0.0f, 5.0f * i / 60.0f}, {0.0f, 1.0f}, 5.0f, 0.0f, 0.0f};
        a.see(i / 60.0, truth);
        b.see(i / 60.0, truth);
        c.see(i / 60.0, truth);
    }
    const platform::Vec2 place{0.0f, 50.0f};
    const auto seen = a.judged(place);
    // Seen 0.5 s late (at 2.5 m), carried on for 70 % of that: about 4.25 m, misjudged by at most 6 %.
    EXPECT_NEAR(seen.position.y, 50.0f - (50.0f - 4.25f) * 1.0f, 0.06f * 46.0f);
    EXPECT_LT(seen.position.y, 5.0f) << "never quite where it is";
    // With x as the first argument the angle is measured from +z, the true direction, so the
    // heading is itself the error: 1 to 3 degrees to either side.
    const float heading = std::atan2(seen.forward.x, seen.forward.y) * platform::kRadToDeg;
    EXPECT_GE(std::abs(heading), 1.0f);
    EXPECT_LE(std::abs(heading), 3.0f);
    EXPECT_EQ(seen.position, b.judged(place).position) << "the same seed, the same person";
    EXPECT_NE(seen.forward, c.judged(place).forward);
    EXPECT_GE(a.steerGain(), 1.2f);
    EXPECT_LE(a.steerGain(), 2.0f);
}

TEST(HumanDriver, ParksTheFirstLevelWithEachControlAndARunRepeatsWithItsSeed)
{
    for (const auto control : {autopilot::Control::Arrows, autopilot::Control::SteeringWheel, autopilot::Control::Tilt}) {
        SCOPED_TRACE(autopilot::controlName(control));
        const auto first = drive(0.45f, 7, control);
        ASSERT_TRUE(first.error.empty()) << first.error;
        EXPECT_TRUE(first.completed) << first.failure;
        EXPECT_LE(first.clockUsed, first.clockSeconds);
        const auto again = drive(0.45f, 7, control);
        // Compared exactly and without a tolerance, because a repeated run must make the same
        // choices in each frame.
        EXPECT_EQ(again.clockUsed, first.clockUsed);
        EXPECT_EQ(again.offset.across, first.offset.across);
    }
}

TEST(HumanDriver, SummaryLinesAndGoals)
{
    autopilot::HumanSummary s;
    s.kind = game::VehicleType::Car;
    s.level = 3;
    s.reaction = 0.45f;
    s.runs = 24;
    // 21 of 24 runs are 87.5 %, just under the goal of 90 %; the 22 set below are 91.7 %.
    s.completed = 21;
    s.median = 21.5f;
    s.slow = 27.0f;
    s.most = 31.2f;
    EXPECT_EQ(autopilot::humanLine(s), "human kind=car level=3 profile=0.45 runs=24 completed=21 median=21.5 slow=27.0 most=31.2");
    EXPECT_FALSE(autopilot::meetsGoal(s)) << "0.45 s needs 90 %";
    s.completed = 22;
    EXPECT_TRUE(autopilot::meetsGoal(s));
    s.reaction = 0.6f;
    // 15 of 24 are 62.5 %, which lies between the two goals, so the level alone decides.
    s.completed = 15;
    EXPECT_FALSE(autopilot::meetsGoal(s)) << "0.6 s needs 90 % on the first five levels";
    // Levels count from 0, so 5 is the first one after the first five.
    s.level = 5;
    EXPECT_TRUE(autopilot::meetsGoal(s)) << "and 60 % after them";
    s.reaction = 0.3f;
    s.completed = 0;
    EXPECT_TRUE(autopilot::meetsGoal(s)) << "no goal for the quick profile";
}
