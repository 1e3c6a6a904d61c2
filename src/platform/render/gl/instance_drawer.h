#pragma once

#include <cstddef>
#include <vector>

#include "platform/math.h"

namespace platform::gl {

class MeshCache;
struct DrawBatch;

/// The one buffer of per-instance matrices that every pass draws its batches from.
class InstanceDrawer {
public:
    explicit InstanceDrawer(MeshCache& meshes) : mMeshes(meshes) {}
    ~InstanceDrawer();
    InstanceDrawer(const InstanceDrawer&) = delete;
    InstanceDrawer& operator=(const InstanceDrawer&) = delete;

    void init();
    /// The matrices of the batches about to be drawn.
    void upload(const std::vector<Mat4>& models);
    /// One draw call for every instance of `b`; `counter` counts it.
    void draw(const DrawBatch& b, int& counter);

private:
    MeshCache& mMeshes;
    unsigned mBuffer = 0;
    std::size_t mCapacity = 0;
};

} // namespace platform::gl
