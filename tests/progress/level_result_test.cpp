#include <gtest/gtest.h>

#include <string>

#include "aids/hit_feedback.h"
#include "aids/mini_map.h"
#include "aids/replay_recorder.h"
#include "aids/reverse_guide.h"
#include "platform/render/camera.h"
#include "platform/scene/scene.h"
#include "progress/level_result.h"
#include "support/driving_level.h"

namespace {

using game::LevelOutcome;
using game::LevelResult;
using game::VehicleType;
using testing_support::CourseFiles;
using testing_support::DrivingLevel;

template <typename T>
T& only(DrivingLevel& level)
{
    auto* c = level.t.scene().findObjectOfType<T>(true);
    if (!c) throw std::runtime_error("no " + platform::shortTypeName(typeid(T)));
    return *c;
}

/// Every result the level published through its event, in order.
struct Ends {
    std::vector<LevelResult> seen;
    explicit Ends(DrivingLevel& level)
    {
        level.report().onEnded.add([this](const LevelResult& r) { seen.push_back(r); });
    }
};

void runUntilEnded(DrivingLevel& level, double seconds)
{
    for (int i = 0; i < static_cast<int>(seconds * 60) && level.report().running(); ++i) level.t.step();
}

/// A car level in the middle of a 60 x 60 m course; `extra` adds to the level object.
std::string course(const char* name, int seconds, const char* spawn, const std::string& extra = "")
{
    return std::string(R"({"kind": "Car", "levels": [{"name": ")") + name + R"(", "minutes": 0, "seconds": )" +
           std::to_string(seconds) + R"(, "course": {"min": [-30, -30], "max": [30, 30]}, "spawn": )" + spawn +
           R"(, "parkPlace": {"position": [0, 0], "size": [3, 6]})" + extra + "}]}";
}

/// Four parked cars in a row, 9 m ahead of four starting places; the vehicle is rolled at each.
const std::string kParkedRow = course("Row", 50, R"({"position": [-12, -20], "heading": 0})",
                                      R"(, "parkedCars": [{"position": [-12, -11]}, {"position": [-4, -11]},
                                                          {"position": [4, -11]}, {"position": [12, -11]}])");

void rollAt(DrivingLevel& level, int k)
{
    level.player().transform().setPositionAndRotation({-12.0f + 8.0f * static_cast<float>(k), 0.6f, -18.0f},
                                                      platform::Quat(1, 0, 0, 0));
    level.body().setVelocity({0.0f, 0.0f, 4.0f});
    level.body().setAngularVelocity(platform::Vec3(0.0f));
    for (int i = 0; i < 180 && level.report().result().collisions <= k; ++i) level.t.step();
}

void hitAllFour(DrivingLevel& level)
{
    for (int k = 0; k < 4; ++k) rollAt(level, k);
}

/// Sends the vehicle over the course's west edge at speed.
void driveOffTheEdge(DrivingLevel& level)
{
    level.player().transform().setPositionAndRotation({-24.0f, 0.6f, 0.0f}, platform::quatFromEuler({0, -90, 0}));
    level.body().setVelocity({-8.0f, 0.0f, 0.0f});
    for (int i = 0; i < 120 && level.report().running(); ++i) level.t.step();
}

// Each way a run ends is published once, with the count, the clock and where the vehicle stood.
TEST(LevelResultTest, EachEndingIsPublishedOnceWithTheCountTheClockAndTheEndPose)
{
    struct Case {
        const char* what;
        std::string levels;
        void (*play)(DrivingLevel&);
        LevelOutcome outcome;
        const char* panel;
        int collisions;
    } cases[] = {
        {"parked from the start", course("Parked", 50, R"({"position": [0, 0], "heading": 0})"),
         [](DrivingLevel& l) { runUntilEnded(l, 20); }, LevelOutcome::Completed, "FinishMenu", 0},
        {"clock", course("Short", 2, R"({"position": [0, -20], "heading": 0})"), [](DrivingLevel& l) { runUntilEnded(l, 20); },
         LevelOutcome::FailedClock, "FailedMenu", 0},
        {"four parked cars", kParkedRow, hitAllFour, LevelOutcome::FailedCollisions, "FailedMenu", 4},
        {"over the edge", course("Edge", 50, R"({"position": [0, -20], "heading": 0})"), driveOffTheEdge,
         LevelOutcome::LeftCourse, "Outofterrain", 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        CourseFiles files(VehicleType::Car, c.levels);
        DrivingLevel level(VehicleType::Car, files.path());
        level.open();
        Ends ends(level);
        EXPECT_EQ(level.report().result().outcome, LevelOutcome::Running);
        level.seconds(3.5); // past the intro, which holds the clock
        c.play(level);
        level.t.step();
        ASSERT_EQ(ends.seen.size(), 1u);
        const LevelResult& r = ends.seen.front();
        EXPECT_EQ(r.outcome, c.outcome);
        EXPECT_EQ(level.report().result().outcome, c.outcome);
        EXPECT_TRUE(level.isActive(c.panel));
        EXPECT_EQ(r.collisions, c.collisions);
        EXPECT_TRUE(r.timeLimit);
        EXPECT_LT(r.minutes * 59.0f + r.seconds, 50.0f) << "the clock ran";
        EXPECT_GT(r.elapsed, 0.5f);
        ASSERT_TRUE(r.endPose.measured);
        EXPECT_NEAR(r.endPose.distance, std::hypot(r.endPose.across, r.endPose.along), 1e-4f);
        if (c.outcome == LevelOutcome::Completed) {
            EXPECT_LT(r.endPose.distance, 0.5f);
            EXPECT_LT(r.endPose.headingError, 2.0f);
        } else {
            EXPECT_GT(r.endPose.distance, 10.0f);
        }
        if (c.outcome == LevelOutcome::FailedClock) {
            EXPECT_EQ(r.minutes * 59.0f + r.seconds, 0.0f);
        }
    }
}

// After the run has ended nothing rewrites it: the clock still runs out after the vehicle left
// the course (as the rules have it) but the result stays; leaving the course after the fourth
// collision shows no second ending.
TEST(LevelResultTest, TheFirstEndingStands)
{
    {
        SCOPED_TRACE("over the edge, then the clock");
        CourseFiles files(VehicleType::Car, course("Edge", 3, R"({"position": [0, -20], "heading": 0})"));
        DrivingLevel level(VehicleType::Car, files.path());
        level.open();
        Ends ends(level);
        driveOffTheEdge(level);
        level.seconds(8.0); // the intro holds the clock for its first 3 s
        EXPECT_TRUE(level.isActive("FailedMenu")) << "the clock runs on and times out";
        EXPECT_EQ(level.report().result().outcome, LevelOutcome::LeftCourse);
        EXPECT_EQ(ends.seen.size(), 1u);
    }
    {
        SCOPED_TRACE("four parked cars, then over the edge");
        CourseFiles files(VehicleType::Car, kParkedRow);
        DrivingLevel level(VehicleType::Car, files.path());
        level.open();
        Ends ends(level);
        hitAllFour(level);
        ASSERT_EQ(level.report().result().outcome, LevelOutcome::FailedCollisions);
        EXPECT_FALSE(level.body().isKinematic()) << "a parked car does not freeze the vehicle";
        driveOffTheEdge(level);
        level.seconds(1.0);
        EXPECT_FALSE(level.isActive("Outofterrain"));
        EXPECT_TRUE(level.isActive("Pause"));
        EXPECT_EQ(level.report().result().outcome, LevelOutcome::FailedCollisions);
        EXPECT_EQ(ends.seen.size(), 1u);
    }
}

// The aids follow the result, not the panels: the fourth collision with a parked car and leaving
// the course leave the driving controls up, and the aids still stand down.
TEST(LevelResultTest, TheAidsStandDownWhenTheRunEndsHoweverItEnds)
{
    struct Case {
        const char* what;
        std::string levels;
        void (*play)(DrivingLevel&);
        const char* reason;
    } cases[] = {
        {"four parked cars", kParkedRow, hitAllFour, "Fourth collision: parked car"},
        {"over the edge", course("Edge", 50, R"({"position": [0, -20], "heading": 0})"), driveOffTheEdge, "Left the yard"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        CourseFiles files(VehicleType::Car, c.levels);
        DrivingLevel level(VehicleType::Car, files.path());
        level.open();
        level.input().ToggleReverse();
        level.seconds(0.5);
        auto& map = only<game::aids::MiniMap>(level);
        auto& guide = only<game::aids::ReverseGuide>(level);
        ASSERT_TRUE(map.mapCamera->enabled());
        ASSERT_TRUE(guide.rearCamera->enabled());

        c.play(level);
        level.t.step(2);
        ASSERT_TRUE(level.report().result().ended());
        EXPECT_TRUE(level.isActive("Controller")) << "the rules leave the controls up here";
        EXPECT_FALSE(map.mapCamera->enabled());
        EXPECT_FALSE(level.isActive("Map Frame"));
        EXPECT_FALSE(guide.rearCamera->enabled());
        EXPECT_TRUE(only<game::aids::ReplayRecorder>(level).ended());
        EXPECT_EQ(only<game::aids::HitFeedback>(level).failure(), c.reason);
    }
}

} // namespace
