/*
 * Opens an SDL window with an OpenGL context, turns SDL events into calls on the engine's Input
 * and shows the engine's frames through gl::Renderer. create() builds subsystems, window, context
 * and renderer in that order, since each step needs the one before, and hooks into the engine
 * last. Impl holds all of it, and its destructor also cleans up after a create() that stopped
 * halfway. pollEvents() drains the queue into Impl::handle(), which scales positions by the
 * drawable size that refreshSize() keeps; render() refreshes that size, then draws.
 */
#include "platform/window/sdl_presenter.h"

#include <SDL.h>
#include <epoxy/gl.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <map>

#include "platform/render/gl/gl_renderer.h"
#include "platform/render/gl/png_writer.h"
#include "platform/render/quality_choice.h"
#include "platform/strings.h"
#include "platform/window/sdl_keymap.h"
#include "platform/window/window_fit.h"

namespace platform::window {

namespace {
// One mask serves both SDL_InitSubSystem and SDL_QuitSubSystem, so SDL's count of users per
// subsystem stays balanced.
constexpr Uint32 kSubsystems = SDL_INIT_VIDEO | SDL_INIT_GAMECONTROLLER | SDL_INIT_SENSOR;
constexpr float kStandardGravity = 9.80665f;

std::optional<GamepadAxis> padAxis(Uint8 a)
{
    switch (a) {
    case SDL_CONTROLLER_AXIS_LEFTX: return GamepadAxis::LeftX;
    case SDL_CONTROLLER_AXIS_LEFTY: return GamepadAxis::LeftY;
    case SDL_CONTROLLER_AXIS_RIGHTX: return GamepadAxis::RightX;
    case SDL_CONTROLLER_AXIS_RIGHTY: return GamepadAxis::RightY;
    case SDL_CONTROLLER_AXIS_TRIGGERLEFT: return GamepadAxis::TriggerLeft;
    case SDL_CONTROLLER_AXIS_TRIGGERRIGHT: return GamepadAxis::TriggerRight;
    default: return std::nullopt;
    }
}

// Buttons go by place, not by letter: SDL's A is the bottom one, hence South. Buttons not listed,
// such as the stick clicks, give nothing and handle() drops them.
std::optional<GamepadButton> padButton(Uint8 b)
{
    switch (b) {
    case SDL_CONTROLLER_BUTTON_A: return GamepadButton::South;
    case SDL_CONTROLLER_BUTTON_B: return GamepadButton::East;
    case SDL_CONTROLLER_BUTTON_X: return GamepadButton::West;
    case SDL_CONTROLLER_BUTTON_Y: return GamepadButton::North;
    case SDL_CONTROLLER_BUTTON_BACK: return GamepadButton::Back;
    case SDL_CONTROLLER_BUTTON_START: return GamepadButton::Start;
    case SDL_CONTROLLER_BUTTON_LEFTSHOULDER: return GamepadButton::LeftShoulder;
    case SDL_CONTROLLER_BUTTON_RIGHTSHOULDER: return GamepadButton::RightShoulder;
    case SDL_CONTROLLER_BUTTON_DPAD_UP: return GamepadButton::DpadUp;
    case SDL_CONTROLLER_BUTTON_DPAD_DOWN: return GamepadButton::DpadDown;
    case SDL_CONTROLLER_BUTTON_DPAD_LEFT: return GamepadButton::DpadLeft;
    case SDL_CONTROLLER_BUTTON_DPAD_RIGHT: return GamepadButton::DpadRight;
    default: return std::nullopt;
    }
}

/// Fill passes timed at start: enough to steady the figure, few enough to hide behind the splash
/// (about 4 ms each at 720p on two software threads).
constexpr int kStartFillPasses = 3;

// Times fill passes at the real drawable size and sets the level from the result, so it needs a
// current context and a size already read by refreshSize().
void startAtMeasuredQuality(Engine& engine, gl::Renderer& renderer, int width, int height)
{
    const double fillMs = renderer.fillPassMs(width, height, kStartFillPasses);
    const int level = platform::chooseStartQuality(fillMs, renderer.software());
    engine.quality().setLevel(level);
    engine.log().info(format("quality: a full-screen pass takes %.2f ms at %dx%d on %s; starting at \"%s\"", fillMs, width, height,
                             renderer.software() ? "a software rasteriser" : "the GPU", QualitySettings::name(level).c_str()));
}
} // namespace

// Members start null or empty, so the destructor can tell what create() got as far as making. The
// engine is held by reference and must outlive this object, because the destructor still calls
// into it.
struct SdlPresenter::Impl {
    Engine& engine;
    WindowConfig config;
    SDL_Window* window = nullptr;
    SDL_GLContext context = nullptr;
    std::unique_ptr<gl::Renderer> renderer;
    SDL_GameController* pad = nullptr;
    // The instance id of the open pad. SDL counts these from 0, so -1 matches no device's events.
    SDL_JoystickID padId = -1;
    SDL_Sensor* accel = nullptr;
    // Maps SDL's finger ids to the numbers Input sees. An entry lasts from the first event of a
    // touch until the finger lifts or the window loses focus.
    std::map<SDL_FingerID, int> fingers;
    int nextFinger = 1; // 0 is the mouse
    bool offscreen = false;
    long frames = 0;
    bool governed = false; // the render scale follows the frame time
    // Holds a real time only once a governed frame has been drawn; render() checks the frame count
    // before using it.
    std::chrono::steady_clock::time_point lastShown{};
    // In pixels, which on a high-DPI display are more than the window's own units. Both are at
    // least 1 after refreshSize().
    int drawableW = 0, drawableH = 0;

