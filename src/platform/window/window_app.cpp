#include "platform/window/window_app.h"

#include <SDL.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>

#include "platform/audio/openal_backend.h"
#include "platform/engine.h"
#include "platform/strings.h"
#include "platform/window/sdl_presenter.h"

namespace platform::window {

namespace {
// A stall (dragging the window, a breakpoint) must not become one giant step.
constexpr double kMaxFrameTime = 0.25;
} // namespace

int runInWindow(Engine& engine, const RunOptions& options)
{
    const auto started = std::chrono::steady_clock::now();
    // OpenAL's own complaints about missing sound cards stay quiet; the game says it once.
    setenv("ALSOFT_LOGLEVEL", "0", 0);
    if (auto audio = OpenAlBackend::create(engine.log())) engine.audio().setBackend(std::move(audio));

    WindowConfig config;
    config.stayWindowed = options.windowed;
    config.offscreen = options.offscreen;
    if (options.width > 0 && options.height > 0) {
        config.width = options.width;
        config.height = options.height;
        config.fixedSize = true;
    }
    // Frames counted for a picture or a test run go as fast as they can.
    config.vsync = options.frames < 0;
    // A picture or a counted run keeps the engine's own level, the same on every machine.
    config.chooseQuality = options.frames < 0;
    std::string error;
    auto presenter = SdlPresenter::create(engine, config, error);
    if (!presenter) {
        std::fprintf(stderr, "velmora-parking: %s (try --headless)\n", error.c_str());
        return 1;
    }
    SdlPresenter* window = presenter.get();
    engine.setPresenter(std::move(presenter));

    const bool fixed = options.frames > 0;
    Uint64 last = SDL_GetPerformanceCounter();
    const double ticks = static_cast<double>(SDL_GetPerformanceFrequency());
    bool firstShown = false;
    for (int i = 0; (!fixed || i < options.frames) && !engine.app().quitRequested(); ++i) {
        const Uint64 now = SDL_GetPerformanceCounter();
        double dt = static_cast<double>(now - last) / ticks;
        last = now;
        if (fixed) dt = 1.0 / 60.0;
        engine.step(std::min(dt, kMaxFrameTime));
        if (!firstShown && window->framesShown() > 0) {
            firstShown = true;
            const double ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - started).count();
            engine.log().info(format("first frame shown %.0f ms after the window was asked for", ms));
        }
    }

    int code = 0;
    if (!options.screenshot.empty()) {
        if (window->saveScreenshot(options.screenshot, error)) {
            std::printf("screenshot: %s\n", options.screenshot.c_str());
        } else {
            std::fprintf(stderr, "velmora-parking: screenshot failed: %s\n", error.c_str());
            code = 1;
        }
    }
    engine.setPresenter(nullptr);
    return code;
}

} // namespace platform::window
