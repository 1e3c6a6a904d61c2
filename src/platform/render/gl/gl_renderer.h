#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/render/gl/render_stats.h"

namespace platform {
class Engine;
class Log;
} // namespace platform

namespace platform::gl {

class FontCache;

/// Draws the engine's scene (every enabled camera in depth order) and then its UI into an
/// offscreen target, which present() copies to the window and readPixels() reads back.
class Renderer {
public:
    /// Needs a current OpenGL 3.3 core context; null with `error` set when the shaders fail.
    static std::unique_ptr<Renderer> create(Log& log, std::string& error);
    ~Renderer();
    Renderer(const Renderer&) = delete;
    Renderer& operator=(const Renderer&) = delete;

    void render(Engine& engine, int width, int height);
    /// Copies the last frame to the default framebuffer of `width` × `height`.
    void present(int width, int height);
    /// The last frame, RGBA8, first row at the top.
    std::vector<std::uint8_t> readPixels(int& width, int& height) const;
    const RenderStats& stats() const;
    FontCache& fonts();
    /// Waits until the GPU has drawn everything sent so far: a timed frame ends here.
    void finish();
    /// Milliseconds of one full-screen single-textured pass at `width` × `height`: the yardstick
    /// a frame's cost is judged by. Negative when it cannot be measured.
    double fillPassMs(int width, int height, int passes);
    /// Mesa's software rasteriser (or another CPU driver) rather than a GPU.
    bool software() const;
    /// From now on the 3D view's scale steps down when frames run over `budgetMs` for a while
    /// (and back up), fed by frameShown(). Off unless asked for: pictures and tests keep the
    /// level's own scale.
    void governScale(double budgetMs);
    /// The wall time from the last frame shown to this one.
    void frameShown(double ms);

private:
    struct Impl;
    explicit Renderer(std::unique_ptr<Impl> impl);
    std::unique_ptr<Impl> mImpl;
};

} // namespace platform::gl
