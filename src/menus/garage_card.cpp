/*
 * Reads the shown vehicle and the saved coins each frame and turns them into texts, colours and
 * the owned mark. Ownership is tested before price, so an owned vehicle reads as ready whatever
 * the coins.
 */
#include "menus/garage_card.h"

#include "game/saved_keys.h"
#include "platform/store/saved_store.h"

namespace game {

namespace {
constexpr platform::Color kCovered{1.0f, 0.80f, 0.20f, 1.0f}; // the coins' gold
constexpr platform::Color kShort{1.0f, 0.55f, 0.50f, 1.0f};   // light red: 5:1 on the card
constexpr platform::Color kOwned{0.55f, 0.92f, 0.62f, 1.0f};

/// What the card says under the price.
std::string noteFor(bool owned, int price, int coins)
{
    if (owned) return "\uE5CA READY TO DRIVE";
    if (coins >= price) return "YOURS FOR " + std::to_string(price) + " COINS";
    // Reached only when coins fall short, so the difference is positive: price 500 with 320 coins
    // gives 180.
    return "NEED " + std::to_string(price - coins) + " MORE COINS";
}
} // namespace

void GarageCard::update()
{
    if (!carSelect) return;
    const int id = carSelect->ID;
    const auto at = static_cast<std::size_t>(id);
    const int count = static_cast<int>(carSelect->cars.size());
    if (name && id >= 0 && at < names.size()) setText(*name, names[at]);
    if (place) setText(*place, std::to_string(id + 1) + "/" + std::to_string(count));
    const bool owned = carSelect->shownVehicleOwned();
    // A vehicle with no listed price counts as costing 0. The id >= 0 test is needed because a
    // negative id turns into a huge index.
    const int cost = id >= 0 && at < carSelect->Values.size() ? carSelect->Values[at] : 0;
    const int coins = store().getInt(keys::kCoins);
    if (note) {
        setText(*note, noteFor(owned, cost, coins));
        note->color = owned ? kOwned : coins >= cost ? kCovered : kShort;
    }
    if (price) price->color = owned || coins >= cost ? kCovered : kShort;
    if (ownedMark && ownedMark->activeSelf() != owned) ownedMark->setActive(owned);
}

} // namespace game
