/*
 * Turns a shortfall in coins into advice: `Open` works out what is missing and reads the kind's
 * unlocked count, and `coinShopText` ranks those levels by award.
 */
#include "menus/coin_shop.h"

#include <algorithm>
#include <numeric>

#include "game/saved_keys.h"
#include "platform/engine.h"

namespace game {

std::string coinShopText(int missing, const std::vector<CoinShop::LevelAward>& levels, int unlocked)
{
    std::string text = "You need " + std::to_string(missing) + " more coins.";
    // The saved count may lie outside the list; clamping keeps each index in `order` valid.
    const int open = std::clamp(unlocked, 0, static_cast<int>(levels.size()));
    std::vector<int> order(static_cast<std::size_t>(open));
    std::iota(order.begin(), order.end(), 0);
    // The best payers first; among equals the earlier level.
    std::stable_sort(order.begin(), order.end(), [&](int a, int b) {
        return levels[static_cast<std::size_t>(a)].coins > levels[static_cast<std::size_t>(b)].coins;
    });
    if (order.size() > CoinShop::kLevelsShown) order.resize(CoinShop::kLevelsShown);
    if (order.empty() || levels[static_cast<std::size_t>(order.front())].coins <= 0)
        return text + "\nPark well in the levels to earn more.";
    text += "\nA clean park pays:";
    for (int i : order) {
        const CoinShop::LevelAward& l = levels[static_cast<std::size_t>(i)];
        text += "\nLevel " + std::to_string(i + 1) + " " + l.name + ": " + std::to_string(l.coins);
    }
    return text;
}

void CoinShop::Open(int price)
{
    // Opened with enough coins, the panel still asks for 1, not zero or less.
    const int missing = std::max(1, price - store().getInt(keys::kCoins));
    if (message) message->text = coinShopText(missing, levels, readInt(store(), keys::levelsUnlocked(vehicleType)));
    gameObject().setActive(true);
}

} // namespace game