    Impl(Engine& e, WindowConfig c) : engine(e), config(std::move(c)) {}

    ~Impl()
    {
        // The listener holds a raw pointer to this object, so it is removed before anything it
        // uses goes away.
        engine.screen().setListener(nullptr);
        engine.app().setOpener(nullptr);
        if (context) {
            // The renderer is destroyed while its context is still alive and current, because any
            // OpenGL call made on the way needs one. Without a context there is no renderer
            // either, as create() makes it later.
            SDL_GL_MakeCurrent(window, context);
            renderer.reset();
            SDL_GL_DeleteContext(context);
        }
        if (pad) SDL_GameControllerClose(pad);
        if (accel) SDL_SensorClose(accel);
        if (window) SDL_DestroyWindow(window);
        SDL_QuitSubSystem(kSubsystems);
    }

    void refreshSize()
    {
        // A size of zero is raised to 1, so neither the screen nor the renderer is handed an empty
        // picture.
        SDL_GL_GetDrawableSize(window, &drawableW, &drawableH);
        drawableW = std::max(1, drawableW);
        drawableH = std::max(1, drawableH);
        engine.screen().reportSize(drawableW, drawableH);
    }

    // Window coordinates (top-left origin) to the game's pixels (bottom-left origin).
    Vec2 toScreen(float x, float y) const
    {
        // Mouse events use window units, not pixels. With a 1280x720 window and a 2560x1440
        // drawable both factors are 2, so (100, 50) becomes (200, 1340).
        int ww = 1, wh = 1;
        SDL_GetWindowSize(window, &ww, &wh);
        const float sx = static_cast<float>(drawableW) / static_cast<float>(std::max(1, ww));
        const float sy = static_cast<float>(drawableH) / static_cast<float>(std::max(1, wh));
        return {x * sx, static_cast<float>(drawableH) - y * sy};
    }

