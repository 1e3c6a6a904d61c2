// Frame cost of the OpenGL renderer on this machine (Mesa llvmpipe through SDL's offscreen
// driver when there is no display), and the time from start to the first shown frame. Every
// timed frame ends with glFinish, so the figures are what a player waits for, next to the
// machine's own fill rate (a full-screen single-textured pass) measured in the same run.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <ctime>
#include <memory>
#include <string>
#include <vector>

#include "bench_support.h"
#include "game/saved_keys.h"
#include "platform/engine.h"
#include "platform/render/gl/gl_renderer.h"
#include "platform/window/sdl_presenter.h"
#include "scenes/registry.h"

namespace {

using bench_support::Clock;
using bench_support::msSince;

/// Frames a level runs before timing: spawn, the second load, cameras, the clock's glyphs and
/// the opening camera sweep (2.5 s), so the frames timed are the chase view a player drives by.
constexpr int kSettleFrames = 200;
/// Passes averaged for the fill-rate yardstick.
constexpr int kFillPasses = 20;

// CPU time of the whole process, the rasteriser's worker threads included: steadier than the
// wall clock when other work shares the machine.
double processCpuMs()
{
    timespec ts{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &ts);
    return static_cast<double>(ts.tv_sec) * 1e3 + static_cast<double>(ts.tv_nsec) / 1e6;
}

std::string benchScene()
{
    if (const char* s = std::getenv("VELMORA_BENCH_SCENE"); s && *s) return s;
    return "CarLevel";
}

/// The level a level scene opens: 0 unless VELMORA_BENCH_LEVEL names another (one with parked
/// vehicles, say).
int benchLevel()
{
    if (const char* s = std::getenv("VELMORA_BENCH_LEVEL"); s && *s) return std::atoi(s);
    return 0;
}

int widthFor(int height) { return height * 16 / 9; }

struct Rig {
    std::unique_ptr<platform::Engine> engine;
    platform::window::SdlPresenter* window = nullptr;
    std::string error;

    /// `threads` > 0 sets the software rasteriser's thread count (read when the driver starts).
    /// `chooseQuality`: the game's own start, which measures the fill rate to pick the level.
    bool open(const std::string& scene, int quality, int height = 720, int threads = 0, bool chooseQuality = false)
    {
        if (threads > 0) setenv("LP_NUM_THREADS", std::to_string(threads).c_str(), 1);
        platform::EngineConfig config;
        config.logEcho = false;
        config.contentDir = VELMORA_SOURCE_DATA_DIR;
        engine = std::make_unique<platform::Engine>(config);
        scenes::registerScenes(*engine);
        platform::window::WindowConfig wc;
        wc.offscreen = std::getenv("DISPLAY") == nullptr;
        wc.vsync = false;
        wc.chooseQuality = chooseQuality;
        auto presenter = platform::window::SdlPresenter::create(*engine, wc, error);
        if (!presenter) return false;
        window = presenter.get();
        engine->setPresenter(std::move(presenter));
        const std::string name = engine->scenes().isRegistered(scene) ? scene : "RenderDemo";
        for (game::VehicleType kind : game::kVehicleTypes) engine->store().setInt(*game::keys::chosenLevel(kind), benchLevel());
        engine->scenes().loadScene(name);
        if (!chooseQuality) engine->quality().setLevel(quality);
        engine->step(1.0 / 60.0);
        engine->screen().setResolution(widthFor(height), height, false);
        return true;
    }

