#pragma once

#include <optional>
#include <string>
#include <vector>

#include "autopilot/reeds_shepp.h"
#include "platform/math.h"
#include "scenes/level_data.h"
#include "scenes/vehicle_data.h"

namespace autopilot {

/// Why a level cannot be done and where: the editor draws the reason at `where` (x, z).
struct Refusal {
    std::string reason;
    platform::Vec2 where{0.0f};
};

/// A route found for one vehicle: the hints a shipped level carries, ready for the autopilot.
struct PlannedRoute {
    std::vector<scenes::RouteHint> hints;
    /// The body's centre along the planned way, a point every quarter metre, with its gear:
    /// for pictures and for the editor to draw.
    std::vector<plan::PathPoint> path;
    std::optional<Refusal> refusal;
    /// Search nodes expanded: what the plan cost.
    int expansions = 0;

    bool found() const { return !refusal; }
};

/// Finds a way for `vehicle` from the level's start into its place with the vehicle's own
/// turning circle and footprint, forwards and in reverse (a search over poses with shortest
/// shots to the goal; a trailer rig is planned with its hitch), and writes it as route hints.
/// The level's own hints are ignored. A refusal names the first thing that makes the level
/// impossible for this vehicle: a place smaller than it, a start or place inside a piece, a
/// blocked way in, or no way through.
PlannedRoute planRoute(const scenes::LevelData& level, const scenes::VehicleSpec& vehicle);

/// The level with its hints replaced by a planned route; a refusal leaves it unchanged.
PlannedRoute withPlannedHints(scenes::LevelData& level, const scenes::VehicleSpec& vehicle);

} // namespace autopilot