    /// The window's place and size for an asked size on the display it is on (the desktop
    /// without its panels): see fitWindow.
    DesktopBox fitOnDisplay(int w, int h) const
    {
        DesktopBox now;
        SDL_GetWindowPosition(window, &now.x, &now.y);
        SDL_GetWindowSize(window, &now.w, &now.h);
        SDL_Rect usable{0, 0, w, h};
        const int display = SDL_GetWindowDisplayIndex(window);
        // With no display to measure against, the asked size is returned unfitted at the window's
        // present place.
        if (display < 0 || SDL_GetDisplayUsableBounds(display, &usable) != 0) return {now.x, now.y, w, h};
        WindowFrame frame;
        SDL_GetWindowBordersSize(window, &frame.top, &frame.left, &frame.bottom, &frame.right); // zeros where unknown
        return fitWindow({usable.x, usable.y, usable.w, usable.h}, now, frame, w, h);
    }

    void applyResolution(int w, int h, bool fullScreen)
    {
        // The request is ignored, but the size is still reported, so the screen is told what it
        // really has.
        if (config.fixedSize) return refreshSize();
        if (offscreen) {
            // No display: the asked size becomes the picture's size.
            SDL_SetWindowSize(window, w, h);
        } else if (fullScreen && !config.stayWindowed) {
            // This mode keeps the desktop's own resolution, so w and h play no part; refreshSize()
            // below reports the size that results.
            SDL_SetWindowFullscreen(window, SDL_WINDOW_FULLSCREEN_DESKTOP);
        } else {
            // A window larger than the desktop would put the controls out of reach.
            SDL_SetWindowFullscreen(window, 0);
            // Measured after leaving full screen, because fitOnDisplay() reads the window's
            // current place, size and borders.
            const DesktopBox box = fitOnDisplay(w, h);
            SDL_SetWindowSize(window, box.w, box.h);
            // Grown in place, a window without a manager to move it reaches past the display.
            int x = 0, y = 0;
            // The place is read again after the resize, which may itself have moved the window,
            // and is set only if it differs from the fitted one.
            SDL_GetWindowPosition(window, &x, &y);
            if (box.x != x || box.y != y) SDL_SetWindowPosition(window, box.x, box.y);
            if (box.w != w || box.h != h)
                engine.log().info("window: " + std::to_string(box.w) + "x" + std::to_string(box.h) + " to fit the display (asked " +
                                  std::to_string(w) + "x" + std::to_string(h) + ")");
        }
        refreshSize();
    }

    void openPad(int index)
    {
        // The first pad opened stays in use and others are ignored until it is closed. The same
        // test absorbs SDL's "added" events for a pad that create() has already opened.
        if (pad || !SDL_IsGameController(index)) return;
        pad = SDL_GameControllerOpen(index);
        if (!pad) return;
        // The index is valid only for opening; later events name the pad by its instance id.
        padId = SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(pad));
        engine.input().setGamepadConnected(true);
        const char* name = SDL_GameControllerName(pad);
        engine.log().info(std::string("gamepad connected: ") + (name ? name : "unnamed"));
    }

    void closePad()
    {
        if (!pad) return;
        SDL_GameControllerClose(pad);
        pad = nullptr;
        padId = -1;
        Input& in = engine.input();
        in.setGamepadConnected(false);
        // Whatever was held when the pad went away is reset here, or a pushed stick would go on
        // steering. The casts need both enums to run from 0 without gaps up to Count.
        for (int a = 0; a < static_cast<int>(GamepadAxis::Count); ++a) in.setGamepadAxis(static_cast<GamepadAxis>(a), 0.0f);
        for (int b = 0; b < static_cast<int>(GamepadButton::Count); ++b) in.setGamepadButton(static_cast<GamepadButton>(b), false);
        engine.log().info("gamepad disconnected");
    }

    void openAccelerometer()
    {
        // The first accelerometer that opens is kept. If none does, accel stays null and handle()
        // skips sensor events.
        for (int i = 0; i < SDL_NumSensors(); ++i)
            if (SDL_SensorGetDeviceType(i) == SDL_SENSOR_ACCEL) {
                accel = SDL_SensorOpen(i);
                if (accel) return;
            }
    }

