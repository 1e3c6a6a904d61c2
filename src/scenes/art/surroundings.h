#pragma once

#include "platform/math.h"
#include "platform/scene/scene.h"

namespace scenes::art {

/// The kind of place a course stands in; its surroundings follow it.
enum class Place { CarPark, Street, BusStation, FreightDepot };

/// Scenery round a course whose drivable area is [courseMin, courseMax] (x, z): pavements,
/// buildings with windows and roofs, trees, lamp posts (lit at night), fences or bollards, hills
/// and clouds on the horizon. Nothing here collides: it all stands outside the course. Static
/// pieces of one material are merged into one mesh, repeated ones share a mesh, so the whole
/// place costs a handful of draw calls.
void buildSurroundings(platform::Scene& scene, platform::GameObject& parent, platform::Vec2 courseMin, platform::Vec2 courseMax,
                       Place place, bool night, unsigned seed);

} // namespace scenes::art
