#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "platform/ui/widgets.h"
#include "support/driving_level.h"

namespace {

using game::VehicleType;
using testing_support::CourseFiles;
using testing_support::DrivingLevel;

/// A straight run with a cone on the line, and one of every other obstacle off to the side.
constexpr const char* kConeCourse = R"({"kind": "Car", "levels": [{
    "name": "Cone", "minutes": 3, "seconds": 0,
    "course": {"min": [-30, -30], "max": [30, 60]},
    "spawn": {"position": [0, 0], "heading": 0},
    "parkPlace": {"position": [20, -20], "size": [3, 6]},
    "obstacles": [
        {"type": "cone", "position": [0, 12]},
        {"type": "barrier", "position": [-12, 10], "heading": 0, "length": 4},
        {"type": "wall", "position": [12, 10], "heading": 0, "length": 4},
        {"type": "pillar", "position": [-12, 30]}],
    "parkedCars": [{"position": [12, 30], "heading": 0, "color": [0.8, 0.1, 0.1]}]}]})";

int hits(DrivingLevel& level) { return std::stoi(level.object("CollisionCount")->getComponent<platform::Text>()->text); }

} // namespace

// A cone hit at speed is knocked over and away: one collision, and the car drives on.
TEST(ConeTest, KnockedConeTopplesAndSlidesCountsOnceAndBarelySlowsTheCar)
{
    CourseFiles course(VehicleType::Car, kConeCourse);
    DrivingLevel level(VehicleType::Car, course.path());
    level.open();
    platform::GameObject& cone = *level.object("Cone 0");
    const platform::Vec3 placed = cone.transform().position();
    auto& in = level.input();
    in.Throttle();
    float before = 0.0f;
    for (int i = 0; i < 600 && hits(level) == 0; ++i) {
        before = level.forwardSpeed();
        level.t.step();
    }
    ASSERT_EQ(hits(level), 1);
    EXPECT_GT(before * game::kMsToKph, 25.0f);
    float lowest = 1.0f; // the cone's up axis, most tipped
    for (int i = 0; i < 60; ++i) {
        level.t.step();
        lowest = std::min(lowest, cone.transform().up().y);
    }
    EXPECT_GT(level.forwardSpeed(), 0.7f * before) << "a cone never stops a car dead";
    for (int i = 0; i < 120; ++i) {
        level.t.step();
        lowest = std::min(lowest, cone.transform().up().y);
    }
    in.ThrottleRalease();
    in.Brake(true);
    level.seconds(4.0);
    EXPECT_EQ(hits(level), 1) << "the knocked cone counted once";
    EXPECT_GT(glm::distance(cone.transform().position(), placed), 1.0f) << "the cone slid away";
    EXPECT_LT(lowest, 0.0f) << "the cone was knocked over";
}

TEST(ConeTest, OnlyConesMoveEveryOtherObstacleStandsSolid)
{
    CourseFiles course(VehicleType::Car, kConeCourse);
    DrivingLevel level(VehicleType::Car, course.path());
    level.open();
    const struct {
        const char* name;
        bool moves;
    } cases[] = {{"Cone 0", true}, {"Barrier 1", false}, {"Wall 2", false}, {"Pillar 3", false}, {"Parked Car 0", false}};
    for (const auto& c : cases) {
        platform::GameObject* go = level.object(c.name);
        ASSERT_NE(go, nullptr) << c.name;
        const platform::Rigidbody* body = go->getComponent<platform::Rigidbody>();
        EXPECT_EQ(body != nullptr && !body->isKinematic(), c.moves) << c.name;
    }
}