    int fingerSlot(SDL_FingerID id)
    {
        // A finger keeps its number for the whole touch. Numbers are not reused: after fingers 1
        // and 2, the next new touch is 3 even if finger 1 has lifted.
        auto it = fingers.find(id);
        if (it != fingers.end()) return it->second;
        return fingers[id] = nextFinger++;
    }

    void handle(const SDL_Event& e)
    {
        Input& in = engine.input();
        switch (e.type) {
        case SDL_QUIT: engine.app().quit(); break;
        case SDL_WINDOWEVENT:
            if (e.window.event == SDL_WINDOWEVENT_SIZE_CHANGED || e.window.event == SDL_WINDOWEVENT_RESIZED) refreshSize();
            else if (e.window.event == SDL_WINDOWEVENT_FOCUS_LOST) {
                // Releases made while another window has the focus may not arrive here, so
                // everything held is let go now.
                in.releaseAll();
                fingers.clear();
            } else if (e.window.event == SDL_WINDOWEVENT_CLOSE) {
                engine.app().quit();
            }
            break;
        case SDL_KEYDOWN:
        case SDL_KEYUP: {
            // Auto-repeat is dropped, so a held key counts as one press and a held F11 toggles
            // full screen once.
            if (e.key.repeat) break;
            const bool down = e.type == SDL_KEYDOWN;
            if (down && e.key.keysym.scancode == SDL_SCANCODE_F11) {
                engine.screen().setFullScreen(!engine.screen().fullScreen());
                break;
            }
            if (auto k = keyFromScancode(e.key.keysym.scancode)) in.setKey(*k, down);
            break;
        }
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP:
            // Mouse events that SDL makes out of touches carry this id; letting them through would
            // report one touch twice.
            if (e.button.which == SDL_TOUCH_MOUSEID) break; // the finger events carry it
            // The position is set before the button, so the click belongs to the place where it
            // happened.
            in.setMousePosition(toScreen(static_cast<float>(e.button.x), static_cast<float>(e.button.y)));
            in.setMouseButton(mouseButtonFromSdl(e.button.button), e.type == SDL_MOUSEBUTTONDOWN);
            break;
        case SDL_MOUSEMOTION:
            if (e.motion.which == SDL_TOUCH_MOUSEID) break;
            in.setMousePosition(toScreen(static_cast<float>(e.motion.x), static_cast<float>(e.motion.y)));
            break;
        case SDL_MOUSEWHEEL: in.addMouseScroll(e.wheel.preciseY); break;
        case SDL_FINGERDOWN:
        case SDL_FINGERMOTION:
        case SDL_FINGERUP: {
            // Finger positions run from 0 to 1 with the origin at the top left. On a 1280x720
            // drawable, (0.25, 0.25) becomes (320, 540).
            const Vec2 p{e.tfinger.x * static_cast<float>(drawableW), (1.0f - e.tfinger.y) * static_cast<float>(drawableH)};
            const int id = fingerSlot(e.tfinger.fingerId);
            if (e.type == SDL_FINGERDOWN) in.fingerDown(id, p);
            else if (e.type == SDL_FINGERMOTION) in.fingerMove(id, p);
            else {
                // The last position goes in before the release, so the finger lifts where it
                // really ended.
                in.fingerMove(id, p);
                in.fingerUp(id);
                fingers.erase(e.tfinger.fingerId);
            }
            break;
        }
        // SDL gives a device index in the "added" event but an instance id in the "removed" one,
        // which is why only the latter is compared with padId.
        case SDL_CONTROLLERDEVICEADDED: openPad(e.cdevice.which); break;
        case SDL_CONTROLLERDEVICEREMOVED:
            if (e.cdevice.which == padId) closePad();
            break;
        case SDL_CONTROLLERAXISMOTION:
            if (e.caxis.which != padId) break;
            if (auto a = padAxis(e.caxis.axis)) {
                // SDL's range is -32768 to 32767, so the lowest value would come out just below -1
                // without the clamp.
                const float v = std::clamp(static_cast<float>(e.caxis.value) / 32767.0f, -1.0f, 1.0f);
                in.setGamepadAxis(*a, v);
            }
            break;
        case SDL_CONTROLLERBUTTONDOWN:
        case SDL_CONTROLLERBUTTONUP:
            if (e.cbutton.which != padId) break;
            if (auto b = padButton(e.cbutton.button)) in.setGamepadButton(*b, e.type == SDL_CONTROLLERBUTTONDOWN);
            break;
        case SDL_SENSORUPDATE:
            if (accel && e.sensor.which == SDL_SensorGetInstanceID(accel)) {
                // SDL reports the reaction to gravity in m/s² (+z when lying face up); the game
                // wants gravity itself in g, so a phone lying flat reads (0, 0, -1).
                in.setAcceleration({-e.sensor.data[0] / kStandardGravity, -e.sensor.data[1] / kStandardGravity,
                                    -e.sensor.data[2] / kStandardGravity});
            }
            break;
        default: break;
        }
    }
};

