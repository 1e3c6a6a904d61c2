#pragma once

#include <array>
#include <cstddef>
#include <vector>

#include "platform/math.h"
#include "platform/render/material.h"
#include "platform/render/mesh.h"

namespace platform {
class MeshRenderer;
class Scene;
} // namespace platform

namespace platform::gl {

/// The six planes of a view volume, from a view-projection matrix (OpenGL clip depth -w..w).
struct Frustum {
    std::array<Vec4, 6> planes{};
    static Frustum fromMatrix(const Mat4& viewProjection);
    bool intersectsSphere(Vec3 center, float radius) const;
};

/// Every instance of one mesh with one material: one draw call.
struct DrawBatch {
    MeshPtr mesh;
    MaterialPtr material;
    bool mirrored = false; // negative scale flips the winding
    bool transparent = false;
    float sortDistance = 0.0f;
    /// What the instances' bounding spheres reach: the box round them, and the farthest point
    /// from the eye. A pixel of the batch lies inside both.
    Vec3 lo{0.0f}, hi{0.0f};
    float farthest = 0.0f;
    std::size_t first = 0; // into BatchList::models
    std::size_t count = 0;
};

struct BatchList {
    std::vector<DrawBatch> batches;
    std::vector<Mat4> models;
    int instances = 0;
    int culled = 0;
    std::size_t triangles = 0;
    void clear();
};

/// True for things under 6 cm tall in the world (ground, lines, markers): they cast no shadow.
bool isFlat(const Mesh& mesh, const Mat4& model);

/// Active, enabled renderers that have a mesh and a material.
std::vector<MeshRenderer*> gatherRenderers(const Scene& scene);

/// Groups the visible renderers by mesh and material (opaque first, then transparent ones far
/// to near). `maxDistance` culls what lies wholly beyond it from `eye`.
void buildBatches(const std::vector<MeshRenderer*>& renderers, const Frustum& frustum, Vec3 eye, float maxDistance,
                  bool shadowCastersOnly, BatchList& out);

} // namespace platform::gl
