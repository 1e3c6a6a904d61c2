#pragma once

#include <optional>

namespace autopilot {

/// Reversing into a kerbside place between parked vehicles, the way a driver is taught: pull
/// up alongside the vehicle in front, back with full lock towards the kerb, counter-steer; in
/// a place too short for one move, end that S against the back of the place still angled and
/// straighten with short moves forward and back inside its ends. Everything is in the place's
/// frame: `along` its heading from its centre, `across` to its right, and the heading error
/// `psi` (radians, positive clockwise). Poses are the rear axle's.
struct KerbsideVehicle {
    float wheelbase = 2.6f;
    float rearZ = -1.3f; // rear axle ahead of the body's centre (negative: behind)
    float length = 4.3f, width = 1.8f;
    float lockRadius = 5.0f; // rear axle's radius at full lock, metres
};

/// A parked vehicle's box in the place's frame (it stands parallel to the place).
struct KerbsideBox {
    float along = 0.0f, across = 0.0f, halfAlong = 2.2f, halfAcross = 0.9f;
};

struct KerbsidePlace {
    float width = 2.6f, length = 6.0f;
    std::optional<KerbsideBox> front; // the vehicle ahead of the place, if any
};

struct KerbsidePlan {
    float start = 0.0f; // rear axle's along where the full-lock turn begins
    float psiEnd = 0.0f; // heading the counter-arc ends on, at the back of the place (0: straight)
};

/// Plans the S from the lane `across` metres off the place's line: the least angle the
/// counter-arc may end on, at the back of the place, with the nose clear of the vehicle in
/// front (checked along both arcs).
KerbsidePlan planKerbside(const KerbsideVehicle& v, const KerbsidePlace& p, float across);

/// Curvature (1/m, positive steering right) while backing through the S towards the line and
/// `psiEnd`. `countering` turns true at the switch to the counter-arc and stays so.
float kerbsideBackCurvature(const KerbsideVehicle& v, float across, float psi, float psiEnd, bool& countering);

/// Along of the body's rearmost and foremost corners for its centre at `along`.
float rearmostAlong(const KerbsideVehicle& v, float along, float psi);
float foremostAlong(const KerbsideVehicle& v, float along, float psi);

} // namespace autopilot
