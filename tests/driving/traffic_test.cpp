#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "platform/audio/audio_source.h"
#include "platform/ui/widgets.h"
#include "scenes/level_data.h"
#include "support/driving_level.h"

namespace {

using game::VehicleType;
using testing_support::CourseFiles;
using testing_support::DrivingLevel;

// Where a traffic vehicle is depends only on the time: waiting before its start, driving at its
// speed, then waiting at its end until the next departure from the beginning.
TEST(TrafficTest, PoseFollowsTheTimetable)
{
    scenes::TrafficData t;
    t.from = {-10, 5};
    t.to = {10, 5};
    t.speed = 4;
    t.every = 8;
    t.start = 2;
    const struct {
        float time, x;
    } cases[] = {{0, -10}, {2, -10}, {3, -6}, {6.5f, 8}, {7, 10}, {9.9f, 10}, {10, -10}, {11, -6}};
    for (const auto& c : cases) {
        const scenes::GroundPose p = t.poseAt(c.time);
        EXPECT_NEAR(p.position.x, c.x, 1e-3f) << "at " << c.time << " s";
        EXPECT_NEAR(p.position.y, 5.0f, 1e-3f);
        EXPECT_NEAR(p.heading, 90.0f, 1e-3f) << "it faces the way it drives";
    }
}

/// The car stands across the road a traffic car drives along.
constexpr const char* kCrossingCourse = R"({"kind": "Car", "levels": [{
    "name": "Crossing", "minutes": 3, "seconds": 0,
    "course": {"min": [-30, -30], "max": [30, 30]},
    "spawn": {"position": [0, 0], "heading": 0},
    "parkPlace": {"position": [20, -20], "size": [3, 6]},
    "traffic": [{"vehicle": "car", "from": [-20, 0], "to": [20, 0], "speed": 5, "every": 20}]}]})";

// Traffic counts a touch as a parked car does: one collision and its alarm, and it drives on
// on its timetable whatever it met.
TEST(TrafficTest, TrafficThatMeetsTheCarCountsACollisionAndSoundsItsAlarm)
{
    CourseFiles course(VehicleType::Car, kCrossingCourse);
    DrivingLevel level(VehicleType::Car, course.path());
    level.open();
    level.input().Brake(true);
    platform::GameObject* traffic = level.object("Traffic 0");
    ASSERT_NE(traffic, nullptr);
    const platform::Text& count = *level.object("CollisionCount")->getComponent<platform::Text>();
    EXPECT_EQ(count.text, "0");
    for (int frame = 0; frame < 6 * 60 && count.text == "0"; ++frame) level.t.step();
    EXPECT_EQ(count.text, "1");
    EXPECT_TRUE(traffic->getComponent<platform::AudioSource>()->isPlaying());
    level.seconds(4.0);
    EXPECT_EQ(count.text, "1") << "one touch, one collision";
    EXPECT_GT(traffic->transform().position().x, 5.0f) << "it drove on through";
}

} // namespace
