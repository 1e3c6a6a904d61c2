#include "platform/window/browser_presenter.h"

#include <emscripten.h>
#include <emscripten/html5.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "platform/render/gl/gl_api.h"
#include "platform/render/gl/gl_renderer.h"
#include "platform/strings.h"
#include "platform/ui/free_spot.h"
#include "platform/ui/widgets.h"
#include "platform/window/browser_input.h"

namespace platform::window {

namespace {
constexpr const char* kCanvas = "#canvas";
// Device pixels per CSS pixel drawn at most: past 2 a phone's screen shows little more detail
// for 2.25 times the pixels to fill.
constexpr double kMaxPixelRatio = 2.0;
// A browser's wheel reports about 100 pixels, or 3 lines, for one notch; the game counts notches.
constexpr float kWheelPixelsPerNotch = 100.0f;
constexpr float kWheelLinesPerNotch = 3.0f;
// The page's full-screen button (CSS pixels), the room it keeps from the edges, and how often
// the room left for it is looked for again.
constexpr double kSpotSide = 40.0, kSpotMargin = 6.0;
constexpr long kSpotEveryFrames = 3;
constexpr long kNoticeEveryFrames = 30;

// Opens `url` in a new tab, cut off from this page; when the browser blocks the tab the page
// offers the link to tap instead (web/site/page.js). False only when neither is possible.
EM_JS(bool, velmora_open_link, (const char* url), {
    var address = UTF8ToString(url);
    return Module.velmoraOpenLink ? !!Module.velmoraOpenLink(address) : false;
});

// The page's automation bridge: Module.velmoraWidget(name) gives the first active UI object of
// that name as the page sees it (CSS pixels from the canvas's top-left) with its text, or null.
EM_JS(void, velmora_install_bridge, (void* presenter), {
    Module.velmoraWidget = function(name) {
        var text = allocateUTF8(name);
        var out = _malloc(16);
        var label = _velmora_widget(presenter, text, out);
        var found = label !== 0;
        var rect = found ? {
            x : HEAPF32[out >> 2], y : HEAPF32[(out >> 2) + 1],
            width : HEAPF32[(out >> 2) + 2], height : HEAPF32[(out >> 2) + 3],
            text : UTF8ToString(label)
        } : null;
        _free(text);
        _free(out);
        if (found) _free(label);
        return rect;
    };
});
EM_JS(void, velmora_remove_bridge, (), {
    delete Module.velmoraWidget;
    delete Module.velmoraBack;
    delete Module.velmoraDrawn;
    delete Module.velmoraTimeFrames;
    delete Module.velmoraFileChosen;
});

// The phone's conventions (web/site/page.js): the back gesture and a picked file come in; a
// buzz, the screen kept on, leaving and files go out.
// For the browser test: what the screen shows (as the full-screen button's spot avoids it), and
// the phone-size speed check: a standing frame at "Good" against a full-screen textured pass.
EM_JS(void, velmora_install_probes, (void* presenter), {
    Module.velmoraDrawn = function() {
        var text = _velmora_drawn(presenter);
        var list = JSON.parse(UTF8ToString(text));
        _free(text);
        return list;
    };
    Module.velmoraTimeFrames = function(frames) {
        var out = _malloc(32);
        _velmora_time_frames(presenter, frames, out);
        var result = { frameMs : HEAPF64[out >> 3], fillPassMs : HEAPF64[(out >> 3) + 1], width : HEAPF64[(out >> 3) + 2],
                       height : HEAPF64[(out >> 3) + 3] };
        _free(out);
        return result;
    };
});
EM_JS(void, velmora_install_device, (void* presenter), {
    Module.velmoraBack = function() { _velmora_back(presenter); };
    Module.velmoraFileChosen = function(path) {
        var text = allocateUTF8(path);
        _velmora_file_chosen(presenter, text);
        _free(text);
    };
});
EM_JS(bool, velmora_can_vibrate, (), { return typeof navigator.vibrate === 'function'; });
EM_JS(void, velmora_vibrate, (int ms), { try { navigator.vibrate(ms); } catch (e) { } });
EM_JS(void, velmora_keep_awake, (bool on), { if (Module.velmoraKeepAwake) Module.velmoraKeepAwake(!!on); });
EM_JS(void, velmora_leave, (), { if (Module.velmoraLeave) Module.velmoraLeave(); });
EM_JS(void, velmora_ask_motion, (), { if (Module.velmoraAskMotion) Module.velmoraAskMotion(); });
EM_JS(bool, velmora_can_exchange, (), { return !!(Module.velmoraSaveFile && Module.velmoraPickFile); });
EM_JS(bool, velmora_save_file, (const char* path, const char* name), {
    return !!Module.velmoraSaveFile(UTF8ToString(path), UTF8ToString(name));
});
EM_JS(void, velmora_pick_file, (), { Module.velmoraPickFile(); });
EM_JS(char*, velmora_storage_notice, (), { return allocateUTF8(Module.velmoraStorageNotice || ""); });
// Whether the page shows its full-screen button, and where the game leaves room for it.
EM_JS(bool, velmora_wants_spot, (), { return !!(Module.velmoraWantsSpot && Module.velmoraWantsSpot()); });
EM_JS(void, velmora_place_spot, (double x, double y, double side), {
    if (Module.velmoraPlaceFullscreen) Module.velmoraPlaceFullscreen(side > 0 ? { x : x, y : y, side : side } : null);
});

// The page's safe-area insets (web/site/page.js) in CSS pixels: left, top, right, bottom.
EM_JS(void, velmora_safe_area, (double* out), {
    var insets = Module.velmoraSafeArea ? Module.velmoraSafeArea() : [ 0, 0, 0, 0 ];
    for (var i = 0; i < 4; ++i) HEAPF64[(out >> 3) + i] = insets[i] || 0;
});

std::optional<GamepadAxis> triggerAxis(int button)
{
    if (button == browser::kStandardLeftTrigger) return GamepadAxis::TriggerLeft;
    if (button == browser::kStandardRightTrigger) return GamepadAxis::TriggerRight;
    return std::nullopt;
}
} // namespace

struct BrowserPresenter::Impl {
    Engine& engine;
    EMSCRIPTEN_WEBGL_CONTEXT_HANDLE context = 0;
    std::unique_ptr<gl::Renderer> renderer;
    std::map<long, int> fingers; // the page's touch identifiers -> the game's finger ids
    int nextFinger = 1;          // 0 is the mouse
    long padIndex = -1;
    int requestedHeight = 0; // the game's resolution setting; 0: the canvas's own
    double cssWidth = 1, cssHeight = 1;
    int drawWidth = 1, drawHeight = 1;
    long frames = 0;

