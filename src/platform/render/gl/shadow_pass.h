#pragma once

#include <string>
#include <vector>

#include "platform/math.h"
#include "platform/render/gl/gl_resources.h"
#include "platform/render/gl/scene_batches.h"

namespace platform {
class Camera;
class MeshRenderer;
} // namespace platform

namespace platform::gl {

class InstanceDrawer;
struct RenderStats;

/// The sun's shadow map: one a frame, fitted to the square round the point the first camera
/// that asks (the main view) looks at; an inset view (the map, a mirror) reuses it, as a second
/// depth pass would cost more than the inset's own pixels. When nothing that casts moved and the
/// square stayed put, the map drawn before is kept.
class ShadowPass {
public:
    /// What this frame's map holds: `viewProj` takes a world point to the map's clip space.
    struct Frame {
        bool valid = false;
        Mat4 viewProj{1.0f};
        float texelMetres = 0.0f;
    };

    ShadowPass() = default;
    ~ShadowPass();
    ShadowPass(const ShadowPass&) = delete;
    ShadowPass& operator=(const ShadowPass&) = delete;

    bool init(std::string& error);
    /// A new frame has no map yet.
    void beginFrame() { mFrame.valid = false; }
    /// Draws (or keeps) the map of `size` texels for `cam`, whose view reaches `distance`, unless
    /// this frame has one already.
    void fit(const std::vector<MeshRenderer*>& renderers, Vec3 sunDirection, const Camera& cam, float distance, int size,
             InstanceDrawer& drawer, RenderStats& stats);
    const Frame& frame() const { return mFrame; }
    unsigned texture() const { return mTexture; }
    int size() const { return mSize; }

    /// True when the batch's box lies wholly beside the shadowed square or beyond its far side,
    /// where the look-up fades to fully lit.
    static bool outsideSquare(const DrawBatch& b, const Mat4& shadowViewProj);

private:
    void ensureMap(int size);
    Mat4 draw(const std::vector<MeshRenderer*>& renderers, Vec3 sunDirection, const Camera& cam, float distance, int size,
              float& texelMetres, InstanceDrawer& drawer, RenderStats& stats);

    Program mProgram;
    unsigned mFbo = 0, mTexture = 0;
    int mSize = 0;
    Frame mFrame;
    BatchList mBatches;
    struct {
        int size = 0;
        Mat4 viewProj{0.0f};
        BatchList casters; // holds the meshes, so a pointer seen again is the same mesh
    } mKept; // what the map now holds
};

} // namespace platform::gl
