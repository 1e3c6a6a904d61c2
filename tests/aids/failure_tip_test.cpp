// One tip after a failed run, from the level's result.
#include <gtest/gtest.h>

#include "aids/failure_tip.h"
#include "support/driving_level.h"

namespace {

using game::EndPose;
using game::LevelOutcome;
using game::LevelResult;
using game::VehicleType;
using game::aids::tipFor;
using testing_support::CourseFiles;
using testing_support::DrivingLevel;

// Builds a result by hand, so each case below sets just the values its tip depends on. Leaving
// `pose` out gives a pose whose first member is true and whose numbers are zero; passing `{}`
// gives EndPose's own defaults instead, which the "not measured" case relies on.
LevelResult ended(LevelOutcome outcome, EndPose pose = {true, 0.0f, 0.0f, 0.0f, 0.0f}, float reverse = 0.0f)
{
    LevelResult r;
    r.outcome = outcome;
    r.endPose = pose;
    r.fastestReverseNear = reverse;
    return r;
}

} // namespace

TEST(FailureTip, SaysTheOneThingThatWentWrongFirst)
{
    // Some rows hold more than one fault, which fixes the order of the checks. The first clock row
    // is 20 degrees askew and reversed at 14.2, yet just the reversing is named; the LeftCourse
    // row reversed at 12 and gets the yard tip. Numbers are rounded for the player: 18.4 becomes
    // 18 and 27.8 becomes 28, while 0.4 keeps its decimal.
    const struct {
        const char* what;
        LevelResult result;
        std::string tip;
    } cases[] = {
        {"completed", ended(LevelOutcome::Completed), ""},
        {"running", ended(LevelOutcome::Running), ""},
        {"fast reverse beats the rest", ended(LevelOutcome::FailedClock, {true, 0.1f, 0.2f, 0.3f, 20.0f}, 14.2f),
         "You reversed at 14 km/h: go slower near the place"},
        {"askew in the place", ended(LevelOutcome::FailedClock, {true, 0.2f, 0.3f, 0.4f, 18.4f}, 5.0f),
         "You ended 18 degrees askew: straighten before the end"},
        {"just short", ended(LevelOutcome::FailedClock, {true, 0.0f, -0.4f, 0.4f, 2.0f}),
         "Time ran out 0.4 m from the place: drive in and hold still"},
        {"far away", ended(LevelOutcome::FailedClock, {true, 3.0f, -27.6f, 27.8f, 0.0f}),
         "Time ran out 28 m from the place: drive on, and slow down only near it"},
        {"not measured", ended(LevelOutcome::FailedClock, {}), "Time ran out: drive on, and slow down only near the place"},
        {"knocks", ended(LevelOutcome::FailedCollisions), "Four knocks: slow down and leave more room round the others"},
        {"left the yard", ended(LevelOutcome::LeftCourse, {}, 12.0f), "Stay on the yard: the arrow over the vehicle points to the place"},
    };
    for (const auto& c : cases) EXPECT_EQ(tipFor(c.result), c.tip) << c.what;
}

// The level controller keeps how fast the vehicle reversed near the place; the failed panel
// shows the tip under the reason.
TEST(FailureTip, TheFailedPanelShowsTheTipFromTheRun)
{
    // The place lies 8 m behind the spawn and the yard reaches back to -60, which leaves room to
    // keep reversing until the six seconds are up.
    CourseFiles course(VehicleType::Car, R"({"kind": "Car", "levels": [{"name": "Behind", "minutes": 0, "seconds": 6,
        "course": {"min": [-40, -60], "max": [40, 20]}, "spawn": {"position": [0, 0], "heading": 0},
        "parkPlace": {"position": [0, -8], "size": [3, 6]}}]})");
    DrivingLevel level(VehicleType::Car, course.path());
    level.open();
    level.input().ToggleReverse();
    level.input().Throttle();
    for (int i = 0; i < 1200 && !level.isActive("FailedMenu"); ++i) level.t.step();
    level.t.step();
    ASSERT_TRUE(level.isActive("FailedMenu"));
    EXPECT_GT(level.report().result().fastestReverseNear, 8.0f);
    const std::string tip = level.object("Fail Tip")->getComponent<platform::Text>()->text;
    // rfind with position 0 matches at the very start or not at all, so this is a prefix test; the
    // speed that follows depends on the run.
    EXPECT_EQ(tip.rfind("You reversed at ", 0), 0u) << tip;
}
