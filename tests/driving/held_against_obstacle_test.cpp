#include <string>

#include <gtest/gtest.h>

#include "support/driving_level.h"
#include "support/vehicle_cases.h"

namespace {

using testing_support::CourseFiles;
using testing_support::DrivingLevel;
using testing_support::VehicleCase;

class HeldAgainstAnObstacle : public testing::TestWithParam<VehicleCase> {};

// Driven into a wall or a barrier across its path and held there with the accelerator down,
// every vehicle makes one unbroken contact: one collision, however long it pushes.
TEST_P(HeldAgainstAnObstacle, CountsOneCollision)
{
    constexpr double kHoldSeconds = 10.0; // long past the 3 s pause after the counted contact
    const auto [kind, vehicle] = GetParam();
    const std::string prefix(game::kindPrefix(kind));
    for (const char* type : {"wall", "barrier"}) {
        SCOPED_TRACE(type);
        CourseFiles course(kind, R"({"kind": ")" + prefix + R"(", "levels": [{
            "name": "Held", "minutes": 2, "seconds": 0,
            "course": {"min": [-40, -40], "max": [40, 40]},
            "spawn": {"position": [0, 0], "heading": 0},
            "parkPlace": {"position": [30, 30], "size": [4.4, 14.5]},
            "obstacles": [{"type": ")" + type + R"(", "position": [0, 14], "heading": 90, "length": 10}]}]})");
        DrivingLevel level(kind, course.path());
        level.t.store().setInt(*game::keys::owned(kind, vehicle), 3);
        level.t.store().setInt(*game::keys::chosenVehicle(kind), vehicle);
        level.open();
        level.press("Accelerator");
        level.seconds(kHoldSeconds);
        ASSERT_NE(level.manager(), nullptr) << "the level failed";
        EXPECT_EQ(level.manager()->CollisionCount, 1);
    }
}

INSTANTIATE_TEST_SUITE_P(Vehicles, HeldAgainstAnObstacle, testing::ValuesIn(testing_support::everyVehicle()),
                         testing_support::vehicleCaseName);

} // namespace
