/*
 * Feeds frame times to the governor one window at a time and checks how many steps down it ends
 * with. Steps accumulate across windows, so the order of the seconds in a case matters. The second
 * test turns those steps into a drawing scale.
 */
#include <gtest/gtest.h>

#include <vector>

#include "platform/render/scale_governor.h"

namespace {

using platform::ScaleGovernor;

// 33.3 ms a frame; 20 ms is well inside it and 45 ms well over.
constexpr double kBudget = 1000.0 / 30.0;
constexpr double kFast = 20.0, kLong = 45.0;

/// One judged second of frames at `ms`, with a single stall of half a second among them.
void second(ScaleGovernor& g, double ms)
{
    // The stall sits in every window, including those of the steady fast case that expects 0
    // steps, so one outlier must not decide a verdict.
    for (int i = 0; i < ScaleGovernor::kWindowFrames; ++i) g.frame(i == 7 ? 500.0 : ms);
}

struct Case {
    const char* name;
    std::vector<double> seconds; // each second's frame time
    int steps;                   // steps down after them
};

TEST(ScaleGovernor, StepsDownUnderLoadAndBackUpWithoutSeeSawing)
{
    // In the case that proves too dear, the steps go 1, then 0 after three calm seconds, 1 again,
    // and stay there through six more.
    const Case cases[] = {
        {"steady fast frames stay", {kFast, kFast, kFast, kFast}, 0},
        {"long frames step down once a second", {kLong, kLong, kLong}, 3},
        {"no further than the last step", {kLong, kLong, kLong, kLong, kLong, kLong, kLong}, ScaleGovernor::kMaxSteps},
        {"frames just inside the margin stay", {kBudget * 1.05, kBudget * 1.05, kBudget * 1.05}, 0},
        {"one step up after three calm seconds", {kLong, kLong, kFast, kFast, kFast}, 1},
        {"two calm seconds are not enough", {kLong, kLong, kFast, kFast}, 2},
        {"near the budget is not calm", {kLong, kBudget * 0.9, kBudget * 0.9, kBudget * 0.9, kBudget * 0.9}, 1},
        {"a step up that proves too dear is not tried again",
         {kLong, kFast, kFast, kFast, kLong, kFast, kFast, kFast, kFast, kFast, kFast}, 1},
        {"alternating seconds only ever step down", {kLong, kFast, kLong, kFast, kLong, kFast}, 3},
    };
    for (const Case& c : cases) {
        ScaleGovernor g(kBudget);
        for (double ms : c.seconds) second(g, ms);
        EXPECT_EQ(g.steps(), c.steps) << c.name;
    }
}

TEST(ScaleGovernor, ScaleStaysBetweenTheFloorAndTheLevelsOwn)
{
    ScaleGovernor g(kBudget);
    EXPECT_FLOAT_EQ(g.scale(0.7f), 0.7f);
    for (int i = 0; i < 2; ++i) second(g, kLong);
    // The same two steps take 0.1 off a scale of 0.7 but leave 0.5 and 0.4 alone.
    EXPECT_FLOAT_EQ(g.scale(0.7f), 0.6f);
    EXPECT_FLOAT_EQ(g.scale(0.5f), 0.5f) << "never below the floor";
    EXPECT_FLOAT_EQ(g.scale(0.4f), 0.4f) << "a level drawn below the floor is left as it is";
    g.reset();
    EXPECT_FLOAT_EQ(g.scale(0.7f), 0.7f);
}

} // namespace
