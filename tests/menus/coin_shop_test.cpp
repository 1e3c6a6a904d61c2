#include <gtest/gtest.h>

#include "menus/coin_shop.h"

namespace {

using Award = game::CoinShop::LevelAward;

// The shop names only levels the player can play, best payers first, at most three.
TEST(CoinShopText, NamesTheBestPayingUnlockedLevels)
{
    const std::vector<Award> levels{{"First", 100}, {"Second", 140}, {"Third", 120}, {"Fourth", 130}, {"Locked", 500}};
    EXPECT_EQ(game::coinShopText(250, levels, 4),
              "You need 250 more coins.\nA clean park pays:\nLevel 2 Second: 140\nLevel 4 Fourth: 130\nLevel 3 Third: 120");
    EXPECT_EQ(game::coinShopText(5, levels, 1), "You need 5 more coins.\nA clean park pays:\nLevel 1 First: 100");
    // An unlocked count beyond the list (after the last level) names the whole list's best.
    EXPECT_NE(game::coinShopText(5, levels, 99).find("Level 5 Locked: 500"), std::string::npos);
    EXPECT_EQ(game::coinShopText(5, levels, 0), "You need 5 more coins.\nPark well in the levels to earn more.");
    EXPECT_EQ(game::coinShopText(5, {}, 3), "You need 5 more coins.\nPark well in the levels to earn more.");
}

} // namespace
