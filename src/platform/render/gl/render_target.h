#pragma once

namespace platform {
class Camera;
}

namespace platform::gl {

/// An offscreen picture to draw into: a framebuffer with a colour buffer (a texture or a
/// multisampled renderbuffer) and, when asked, a depth buffer.
struct Target {
    unsigned fbo = 0, color = 0, depth = 0;
    int width = 0, height = 0, samples = 0;
    bool texture = false;

    void release();
    /// `asTexture`: a single-sampled picture that can be read as a texture; `withDepth`: a depth
    /// buffer to draw a scene into (a software rasteriser copies and scales only into pictures
    /// without one on its fast path).
    void make(int w, int h, int s, bool asTexture, bool withDepth = true);
};

struct Viewport {
    int x = 0, y = 0, w = 1, h = 1;
};

/// Where `cam` draws in a `w` × `h` target, in pixels.
Viewport cameraViewport(const Camera& cam, int w, int h);

} // namespace platform::gl
