#pragma once
// Playing shipped levels headless with the autopilot, as `--verify-levels` plays them, timed
// frame by frame: the level benchmarks and the soak share it.
#include <algorithm>
#include <filesystem>
#include <stdexcept>
#include <string>

#include <time.h>

#include "bench_support.h"
#include "platform/engine.h"
#include "autopilot/autopilot.h"
#include "autopilot/autoplay.h"
#include "scenes/level_data.h"

namespace bench_support {

inline constexpr double kFrame = 1.0 / 60.0;
// A level that never ends (a broken course) still stops: its clock and then this long.
inline constexpr double kOvertimeSeconds = 20.0;

inline double secondsSince(Clock::time_point t0) { return msSince(t0) / 1000.0; }

/// CPU time of this thread: what the work took, without the time other work on a busy machine
/// held the core.
inline double threadCpuSeconds()
{
    timespec t{};
    ::clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) * 1e-9;
}

inline platform::EngineConfig configFor(const std::filesystem::path& content)
{
    platform::EngineConfig config;
    config.logEcho = false;
    config.contentDir = content;
    return config;
}

inline int levelCount(const std::filesystem::path& content, game::VehicleType kind)
{
    std::string error;
    const auto set = scenes::loadLevelSet(scenes::levelFile(content, kind), kind, error);
    if (!set) throw std::runtime_error(error);
    return static_cast<int>(set->levels.size());
}

/// What playing levels cost, summed over the levels played.
struct PlayStats {
    double wallSeconds = 0;   // every frame, the scene loads included
    double cpuSeconds = 0;    // the same, this thread's CPU time
    double gameSeconds = 0;
    double loadSeconds = 0;   // the frames that applied a scene load
    double playSeconds = 0;   // the other frames
    double physicsSeconds = 0; // Physics::step inside those play frames
    long playFrames = 0;
    int levels = 0;
    int completed = 0;
    std::size_t objects = 0;

    void add(const PlayStats& o)
    {
        wallSeconds += o.wallSeconds;
        cpuSeconds += o.cpuSeconds;
        gameSeconds += o.gameSeconds;
        loadSeconds += o.loadSeconds;
        playSeconds += o.playSeconds;
        physicsSeconds += o.physicsSeconds;
        playFrames += o.playFrames;
        levels += o.levels;
        completed += o.completed;
        objects = std::max(objects, o.objects);
    }
    double playFrameUs() const { return playFrames ? playSeconds / static_cast<double>(playFrames) * 1e6 : 0.0; }
    double physicsUs() const { return playFrames ? physicsSeconds / static_cast<double>(playFrames) * 1e6 : 0.0; }
    double wallPerGameSecond() const { return gameSeconds > 0 ? wallSeconds / gameSeconds : 0.0; }
    double cpuPerGameSecond() const { return gameSeconds > 0 ? cpuSeconds / gameSeconds : 0.0; }
};

/// One engine that plays level after level as the level check does: the shipped level scene of
/// the kind with the autopilot in it, progress set up fresh for each level.
class LevelPlayer {
public:
    explicit LevelPlayer(const std::filesystem::path& content) : mEngine(configFor(content))
    {
        platform::applySettings(mEngine);
        mEngine.measurePhysicsTime(true);
    }

    platform::Engine& engine() { return mEngine; }

    PlayStats play(game::VehicleType kind, int level)
    {
        autopilot::AutoplayRequest request;
        request.kind = kind;
        request.level = level;
        request.vehicle = 0;
        const auto t0 = Clock::now();
        const double cpu0 = threadCpuSeconds();
        const double gameBefore = mEngine.time().time();
        const autopilot::AutoplaySession session = autopilot::startAutoplay(mEngine, request, true);
        if (!session.error.empty()) throw std::runtime_error(session.error);
        const double limit = (session.level.timeLimit ? session.level.clockSeconds() : 300.0) + kOvertimeSeconds;

        PlayStats s;
        s.levels = 1;
        platform::Ref<autopilot::Autopilot> pilot;
        for (int frame = 0; frame < static_cast<int>(limit / kFrame); ++frame) {
            const int loadsBefore = mEngine.scenes().loadCount();
            const double physicsBefore = mEngine.physicsSeconds();
            const auto f0 = Clock::now();
            mEngine.step(kFrame);
            const double frameSeconds = secondsSince(f0);
            if (mEngine.scenes().loadCount() != loadsBefore) {
                s.loadSeconds += frameSeconds;
            } else {
                s.playSeconds += frameSeconds;
                s.physicsSeconds += mEngine.physicsSeconds() - physicsBefore;
                ++s.playFrames;
            }
            // Found again only after a load replaced it (the level scene loads twice).
            if (!pilot) pilot = mEngine.scene().findObjectOfType<autopilot::Autopilot>();
            if (!pilot) {
                if (mEngine.scenes().hasPendingLoad()) continue;
                break;
            }
            if (pilot->outcome() != autopilot::Autopilot::Outcome::Running) break;
        }
        s.wallSeconds = secondsSince(t0);
        s.cpuSeconds = threadCpuSeconds() - cpu0;
        s.gameSeconds = mEngine.time().time() - gameBefore;
        s.completed = pilot && pilot->outcome() == autopilot::Autopilot::Outcome::Completed ? 1 : 0;
        s.objects = mEngine.scene().objectCount();
        return s;
    }

private:
    platform::Engine mEngine;
};

} // namespace bench_support
