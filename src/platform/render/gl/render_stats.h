#pragma once

#include <cstddef>

namespace platform::gl {

/// What the last frame cost the GPU side, for benchmarks, tests and the F3 overlay.
struct RenderStats {
    int width = 0, height = 0;
    int cameras = 0;
    int lights = 0;        // point and spot lights used
    int drawCalls = 0;     // every draw call of the frame (scene, shadows, sky, UI)
    int sceneDrawCalls = 0;
    int shadowDrawCalls = 0;
    int uiDrawCalls = 0;
    int instances = 0;     // mesh renderers drawn by the cameras
    int insetRedraws = 0;  // insets drawn anew into their own picture (the rest were shown from it)
    int culled = 0;        // renderers outside a camera's view or draw distance
    std::size_t triangles = 0;
    int msaaSamples = 0;
    int shadowMapSize = 0; // 0: no shadow map this frame
    int shadowRedraws = 0; // 0 with a map: nothing that casts moved, last frame's map was kept
    float renderScale = 1.0f; // share of the window's width the 3D view was drawn at
    bool uiRedrawn = false;   // the UI picture was drawn anew, not only laid over the frame
    int textLayouts = 0;      // texts laid out anew (the others kept their layout from the frame before)
};

} // namespace platform::gl
