#pragma once

#include "game/vehicle_type.h"
#include "scenes/level_data.h"

namespace platform {
class Scene;
}

namespace scenes {

/// "CarLevel", "BusLevel" or "MainLevel" (trucks).
const char* levelSceneName(game::VehicleType kind);
/// "Garage Car", "Garage Bus" or "Garage_Truck 1".
const char* garageSceneName(game::VehicleType kind);

/// A level scene: every level of the kind (inactive until the level loader picks the saved
/// one), the chosen vehicle, the input component with its three control sets, the on-screen
/// controls and HUD, the five cameras, the level-end and pause panels and the desktop keys.
/// Bad level or vehicle data ends the build with the file, the entry and the field named.
void buildLevelScene(platform::Scene& scene, game::VehicleType kind);
/// The same with the levels given, not read from the kind's file (a player's own level).
void buildLevelScene(platform::Scene& scene, game::VehicleType kind, const LevelSet& levels);

void buildCarLevel(platform::Scene& scene);
void buildBusLevel(platform::Scene& scene);
void buildTruckLevel(platform::Scene& scene);

} // namespace scenes
