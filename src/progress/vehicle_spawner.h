#pragma once

#include <vector>

#include "game/vehicle_type.h"
#include "platform/scene/component.h"
#include "platform/scene/game_object.h"
#include "platform/scene/scene.h"

namespace game {

/// Creates the chosen vehicle of `vehicleType` at `spawnPoint` as the scene is created, so
/// that it exists before any component of the scene starts. Trucks read "TruckID"; a bus
/// level sets Bus to read "BusID".
class VehicleSpawner final : public platform::Component {
public:
    std::vector<platform::Prefab> vehicles;
    platform::Ref<platform::GameObject> spawnPoint;
    VehicleType vehicleType = VehicleType::Truck;

    void awake() override;
};

} // namespace game