    explicit Impl(Engine& e) : engine(e) {}

    ~Impl()
    {
        velmora_remove_bridge();
        engine.device().setHooks({});
        emscripten_html5_remove_all_event_listeners();
        engine.screen().setListener(nullptr);
        engine.app().setOpener(nullptr);
        if (context) {
            emscripten_webgl_make_context_current(context);
            renderer.reset();
            emscripten_webgl_destroy_context(context);
        }
    }

    void refreshSize()
    {
        emscripten_get_element_css_size(kCanvas, &cssWidth, &cssHeight);
        const auto size = browser::drawSize(cssWidth, cssHeight, emscripten_get_device_pixel_ratio(), kMaxPixelRatio, requestedHeight);
        if (size.width != drawWidth || size.height != drawHeight) {
            emscripten_set_canvas_element_size(kCanvas, size.width, size.height);
            drawWidth = size.width;
            drawHeight = size.height;
        }
        engine.screen().reportSize(drawWidth, drawHeight);
        double css[4] = {0, 0, 0, 0};
        velmora_safe_area(css);
        const double sx = drawWidth / std::max(cssWidth, 1.0);
        const double sy = drawHeight / std::max(cssHeight, 1.0);
        auto px = [](double v, double scale) { return static_cast<int>(std::ceil(v * scale)); };
        engine.screen().setSafeInsets({px(css[0], sx), px(css[1], sy), px(css[2], sx), px(css[3], sy)});
    }

    // CSS pixels from the canvas's top-left to the game's pixels (bottom-left origin).
    Vec2 toGame(double x, double y) const
    {
        const double sx = drawWidth / std::max(cssWidth, 1.0);
        const double sy = drawHeight / std::max(cssHeight, 1.0);
        return {static_cast<float>(x * sx), static_cast<float>(drawHeight - y * sy)};
    }

