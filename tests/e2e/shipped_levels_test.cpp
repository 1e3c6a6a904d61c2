#include <gtest/gtest.h>

#include "autopilot/autoplay.h"
#include "support/test_engine.h"

namespace {

using game::VehicleType;

struct Course {
    VehicleType kind;
    int level;
    std::string name;
};

/// Every level of the shipped course files; a file that does not load gives one failing case.
std::vector<Course> shippedCourses()
{
    std::vector<Course> out;
    for (auto kind : {VehicleType::Car, VehicleType::Bus, VehicleType::Truck}) {
        std::string error;
        const auto set = scenes::loadLevelSet(scenes::levelFile(VELMORA_SOURCE_DATA_DIR, kind), kind, error);
        if (!set) {
            out.push_back({kind, -1, error});
            continue;
        }
        for (std::size_t i = 0; i < set->levels.size(); ++i) out.push_back({kind, static_cast<int>(i), set->levels[i].name});
    }
    return out;
}

class ShippedLevelTest : public ::testing::TestWithParam<Course> {};

// The game's promise: the autopilot, pressing only the player's controls, parks every vehicle
// a player may bring inside the lines of every level within the level's clock and without a
// collision, each vehicle steering with another of the three controls, so that every level
// is proved with each control.
TEST_P(ShippedLevelTest, EveryVehicleCompletesCleanlyWithinItsClock)
{
    const Course& c = GetParam();
    ASSERT_GE(c.level, 0) << c.name;
    const auto vehicles = scenes::loadVehicles(VELMORA_SOURCE_DATA_DIR, c.kind).vehicles;
    for (int v = 0; v < static_cast<int>(vehicles.size()); ++v) {
        testing_support::TestEngine t;
        autopilot::AutoplayRequest request;
        request.kind = c.kind;
        request.level = c.level;
        request.vehicle = v;
        request.control = autopilot::verifyControl(c.level, v);
        const auto result = autopilot::finishAutoplay(t.engine(), autopilot::startAutoplay(t.engine(), request, true));
        SCOPED_TRACE(vehicles[static_cast<std::size_t>(v)].name + " with the " + autopilot::controlName(*request.control));
        EXPECT_EQ(result.error, "");
        EXPECT_TRUE(result.completed) << scenes::kindName(c.kind) << " level " << c.level << " (" << c.name
                                      << "): " << result.failure;
        EXPECT_EQ(result.collisions, 0);
    }
}

INSTANTIATE_TEST_SUITE_P(Courses, ShippedLevelTest, ::testing::ValuesIn(shippedCourses()),
                         [](const ::testing::TestParamInfo<Course>& course) {
                             return std::string(scenes::kindName(course.param.kind)) + "_" +
                                    std::to_string(std::max(0, course.param.level));
                         });

} // namespace
