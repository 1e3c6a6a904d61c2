#pragma once

#include <vector>

#include "platform/render/mesh.h"

namespace scenes::art {

/// Low-poly shapes for generated content. UVs are box-projected in metres so textures keep
/// their world scale on any size.

/// A box whose twelve edges are cut at 45 degrees by `chamfer` metres: flat faces, edge strips
/// and corner triangles, each with its own normal, so every edge catches a highlight line.
platform::MeshPtr chamferedBox(platform::Vec3 size, float chamfer);

/// A box narrowing towards its top: `bottom` and `top` are (width, length) of the two
/// rectangles, the top one shifted `topShift` along z. Raked screens, cabs and roofs.
platform::MeshPtr taperedBox(platform::Vec2 bottom, platform::Vec2 top, float height, float topShift = 0.0f);

/// A solid of revolution about the x axis from a profile of (x, radius) points, closed at both
/// ends by the profile itself. Tyres, rims, hubs.
platform::MeshPtr lathe(const std::vector<platform::Vec2>& profile, int segments);

/// A tyre of `radius` and `width` with shoulders and bulging sidewalls, axle along x.
platform::MeshPtr tyre(float radius, float width, int segments);

/// A crown of foliage: a once-subdivided icosahedron with its points jittered, flat shaded.
/// `faceted` false: the same shape with its corners shared between faces and normals pointing
/// out, a sixth of the vertices to transform (for what is drawn unlit, as clouds).
platform::MeshPtr crown(float radius, unsigned seed, bool faceted = true);

/// A flat quad in x-z facing +y, with uv (0,0)-(1,1) (decals: shadows, light pools, markings).
platform::MeshPtr decal(platform::Vec2 size);

/// Adds a convex polygon facing `normal` (its winding is fixed to face that way).
void addPolygon(platform::Mesh& mesh, const std::vector<platform::Vec3>& points, platform::Vec3 normal);

} // namespace scenes::art