    bool touch(int type, const EmscriptenTouchEvent& e)
    {
        Input& in = engine.input();
        for (int i = 0; i < e.numTouches; ++i) {
            const EmscriptenTouchPoint& t = e.touches[i];
            if (!t.isChanged) continue;
            const Vec2 p = toGame(static_cast<double>(t.targetX), static_cast<double>(t.targetY));
            if (type == EMSCRIPTEN_EVENT_TOUCHSTART) {
                const int id = fingers[t.identifier] = nextFinger++;
                in.fingerDown(id, p);
                continue;
            }
            auto it = fingers.find(t.identifier);
            if (it == fingers.end()) continue;
            in.fingerMove(it->second, p);
            if (type == EMSCRIPTEN_EVENT_TOUCHEND || type == EMSCRIPTEN_EVENT_TOUCHCANCEL) {
                in.fingerUp(it->second);
                fingers.erase(it);
            }
        }
        return true; // no scrolling, zooming or mouse copies of the touch
    }

    bool mouse(int type, const EmscriptenMouseEvent& e)
    {
        Input& in = engine.input();
        in.setMousePosition(toGame(static_cast<double>(e.targetX), static_cast<double>(e.targetY)));
        const int button = e.button == 0 ? 0 : e.button == 2 ? 1 : e.button == 1 ? 2 : -1;
        if (type == EMSCRIPTEN_EVENT_MOUSEDOWN) in.setMouseButton(button, true);
        else if (type == EMSCRIPTEN_EVENT_MOUSEUP) in.setMouseButton(button, false);
        return type != EMSCRIPTEN_EVENT_MOUSEMOVE;
    }

    bool wheel(const EmscriptenWheelEvent& e)
    {
        const float notches = e.deltaMode == DOM_DELTA_LINE ? static_cast<float>(e.deltaY) / kWheelLinesPerNotch
                              : e.deltaMode == DOM_DELTA_PIXEL ? static_cast<float>(e.deltaY) / kWheelPixelsPerNotch
                                                               : static_cast<float>(e.deltaY);
        engine.input().addMouseScroll(-notches); // the page counts down the way the game counts up
        return true;
    }

    bool key(int type, const EmscriptenKeyboardEvent& e)
    {
        const auto k = browser::keyFromCode(e.code);
        if (!k) return false;
        if (!e.repeat) engine.input().setKey(*k, type == EMSCRIPTEN_EVENT_KEYDOWN);
        // The page keeps the function keys (reload, full screen, its tools); the game's keys
        // must not scroll it.
        return *k < Key::F1 || *k > Key::F12;
    }

    void focusLost()
    {
        engine.input().releaseAll();
        fingers.clear();
    }

    void motion(const EmscriptenDeviceMotionEvent& e)
    {
        if (!(e.supportedFields & EMSCRIPTEN_DEVICE_MOTION_EVENT_SUPPORTS_ACCELERATION_INCLUDING_GRAVITY)) return;
        EmscriptenOrientationChangeEvent orientation{};
        const int angle = emscripten_get_orientation_status(&orientation) == EMSCRIPTEN_RESULT_SUCCESS ? orientation.orientationAngle : 0;
        const Vec3 a{static_cast<float>(e.accelerationIncludingGravityX), static_cast<float>(e.accelerationIncludingGravityY),
                     static_cast<float>(e.accelerationIncludingGravityZ)};
        engine.input().setAcceleration(browser::tiltFromMotion(a, angle));
    }

    // The spot of the page's full-screen button: clear of everything this frame shows.
    void placeSpot()
    {
        if (frames % kSpotEveryFrames != 0) return;
        if (!velmora_wants_spot()) return;
        const double scale = drawWidth / std::max(cssWidth, 1.0);
        const auto spot = freeSpot(engine.ui().drawList(), engine.ui().screenRect(), engine.ui().safeRect(),
                                   static_cast<float>(kSpotSide * scale), static_cast<float>(kSpotMargin * scale));
        if (!spot) {
            velmora_place_spot(0, 0, 0);
            return;
        }
        velmora_place_spot(spot->x / scale, (drawHeight - spot->y - spot->height) / scale, kSpotSide);
    }

