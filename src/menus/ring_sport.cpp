#include "menus/ring_sport.h"

#include "game/saved_values.h"
#include "platform/scene/scene.h"
#include "platform/store/saved_store.h"

namespace game {

void RingSport::start() { startRoutine(startup()); }

platform::Routine RingSport::startup()
{
    // The first rim set of the first two cars comes with the car.
    store().setInt(keys::rimOwned(0, 0), kYes);
    store().setInt(keys::rimOwned(1, 0), kYes);
    carID = readInt(store(), keys::chosenVehicle(VehicleType::Car));
    CheakLocks();
    // The vehicle panel creates the shown model during start-up; it exists by the frame's end.
    co_await platform::endOfFrame();
    // The vehicle panel may have put a stored number beyond the list right during its start-up.
    carID = readInt(store(), keys::chosenVehicle(VehicleType::Car));
    platform::Ref<platform::GameObject> shown = scene().findWithTag("Player");
    carRings = shown->getComponent<CarRings>();
    LoadRings();
}

void RingSport::CheakLocks()
{
    for (std::size_t i = 0; i < ringLocks.size(); ++i)
        ringLocks[i]->setActive(store().getInt(ringKey(static_cast<int>(i))) != kYes);
}

void RingSport::LoadRings()
{
    CheakLocks();
    carRings->showSet(store().getInt(ringIdKey()));
}

void RingSport::SelectRing(int id)
{
    if (id < 0 || id >= static_cast<int>(ringPrice.size())) return;
    auto& s = store();
    if (s.getInt(ringKey(id)) != kYes) {
        const int price = ringPrice[static_cast<std::size_t>(id)];
        if (s.getInt(keys::kCoins) < price) {
            if (coinShop) coinShop->Open(price);
            else Shop->setActive(true);
            return;
        }
        // Both keys before any widget, in one commit: neither a scene fault in the widgets nor a
        // kill between the two may cost coins without the rims.
        const bool bought = s.transaction([&] {
            s.setInt(keys::kCoins, s.getInt(keys::kCoins) - price);
            s.setInt(ringKey(id), kYes);
        });
        ScoreText->text = std::to_string(s.getInt(keys::kCoins));
        // Not saved (a full disk) is not bought: the rims stay locked and are not fitted.
        if (!bought) return;
        ringLocks.at(static_cast<std::size_t>(id))->setActive(false);
    }
    s.setInt(ringIdKey(), id);
    LoadRings();
}

} // namespace game