    /// One whole frame (game step and drawing), waited for.
    void frame()
    {
        engine->step(1.0 / 60.0);
        window->renderer().finish();
    }
};

/// `driving`: the gas held from the end of the settling on, so the vehicle, the cameras and
/// the shadowed square move in every timed frame and nothing can be kept from the frame before.
void frames(benchmark::State& state, const std::string& scene, int height, int threads, bool driving = false)
{
    const int quality = static_cast<int>(state.range(0));
    Rig rig;
    if (!rig.open(scene, quality, height, threads)) {
        state.SkipWithError(rig.error.c_str());
        return;
    }
    for (int i = 0; i < kSettleFrames; ++i) rig.frame();
    // A level picks its own resolution and level on entry; the benchmark holds its own.
    rig.engine->quality().setLevel(quality);
    rig.engine->screen().setResolution(widthFor(height), height, false);
    if (driving) rig.engine->input().setKey(platform::Key::UpArrow, true);
    rig.frame();
    const auto& s = rig.window->stats();
    const double fillMs = rig.window->renderer().fillPassMs(s.width, s.height, kFillPasses);

    std::vector<double> times;
    int uiRedraws = 0, insetRedraws = 0, shadowRedraws = 0;
    const double cpu0 = processCpuMs();
    for (auto _ : state) {
        const auto t0 = Clock::now();
        rig.frame();
        times.push_back(msSince(t0));
        uiRedraws += s.uiRedrawn ? 1 : 0;
        insetRedraws += s.insetRedraws;
        shadowRedraws += s.shadowRedraws;
    }
    std::sort(times.begin(), times.end());
    const double median = times.empty() ? 0.0 : times[times.size() / 2];
    double sum = 0.0;
    for (double t : times) sum += t;
    // The mean next to the median: a map drawn every third frame leaves the median frame without it.
    const double mean = times.empty() ? 0.0 : sum / static_cast<double>(times.size());
    state.counters["frame_ms"] = median;
    state.counters["mean_frame_ms"] = mean;
    state.counters["x_fill_pass_mean"] = fillMs > 0.0 ? mean / fillMs : 0.0;
    state.counters["shadow_redrawn_share"] = static_cast<double>(shadowRedraws) / static_cast<double>(std::max<std::size_t>(times.size(), 1));
    state.counters["inset_redraws_per_frame"] = static_cast<double>(insetRedraws) / static_cast<double>(std::max<std::size_t>(times.size(), 1));
    state.counters["fill_pass_ms"] = fillMs;
    state.counters["x_fill_pass"] = fillMs > 0.0 ? median / fillMs : 0.0;
    state.counters["all_threads_cpu_ms"] = (processCpuMs() - cpu0) / static_cast<double>(std::max<benchmark::IterationCount>(state.iterations(), 1));
    state.counters["ui_redrawn_share"] = static_cast<double>(uiRedraws) / static_cast<double>(std::max<std::size_t>(times.size(), 1));
    state.counters["draw_calls"] = s.drawCalls;
    state.counters["scene_calls"] = s.sceneDrawCalls;
    state.counters["shadow_calls"] = s.shadowDrawCalls;
    state.counters["ui_calls"] = s.uiDrawCalls;
    state.counters["triangles"] = static_cast<double>(s.triangles);
    state.counters["msaa"] = s.msaaSamples;
    state.counters["cameras"] = s.cameras;
    state.counters["lights"] = s.lights;
    state.counters["render_scale"] = s.renderScale;
    state.counters["shadow_map"] = s.shadowMapSize;
    state.SetLabel(rig.engine->scenes().activeSceneName() + " " + platform::QualitySettings::name(quality) + " " +
                   std::to_string(s.width) + "x" + std::to_string(s.height) + " LP_NUM_THREADS=" + std::to_string(threads));
}

// A whole frame of the first car level at the three levels the settings panel offers, at 720p
// and at the 1080p a level asks for, on 2 and 4 rasteriser threads (a phone's cores).
void BM_LevelFrame(benchmark::State& state)
{
    frames(state, benchScene(), static_cast<int>(state.range(1)), static_cast<int>(state.range(2)));
}
BENCHMARK(BM_LevelFrame)
    ->ArgNames({"quality", "height", "threads"})
    ->ArgsProduct({{0, 3, 5}, {720, 1080}, {2, 4}})
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

// "Good" while the vehicle drives off: what a player gets between the standing frames above.
void BM_LevelFrameDriving(benchmark::State& state)
{
    frames(state, benchScene(), static_cast<int>(state.range(1)), static_cast<int>(state.range(2)), true);
}
BENCHMARK(BM_LevelFrameDriving)
    ->ArgNames({"quality", "height", "threads"})
    ->ArgsProduct({{3}, {720, 1080}, {2, 4}})
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

// The render demo: many more objects (254 renderers, 7,400 triangles) than a level has.
void BM_DemoFrame(benchmark::State& state) { frames(state, "RenderDemo", 720, 2); }
BENCHMARK(BM_DemoFrame)->ArgName("quality")->Arg(3)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_StartToFirstFrame(benchmark::State& state)
{
    for (auto _ : state) {
        const auto t0 = Clock::now();
        Rig rig;
        if (!rig.open("Splash", 3, 720, 0, true)) {
            state.SkipWithError(rig.error.c_str());
            return;
        }
        rig.window->renderer().finish();
        const double ms = msSince(t0);
        state.SetIterationTime(ms / 1000.0);
        state.counters["first_frame_ms"] = ms;
        state.counters["start_quality"] = rig.engine->quality().level();
    }
}
BENCHMARK(BM_StartToFirstFrame)->Iterations(5)->UseManualTime()->Unit(benchmark::kMillisecond);

} // namespace