    void pollNotice()
    {
        if (frames % kNoticeEveryFrames != 0) return;
        char* text = velmora_storage_notice();
        engine.device().setStorageNotice(text ? text : "");
        std::free(text);
    }

    void installDevice()
    {
        Device::Hooks hooks;
        if (velmora_can_vibrate()) hooks.vibrate = [](int ms) { velmora_vibrate(ms); };
        hooks.keepScreenOn = [](bool on) { velmora_keep_awake(on); };
        hooks.leave = [] { velmora_leave(); };
        hooks.askMotion = [] { velmora_ask_motion(); };
        if (velmora_can_exchange()) {
            hooks.exportFile = [](const std::string& path, const std::string& name) {
                return velmora_save_file(path.c_str(), name.c_str());
            };
            hooks.pickFile = [] { velmora_pick_file(); };
        }
        engine.device().setHooks(std::move(hooks));
        velmora_install_device(this);
    }

    void pollGamepad()
    {
        if (emscripten_sample_gamepad_data() != EMSCRIPTEN_RESULT_SUCCESS) return;
        Input& in = engine.input();
        const int count = emscripten_get_num_gamepads();
        EmscriptenGamepadEvent pad{};
        if (padIndex >= 0 && (padIndex >= count || emscripten_get_gamepad_status(static_cast<int>(padIndex), &pad) != EMSCRIPTEN_RESULT_SUCCESS ||
                              !pad.connected)) {
            padIndex = -1;
            in.setGamepadConnected(false);
            for (int a = 0; a < static_cast<int>(GamepadAxis::Count); ++a) in.setGamepadAxis(static_cast<GamepadAxis>(a), 0.0f);
            for (int b = 0; b < static_cast<int>(GamepadButton::Count); ++b) in.setGamepadButton(static_cast<GamepadButton>(b), false);
            engine.log().info("gamepad disconnected");
        }
        if (padIndex < 0) {
            for (int i = 0; i < count; ++i) {
                // Only the standard layout says which button is which.
                if (emscripten_get_gamepad_status(i, &pad) == EMSCRIPTEN_RESULT_SUCCESS && pad.connected &&
                    std::string(pad.mapping) == "standard") {
                    padIndex = i;
                    in.setGamepadConnected(true);
                    engine.log().info(std::string("gamepad connected: ") + pad.id);
                    break;
                }
            }
            if (padIndex < 0) return;
        }
        for (int a = 0; a < pad.numAxes; ++a)
            if (auto axis = browser::padAxisFromStandard(a)) in.setGamepadAxis(*axis, std::clamp(static_cast<float>(pad.axis[a]), -1.0f, 1.0f));
        for (int b = 0; b < pad.numButtons; ++b) {
            if (auto button = browser::padButtonFromStandard(b)) in.setGamepadButton(*button, pad.digitalButton[b]);
            else if (auto trigger = triggerAxis(b)) in.setGamepadAxis(*trigger, std::clamp(static_cast<float>(pad.analogButton[b]), 0.0f, 1.0f));
        }
    }

    void listen()
    {
        auto onTouch = [](int type, const EmscriptenTouchEvent* e, void* self) -> EM_BOOL {
            return static_cast<Impl*>(self)->touch(type, *e);
        };
        emscripten_set_touchstart_callback(kCanvas, this, true, onTouch);
        emscripten_set_touchmove_callback(kCanvas, this, true, onTouch);
        emscripten_set_touchend_callback(kCanvas, this, true, onTouch);
        emscripten_set_touchcancel_callback(kCanvas, this, true, onTouch);
        auto onMouse = [](int type, const EmscriptenMouseEvent* e, void* self) -> EM_BOOL {
            return static_cast<Impl*>(self)->mouse(type, *e);
        };
        emscripten_set_mousedown_callback(kCanvas, this, true, onMouse);
        emscripten_set_mouseup_callback(kCanvas, this, true, onMouse);
        emscripten_set_mousemove_callback(kCanvas, this, true, onMouse);
        emscripten_set_wheel_callback(kCanvas, this, true, [](int, const EmscriptenWheelEvent* e, void* self) -> EM_BOOL {
            return static_cast<Impl*>(self)->wheel(*e);
        });
        auto onKey = [](int type, const EmscriptenKeyboardEvent* e, void* self) -> EM_BOOL {
            return static_cast<Impl*>(self)->key(type, *e);
        };
        emscripten_set_keydown_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, this, true, onKey);
        emscripten_set_keyup_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, this, true, onKey);
        emscripten_set_blur_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, this, true, [](int, const EmscriptenFocusEvent*, void* self) -> EM_BOOL {
            static_cast<Impl*>(self)->focusLost();
            return false;
        });
        emscripten_set_devicemotion_callback(this, true, [](int, const EmscriptenDeviceMotionEvent* e, void* self) -> EM_BOOL {
            static_cast<Impl*>(self)->motion(*e);
            return false;
        });
    }
};

