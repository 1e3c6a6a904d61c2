// Loading each scene of the game headless, from the request to the first frame after which no
// load is pending (a level scene's chase camera loads it twice on entry, as the game does). The
// store is a real progress.db, so each load includes its checkpoint. Compared in the same run
// with the frame budget of 16.7 ms and with the checkpoint alone, on raw SQLite.
#include <benchmark/benchmark.h>

#include "bench_support.h"
#include <sqlite3.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include <unistd.h>

#include "platform/engine.h"
#include "platform/scene/scene_manager.h"
#include "scenes/registry.h"

namespace {

using bench_support::Clock;
namespace fs = std::filesystem;

constexpr double kFrame = 1.0 / 60.0;
constexpr double kBudgetMs = 1000.0 / 60.0;

using bench_support::msSince;

using bench_support::TempFolder;

/// The names of every scene the game registers, in registry order.
std::vector<std::string> sceneNames()
{
    platform::EngineConfig config;
    config.logEcho = false;
    config.contentDir = VELMORA_SOURCE_DATA_DIR;
    platform::Engine engine(config);
    scenes::registerScenes(engine);
    return engine.scenes().registeredNames();
}

/// A checkpoint after a handful of committed writes on a bare connection with the store's
/// settings: what SQLite alone spends of a scene load.
double rawCheckpointMs(const fs::path& file)
{
    sqlite3* db = nullptr;
    sqlite3_open(file.c_str(), &db);
    sqlite3_exec(db,
                 "PRAGMA locking_mode = EXCLUSIVE; PRAGMA page_size = 1024; PRAGMA journal_mode = WAL;"
                 "PRAGMA synchronous = NORMAL; PRAGMA wal_autocheckpoint = 0;"
                 "CREATE TABLE IF NOT EXISTS t (k TEXT PRIMARY KEY, v) WITHOUT ROWID;",
                 nullptr, nullptr, nullptr);
    for (int i = 0; i < 8; ++i)
        sqlite3_exec(db, ("INSERT OR REPLACE INTO t VALUES ('k" + std::to_string(i) + "', 1)").c_str(), nullptr, nullptr,
                     nullptr);
    const auto t0 = Clock::now();
    sqlite3_wal_checkpoint_v2(db, nullptr, SQLITE_CHECKPOINT_TRUNCATE, nullptr, nullptr);
    const double ms = msSince(t0);
    sqlite3_close(db);
    return ms;
}

void BM_SceneLoad(benchmark::State& state, std::string scene)
{
    TempFolder dir;
    platform::EngineConfig config;
    config.logEcho = false;
    config.contentDir = VELMORA_SOURCE_DATA_DIR;
    config.dataDir = dir.path;
    platform::Engine engine(config);
    engine.setStore(platform::SavedStore::open(dir.path / "progress.db", engine.log()));
    platform::applySettings(engine);
    scenes::registerScenes(engine);
    // As after a first run, with every level of every kind open and the steering wheel chosen.
    for (const char* kind : {"Car", "Bus", "Truck"}) {
        engine.store().setInt(std::string(kind) + "LevelNum", 10);
        engine.store().setInt(std::string(kind) + "0", 3);
    }
    engine.store().setInt("FirstRun", 3);
    engine.store().setInt("Controll", 1);
    // The splash leaves its ad object behind, as in the game.
    engine.scenes().loadScene("Splash");
    engine.step(kFrame);

    double totalMs = 0.0, worstMs = 0.0;
    int loads = 0;
    for (auto _ : state) {
        const int before = engine.scenes().loadCount();
        const auto t0 = Clock::now();
        engine.scenes().loadScene(scene);
        do {
            engine.step(kFrame);
        } while (engine.scenes().hasPendingLoad());
        const double ms = msSince(t0);
        totalMs += ms;
        worstMs = std::max(worstMs, ms);
        loads += engine.scenes().loadCount() - before;
        state.PauseTiming();
        engine.run(30); // let it run a little, as a player would before leaving
        state.ResumeTiming();
    }
    const double n = static_cast<double>(state.iterations());
    state.counters["load_ms"] = totalMs / n;
    state.counters["worst_ms"] = worstMs;
    state.counters["loads_per_entry"] = loads / n;
    state.counters["budget_frames"] = totalMs / n / kBudgetMs;
    state.counters["objects"] = static_cast<double>(engine.scene().objectCount());
    TempFolder raw;
    state.counters["raw_sqlite_checkpoint_ms"] = rawCheckpointMs(raw.path / "raw.db");
}

const bool kRegistered = [] {
    for (const std::string& name : sceneNames())
        benchmark::RegisterBenchmark(("BM_SceneLoad/" + name).c_str(), BM_SceneLoad, name)
            ->Unit(benchmark::kMillisecond)
            ->Iterations(5);
    return true;
}();

} // namespace
