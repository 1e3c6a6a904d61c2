// Frame cost of the OpenGL renderer on this machine (Mesa llvmpipe through SDL's offscreen
// driver when there is no display), and the time from start to the first shown frame.
#include <benchmark/benchmark.h>

#include <chrono>
#include <ctime>
#include <cstdlib>
#include <memory>
#include <string>

#include "platform/engine.h"
#include "platform/render/gl/gl_renderer.h"
#include "platform/window/sdl_presenter.h"
#include "scenes/registry.h"

namespace {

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

struct Rig {
    std::unique_ptr<platform::Engine> engine;
    platform::window::SdlPresenter* window = nullptr;
    std::string error;

    bool open(const std::string& scene, int quality)
    {
        platform::EngineConfig config;
        config.logEcho = false;
        config.contentDir = VELMORA_SOURCE_DATA_DIR;
        engine = std::make_unique<platform::Engine>(config);
        scenes::registerScenes(*engine);
        platform::window::WindowConfig wc;
        wc.offscreen = std::getenv("DISPLAY") == nullptr;
        wc.vsync = false;
        auto presenter = platform::window::SdlPresenter::create(*engine, wc, error);
        if (!presenter) return false;
        window = presenter.get();
        engine->setPresenter(std::move(presenter));
        const std::string name = engine->scenes().isRegistered(scene) ? scene : "RenderDemo";
        engine->scenes().loadScene(name);
        engine->quality().setLevel(quality);
        engine->step(1.0 / 60.0);
        engine->screen().setResolution(1280, 720, false);
        return true;
    }
};

void frames(benchmark::State& state, const std::string& scene)
{
    Rig rig;
    if (!rig.open(scene, static_cast<int>(state.range(0)))) {
        state.SkipWithError(rig.error.c_str());
        return;
    }
    // Let the level settle (spawn, the second load, cameras, the clock's glyphs) before timing.
    for (int i = 0; i < 120; ++i) rig.engine->step(1.0 / 60.0);
    rig.engine->quality().setLevel(static_cast<int>(state.range(0)));
    const double cpu0 = processCpuMs();
    for (auto _ : state) rig.engine->step(1.0 / 60.0);
    state.counters["all_threads_cpu_ms"] = (processCpuMs() - cpu0) / static_cast<double>(state.iterations());
    const auto& s = rig.window->stats();
    state.counters["draw_calls"] = s.drawCalls;
    state.counters["scene_calls"] = s.sceneDrawCalls;
    state.counters["shadow_calls"] = s.shadowDrawCalls;
    state.counters["ui_calls"] = s.uiDrawCalls;
    state.counters["instances"] = s.instances;
    state.counters["triangles"] = static_cast<double>(s.triangles);
    state.counters["msaa"] = s.msaaSamples;
    state.counters["shadow_map"] = s.shadowMapSize;
    state.SetLabel(rig.engine->scenes().activeSceneName() + " " + platform::QualitySettings::name(static_cast<int>(state.range(0))) + " " +
                   std::to_string(s.width) + "x" + std::to_string(s.height));
}

// A whole frame (game step and drawing) of the first car level, at the three levels the
// settings panel offers.
void BM_LevelFrame(benchmark::State& state) { frames(state, benchScene()); }
BENCHMARK(BM_LevelFrame)->Arg(0)->Arg(3)->Arg(5)->Unit(benchmark::kMillisecond)->UseRealTime()->Repetitions(5)
    ->ReportAggregatesOnly(true);

// The render demo: many more objects (254 renderers, 7,400 triangles) than a level has.
void BM_DemoFrame(benchmark::State& state) { frames(state, "RenderDemo"); }
BENCHMARK(BM_DemoFrame)->Arg(0)->Arg(3)->Unit(benchmark::kMillisecond)->UseRealTime()->Repetitions(5)->ReportAggregatesOnly(true);

void BM_StartToFirstFrame(benchmark::State& state)
{
    for (auto _ : state) {
        const auto t0 = std::chrono::steady_clock::now();
        Rig rig;
        if (!rig.open("Splash", 3)) {
            state.SkipWithError(rig.error.c_str());
            return;
        }
        const double ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count();
        state.SetIterationTime(ms / 1000.0);
        state.counters["first_frame_ms"] = ms;
    }
}
BENCHMARK(BM_StartToFirstFrame)->Iterations(5)->UseManualTime()->Unit(benchmark::kMillisecond);

} // namespace
