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

// The game's promise: the autopilot, pressing only the player's controls, completes every
// level with the kind's first vehicle within the level's clock.
TEST_P(ShippedLevelTest, CompletesWithinItsClock)
{
    const Course& c = GetParam();
    ASSERT_GE(c.level, 0) << c.name;
    testing_support::TestEngine t;
    autopilot::AutoplayRequest request;
    request.kind = c.kind;
    request.level = c.level;
    request.vehicle = 0;
    const auto result = autopilot::finishAutoplay(t.engine(), autopilot::startAutoplay(t.engine(), request, true));
    EXPECT_EQ(result.error, "");
    EXPECT_TRUE(result.completed) << scenes::kindName(c.kind) << " level " << c.level << " (" << c.name
                                  << "): " << result.failure;
}

INSTANTIATE_TEST_SUITE_P(Courses, ShippedLevelTest, ::testing::ValuesIn(shippedCourses()),
                         [](const ::testing::TestParamInfo<Course>& course) {
                             return std::string(scenes::kindName(course.param.kind)) + "_" +
                                    std::to_string(std::max(0, course.param.level));
                         });

} // namespace
