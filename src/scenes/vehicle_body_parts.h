#pragma once

#include <vector>

#include <glm/gtc/matrix_transform.hpp>

#include "scenes/art/shapes.h"
#include "scenes/vehicle_model.h"

namespace scenes {

/// The meshes a vehicle's body is built into, one per material.
struct BodyParts {
    platform::Mesh& body;
    platform::Mesh& glass;
    platform::Mesh& trim;
    platform::Mesh& head;
    platform::Mesh& tail;
};

inline platform::Mat4 placedAt(platform::Vec3 p) { return glm::translate(platform::Mat4(1.0f), p); }

inline void box(platform::Mesh& m, platform::Vec3 center, platform::Vec3 size, float chamfer = 0.0f)
{
    m.append(*art::chamferedBox(size, chamfer), placedAt(center));
}

inline void taper(platform::Mesh& m, platform::Vec3 center, platform::Vec2 bottom, platform::Vec2 top, float height, float shift = 0.0f)
{
    m.append(*art::taperedBox(bottom, top, height, shift), placedAt(center));
}

inline void bar(platform::Mesh& m, platform::Vec3 a, platform::Vec3 b, float thickness)
{
    m.append(*art::bar(a, b, thickness), platform::Mat4(1.0f));
}

/// Both sides of the centre line.
template <typename F>
void mirrored(F&& f)
{
    f(-1.0f);
    f(1.0f);
}

/// A line through (z, value) points in rising z, read between them.
struct Line {
    std::vector<platform::Vec2> points;
    float at(float z) const;
};

/// A body's underside: the clearance, lifted over the last `endLift` metres at both ends and
/// cut in half circles of `radius` over the wheels.
struct Underside {
    float clearance, wheelY, radius, nose, tail;
    std::vector<float> wheels;
    float endLift = 0.12f;
    float at(float z) const;
    /// Stations round each arch, with a step a few millimetres wide at its two feet.
    void addStations(std::vector<float>& zs) const;
};

/// Loft stations at `zs` within [z0, z1]: `top` and `halfWidth` read off their lines, the
/// bottom off the underside (kept 8 cm under the top).
std::vector<art::Station> stationsAlong(std::vector<float> zs, const Line& top, const Line& halfWidth, const Underside& under, float z0,
                                        float z1);

/// `stations`' key points of the lines and the arches, between the two ends.
std::vector<float> keyStations(std::initializer_list<const Line*> lines, const Underside& under, float z0, float z1);

/// A dark lip `height` tall round the underside and the arches of `lower`.
std::vector<art::Station> lipOf(const std::vector<art::Station>& lower, float height);

/// A car's body: lower body swept through its bonnet, arches and boot, glasshouse, roof,
/// pillars, lamps and the small parts that make each of the four read as itself.
void buildCarBody(const VehicleSpec& s, BodyShape shape, VehicleModel& out, BodyParts& p);

} // namespace scenes
