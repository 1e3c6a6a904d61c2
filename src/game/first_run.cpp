#include "game/first_run.h"

#include "game/saved_keys.h"
#include "game/saved_values.h"
#include "platform/store/saved_store.h"

namespace game {

bool writeFirstRunDefaults(platform::SavedStore& store, int startingCoins)
{
    if (store.getInt(keys::kFirstRun) == kYes) return false;
    // One commit for the set; "FirstRun" still goes last, for a store that commits key by key.
    store.transaction([&] {
        for (VehicleType kind : kVehicleTypes) writeInt(store, keys::levelsUnlocked(kind), 1);
        store.setInt(keys::kAmbientSound, kYes);
        store.setInt(keys::kSea, kYes);
        for (VehicleType kind : kVehicleTypes) writeInt(store, keys::owned(kind, 0), kYes);
        store.setInt(keys::kCoins, startingCoins);
        // Last: a run killed part-way through writes the whole set again on its next start.
        store.setInt(keys::kFirstRun, kYes);
    });
    return true;
}

} // namespace game
