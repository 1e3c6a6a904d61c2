#pragma once

#include <string>
#include <vector>

#include "game/vehicle_type.h"
#include "platform/scene/component.h"
#include "platform/ui/widgets.h"

namespace game {

/// The coin shop panel, opened when the coins do not cover a price: it says how many coins are
/// missing and which of the garage kind's unlocked levels pay them best for a clean park.
class CoinShop final : public platform::Component {
public:
    /// What one level pays for a completion without a collision.
    struct LevelAward {
        std::string name;
        int coins = 0;
    };
    /// Most levels the panel names: more would not fit its box.
    static constexpr std::size_t kLevelsShown = 3;

    VehicleType vehicleType = VehicleType::Car;
    /// The kind's levels in order (index = level number).
    std::vector<LevelAward> levels;
    platform::Ref<platform::Text> message;

    /// Shows the panel for a purchase of `price` coins.
    void Open(int price);
};

/// The panel's text for `missing` coins, given the kind's levels and how many are unlocked.
std::string coinShopText(int missing, const std::vector<CoinShop::LevelAward>& levels, int unlocked);

} // namespace game
