/*
 * Drives levels from course JSON and checks what the player is told about counted collisions and
 * about the end of a failed run. One test rolls the car at four cones in turn, following the
 * counter, the toast, the marker and finally the failed panel. The other ends a level by the clock
 * and by the edge of the yard and compares the stated reason. Both step the level until the
 * awaited state appears, with a cap on the steps so that a missing event fails the test instead of
 * hanging it.
 */
#include <gtest/gtest.h>

#include "aids/hit_feedback.h"
#include "platform/scene/scene.h"
#include "support/driving_level.h"

namespace {

using game::VehicleType;
using game::aids::HitFeedback;
using testing_support::CourseFiles;
using testing_support::DrivingLevel;

HitFeedback& feedback(DrivingLevel& level)
{
    auto* f = level.t.scene().findObjectOfType<HitFeedback>(true);
    if (!f) throw std::runtime_error("no HitFeedback");
    return *f;
}

/// Four cones side by side, 6 m ahead of four starting places.
constexpr const char* kConeRow = R"({"kind": "Car", "levels": [{
    "name": "Cones", "minutes": 3, "seconds": 0,
    "course": {"min": [-30, -30], "max": [30, 60]},
    "spawn": {"position": [-12, 0], "heading": 0},
    "parkPlace": {"position": [20, 20], "size": [3, 6]},
    "obstacles": [{"type": "cone", "position": [-12, 6]}, {"type": "cone", "position": [-4, 6]},
                  {"type": "cone", "position": [4, 6]}, {"type": "cone", "position": [12, 6]}]}]})";

/// Sets the car down 4 m short of cone `k`, rolling at it.
void rollAt(DrivingLevel& level, int k)
{
    // The cones stand at x = -12, -4, 4 and 12, hence -12 + 8k: k = 2 gives 4. They are at z = 6,
    // so z = 2 leaves the 4 m.
    level.player().transform().setPositionAndRotation({-12.0f + 8.0f * static_cast<float>(k), 0.6f, 2.0f}, platform::Quat(1, 0, 0, 0));
    level.body().setVelocity({0.0f, 0.0f, 4.0f});
    // An earlier hit may have left the car spinning, which would turn it off its line to the next
    // cone.
    level.body().setAngularVelocity(platform::Vec3(0.0f));
}

TEST(HitFeedbackTest, EveryCountedHitIsShownWhereItHappenedAndTheFourthSaysWhy)
{
    CourseFiles course(VehicleType::Car, kConeRow);
    DrivingLevel level(VehicleType::Car, course.path());
    level.open();
    auto& f = feedback(level);
    // A missing manager counts as four, so the wait for the last hit also ends if the manager is
    // gone by then.
    auto count = [&] { return level.manager() ? level.manager()->CollisionCount : 4; };
    rollAt(level, 0);
    for (int i = 0; i < 120 && count() < 1; ++i) level.t.step();
    level.t.step();
    ASSERT_EQ(count(), 1);
    EXPECT_EQ(f.lastToast(), "1 of 4 - cone");
    EXPECT_TRUE(level.isActive("Hit Toast"));
    EXPECT_NE(level.t.scene().find("Hit Marker"), nullptr) << "a marker where the cone was hit";
    EXPECT_GT(level.object("CollisionCount")->transform().localScale().x, 1.0f) << "the counter pulses";
    level.seconds(HitFeedback::kToastSeconds + 0.2);
    EXPECT_FALSE(level.isActive("Hit Toast"));
    EXPECT_EQ(level.t.scene().find("Hit Marker"), nullptr);

    for (int k = 1; k < 4; ++k) {
        rollAt(level, k);
        for (int i = 0; i < 120 && count() < k + 1; ++i) level.t.step();
        ASSERT_EQ(count(), k + 1);
    }
    level.t.step(2);
    ASSERT_TRUE(level.isActive("FailedMenu"));
    EXPECT_EQ(f.failure(), "Fourth collision: cone");
    EXPECT_EQ(level.object("Fail Reason")->getComponent<platform::Text>()->text, "Fourth collision: cone");
}

TEST(HitFeedbackTest, TheFailedPanelSaysWhenTheClockRanOutOrTheVehicleLeftTheYard)
{
    struct Case {
        const char* what;
        const char* course;
        const char* panel;
        const char* reason;
        bool drive;
    } cases[] = {
        {"clock", R"({"kind": "Car", "levels": [{"name": "Short", "minutes": 0, "seconds": 2,
            "course": {"min": [-30, -30], "max": [30, 30]}, "spawn": {"position": [0, 0], "heading": 0},
            "parkPlace": {"position": [20, 20], "size": [3, 6]}}]})",
         "FailedMenu", "Time's up", false},
        {"edge", R"({"kind": "Car", "levels": [{"name": "Edge", "minutes": 1, "seconds": 0,
            "course": {"min": [-10, -10], "max": [10, 12]}, "spawn": {"position": [0, 0], "heading": 0},
            "parkPlace": {"position": [5, -5], "size": [3, 6]}}]})",
         "Outofterrain", "Left the yard", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        CourseFiles course(VehicleType::Car, c.course);
        DrivingLevel level(VehicleType::Car, course.path());
        level.open();
        // Only the edge case drives: its yard ends 12 m ahead of the spawn. The clock case stands
        // still until its two seconds are gone.
        if (c.drive) level.input().Throttle();
        for (int i = 0; i < 1200 && !level.isActive(c.panel); ++i) level.t.step();
        level.t.step();
        ASSERT_TRUE(level.isActive(c.panel));
        EXPECT_EQ(feedback(level).failure(), c.reason);
    }
}

} // namespace
