#pragma once

#include <vector>

#include "menus/coin_shop.h"

#include <filesystem>
#include <string>
#include <vector>

#include "game/vehicle_type.h"
#include "platform/math.h"
#include "platform/scene/scene.h"
#include "scenes/vehicle_data.h"

namespace scenes {

/// What a garage scene is made of for one vehicle kind.
struct GarageKind {
    game::VehicleType kind;
    std::string sceneName;  // "Garage Car", "Garage Bus", "Garage_Truck 1"
    std::string levelScene; // "CarLevel", "BusLevel", "MainLevel"
    std::string title;      // "CARS", ...
};

const GarageKind& garageKind(game::VehicleType kind);

void buildGarageCar(platform::Scene& scene);
void buildGarageBus(platform::Scene& scene);
void buildGarageTruck(platform::Scene& scene);
void buildGarage(platform::Scene& scene, game::VehicleType kind);

/// Number of levels of a kind in its level file; kDefaultLevelCount when the file is missing
/// or unusable.
inline constexpr int kDefaultLevelCount = 10;
int levelCount(const std::filesystem::path& contentDir, game::VehicleType kind);
/// What each level of the kind pays for a clean park, in level order (none when the file is bad).
std::vector<game::CoinShop::LevelAward> levelAwards(const std::filesystem::path& contentDir, game::VehicleType kind);

/// Prices of the rim sets of every car.
inline constexpr int kRimPrices[4] = {0, 300, 500, 800};

/// The model a garage shows for vehicle `index` of a catalogue: the drivable vehicle (inert in
/// a garage) with number plates.
platform::Prefab garageVehicleModel(const VehicleSpec& entry, int index);

/// Two plate surfaces at the ends of a vehicle model and the PlateLoader that fills them.
void addPlates(platform::Scene& scene, platform::GameObject& root, const VehicleSpec& entry);

/// One model of each kind, untagged, for menu backdrops.
void showcaseVehicles(platform::Scene& scene, const std::vector<platform::Vec3>& places);

} // namespace scenes
