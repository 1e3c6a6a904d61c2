// The level check: every shipped level played by the autopilot, headless, as
// `velmora-parking --headless --verify-levels` does. The engine runs on one thread, so this is
// one core's work. Goal: all levels in under 10 s.
#include <benchmark/benchmark.h>

#include <chrono>

#include "platform/engine.h"
#include "autopilot/autoplay.h"
#include "scenes/level_scene.h"
#include "scenes/registry.h"

namespace {

using game::VehicleType;

platform::EngineConfig contentConfig()
{
    platform::EngineConfig config;
    config.logEcho = false;
    config.contentDir = VELMORA_SOURCE_DATA_DIR;
    return config;
}

int levelCount(VehicleType kind)
{
    std::string error;
    const auto set = scenes::loadLevelSet(scenes::levelFile(VELMORA_SOURCE_DATA_DIR, kind), kind, error);
    return set ? static_cast<int>(set->levels.size()) : 0;
}

void BM_VerifyAllLevels(benchmark::State& state)
{
    const platform::EngineConfig config = contentConfig();
    double gameSeconds = 0.0, wallSeconds = 0.0;
    int levels = 0, completed = 0;
    for (auto _ : state) {
        gameSeconds = 0.0;
        levels = completed = 0;
        const auto start = std::chrono::steady_clock::now();
        for (auto kind : {VehicleType::Car, VehicleType::Bus, VehicleType::Truck}) {
            for (int i = 0; i < levelCount(kind); ++i) {
                autopilot::AutoplayRequest request;
                request.kind = kind;
                request.level = i;
                request.vehicle = 0;
                const auto result = autopilot::runAutoplay(config, request);
                gameSeconds += result.gameSeconds;
                ++levels;
                completed += result.completed ? 1 : 0;
            }
        }
        wallSeconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    }
    state.counters["levels"] = levels;
    state.counters["completed"] = completed;
    state.counters["game_s"] = gameSeconds;
    // Compared in the same run: the 10-second goal, and the game time the levels take.
    state.counters["share_of_goal"] = wallSeconds / 10.0;
    state.counters["x_realtime"] = gameSeconds / wallSeconds;
}
BENCHMARK(BM_VerifyAllLevels)->Iterations(3)->Unit(benchmark::kSecond);

/// One level 0 run of a kind, whole: engine, the level scene's double load, driving, parking.
void BM_AutoplayFirstLevel(benchmark::State& state)
{
    const platform::EngineConfig config = contentConfig();
    autopilot::AutoplayRequest request;
    request.kind = static_cast<VehicleType>(state.range(0));
    request.vehicle = 0;
    double gameSeconds = 0.0;
    for (auto _ : state) gameSeconds = autopilot::runAutoplay(config, request).gameSeconds;
    state.counters["game_s"] = gameSeconds;
    state.SetLabel(scenes::kindName(request.kind));
}
BENCHMARK(BM_AutoplayFirstLevel)->DenseRange(0, 2)->Unit(benchmark::kMillisecond);

/// Building a level scene with all ten courses of its kind (every entry builds it twice).
void BM_BuildLevelScene(benchmark::State& state)
{
    platform::Engine engine(contentConfig());
    scenes::registerScenes(engine);
    const char* name = scenes::levelSceneName(static_cast<VehicleType>(state.range(0)));
    engine.store().setInt("Loaded", 3);
    for (auto _ : state) {
        engine.store().setInt("Loaded", 3);
        engine.scenes().loadNow(name);
        benchmark::DoNotOptimize(engine.scene().objectCount());
    }
    state.counters["objects"] = static_cast<double>(engine.scene().objectCount());
    state.SetLabel(name);
}
BENCHMARK(BM_BuildLevelScene)->DenseRange(0, 2)->Unit(benchmark::kMillisecond);

} // namespace
