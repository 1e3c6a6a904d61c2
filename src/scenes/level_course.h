#pragma once

#include "game/vehicle_type.h"
#include "platform/scene/scene.h"
#include "scenes/art/course_art.h"
#include "scenes/level_controls.h"
#include "scenes/level_data.h"

namespace scenes {

/// One level of a level scene, inactive until the level loader chooses it: ground, its own
/// level controller ("Manager"), the parking place with its two halves and its fit check
/// ("ParkPlace"), and the course's pieces (obstacles, gates, docks, parked vehicles, kerbs,
/// painted bays, decks and ramps), each made by its own builder; the out-of-terrain volume
/// round the course, the fall volumes round each deck and the vehicle's spawn point (child
/// "SpawnPoint").
platform::GameObject& buildCourse(platform::Scene& scene, const LevelData& level, int number, game::VehicleType kind,
                                  const LevelUi& ui, const CourseLook& look);

} // namespace scenes