std::unique_ptr<SdlPresenter> SdlPresenter::create(Engine& engine, const WindowConfig& config, std::string& error)
{
    // Hints come before SDL_InitSubSystem, because that is where SDL picks its video driver.
    if (config.offscreen) SDL_SetHint(SDL_HINT_VIDEODRIVER, "offscreen");
    // Touches arrive as finger events; SDL's mouse copies of them are ignored instead.
    SDL_SetHint(SDL_HINT_MOUSE_TOUCH_EVENTS, "0");
    // SDL by default asks X11 window managers to suspend compositing for its windows; 0 withdraws
    // that request.
    SDL_SetHint(SDL_HINT_VIDEO_X11_NET_WM_BYPASS_COMPOSITOR, "0");
    if (SDL_InitSubSystem(kSubsystems) != 0) {
        error = std::string("SDL: ") + SDL_GetError();
        return nullptr;
    }
    // From here on an early return destroys impl, which closes whatever has been opened and quits
    // the subsystems.
    auto impl = std::make_unique<Impl>(engine, config);
    const char* driver = SDL_GetCurrentVideoDriver();
    // The driver actually running decides, not config.offscreen, since the environment can choose
    // it too.
    impl->offscreen = driver && std::string(driver) == "offscreen";

    // These attributes must be set before the window is created, as its pixel format is fixed at
    // that point.
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    // The frame is drawn into the renderer's own target; the window needs colour only.
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 0);
    SDL_GL_SetAttribute(SDL_GL_STENCIL_SIZE, 0);
    Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_ALLOW_HIGHDPI;
    if (config.resizable) flags |= SDL_WINDOW_RESIZABLE;
    impl->window = SDL_CreateWindow(config.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, config.width, config.height, flags);
    if (!impl->window) {
        error = std::string("cannot open a window: ") + SDL_GetError();
        return nullptr;
    }
    impl->context = SDL_GL_CreateContext(impl->window);
    if (!impl->context) {
        error = std::string("cannot create an OpenGL 3.3 core context: ") + SDL_GetError();
        return nullptr;
    }
    SDL_GL_MakeCurrent(impl->window, impl->context);
    // The version is read from the current context, so this follows SDL_GL_MakeCurrent. It is
    // major times ten plus minor: 33 means 3.3.
    if (epoxy_gl_version() < 33) {
        error = "OpenGL 3.3 is needed, the driver offers " + std::to_string(epoxy_gl_version() / 10) + "." +
                std::to_string(epoxy_gl_version() % 10);
        return nullptr;
    }
    SDL_GL_SetSwapInterval(config.vsync && !impl->offscreen ? 1 : 0);
    impl->renderer = gl::Renderer::create(engine.log(), error);
    if (!impl->renderer) return nullptr;

    if (!impl->offscreen) {
        // Fitting needs an existing window to find its display and borders, so the window opens at
        // the configured size first. Only the fitted size is used; the place is centred instead.
        const DesktopBox box = impl->fitOnDisplay(config.width, config.height);
        SDL_SetWindowSize(impl->window, box.w, box.h);
        SDL_SetWindowPosition(impl->window, SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED);
    }
    impl->refreshSize();
    if (config.chooseQuality) {
        startAtMeasuredQuality(engine, *impl->renderer, impl->drawableW, impl->drawableH);
        // A software rasteriser is where frames run long; a GPU draws at full size anyway.
        if (impl->renderer->software()) {
            // Governing works in two halves: the renderer is given its budget here, and the flag
            // makes render() report the frame times.
            impl->renderer->governScale(platform::kSoftwareFrameBudgetMs);
            impl->governed = true;
        }
    }
    // Picks up pads that were plugged in before the start.
    for (int i = 0; i < SDL_NumJoysticks(); ++i) impl->openPad(i);
    impl->openAccelerometer();

    // Moving the unique_ptr into the presenter below does not move the Impl itself, so this
    // pointer stays good until the destructor removes the listener.
    Impl* raw = impl.get();
    engine.screen().setListener([raw](int w, int h, bool fs) { raw->applyResolution(w, h, fs); });
    engine.app().setOpener([](const std::string& url) { return SDL_OpenURL(url.c_str()) == 0; });
    engine.log().info(std::string("window: ") + (driver ? driver : "?") + ", " + reinterpret_cast<const char*>(glGetString(GL_RENDERER)) +
                      ", " + std::to_string(raw->drawableW) + "x" + std::to_string(raw->drawableH));
    // The constructor is private, which rules out std::make_unique.
    return std::unique_ptr<SdlPresenter>(new SdlPresenter(std::move(impl)));
}

