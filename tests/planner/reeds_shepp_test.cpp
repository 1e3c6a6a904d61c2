#include <gtest/gtest.h>

#include <cmath>
#include <random>

#include "autopilot/reeds_shepp.h"

namespace {

using autopilot::plan::Pose;

// Every pose of the plane is joined, and the path found really ends there: driven segment
// by segment from the start, it lands on the goal's position and heading.
TEST(ReedsShepp, JoinsAnyTwoPosesAndEndsOnTheGoal)
{
    std::mt19937 random(7);
    std::uniform_real_distribution<float> place(-20.0f, 20.0f), angle(-3.1f, 3.1f);
    for (int i = 0; i < 2000; ++i) {
        const Pose from{place(random), place(random), angle(random)}, to{place(random), place(random), angle(random)};
        const float radius = 3.0f + static_cast<float>(i % 5);
        const auto path = autopilot::plan::shortestReedsShepp(from, to, radius);
        ASSERT_TRUE(path) << i;
        const Pose end = autopilot::plan::poseAlong(from, *path, radius, path->length());
        EXPECT_NEAR(end.x, to.x, 0.02f);
        EXPECT_NEAR(end.y, to.y, 0.02f);
        EXPECT_NEAR(std::remainder(end.theta - to.theta, 6.2831853f), 0.0f, 0.002f);
        EXPECT_GE(path->length() + 1e-3f, std::hypot(to.x - from.x, to.y - from.y));
    }
}

TEST(ReedsShepp, ShortestPathsOfKnownShape)
{
    struct Case {
        const char* what;
        Pose to;
        float length;
    };
    const Case cases[] = {
        {"straight ahead", {10, 0, 0}, 10.0f},
        {"straight back", {-4, 0, 0}, 4.0f},
        {"quarter turn left", {5, 5, 1.5707963f}, 5.0f * 1.5707963f},
        {"half turn right", {0, -10, 3.1415926f}, 5.0f * 3.1415926f},
    };
    for (const Case& c : cases) {
        const auto path = autopilot::plan::shortestReedsShepp({0, 0, 0}, c.to, 5.0f);
        ASSERT_TRUE(path) << c.what;
        EXPECT_NEAR(path->length(), c.length, 0.01f) << c.what;
    }
    // Forward only: a pose just behind is reached by a loop, never by backing up.
    const auto loop = autopilot::plan::shortestReedsShepp({0, 0, 0}, {-4, 0, 0}, 5.0f, true);
    ASSERT_TRUE(loop);
    for (int i = 0; i < loop->count; ++i) EXPECT_GT(loop->segments[static_cast<std::size_t>(i)].length, 0.0f);
    EXPECT_GT(loop->length(), 20.0f);
}

} // namespace
