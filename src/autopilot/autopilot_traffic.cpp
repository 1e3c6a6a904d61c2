/*
 * Tells whether driving on along the planned points would bring the vehicle too close to traffic
 * within the next few seconds. trafficInTheWay places both at the same future moments, and
 * segmentDistance compares them as lengthwise lines, with their half widths counted in the
 * distance to keep.
 */
#include "autopilot/autopilot.h"

#include <algorithm>
#include <cmath>

#include "autopilot/pilot_geometry.h"
#include "scenes/traffic_vehicle.h"

// Waiting for a gap in the traffic.
namespace autopilot {

using namespace detail;
using platform::Vec2;

namespace {
/// Looking this far ahead for traffic, in steps; the gap kept to it, metres.
constexpr float kTrafficHorizon = 4.0f, kTrafficStep = 0.25f, kTrafficGap = 1.2f;

/// Closest distance between two segments, for bodies as capsules along their length.
float segmentDistance(Vec2 a0, Vec2 a1, Vec2 b0, Vec2 b1)
{
    auto toSegment = [](Vec2 p, Vec2 s0, Vec2 s1) {
        const Vec2 d = s1 - s0;
        // The floor on the squared length keeps a segment of no length from dividing by zero; the
        // result is then the distance to its one point.
        const float t = std::clamp(glm::dot(p - s0, d) / std::max(1e-6f, glm::dot(d, d)), 0.0f, 1.0f);
        return glm::length(p - (s0 + d * t));
    };
    // Crossing segments meet.
    auto side = [](Vec2 p, Vec2 q, Vec2 r) { return (q.x - p.x) * (r.y - p.y) - (q.y - p.y) * (r.x - p.x); };
    if (side(a0, a1, b0) * side(a0, a1, b1) < 0.0f && side(b0, b1, a0) * side(b0, b1, a1) < 0.0f) return 0.0f;
    return std::min({toSegment(a0, b0, b1), toSegment(a1, b0, b1), toSegment(b0, a0, a1), toSegment(b1, a0, a1)});
}
} // namespace

bool Autopilot::trafficInTheWay(const std::vector<Vec2>& pts, float cruise) const
{
    const auto traffic = scene().findObjectsOfType<scenes::TrafficVehicle>();
    if (traffic.empty()) return false;
    // A standing vehicle is tried as if already moving: with a cruise of 5 it is carried along the
    // path at 3.
    const float travel = std::max(std::fabs(speed()), 0.6f * cruise);
    const float half = vehicle.length / 2.0f;
    auto body = [](Vec2 centre, Vec2 dir, float halfLength) { return std::pair{centre - dir * halfLength, centre + dir * halfLength}; };
    const auto here = body(position(), forward(), half);
    for (const scenes::TrafficVehicle* t : traffic) {
        const platform::Vec3 size = scenes::parkedSize(t->data.vehicle);
        // Measured between centre lines: widths of 2.0 and 1.8 give 1.0 + 0.9 + 1.2 = 3.1 metres.
        const float reach = vehicle.width / 2.0f + size.x / 2.0f + kTrafficGap;
        for (float dt = 0.0f; dt <= kTrafficHorizon; dt += kTrafficStep) {
            const scenes::GroundPose p = t->data.poseAt(t->elapsed() + dt);
            const auto them = body(p.position, alongHeading(p.heading), size.z / 2.0f);
            const Vec2 at = pointAhead(pts, mSegment, position(), travel * dt);
            const Vec2 next = pointAhead(pts, mSegment, position(), travel * dt + 0.5f);
            const Vec2 dir = glm::length(next - at) > 1e-3f ? glm::normalize(next - at) : forward();
            const auto moving = body(at, dir, half);
            const bool meetMoving = segmentDistance(moving.first, moving.second, them.first, them.second) < reach;
            const bool meetStanding = segmentDistance(here.first, here.second, them.first, them.second) < reach;
            // Traffic that would come just as near to the vehicle where it stands now is no reason
            // to hold it back.
            if (meetMoving && !meetStanding) return true;
        }
    }
    return false;
}

} // namespace autopilot
