#include "platform/window/browser_app.h"

#include <emscripten.h>
#include <emscripten/html5.h>

#include <algorithm>
#include <cstdio>

#include "platform/audio/openal_backend.h"
#include "platform/engine.h"
#include "platform/store/store_sync.h"
#include "platform/strings.h"
#include "platform/window/browser_presenter.h"

namespace platform::window {

namespace {
// A stall (a background tab, a breakpoint) must not become one giant step.
constexpr double kMaxFrameTime = 0.25;

// The page's hooks (web/site/page.js): the first frame hides the loading bar; a quit shows
// the closing screen.
EM_JS(void, velmora_first_frame, (double ms), {
    if (Module.velmoraFirstFrame) Module.velmoraFirstFrame(ms);
});
EM_JS(void, velmora_quit, (), {
    if (Module.velmoraQuit) Module.velmoraQuit();
});

struct Loop {
    std::unique_ptr<Engine> engine;
    BrowserPresenter* presenter = nullptr;
    double last = 0.0;
    bool firstShown = false;
};

// Another app in front, a call, the screen off: the game is told at once (it pauses a level),
// its sound stops, and on return the frames go on from that moment: no time passes for the
// game while it was away.
EM_BOOL visibilityChanged(int, const EmscriptenVisibilityChangeEvent* e, void* data)
{
    auto* loop = static_cast<Loop*>(data);
    Engine& engine = *loop->engine;
    const bool hidden = e->hidden != 0;
    engine.input().releaseAll();
    engine.audio().setMuted(hidden);
    engine.device().setHidden(hidden);
    if (!hidden) loop->last = emscripten_get_now();
    engine.log().info(hidden ? "page hidden: the game waits" : "page shown again");
    return false;
}

void frame(void* data)
{
    auto* loop = static_cast<Loop*>(data);
    Engine& engine = *loop->engine;
    const double now = emscripten_get_now();
    // A browser that still runs frames for a hidden page: the game stands still meanwhile.
    engine.step(engine.device().hidden() ? 0.0 : std::min((now - loop->last) / 1000.0, kMaxFrameTime));
    loop->last = now;
    if (!loop->firstShown && loop->presenter->framesShown() > 0) {
        loop->firstShown = true;
        engine.log().info(format("first frame shown %.0f ms after the page started", now));
        velmora_first_frame(now);
    }
    if (engine.app().quitRequested()) {
        emscripten_cancel_main_loop();
        emscripten_set_visibilitychange_callback(nullptr, false, nullptr);
        delete loop;
        // Closing the store folded its log into the file: keep that copy too.
        persistStoreFiles();
        velmora_quit();
    }
}
} // namespace

int runInBrowser(std::unique_ptr<Engine> engine)
{
    if (auto audio = OpenAlBackend::create(engine->log())) engine->audio().setBackend(std::move(audio));
    std::string error;
    auto presenter = BrowserPresenter::create(*engine, error);
    if (!presenter) {
        std::fprintf(stderr, "velmora-parking: %s\n", error.c_str());
        return 1;
    }
    auto* loop = new Loop{std::move(engine), presenter.get(), emscripten_get_now(), false};
    loop->engine->setPresenter(std::move(presenter));
    // The browser's own frame pace (requestAnimationFrame); main() returns, the loop goes on.
    emscripten_set_visibilitychange_callback(loop, false, visibilityChanged);
    emscripten_set_main_loop_arg(frame, loop, 0, false);
    return 0;
}

} // namespace platform::window