std::unique_ptr<BrowserPresenter> BrowserPresenter::create(Engine& engine, std::string& error)
{
    auto impl = std::make_unique<Impl>(engine);
    EmscriptenWebGLContextAttributes attributes;
    emscripten_webgl_init_context_attributes(&attributes);
    attributes.majorVersion = 2;
    attributes.minorVersion = 0;
    // The renderer draws into its own targets and copies the frame out: the page's buffer needs
    // colour only, and no multisampling of its own (a multisampled buffer refuses the copy).
    attributes.alpha = false;
    attributes.depth = false;
    attributes.stencil = false;
    attributes.antialias = false;
    attributes.powerPreference = EM_WEBGL_POWER_PREFERENCE_HIGH_PERFORMANCE;
    impl->context = emscripten_webgl_create_context(kCanvas, &attributes);
    if (impl->context <= 0) {
        error = "this browser offers no WebGL 2 on the page's canvas";
        return nullptr;
    }
    emscripten_webgl_make_context_current(impl->context);
    impl->renderer = gl::Renderer::create(engine.log(), error);
    if (!impl->renderer) return nullptr;
    impl->refreshSize();
    impl->listen();

    Impl* raw = impl.get();
    engine.screen().setListener([raw](int, int h, bool) {
        // Full screen is the page's button (browsers allow it only from a tap); the asked
        // resolution caps the rows drawn, the canvas still fills the page.
        raw->requestedHeight = h;
        raw->refreshSize();
    });
    engine.app().setOpener([](const std::string& url) { return velmora_open_link(url.c_str()); });
    velmora_install_bridge(raw);
    velmora_install_probes(raw);
    raw->installDevice();
    const std::string gpu = gl::rendererName();
    engine.log().info("window: browser canvas, " + (gpu.empty() ? std::string("WebGL 2") : gpu) + ", " +
                      std::to_string(raw->drawWidth) + "x" + std::to_string(raw->drawHeight));
    return std::unique_ptr<BrowserPresenter>(new BrowserPresenter(std::move(impl)));
}

BrowserPresenter::BrowserPresenter(std::unique_ptr<Impl> impl) : mImpl(std::move(impl)) {}
BrowserPresenter::~BrowserPresenter() = default;

void BrowserPresenter::pollEvents(Engine&)
{
    // Touches, keys and the mouse arrive between frames through the listeners; pads are polled.
    mImpl->pollGamepad();
    mImpl->pollNotice();
}

void BrowserPresenter::render(Engine& engine)
{
    emscripten_webgl_make_context_current(mImpl->context);
    mImpl->refreshSize();
    mImpl->renderer->render(engine, mImpl->drawWidth, mImpl->drawHeight);
    mImpl->renderer->present(mImpl->drawWidth, mImpl->drawHeight);
    mImpl->placeSpot();
    ++mImpl->frames;
}

long BrowserPresenter::framesShown() const { return mImpl->frames; }

} // namespace platform::window

