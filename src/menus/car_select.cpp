#include "menus/car_select.h"

#include <algorithm>

#include "ads/mediation_manager.h"
#include "platform/log.h"
#include "platform/scene/scene_manager.h"
#include "platform/store/saved_store.h"

namespace game {

void CarSelect::start()
{
    auto& s = store();
    if (s.getInt(keys::kFirstRun) != keys::kYes) {
        s.setInt("Car0", keys::kYes);
        s.setInt("Bus0", keys::kYes);
        s.setInt("Truck0", keys::kYes);
        s.setInt(keys::kFirstRun, keys::kYes);
    }
    ID = s.getInt(kindKey(vType, "ID"));
    // A stored number beyond the list (data changed, or a bad write) shows the nearest vehicle,
    // and saves it: paint and rims chosen now must go to the vehicle on show, not to the bad number.
    if (!cars.empty()) {
        const int shown = std::clamp(ID, 0, static_cast<int>(cars.size()) - 1);
        if (shown != ID && !kindPrefix(vType).empty()) s.setInt(kindKey(vType, "ID"), shown);
        ID = shown;
    }
    scene().instantiate(cars.at(static_cast<std::size_t>(ID)), point->position(), point->rotation());
    TotalScore->text = std::to_string(s.getInt(keys::kCoins));
    CarValue->text = std::to_string(Values.at(static_cast<std::size_t>(ID)));
    showLock();

    AdsM = scene().findWithTag("Ads");
    if (Mediation_Manager* ads = adManagerFor(*this, AdsM)) ads->ShowBannerAd();
}

bool CarSelect::shownVehicleOwned() const
{
    return !kindPrefix(vType).empty() && store().getInt(ownershipKey()) == keys::kYes;
}

void CarSelect::showLock()
{
    if (kindPrefix(vType).empty()) return;
    const bool owned = store().getInt(ownershipKey()) == keys::kYes;
    Lock->setActive(!owned);
    Buy->setActive(!owned);
}

void CarSelect::NextCar() { step(+1); }

void CarSelect::PrevCar() { step(-1); }

void CarSelect::step(int direction)
{
    // The ends do not wrap around.
    if (direction > 0 && ID < static_cast<int>(cars.size()) - 1) ++ID;
    if (direction < 0 && ID > 0) --ID;
    store().setInt(kindKey(vType, "ID"), ID);

    if (platform::GameObject* shown = scene().findWithTag("Player")) scene().destroy(*shown);
    tempG = scene().instantiate(cars.at(static_cast<std::size_t>(ID)), point->position(), point->rotation());

    if (vType == VehicleType::Car && ringSport) {
        ringSport->carID = ID;
        ringSport->carRings = tempG->getComponent<CarRings>();
        ringSport->LoadRings();
        ringSport->CheakLocks();
    }
    showLock();
    CarValue->text = std::to_string(Values.at(static_cast<std::size_t>(ID)));
}

void CarSelect::BuyCar()
{
    if (kindPrefix(vType).empty()) return;
    auto& s = store();
    // Charging for a vehicle the player already owns would only lose coins.
    if (s.getInt(ownershipKey()) == keys::kYes) return;
    const int price = Values.at(static_cast<std::size_t>(ID));
    const int coins = s.getInt(keys::kCoins);
    if (price > coins) {
        Shop->setActive(true);
        return;
    }
    s.setInt(ownershipKey(), keys::kYes);
    s.setInt(keys::kCoins, s.getInt(keys::kCoins) - price);
    Lock->setActive(false);
    Buy->setActive(false);
    TotalScore->text = std::to_string(s.getInt(keys::kCoins));
}

void CarSelect::SelectCar()
{
    auto& s = store();
    switch (vType) {
    case VehicleType::Truck: {
        if (s.getInt(key("Truck", ID)) != keys::kYes) return;
        s.setInt("TruckID", ID);
        s.setInt(keys::kAdType, 1);
        Loading->setActive(true);
        Mediation_Manager* ads = adManagerFor(*this, AdsM);
        if (ads && ads->isBannerShow) {
            ads->destroybanner();
            ads->reqban();
            ads->HideBanner();
        }
        startRoutine(waitloading());
        return;
    }
    case VehicleType::Bus:
        if (s.getInt(key("Bus", ID)) != keys::kYes) return;
        s.setInt("BusID", ID);
        s.setInt(keys::kAdType, 1);
        Loading->setActive(true);
        return;
    case VehicleType::Car: return;
    }
}

platform::Routine CarSelect::waitloading()
{
    co_await platform::wait(kLoadingDelay);
    Mediation_Manager* ads = adManagerFor(*this, AdsM);
    if (ads && ads->interstitialLoaded()) {
        log().info("Ad Available");
        ads->showInterstitial();
    } else {
        scenes().loadScene(LevelNameDay);
        log().info("Ad not loaded");
    }
}

void CarSelect::LoadLvl() { scenes().loadScene(LevelNameDay); }

} // namespace game
