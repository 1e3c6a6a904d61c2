#pragma once

#include <memory>
#include <string>

#include "platform/engine.h"
#include "platform/render/gl/render_stats.h"

namespace platform::gl {
class Renderer;
}

namespace platform::window {

struct WindowConfig {
    std::string title = "Velmora Parking";
    int width = 1280;
    int height = 720;
    bool resizable = true;
    /// Use SDL's "offscreen" video driver (no display needed); also chosen by SDL itself when
    /// SDL_VIDEODRIVER=offscreen is set.
    bool offscreen = false;
    /// Keep a window when the game asks for full screen (--windowed).
    bool stayWindowed = false;
    bool vsync = true;
    /// Keep width × height whatever resolution the game asks for (pictures of a given shape).
    bool fixedSize = false;
    /// Start the engine at the highest quality level this device draws within its frame budget,
    /// judged by a fill pass measured once here. Off where a run must not depend on the machine.
    bool chooseQuality = false;
};

/// The game in an SDL window: keyboard, mouse, touch, gamepad and tilt into the engine's
/// Input before each frame; the frame drawn with OpenGL after it. Installs the screen's
/// resolution listener and the application's URL opener for its lifetime.
class SdlPresenter final : public Presenter {
public:
    /// Null with `error` set when no window or OpenGL 3.3 context can be made.
    static std::unique_ptr<SdlPresenter> create(Engine& engine, const WindowConfig& config, std::string& error);
    ~SdlPresenter() override;
    SdlPresenter(const SdlPresenter&) = delete;
    SdlPresenter& operator=(const SdlPresenter&) = delete;

    void pollEvents(Engine& engine) override;
    void render(Engine& engine) override;

    gl::Renderer& renderer();
    const gl::RenderStats& stats() const;
    /// Writes the last drawn frame as a PNG.
    bool saveScreenshot(const std::string& path, std::string& error);
    /// Frames drawn so far.
    long framesShown() const;
    /// Name of SDL's video driver ("x11", "wayland", "offscreen", …).
    std::string videoDriver() const;

private:
    struct Impl;
    explicit SdlPresenter(std::unique_ptr<Impl> impl);
    std::unique_ptr<Impl> mImpl;
};

} // namespace platform::window
