#pragma once

#include <cstddef>
#include <vector>

#include "platform/math.h"
#include "scenes/vehicle_data.h"

// What the autopilot's driving files share: the geometry of a route and a few measures of
// standing still. Not for use outside src/autopilot/.
namespace autopilot::detail {

constexpr float kStoppedSpeed = 0.05f;
/// Standing still this long counts as stopped: the suspension has settled.
constexpr float kStillSeconds = 0.3f;
/// A parked vehicle further than this from the centre along the place creeps towards it.
constexpr float kCentredAlong = 0.6f;

inline float wheelbaseOf(const scenes::VehicleSpec& v) { return v.frontZ - v.rearZ; }
/// Degrees about the vertical of a ground direction: 0 faces +z, 90 faces +x.
float headingOf(platform::Vec2 d);
/// The ground direction a heading faces.
platform::Vec2 alongHeading(float degrees);
/// The point `distance` along the polyline from the projection of `p` on segment `from`.
platform::Vec2 pointAhead(const std::vector<platform::Vec2>& pts, std::size_t from, platform::Vec2 p, float distance);

} // namespace autopilot::detail
