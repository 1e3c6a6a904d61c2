/*
 * Gathers frame times into fixed windows and turns each full window's median into at most one step
 * of render scale. The steps persist between windows, and scale() subtracts them from the level's
 * own scale.
 */
#include "platform/render/scale_governor.h"

#include <algorithm>

namespace platform {

void ScaleGovernor::frame(double ms)
{
    mWindow.push_back(ms);
    if (static_cast<int>(mWindow.size()) < kWindowFrames) return;
    std::nth_element(mWindow.begin(), mWindow.begin() + kWindowFrames / 2, mWindow.end());
    const double median = mWindow[kWindowFrames / 2];
    mWindow.clear();
    const bool steppedUpLast = mSteppedUpLast;
    // Cleared every window, so only the window right after a step up can set the lock.
    mSteppedUpLast = false;
    if (median > mBudgetMs * kOverBudget) {
        mCalmWindows = 0;
        if (mSteps == kMaxSteps) return;
        ++mSteps;
        if (steppedUpLast) mLowestSteps = mSteps; // the step up cost too much: stay here
        return;
    }
    if (median >= mBudgetMs * kHeadroom) {
        mCalmWindows = 0;
        return;
    }
    if (++mCalmWindows < kCalmWindowsToStepUp || mSteps <= mLowestSteps) return;
    --mSteps;
    mCalmWindows = 0;
    mSteppedUpLast = true;
}

float ScaleGovernor::scale(float levelScale) const
{
    // At 0.7 four steps reach 0.5; a level below kMinScale keeps its own scale.
    return std::max(std::min(levelScale, kMinScale), levelScale - kStep * static_cast<float>(mSteps));
}

void ScaleGovernor::reset()
{
    mWindow.clear();
    mSteps = mLowestSteps = mCalmWindows = 0;
    mSteppedUpLast = false;
}

} // namespace platform
