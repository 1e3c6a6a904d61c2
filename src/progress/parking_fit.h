#pragma once

#include <vector>

#include "platform/math.h"
#include "platform/scene/component.h"
#include "platform/scene/transform.h"

namespace game {

/// What counts as parked: the vehicle's whole body within the painted lines of its place and
/// its nose along the place's heading, and on a trailer level the trailer's body inside its own
/// place too. The two halves of the place ask this before they set the controller's flags.
class ParkingFit final : public platform::Component {
public:
    /// A body may stand this far over a line: a tyre on the paint.
    static constexpr float kLineTolerance = 0.15f; // metres
    /// The vehicle may stand this far askew of the place's heading.
    static constexpr float kHeadingTolerance = 12.0f; // degrees
    /// Once parked, the limits widen by this much, so suspension settling cannot restart the hold.
    static constexpr float kLineHysteresis = 0.03f;    // metres
    static constexpr float kHeadingHysteresis = 0.5f; // degrees

    /// The painted place: width across, length along the heading of this object.
    platform::Vec2 size{3.0f, 6.0f};
    /// A trailer level's place for the trailer; none: the trailer must stand in this place too.
    platform::Ref<platform::Transform> trailerPlace;
    platform::Vec2 trailerSize{3.0f, 8.0f};

    /// True while the object tagged "Player" (and the one tagged "Trailer", if any) stands inside.
    bool holds();

private:
    bool mHeld = false;
};

/// The ground footprint a body is drawn with, bumpers included, in its own frame: what the fit
/// judges. The solid boxes stop short of the bumpers, so without this the fit would let a drawn
/// bumper stand over the end line.
class DrawnOutline final : public platform::Component {
public:
    platform::Vec2 size{0.0f};   // width across, length along the body's forward
    platform::Vec2 centre{0.0f}; // local (x, z)
};

/// A rectangle on the ground: centre (x, z), heading in degrees, width across and length along.
struct GroundRect {
    platform::Vec2 centre{0.0f};
    float heading = 0.0f;
    platform::Vec2 size{0.0f};
};

/// True when every point lies within `place` grown by `tolerance` on each side.
bool pointsInside(const std::vector<platform::Vec2>& points, const GroundRect& place, float tolerance);
/// The ground outline (x, z) of `body`: its DrawnOutline's corners, or else the corners of the
/// solid box colliders on its own object.
std::vector<platform::Vec2> bodyOutline(const platform::GameObject& body);
/// Heading of a transform's forward on the ground, degrees.
float groundHeading(const platform::Transform& t);

} // namespace game
