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

/// One cross-section of a loft: at `z`, from `bottom` to `top`, `halfWidth` wide at the bottom.
struct Station {
    float z, bottom, top, halfWidth;
};

/// A solid swept along z through `stations` (ordered by z, two may stand a millimetre apart for
/// a step): its sides lean in by up to `tumble` metres at the tallest station, and the top's long
/// edges are cut by `chamfer`. Bodies whose profile bends (bonnets, screens, boots) and whose
/// bottom wheel arches cut into.
platform::MeshPtr loft(const std::vector<Station>& stations, float tumble, float chamfer);

/// A bar of square section `thickness` from `a` to `b` (pillars, rails, stalks).
platform::MeshPtr bar(platform::Vec3 a, platform::Vec3 b, float thickness);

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
