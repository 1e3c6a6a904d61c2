// Start to first frame, the way the executable starts: engine, log file, progress.db opened with
// its integrity check, settings, scenes, the splash's first frame. Headless and in an offscreen
// window (Mesa's software rasteriser through SDL when there is no display), in this process; and
// the whole executable as a process. Compared in the same run with opening the same progress.db
// on raw SQLite, with the frame budget of 16.7 ms, and with the bare process (--version).
#include <benchmark/benchmark.h>

#include "bench_support.h"
#include <sqlite3.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include "platform/engine.h"
#include "platform/scene/scene_manager.h"
#include "platform/window/sdl_presenter.h"
#include "scenes/registry.h"

namespace {

using bench_support::Clock;
namespace fs = std::filesystem;

constexpr double kBudgetMs = 1000.0 / 60.0;

using bench_support::msSince;

using bench_support::TempFolder;

/// The executable's start, up to and with the first frame. False (with `error`) when the window
/// cannot be made.
bool startGame(const fs::path& dataDir, bool window, std::string& error)
{
    platform::EngineConfig config;
    config.logEcho = false;
    config.dataDir = dataDir;
    config.contentDir = VELMORA_SOURCE_DATA_DIR;
    platform::Engine engine(config);
    engine.log().setFile((dataDir / "velmora-parking.log").string());
    engine.setStore(platform::SavedStore::open(dataDir / "progress.db", engine.log()));
    engine.settings().load(config.contentDir / "settings.json", engine.log());
    platform::applySettings(engine);
    scenes::registerScenes(engine);
    if (window) {
        platform::window::WindowConfig wc;
        wc.offscreen = std::getenv("DISPLAY") == nullptr;
        wc.vsync = false;
        wc.chooseQuality = true; // as the game starts: the fill pass that picks the quality level
        auto presenter = platform::window::SdlPresenter::create(engine, wc, error);
        if (!presenter) return false;
        engine.setPresenter(std::move(presenter));
    }
    engine.scenes().loadScene("Splash");
    engine.step(1.0 / 60.0);
    return true;
}

double rawSqliteOpenMs(const fs::path& file)
{
    const auto t0 = Clock::now();
    sqlite3* db = nullptr;
    sqlite3_open_v2(file.c_str(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
    sqlite3_exec(db, "PRAGMA locking_mode = EXCLUSIVE; PRAGMA journal_mode = WAL; PRAGMA integrity_check;", nullptr,
                 nullptr, nullptr);
    sqlite3_close(db);
    return msSince(t0);
}

/// Arg 0: headless; arg 1: offscreen window. A played store (the first-run keys) each time.
void BM_StartToFirstFrame(benchmark::State& state)
{
    const bool window = state.range(0) != 0;
    TempFolder dir;
    std::string error;
    if (!startGame(dir.path, false, error)) { // writes the progress a returning player has
        state.SkipWithError(error.c_str());
        return;
    }
    double rawMs = 0.0, totalMs = 0.0;
    for (auto _ : state) {
        const auto t0 = Clock::now();
        if (!startGame(dir.path, window, error)) {
            state.SkipWithError(error.c_str());
            return;
        }
        const double ms = msSince(t0);
        totalMs += ms;
        state.SetIterationTime(ms / 1000.0);
        state.PauseTiming();
        rawMs += rawSqliteOpenMs(dir.path / "progress.db");
        state.ResumeTiming();
    }
    const double n = static_cast<double>(state.iterations());
    state.counters["first_frame_ms"] = totalMs / n;
    state.counters["budget_frames"] = totalMs / n / kBudgetMs;
    state.counters["raw_sqlite_open_ms"] = rawMs / n;
}
BENCHMARK(BM_StartToFirstFrame)->Arg(0)->Arg(1)->Iterations(10)->UseManualTime()->Unit(benchmark::kMillisecond);

/// Wall time of a process of the executable, from fork to exit.
double runMs(const std::vector<std::string>& args)
{
    std::vector<std::string> all{VELMORA_GAME_EXE};
    all.insert(all.end(), args.begin(), args.end());
    std::vector<char*> argv;
    for (auto& a : all) argv.push_back(a.data());
    argv.push_back(nullptr);
    const auto t0 = Clock::now();
    const pid_t pid = ::fork();
    if (pid == 0) {
        const int null = ::open("/dev/null", O_WRONLY);
        ::dup2(null, 1);
        ::dup2(null, 2);
        ::execv(argv[0], argv.data());
        ::_exit(127);
    }
    int status = 0;
    ::waitpid(pid, &status, 0);
    const double ms = msSince(t0);
    return WIFEXITED(status) && WEXITSTATUS(status) == 0 ? ms : -1.0;
}

/// The executable headless to its first frame and out again, next to the bare process.
void BM_ExecutableFirstFrameHeadless(benchmark::State& state)
{
    TempFolder dir;
    const std::vector<std::string> args{"--headless", "--frames", "1", "--data-dir", dir.path.string()};
    runMs(args); // a returning player's folder
    double bare = 0.0;
    for (auto _ : state) {
        const double ms = runMs(args);
        if (ms < 0) {
            state.SkipWithError("the executable failed");
            return;
        }
        state.SetIterationTime(ms / 1000.0);
        state.PauseTiming();
        bare += runMs({"--version"});
        state.ResumeTiming();
    }
    state.counters["bare_process_ms"] = bare / static_cast<double>(state.iterations());
}
BENCHMARK(BM_ExecutableFirstFrameHeadless)->Iterations(10)->UseManualTime()->Unit(benchmark::kMillisecond);

} // namespace
