/*
 * Judges whether a vehicle is parked by flattening it to ground points and testing those against a
 * rotated rectangle. holds() looks up the tagged bodies, compares each heading first, then passes
 * the body's outline to pointsInside. Its answer is kept and widens the limits of the next call.
 */
#include "progress/parking_fit.h"

#include <cmath>

#include "platform/physics/box_collider.h"
#include "platform/scene/game_object.h"
#include "platform/scene/scene.h"

namespace game {

using platform::Vec2;
using platform::Vec3;

bool pointsInside(const std::vector<Vec2>& points, const GroundRect& place, float tolerance)
{
    const float h = place.heading * platform::kDegToRad;
    // Heading turns from +z towards +x, hence sine for x: at 90 degrees along is (1, 0) and across
    // is (0, -1).
    const Vec2 along{std::sin(h), std::cos(h)};
    const Vec2 across{along.y, -along.x};
    // A 3 by 6 place with tolerance 0.15 gives half extents of 1.65 and 3.15.
    const Vec2 half = place.size * 0.5f + Vec2(tolerance);
    for (Vec2 p : points) {
        const Vec2 d = p - place.centre;
        if (std::fabs(glm::dot(d, across)) > half.x || std::fabs(glm::dot(d, along)) > half.y) return false;
    }
    return true;
}

std::vector<Vec2> bodyOutline(const platform::GameObject& body)
{
    std::vector<Vec2> out;
    const platform::Transform& t = body.transform();
    if (const auto* drawn = body.getComponent<DrawnOutline>()) {
        for (float x : {-0.5f, 0.5f})
            for (float z : {-0.5f, 0.5f}) {
                const Vec3 p = t.transformPoint({drawn->centre.x + x * drawn->size.x, 0.0f, drawn->centre.y + z * drawn->size.y});
                out.emplace_back(p.x, p.z);
            }
        return out;
    }
    for (const platform::BoxCollider* box : body.getComponents<platform::BoxCollider>()) {
        if (box->isTrigger()) continue;
        const Vec3 half = box->size() * 0.5f;
        // All eight corners count, since on a tilted body the top ones can reach further out than
        // the bottom ones.
        for (float x : {-1.0f, 1.0f})
            for (float y : {-1.0f, 1.0f})
                for (float z : {-1.0f, 1.0f}) {
                    const Vec3 p = t.transformPoint(box->center() + half * Vec3(x, y, z));
                    out.emplace_back(p.x, p.z);
                }
    }
    return out;
}

float groundHeading(const platform::Transform& t)
{
    const Vec3 f = t.forward();
    return std::atan2(f.x, f.z) * platform::kRadToDeg;
}

namespace {

GroundRect rectOf(const platform::Transform& t, Vec2 size)
{
    const Vec3 p = t.position();
    return {{p.x, p.z}, groundHeading(t), size};
}

} // namespace

bool ParkingFit::holds()
{
    // While held, the limits are 0.18 metres and 12.5 degrees instead of 0.15 and 12.
    const float line = kLineTolerance + (mHeld ? kLineHysteresis : 0.0f);
    const float askew = kHeadingTolerance + (mHeld ? kHeadingHysteresis : 0.0f);
    const GroundRect place = rectOf(transform(), size);
    auto fits = [&](const platform::GameObject& body, const GroundRect& rect) {
        const float off = platform::deltaAngle(rect.heading, groundHeading(body.transform()));
        return std::fabs(off) <= askew && pointsInside(bodyOutline(body), rect, line);
    };
    const platform::GameObject* player = scene().findWithTag("Player");
    bool inside = player && fits(*player, place);
    if (inside) {
        if (const platform::GameObject* trailer = scene().findWithTag("Trailer"))
            inside = fits(*trailer, trailerPlace ? rectOf(*trailerPlace, trailerSize) : place);
    }
    // A missing player also stores false, which brings the narrow limits back.
    mHeld = inside;
    return inside;
}

} // namespace game
