/*
 * Turns one measured fill pass into a starting level.
 */
#include "platform/render/quality_choice.h"

namespace platform {

int chooseStartQuality(double fillPassMs, bool software)
{
    if (!(fillPassMs > 0.0)) return 0;
    const double budget = software ? kSoftwareFrameBudgetMs : kGpuFrameBudgetMs;
    int chosen = 0;
    // The last fit wins, so costs must ascend: 3 ms on a GPU costs 13.5 ms at level 3 and fits.
    for (const QualityCost& c : kQualityCosts)
        if (c.fillPasses * fillPassMs <= budget) chosen = c.level;
    return chosen;
}

} // namespace platform
