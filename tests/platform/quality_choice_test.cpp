/*
 * Checks how a measured fill pass time is turned into a starting quality level. The cases are
 * computed from the cost table and the frame budgets, so they follow when those are retuned. A
 * second test holds the table to the rising order that the choice depends on.
 */
#include <gtest/gtest.h>

#include "platform/render/quality_choice.h"
#include "platform/render/render_settings.h"

namespace {

struct Case {
    const char* device;
    double fillPassMs;
    bool software;
    const char* expected;
};

TEST(StartQuality, HighestLevelWhoseMeasuredCostFitsTheBudget)
{
    // The pass at which a level just fits: its cost table entry against the budget.
    auto edge = [](int level, bool software) {
        // A pass just fits when passes times its length equal the budget, so the budget is divided
        // by the passes.
        for (const auto& c : platform::kQualityCosts)
            if (c.level == level) return (software ? platform::kSoftwareFrameBudgetMs : platform::kGpuFrameBudgetMs) / c.fillPasses;
        return 0.0;
    };
    // The midpoint lies below the edge of level 3 and above that of level 5, so software gets
    // Good. Readings of 0 and -1 would fit any budget by arithmetic, yet must give the lowest
    // level.
    const Case cases[] = {
        {"phone GPU", 0.05, false, "Fantastic"},
        {"GPU just fitting the top", edge(5, false), false, "Fantastic"},
        {"GPU a hair too slow for the top", edge(5, false) * 1.01, false, "Good"},
        {"software rasteriser between the two", (edge(3, true) + edge(5, true)) / 2, true, "Good"},
        {"software, just too slow for Good", edge(3, true) * 1.01, true, "Fastest"},
        {"the same pass on a GPU's budget", (edge(3, true) + edge(5, true)) / 2, false, "Fastest"},
        {"very slow", 40.0, true, "Fastest"},
        {"not measured", -1.0, true, "Fastest"},
        {"a zero reading", 0.0, false, "Fastest"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(platform::QualitySettings::name(platform::chooseStartQuality(c.fillPassMs, c.software)), c.expected) << c.device;
}

TEST(StartQuality, CostTableRisesWithTheLevel)
{
    // Otherwise a slower device could start higher than a faster one.
    for (std::size_t i = 1; i < platform::kQualityCosts.size(); ++i) {
        EXPECT_GT(platform::kQualityCosts[i].level, platform::kQualityCosts[i - 1].level);
        EXPECT_GT(platform::kQualityCosts[i].fillPasses, platform::kQualityCosts[i - 1].fillPasses);
    }
}

} // namespace
