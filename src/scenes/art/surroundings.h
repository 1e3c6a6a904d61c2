#pragma once

#include <utility>
#include <vector>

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

/// A backdrop placed by hand (menu scenes): buildings (yaw in radians), trees, lamp posts with
/// the point each arm reaches towards (lit at night), and the skyline, hills and clouds round
/// `centre`. Merged per material as the surroundings are.
struct Backdrop {
    struct Building {
        platform::Vec2 centre, size;
        int storeys;
        float yaw = 0.0f;
    };
    std::vector<Building> buildings;
    std::vector<platform::Vec2> trees;
    std::vector<std::pair<platform::Vec2, platform::Vec2>> lamps;
    platform::Vec2 centre{0.0f};
};
void buildBackdrop(platform::Scene& scene, platform::GameObject& parent, const Backdrop& backdrop, bool night, unsigned seed);

} // namespace scenes::art
