#pragma once

#include <string>
#include <vector>

#include "game/saved_keys.h"
#include "menus/car_rings.h"
#include "menus/coin_shop.h"
#include "platform/routine/routine.h"
#include "platform/scene/component.h"
#include "platform/scene/game_object.h"
#include "platform/ui/widgets.h"

namespace game {

/// The garage's rim shop for cars: shows which rim sets the shown car owns, sells the others
/// for coins and fits the chosen set.
class RingSport final : public platform::Component {
public:
    platform::Ref<CarRings> carRings;
    std::vector<int> ringPrice;
    platform::Ref<platform::Text> ScoreText;
    std::vector<platform::Ref<platform::GameObject>> ringLocks;
    platform::Ref<platform::GameObject> Shop;
    /// The shop panel's content; none: the panel is only shown.
    platform::Ref<CoinShop> coinShop;
    int carID = 0;

    void start() override;

    /// A number outside the price list changes nothing.
    void SelectRing(int id);
    void LoadRings();
    void CheakLocks();

private:
    platform::Routine startup();
    std::string ringKey(int set) const { return keys::rimOwned(carID, set); }
    std::string ringIdKey() const { return keys::rimFitted(carID); }
};

} // namespace game
