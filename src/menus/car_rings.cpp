/*
 * Reads the selected car's fitted rim set once at creation, then lets `showSet` switch parts
 * between four parallel lists.
 */
#include "menus/car_rings.h"

#include <string>

#include "game/saved_keys.h"
#include "platform/store/saved_store.h"

namespace game {

void CarRings::awake()
{
    carID = readInt(store(), keys::chosenVehicle(VehicleType::Car));
    showSet(store().getInt(keys::rimFitted(carID)));
}

std::vector<platform::Ref<platform::GameObject>>& CarRings::list(int set)
{
    switch (set) {
    case 0: return rings_0;
    case 1: return rings_1;
    case 2: return rings_2;
    default: return rings_3;
    }
}

void CarRings::showSet(int set)
{
    if (set < 0 || set >= kSets) return;
    auto& shown = list(set);
    for (std::size_t k = 0; k < shown.size(); ++k) {
        shown[k]->setActive(true);
        // Index k is the same slot in every list, and `at` throws if another list is shorter than
        // the shown one.
        for (int other = 0; other < kSets; ++other)
            if (other != set) list(other).at(k)->setActive(false);
    }
}

} // namespace game
