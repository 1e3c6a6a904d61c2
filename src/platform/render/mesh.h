#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/math.h"

namespace platform {

struct Vertex {
    Vec3 position;
    Vec3 normal;
    Vec2 uv;
};

/// Triangle mesh in object space. Meshes are shared: identical ones draw in one call.
struct Mesh {
    std::string name;
    std::vector<Vertex> vertices;
    std::vector<std::uint32_t> indices;
    Vec3 boundsMin{0.0f};
    Vec3 boundsMax{0.0f};

    void computeBounds();
    /// Appends `other` transformed by `m` (combining parts into one mesh).
    void append(const Mesh& other, const Mat4& m);
};
using MeshPtr = std::shared_ptr<const Mesh>;

// Procedural shapes, centred on the origin unless said otherwise.
MeshPtr makeBox(Vec3 size);
/// Box with bevelled edges of `radius`.
MeshPtr makeRoundedBox(Vec3 size, float radius);
/// Plane in x-z facing +y.
MeshPtr makePlane(Vec2 size, Vec2 uvRepeat = {1, 1});
/// Cylinder along the local x axis (wheels), or y when `alongY`.
MeshPtr makeCylinder(float radius, float length, int segments = 16, bool alongY = false);
MeshPtr makeSphere(float radius, int segments = 12, int rings = 8);
/// Cone along +y from the base at y = 0.
MeshPtr makeCone(float radius, float height, int segments = 12);
MeshPtr makeCapsule(float radius, float height, int segments = 12);

} // namespace platform