// The bridge's way in: the first active object called `name` with a rectangle on the canvas.
// Writes x, y, width, height in CSS pixels from the canvas's top-left and returns its text
// (malloc'ed; the page frees it), or null when no such object is on screen.
extern "C" EMSCRIPTEN_KEEPALIVE char* velmora_widget(void* presenter, const char* name, float* out)
{
    using platform::window::BrowserPresenter;
    auto& impl = *static_cast<BrowserPresenter::Impl*>(presenter);
    platform::Engine& engine = impl.engine;
    platform::GameObject* object = engine.scene().find(name);
    if (!object || !object->activeInHierarchy()) return nullptr;
    const platform::ScreenRect r = engine.ui().rectOf(*object);
    if (r.width <= 0.0f || r.height <= 0.0f) return nullptr;
    const float sx = static_cast<float>(impl.cssWidth) / static_cast<float>(impl.drawWidth);
    const float sy = static_cast<float>(impl.cssHeight) / static_cast<float>(impl.drawHeight);
    out[0] = r.x * sx;
    out[1] = (static_cast<float>(impl.drawHeight) - r.y - r.height) * sy;
    out[2] = r.width * sx;
    out[3] = r.height * sy;
    std::string text;
    if (auto* label = object->getComponentInChildren<platform::Text>()) text = label->text;
    char* copy = static_cast<char*>(std::malloc(text.size() + 1));
    std::memcpy(copy, text.c_str(), text.size() + 1);
    return copy;
}

// Every item the screen shows or takes a tap on, as JSON: [{"name", "x", "y", "width", "height"}]
// in CSS pixels from the canvas's top-left (malloc'ed; the page frees it).
extern "C" EMSCRIPTEN_KEEPALIVE char* velmora_drawn(void* presenter)
{
    auto& impl = *static_cast<platform::window::BrowserPresenter::Impl*>(presenter);
    const float sx = static_cast<float>(impl.cssWidth) / static_cast<float>(impl.drawWidth);
    const float sy = static_cast<float>(impl.cssHeight) / static_cast<float>(impl.drawHeight);
    std::string json = "[";
    for (const platform::UiDrawItem& item : impl.engine.ui().drawList()) {
        if (!platform::occupies(item)) continue;
        std::string name;
        for (const char c : item.object->name())
            if (c != '"' && c != '\\' && static_cast<unsigned char>(c) >= 0x20) name += c;
        const platform::ScreenRect& r = item.rect;
        json += platform::format("%s{\"name\":\"%s\",\"x\":%.1f,\"y\":%.1f,\"width\":%.1f,\"height\":%.1f}",
                                 json.size() > 1 ? "," : "", name.c_str(), r.x * sx,
                                 (static_cast<float>(impl.drawHeight) - r.y - r.height) * sy, r.width * sx, r.height * sy);
    }
    json += "]";
    char* copy = static_cast<char*>(std::malloc(json.size() + 1));
    std::memcpy(copy, json.c_str(), json.size() + 1);
    return copy;
}

// The scene as it stands drawn `frames` times at "Good", each waited for; out: the median
// frame, one full-screen textured pass at the same size (ms), and that size.
extern "C" EMSCRIPTEN_KEEPALIVE void velmora_time_frames(void* presenter, int frames, double* out)
{
    auto& impl = *static_cast<platform::window::BrowserPresenter::Impl*>(presenter);
    platform::Engine& engine = impl.engine;
    emscripten_webgl_make_context_current(impl.context);
    const int quality = engine.quality().level();
    engine.quality().setLevel(3);
    std::vector<double> times;
    for (int i = 0; i < std::max(frames, 1); ++i) {
        const double start = emscripten_get_now();
        impl.renderer->render(engine, impl.drawWidth, impl.drawHeight);
        impl.renderer->present(impl.drawWidth, impl.drawHeight);
        glFinish();
        times.push_back(emscripten_get_now() - start);
    }
    engine.quality().setLevel(quality);
    std::sort(times.begin(), times.end());
    out[0] = times[times.size() / 2];
    out[1] = impl.renderer->fillPassMs(impl.drawWidth, impl.drawHeight, 3);
    out[2] = impl.drawWidth;
    out[3] = impl.drawHeight;
}

extern "C" EMSCRIPTEN_KEEPALIVE void velmora_back(void* presenter)
{
    static_cast<platform::window::BrowserPresenter::Impl*>(presenter)->engine.device().pressBack();
}

extern "C" EMSCRIPTEN_KEEPALIVE void velmora_file_chosen(void* presenter, const char* path)
{
    static_cast<platform::window::BrowserPresenter::Impl*>(presenter)->engine.device().fileChosen(path);
}
