#pragma once

#include <vector>

namespace platform {

/// Steps the 3D view's render scale down when frames run long for a while, and back up when
/// they leave room, judged on the median of a second of frames so a load spike moves nothing.
/// Going up takes several calm seconds and going down one long one, and a step up that proved
/// too dear is not tried again, so the picture never see-saws.
class ScaleGovernor {
public:
    /// Frames each judgement takes: a second at 60 frames a second.
    static constexpr int kWindowFrames = 60;
    /// A median over the budget by this share steps down.
    static constexpr double kOverBudget = 1.1;
    /// A median under this share of the budget is a calm window; enough of them step up.
    static constexpr double kHeadroom = 0.7;
    static constexpr int kCalmWindowsToStepUp = 3;
    /// One step of the scale (share of the window's width), and the most steps taken.
    static constexpr float kStep = 0.05f;
    static constexpr int kMaxSteps = 4;
    /// Never below this scale: under it the picture turns to mush ("Fastest" draws at it).
    static constexpr float kMinScale = 0.5f;

    explicit ScaleGovernor(double budgetMs) : mBudgetMs(budgetMs) {}

    /// The wall time of the frame just shown.
    void frame(double ms);
    /// The scale to draw at when the quality level asks for `levelScale`.
    float scale(float levelScale) const;
    /// Steps down taken; 0 draws at the level's own scale.
    int steps() const { return mSteps; }
    /// Back to the level's own scale (a new level, window size or quality).
    void reset();

private:
    double mBudgetMs;
    std::vector<double> mWindow;
    int mSteps = 0;
    int mLowestSteps = 0; // a step up that was taken back locks the steps at or above this
    int mCalmWindows = 0;
    bool mSteppedUpLast = false;
};

} // namespace platform
