/*
 * Turns the vehicle kind into its saved-choice key as the object wakes, then creates that choice
 * with the spawn point's position and rotation.
 */
#include "progress/vehicle_spawner.h"

#include "game/saved_keys.h"
#include "platform/engine.h"
#include "platform/strings.h"
#include "progress/car_loader.h"

namespace game {

void VehicleSpawner::awake()
{
    const KindKey chosen = keys::chosenVehicle(vehicleType);
    // An unknown kind ends here, before spawnPoint is dereferenced.
    if (!chosen) {
        log().error(platform::format("VehicleSpawner on '%s': vehicleType %d is not a vehicle kind; no vehicle created",
                                     gameObject().name().c_str(), static_cast<int>(vehicleType)));
        return;
    }
    const platform::Transform& at = spawnPoint->transform();
    spawnChosen(*this, vehicles, *chosen, at.position(), at.rotation());
}

} // namespace game
