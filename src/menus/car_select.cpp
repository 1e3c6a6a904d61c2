#include "menus/car_select.h"

#include <algorithm>

#include "ads/mediation_manager.h"
#include "game/first_run.h"
#include "game/saved_values.h"
#include "platform/log.h"
#include "platform/scene/scene_manager.h"
#include "platform/store/saved_store.h"

namespace game {

void CarSelect::start()
{
    auto& s = store();
    writeFirstRunDefaults(s);
    ID = readInt(s, keys::chosenVehicle(vType));
    // A stored number beyond the list (data changed, or a bad write) shows the nearest vehicle,
    // and saves it: paint and rims chosen now must go to the vehicle on show, not to the bad number.
    if (!cars.empty()) {
        const int shown = std::clamp(ID, 0, static_cast<int>(cars.size()) - 1);
        if (shown != ID) writeInt(s, keys::chosenVehicle(vType), shown);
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
    return readInt(store(), ownershipKey()) == kYes;
}

void CarSelect::showLock()
{
    const KindKey owned = ownershipKey();
    if (!owned) return;
    const bool isOwned = store().getInt(*owned) == kYes;
    Lock->setActive(!isOwned);
    Buy->setActive(!isOwned);
}

void CarSelect::NextCar() { step(+1); }

void CarSelect::PrevCar() { step(-1); }

void CarSelect::step(int direction)
{
    // The ends do not wrap around.
    if (direction > 0 && ID < static_cast<int>(cars.size()) - 1) ++ID;
    if (direction < 0 && ID > 0) --ID;
    writeInt(store(), keys::chosenVehicle(vType), ID);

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
    const KindKey owned = ownershipKey();
    if (!owned) return;
    auto& s = store();
    // Charging for a vehicle the player already owns would only lose coins.
    if (s.getInt(*owned) == kYes) return;
    const int price = Values.at(static_cast<std::size_t>(ID));
    const int coins = s.getInt(keys::kCoins);
    if (price > coins) {
        if (coinShop) coinShop->Open(price);
        else Shop->setActive(true);
        return;
    }
    // One commit: a kill between the two would give the vehicle away or take the coins for nothing.
    // A commit that fails (a full disk) keeps neither, and the panel shows that nothing was bought.
    const bool bought = s.transaction([&] {
        s.setInt(*owned, kYes);
        s.setInt(keys::kCoins, s.getInt(keys::kCoins) - price);
    });
    Lock->setActive(!bought);
    Buy->setActive(!bought);
    TotalScore->text = std::to_string(s.getInt(keys::kCoins));
}

void CarSelect::SelectCar()
{
    auto& s = store();
    switch (vType) {
    case VehicleType::Truck: {
        if (readInt(s, keys::owned(vType, ID)) != kYes) return;
        writeInt(s, keys::chosenVehicle(vType), ID);
        s.setInt(keys::kAdType, saved(AdType::LoadLevel));
        Loading->setActive(true);
        Mediation_Manager* ads = adManagerFor(*this, AdsM);
        if (ads && ads->isBannerShow) ads->replaceBanner();
        startRoutine(waitloading());
        return;
    }
    case VehicleType::Bus:
        if (readInt(s, keys::owned(vType, ID)) != kYes) return;
        writeInt(s, keys::chosenVehicle(vType), ID);
        s.setInt(keys::kAdType, saved(AdType::LoadLevel));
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
