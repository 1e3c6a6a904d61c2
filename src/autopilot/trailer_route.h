#pragma once

#include <optional>

#include "autopilot/plan_field.h"
#include "autopilot/reeds_shepp.h"
#include "autopilot/route_planner.h"
#include "scenes/level_data.h"
#include "scenes/vehicle_data.h"

// The truck-and-trailer rig for the route planner: a single trailer hitched behind the truck's
// rear axle, its axle pulled along behind the drawbar (level-design notes, trailer kinematics).
// Not for use outside src/autopilot/.
namespace autopilot::plan {

struct Rig {
    float rearZ = -1.3f;       // the truck's rear axle ahead of its centre
    float towBehind = 2.2f;    // rear axle to the tow point, metres behind
    float drawbar = 6.9f;      // drawbar eye to the trailer's axle
    float axleToCentre = 1.95f; // trailer's axle to its box's centre, ahead
    float length = 6.5f, width = 2.2f; // the trailer's box
};
Rig rigOf(const scenes::VehicleSpec& truck);

/// The trailer's box for its axle at `axle` facing `forward`.
GroundBox trailerBox(const Rig& rig, platform::Vec2 axle, platform::Vec2 forward);

/// How the hitch angle (truck heading minus trailer heading, radians) changes over `ds`
/// metres of the truck's rear axle forward at curvature `kappa`.
float hitchAngleStep(const Rig& rig, float phi, float kappa, float ds);

/// The first place a trailer pulled along the truck's rear-axle `path` (planner poses, forward,
/// straight behind at the start) comes nearer than `margin` to an obstacle, if any.
std::optional<platform::Vec2> trailerHitAlong(const Rig& rig, const std::vector<PathPoint>& path, const ObstacleField& field,
                                              float margin);

/// Backing the rig from its start into the trailer's place the way the autopilot does: the
/// trailer's axle led along wide arcs (a path forward in the trailer's reversed frame) and a
/// long straight in. Hints for the trailer's axle; a refusal when no such way keeps clear.
PlannedRoute backTrailerRoute(const scenes::LevelData& level, const scenes::VehicleSpec& truck, const ObstacleField& field);

} // namespace autopilot::plan
