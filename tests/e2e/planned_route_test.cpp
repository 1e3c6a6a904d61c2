#include <gtest/gtest.h>

#include "autopilot/autoplay.h"
#include "support/test_engine.h"

namespace {

using game::VehicleType;

// The shipped levels with their hints ignored: the planner's own routes, driven in the physics
// through the player's controls, park cleanly within the clock. A sample of each kind of entry
// (the whole run is --verify-levels --no-hints).
TEST(PlannedRoute, DrivesTheLevelsWithoutTheirHints)
{
    const struct {
        VehicleType kind;
        int level, vehicle;
        autopilot::Control control;
    } cases[] = {
        {VehicleType::Car, 6, 3, autopilot::Control::SteeringWheel},  // reversed in off an aisle
        {VehicleType::Car, 10, 2, autopilot::Control::Arrows},        // kerbside between parked cars
        {VehicleType::Bus, 7, 2, autopilot::Control::Tilt},           // an angled stand
        {VehicleType::Truck, 16, 1, autopilot::Control::SteeringWheel}, // a trailer backed to a dock
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(scenes::kindName(c.kind)) + " level " + std::to_string(c.level));
        testing_support::TestEngine t;
        autopilot::AutoplayRequest request;
        request.kind = c.kind;
        request.level = c.level;
        request.vehicle = c.vehicle;
        request.control = c.control;
        request.planned = true;
        const auto result = autopilot::finishAutoplay(t.engine(), autopilot::startAutoplay(t.engine(), request, true));
        EXPECT_TRUE(result.completed) << result.failure;
        EXPECT_EQ(result.collisions, 0);
        EXPECT_FALSE(result.refusal);
    }
}

} // namespace
