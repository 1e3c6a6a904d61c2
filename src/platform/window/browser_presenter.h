#pragma once

#include <memory>
#include <string>

#include "platform/engine.h"

namespace platform::window {

/// The game in a browser page (built with Emscripten): draws into the page's <canvas
/// id="canvas"> with WebGL 2 and feeds touches (every finger), the mouse (as one finger), keys,
/// the Gamepad API and the device's motion into the engine's Input. The canvas follows the
/// page's size; the game's resolution setting caps the rows drawn. Installs the screen's
/// resolution listener and the application's link opener (a new tab) for its lifetime.
class BrowserPresenter final : public Presenter {
public:
    /// Null with `error` set when the page offers no WebGL 2.
    static std::unique_ptr<BrowserPresenter> create(Engine& engine, std::string& error);
    ~BrowserPresenter() override;
    BrowserPresenter(const BrowserPresenter&) = delete;
    BrowserPresenter& operator=(const BrowserPresenter&) = delete;

    void pollEvents(Engine& engine) override;
    void render(Engine& engine) override;

    /// Frames drawn so far.
    long framesShown() const;

    struct Impl;

private:
    explicit BrowserPresenter(std::unique_ptr<Impl> impl);
    std::unique_ptr<Impl> mImpl;
};

} // namespace platform::window
