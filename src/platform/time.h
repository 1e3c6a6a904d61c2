/*
 * Keeps separate running totals of game time, real time and fixed-step time. Once a frame,
 * beginFrame adds the full elapsed time to the real clock and a capped, scaled part of it to the
 * game clock, while advanceFixed moves the fixed clock by one step. Between setInFixedStep(true)
 * and setInFixedStep(false), deltaTime() answers with the step length instead of the frame's.
 */
#pragma once

#include <cstdint>

namespace platform {

/// The game clock. Scaled time stops at time scale 0, and with it fixed steps and every
/// timed wait.
class Time {
public:
    static constexpr float kMaxDeltaTime = 0.3333333f;
    static constexpr float kFixedDeltaTime = 0.02f;

    double time() const { return mTime; }
    // The scale does not stretch a fixed step, it only zeroes it when stopped: at scale 0.5 a step
    // still reads 0.02.
    float deltaTime() const { return mInFixedStep ? mFixedDeltaTime * (mTimeScale > 0 ? 1.0f : 0.0f) : mDeltaTime; }
    float unscaledDeltaTime() const { return mUnscaledDeltaTime; }
    double realtimeSinceStartup() const { return mRealtime; }
    float timeScale() const { return mTimeScale; }
    void setTimeScale(float scale) { mTimeScale = scale < 0.0f ? 0.0f : scale; }
    float fixedDeltaTime() const { return mFixedDeltaTime; }
    void setFixedDeltaTime(float dt) { mFixedDeltaTime = dt; }
    double fixedTime() const { return mFixedTime; }
    std::uint64_t frameCount() const { return mFrameCount; }
    bool inFixedStep() const { return mInFixedStep; }

    // Engine internals.
    void beginFrame(double unscaledDt)
    {
        ++mFrameCount;
        mUnscaledDeltaTime = static_cast<float>(unscaledDt);
        mRealtime += unscaledDt;
        // The cap comes before the scale: a 1 s frame at scale 2 moves game time by about 0.667 s.
        const float capped = unscaledDt > kMaxDeltaTime ? kMaxDeltaTime : static_cast<float>(unscaledDt);
        mDeltaTime = capped * mTimeScale;
        mTime += mDeltaTime;
    }
    void setInFixedStep(bool v) { mInFixedStep = v; }
    void advanceFixed() { mFixedTime += mFixedDeltaTime; }

private:
    double mTime = 0.0;
    double mRealtime = 0.0;
    double mFixedTime = 0.0;
    float mDeltaTime = 0.0f;
    float mUnscaledDeltaTime = 0.0f;
    float mTimeScale = 1.0f;
    float mFixedDeltaTime = kFixedDeltaTime;
    std::uint64_t mFrameCount = 0;
    bool mInFixedStep = false;
};

} // namespace platform
