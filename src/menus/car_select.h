#pragma once

#include <string>
#include <vector>

#include "game/saved_keys.h"
#include "menus/coin_shop.h"
#include "menus/ring_sport.h"
#include "platform/routine/routine.h"
#include "platform/scene/component.h"
#include "platform/scene/game_object.h"
#include "platform/scene/scene.h"
#include "platform/scene/transform.h"
#include "platform/ui/widgets.h"

namespace game {

/// The garage's vehicle panel for one kind: steps through the kind's vehicles, sells locked
/// ones for coins and, on confirmation of an owned vehicle, stores the choice.
class CarSelect final : public platform::Component {
public:
    static constexpr double kLoadingDelay = 0.5;

    std::vector<platform::Prefab> cars;
    platform::Ref<platform::Transform> point;
    platform::Ref<platform::GameObject> AdsM;
    std::vector<int> Values;
    platform::Ref<platform::GameObject> Lock;
    platform::Ref<platform::GameObject> Shop;
    /// The shop panel's content; none: the panel is only shown.
    platform::Ref<CoinShop> coinShop;
    platform::Ref<platform::GameObject> Buy;
    int ID = 0;
    platform::Ref<platform::Text> TotalScore;
    platform::Ref<platform::Text> CarValue;
    platform::Ref<platform::GameObject> Loading;
    std::string LevelNameDay = "MainLevel";
    std::string LevelNameNight = "MainLevel";
    VehicleType vType = VehicleType::Car;
    platform::Ref<RingSport> ringSport;
    platform::Ref<platform::GameObject> tempG;

    void start() override;

    void NextCar();
    void PrevCar();
    /// Buys the shown vehicle; one that is already owned is not charged again.
    void BuyCar();
    void SelectCar();
    void LoadLvl();

    /// The shown vehicle is owned by the player.
    bool shownVehicleOwned() const;

private:
    void step(int direction);
    void showLock();
    KindKey ownershipKey() const { return keys::owned(vType, ID); }
    platform::Routine waitloading();
};

} // namespace game