SdlPresenter::SdlPresenter(std::unique_ptr<Impl> impl) : mImpl(std::move(impl)) {}
// Defined here, where Impl is complete, as the unique_ptr needs in order to delete it.
SdlPresenter::~SdlPresenter() = default;

void SdlPresenter::pollEvents(Engine&)
{
    SDL_Event e;
    while (SDL_PollEvent(&e)) mImpl->handle(e);
}

void SdlPresenter::render(Engine& engine)
{
    // The size is read again for each frame, so drawing does not depend on a resize event having
    // been handled first.
    SDL_GL_MakeCurrent(mImpl->window, mImpl->context);
    mImpl->refreshSize();
    mImpl->renderer->render(engine, mImpl->drawableW, mImpl->drawableH);
    // Without a display nobody sees the window's buffer: pictures are read from the renderer.
    if (!mImpl->offscreen) {
        mImpl->renderer->present(mImpl->drawableW, mImpl->drawableH);
        SDL_GL_SwapWindow(mImpl->window);
    }
    if (mImpl->governed) {
        const auto now = std::chrono::steady_clock::now();
        // The first frame has no predecessor to measure from. The interval runs from one shown
        // frame to the next, so it includes the engine's work and any wait for vertical sync, not
        // drawing alone.
        if (mImpl->frames > 0) mImpl->renderer->frameShown(std::chrono::duration<double, std::milli>(now - mImpl->lastShown).count());
        mImpl->lastShown = now;
    }
    ++mImpl->frames;
}

gl::Renderer& SdlPresenter::renderer() { return *mImpl->renderer; }
const gl::RenderStats& SdlPresenter::stats() const { return mImpl->renderer->stats(); }
long SdlPresenter::framesShown() const { return mImpl->frames; }
std::string SdlPresenter::videoDriver() const
{
    const char* d = SDL_GetCurrentVideoDriver();
    return d ? d : "";
}

bool SdlPresenter::saveScreenshot(const std::string& path, std::string& error)
{
    // Pixels come from the renderer rather than the window, so this works offscreen too;
    // readPixels() fills in w and h.
    SDL_GL_MakeCurrent(mImpl->window, mImpl->context);
    int w = 0, h = 0;
    const auto pixels = mImpl->renderer->readPixels(w, h);
    return gl::writePng(path, w, h, pixels, error);
}

} // namespace platform::window
