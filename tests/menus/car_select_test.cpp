/*
 * Plays the garage scenes through their own buttons and checks three things after each step: what
 * the panel shows, what the store holds and which scene is active. Tests prepare the store first,
 * then open the vehicle panel by way of level 0, since the panel takes its vehicle, coins and
 * ownership from saved values. Buying, stepping and the turntable are tested in single garages or
 * in a loop over them, and confirming is run as a parameterised test for the three kinds. The last
 * tests cover how a banner or an interstitial affects the move into the level.
 */
#include "menus/car_select.h"

#include <cmath>

#include "menus/garage_camera.h"

#include "menu_fixture.h"
#include "support/autopilot_levels.h"
#include "platform/ads_sdk/ads_sdk.h"
#include "platform/ui/widgets.h"
#include "scenes/vehicle_data.h"

namespace menus_test {
namespace {

using game::VehicleType;

class GarageTest : public MenuTest {
protected:
    // Ends in a slash so that a child's name can be appended. Callers wrap it in std::string
    // because a char pointer and a literal cannot be added.
    static constexpr const char* kPanel = "GarageCanvas/CarSelectMenu/";

    /// Opens the garage's vehicle panel through level 0, as a player does.
    void openVehiclePanel(const std::string& garage, const char* levelKey)
    {
        // Stored before the garage loads, so that Level0 is unlocked when the click below reaches
        // it.
        t.store().setInt(levelKey, 1);
        loadGarage(garage);
        click("GarageCanvas/LevelSelectMenu/Level0");
        // A failed ASSERT returns from this helper only; the calling test carries on.
        ASSERT_TRUE(shown("GarageCanvas/CarSelectMenu"));
    }
    static int price(VehicleType kind, int index)
    {
        // Prices come from the shipped data, so the tests follow a change of price. An index past
        // the list throws from at().
        return scenes::loadVehicles(VELMORA_SOURCE_DATA_DIR, kind).vehicles.at(static_cast<std::size_t>(index)).price;
    }
    std::string label(const std::string& path) { return widget(path).getComponent<platform::Text>()->text; }
    // Dereferenced without a check, so a garage must be loaded first. The reference belongs to the
    // current scene and must not be kept across a load.
    game::CarSelect& panel() { return *t.scene().findObjectOfType<game::CarSelect>(); }
    // The model on show is found by its "Player" tag. A count of 1 after stepping proves that the
    // previous model was removed.
    std::size_t shownModels() { return t.scene().findObjectsWithTag("Player").size(); }
};

TEST_F(GarageTest, AGarageStartedFirstWritesTheWholeFirstRun)
{
    // Started straight in a garage: the same defaults as the menu writes, so the player does
    // not start marked as set up with no coins and every level locked for good.
    loadGarage("Garage Bus");
    // The level key is not set by hand here, as openVehiclePanel would do, so the missing lock can
    // only come from the defaults.
    EXPECT_FALSE(shown("GarageCanvas/LevelSelectMenu/Level0/Lock"));
    click("GarageCanvas/LevelSelectMenu/Level0");
    ASSERT_TRUE(shown("GarageCanvas/CarSelectMenu"));
    EXPECT_EQ(saved("FirstRun"), 3);
    // All three kinds get their first vehicle, although only the bus garage was opened. The 3 is
    // the stored yes, game::kYes.
    EXPECT_EQ(saved("Car0"), 3);
    EXPECT_EQ(saved("Bus0"), 3);
    EXPECT_EQ(saved("Truck0"), 3);
    EXPECT_EQ(saved("Coins"), 1400);
    EXPECT_EQ(saved("CarLevelNum"), 1);
    EXPECT_EQ(saved("TruckLevelNum"), 1);
    EXPECT_FALSE(shown(std::string(kPanel) + "Lock"));
    EXPECT_FALSE(shown(std::string(kPanel) + "BuyButton"));
    EXPECT_EQ(label(std::string(kPanel) + "VehicleCard/PriceRow/CarValue"), "0");
    EXPECT_EQ(shownModels(), 1u);
}

TEST_F(GarageTest, TheShownModelStandsStillOnTheTurntable)
{
    for (const char* garage : {"Garage Car", "Garage Bus", "Garage_Truck 1"}) {
        loadGarage(garage);
        // Three seconds let the model settle before its place is noted. Only the position is
        // compared afterwards, because the turntable keeps changing the heading.
        t.seconds(3.0);
        platform::GameObject* model = t.scene().findWithTag("Player");
        ASSERT_NE(model, nullptr) << garage;
        const platform::Vec3 settled = model->transform().position();
        t.seconds(1.0);
        EXPECT_GT(settled.y, -0.05f) << garage << " sinks through the floor";
        EXPECT_LT(glm::length(model->transform().position() - settled), 0.01f) << garage << " does not keep still";
    }
}

// On show the vehicle turns slowly with the turntable, upright; when the camera goes round to
// the side for paint and rims it comes back to the way it stood, and stays there.
TEST_F(GarageTest, TheTurntableTurnsTheVehicleAndBringsItBackForThePaint)
{
    loadGarage("Garage Car");
    // Heading about the vertical axis in degrees, 0 when facing along +z: a forward of (1, 0, 0)
    // gives atan2(1, 0) * 57.2958, about 90. The model is looked up anew on each call.
    auto yaw = [&] {
        const platform::Vec3 f = t.scene().findWithTag("Player")->transform().forward();
        return std::atan2(f.x, f.z) * 57.2958f;
    };
    t.seconds(3.0);
    EXPECT_GT(std::fabs(yaw()), 15.0f);
    // An up.y above 0.99 allows a tilt of about 8 degrees at most.
    EXPECT_GT(t.scene().findWithTag("Player")->transform().up().y, 0.99f);
    t.scene().findObjectOfType<game::GarageCamera>()->GoTarget(1);
    t.seconds(4.0);
    EXPECT_NEAR(yaw(), 0.0f, 0.5f);
    // The second reading, two seconds later, would catch a turntable that only passes through 0 or
    // starts turning again.
    t.seconds(2.0);
    EXPECT_NEAR(yaw(), 0.0f, 0.5f);
}

TEST_F(GarageTest, CoinsEqualToThePriceBuyTheVehicleForGood)
{
    const int cost = price(VehicleType::Car, 1);
    pastFirstRun();
    // The boundary case: coins equal to the price are enough and leave exactly 0.
    t.store().setInt("Coins", cost);
    openVehiclePanel("Garage Car", "CarLevelNum");
    click(std::string(kPanel) + "NextButton");
    // Stepping saves the vehicle on show at once, even while it is still locked.
    EXPECT_EQ(saved("CarID"), 1);
    EXPECT_TRUE(shown(std::string(kPanel) + "Lock"));
    EXPECT_EQ(label(std::string(kPanel) + "VehicleCard/PriceRow/CarValue"), std::to_string(cost));

    click(std::string(kPanel) + "BuyButton");
    EXPECT_EQ(saved("Car1"), 3);
    EXPECT_EQ(saved("Coins"), 0);
    EXPECT_FALSE(shown(std::string(kPanel) + "Lock"));
    EXPECT_FALSE(shown(std::string(kPanel) + "BuyButton"));
    EXPECT_FALSE(shown("ShopCanvas/ShopPanel"));
    EXPECT_EQ(label(std::string(kPanel) + "CoinsBox/TotalScore"), "0");
    EXPECT_EQ(label(std::string(kPanel) + "VehicleCard/PriceRow/CarValue"), std::to_string(cost));

    // A later visit starts on the bought car, unlocked.
    load("Garage Car");
    click("GarageCanvas/LevelSelectMenu/Level0");
    EXPECT_EQ(panel().ID, 1);
    EXPECT_FALSE(shown(std::string(kPanel) + "Lock"));
}

// The card names the vehicle on show and says what it takes: more coins, a purchase, or nothing.
TEST_F(GarageTest, TheCardNamesTheVehicleAndSaysWhatItTakes)
{
    const int cost = price(VehicleType::Bus, 1);
    pastFirstRun();
    t.store().setInt("Coins", cost - 1);
    openVehiclePanel("Garage Bus", "BusLevelNum");
    const std::string card = std::string(kPanel) + "VehicleCard/";
    const auto names = scenes::loadVehicles(VELMORA_SOURCE_DATA_DIR, VehicleType::Bus).vehicles;
    EXPECT_EQ(label(card + "Name"), names.at(0).name);
    // The place counts from 1, so index 0 in a list of five reads "1/5".
    EXPECT_EQ(label(card + "Place"), "1/" + std::to_string(names.size()));
    EXPECT_TRUE(shown(std::string(kPanel) + "Owned"));

    click(std::string(kPanel) + "NextButton");
    EXPECT_EQ(label(card + "Name"), names.at(1).name);
    EXPECT_EQ(label(card + "Place"), "2/" + std::to_string(names.size()));
    EXPECT_EQ(label(card + "Note"), "NEED 1 MORE COINS");
    EXPECT_TRUE(shown(std::string(kPanel) + "Lock"));
    EXPECT_FALSE(shown(std::string(kPanel) + "Owned"));

    t.store().setInt("Coins", cost); // coins earned elsewhere show at once
    // One frame with no click is enough for the note to follow the store.
    t.step();
    EXPECT_EQ(label(card + "Note"), "YOURS FOR " + std::to_string(cost) + " COINS");
    click(std::string(kPanel) + "BuyButton");
    EXPECT_EQ(label(card + "Note"), "\uE5CA READY TO DRIVE");
    EXPECT_TRUE(shown(std::string(kPanel) + "Owned"));
    EXPECT_FALSE(shown(std::string(kPanel) + "Lock"));
}

TEST_F(GarageTest, OneCoinShortOpensTheShopAndChangesNothing)
{
    const int cost = price(VehicleType::Truck, 2);
    pastFirstRun();
    t.store().setInt("Coins", cost - 1);
    openVehiclePanel("Garage_Truck 1", "TruckLevelNum");
    // Two steps lead from truck 0 to truck 2, the one whose price was used above.
    click(std::string(kPanel) + "NextButton");
    click(std::string(kPanel) + "NextButton");
    click(std::string(kPanel) + "BuyButton");
    EXPECT_TRUE(shown("ShopCanvas/ShopPanel"));
    // It says what is missing and where to earn it: the best-paying level unlocked.
    const std::string message = label("ShopCanvas/ShopPanel/Box/Message");
    // Searching backwards from position 0 can match only at the start, so this tests the prefix
    // and leaves the level number after it open.
    EXPECT_EQ(message.rfind("You need 1 more coins.\nA clean park pays:\nLevel ", 0), 0u) << message;
    // Only one level is unlocked, so the message has to name level 0.
    EXPECT_NE(message.find(testing_support::shippedLevel(VehicleType::Truck, 0).name), std::string::npos) << message;
    EXPECT_NE(saved("Truck2"), 3);
    EXPECT_EQ(saved("Coins"), cost - 1);
    EXPECT_TRUE(shown(std::string(kPanel) + "Lock"));
    click("ShopCanvas/ShopPanel/Box/ShopClose");
    EXPECT_FALSE(shown("ShopCanvas/ShopPanel"));
}

TEST_F(GarageTest, BuyingAnOwnedVehicleChargesNothing)
{
    pastFirstRun();
    t.store().setInt("Coins", 5000);
    t.store().setInt("Car1", 3);
    t.store().setInt("CarID", 1);
    openVehiclePanel("Garage Car", "CarLevelNum");
    // Called directly because the buy button is hidden for an owned vehicle. The 5000 coins must
    // stay whole even though BuyCar runs.
    panel().BuyCar();
    t.step();
    EXPECT_EQ(saved("Coins"), 5000);
    EXPECT_EQ(saved("Car1"), 3);
}

TEST_F(GarageTest, StepsStopAtBothEndsAndKeepOneModel)
{
    openVehiclePanel("Garage Bus", "BusLevelNum");
    const int last = static_cast<int>(panel().cars.size()) - 1;
    click(std::string(kPanel) + "PrevButton");
    EXPECT_EQ(panel().ID, 0);
    EXPECT_EQ(saved("BusID"), 0);
    // Two clicks more than needed: with a last index of 4, six clicks are made and the final two
    // must change nothing.
    for (int i = 0; i < last + 2; ++i) click(std::string(kPanel) + "NextButton");
    EXPECT_EQ(panel().ID, last);
    EXPECT_EQ(saved("BusID"), last);
    EXPECT_EQ(shownModels(), 1u);
    EXPECT_EQ(label(std::string(kPanel) + "VehicleCard/PriceRow/CarValue"), std::to_string(price(VehicleType::Bus, last)));
}

TEST_F(GarageTest, AStoredVehicleBeyondTheListShowsTheLastOne)
{
    // 999 stands for a stored index past the end of the list. The panel must bring it down to the
    // last vehicle instead of indexing with it.
    t.store().setInt("CarID", 999);
    openVehiclePanel("Garage Car", "CarLevelNum");
    EXPECT_EQ(panel().ID, static_cast<int>(panel().cars.size()) - 1);
    EXPECT_EQ(shownModels(), 1u);
}

// The confirm button of every kind: an unowned vehicle never leads into a level.
struct ConfirmCase {
    // One row per kind. The garage and level scene names follow no common pattern, so both are
    // spelled out. writesAdType is false for cars, whose confirmation leaves "adtypee" at 0, while
    // the other two store 1, the saved value of AdType::LoadLevel.
    const char* garage;
    const char* levelKey;
    const char* idKey;
    const char* levelScene;
    bool writesAdType;
};

// WithParamInterface adds only the parameter. TestWithParam would bring in a second
// ::testing::Test base beside the one GarageTest already has.
class ConfirmTest : public GarageTest, public ::testing::WithParamInterface<ConfirmCase> {};

TEST_P(ConfirmTest, OnlyAnOwnedVehicleStartsTheLevel)
{
    const ConfirmCase& c = GetParam();
    t.store().setInt("Coins", 0);
    openVehiclePanel(c.garage, c.levelKey);
    click(std::string(kPanel) + "NextButton");
    click(std::string(kPanel) + "ConfirmButton");
    // Longer than the 0.5 s a confirmed level waits, so a load started by mistake would have
    // happened by now.
    t.seconds(1.0);
    EXPECT_EQ(t.scene().name(), c.garage) << "an unowned vehicle was confirmed";
    EXPECT_EQ(saved("adtypee"), 0);
    EXPECT_FALSE(shown("LoadingCanvas/Loading"));

    click(std::string(kPanel) + "PrevButton");
    click(std::string(kPanel) + "ConfirmButton");
    EXPECT_TRUE(shown("LoadingCanvas/Loading"));
    EXPECT_EQ(saved(c.idKey), 0);
    EXPECT_EQ(saved("adtypee"), c.writesAdType ? 1 : 0);
    // The two waits bracket the delay: at 0.4 s the garage is still active, at 0.6 s the level is.
    t.seconds(0.4);
    EXPECT_EQ(t.scene().name(), c.garage) << "the level must wait 0.5 s";
    t.seconds(0.2);
    EXPECT_EQ(t.scene().name(), c.levelScene);
}

INSTANTIATE_TEST_SUITE_P(Kinds, ConfirmTest,
                         ::testing::Values(ConfirmCase{"Garage Car", "CarLevelNum", "CarID", "CarLevel", false},
                                           ConfirmCase{"Garage Bus", "BusLevelNum", "BusID", "BusLevel", true},
                                           ConfirmCase{"Garage_Truck 1", "TruckLevelNum", "TruckID", "MainLevel", true}),
                         [](const ::testing::TestParamInfo<ConfirmCase>& param) {
                             // GoogleTest accepts only letters, digits and underscores in these
                             // names, which rules out the garage names with their spaces.
                             return std::string(param.param.idKey);
                         });

TEST_F(GarageTest, ConfirmReplacesTheGaragesBannerForEveryKind)
{
    t->settings().adFillRate = 1.0;
    for (const char* garage : {"Garage Car", "Garage Bus", "Garage_Truck 1"}) {
        SCOPED_TRACE(garage);
        // Index 7 is the first letter after "Garage " or "Garage_": C, B or T, which picks the
        // kind's level key.
        openVehiclePanel(garage, garage[7] == 'C' ? "CarLevelNum" : garage[7] == 'B' ? "BusLevelNum" : "TruckLevelNum");
        t.step(3);
        ASSERT_EQ(t->ads().visibleBannerCount(), 1);
        click(std::string(kPanel) + "ConfirmButton");
        // Checked right after the click, while the level's delay is still running, so the
        // confirmation itself has to take the banner down.
        EXPECT_EQ(t->ads().visibleBannerCount(), 0) << "the garage's banner stays over the level";
        t.seconds(1.0);
    }
}

TEST_F(GarageTest, AGarageStartedOnItsOwnStillStartsTheLevel)
{
    for (bool removeAds : {false, true}) {
        SCOPED_TRACE(removeAds ? "no ad manager at all" : "started straight in the garage");
        t.store().setInt("TruckLevelNum", 1);
        load("Garage_Truck 1");
        if (removeAds) {
            platform::GameObject* ads = t.scene().findWithTag("Ads");
            ASSERT_NE(ads, nullptr);
            t.scene().destroy(*ads);
            // Gives the removal a frame to take effect before the menu is used without the
            // manager.
            t.step();
        }
        click("GarageCanvas/LevelSelectMenu/Level0");
        click(std::string(kPanel) + "ConfirmButton");
        t.seconds(1.0);
        EXPECT_EQ(t.scene().name(), "MainLevel");
    }
}

TEST_F(GarageTest, TruckWithoutAReadyInterstitialLoadsTheLevelDirectly)
{
    openVehiclePanel("Garage_Truck 1", "TruckLevelNum");
    click(std::string(kPanel) + "ConfirmButton");
    // Just past the 0.5 s delay. The two log checks tell which branch ran: no interstitial was
    // ready, so the level loads without one.
    t.seconds(0.6);
    EXPECT_TRUE(t.log().contains("Ad not loaded"));
    EXPECT_FALSE(t.log().contains("Ad Available"));
    EXPECT_EQ(t.scene().name(), "MainLevel");
}

TEST_F(GarageTest, TruckWithAReadyInterstitialLeavesTheLevelToTheAdManager)
{
    t->settings().adFillRate = 1.0;
    openVehiclePanel("Garage_Truck 1", "TruckLevelNum");
    t.step(5); // the ad manager's first interstitial loads
    click(std::string(kPanel) + "ConfirmButton");
    t.seconds(0.6);
    EXPECT_TRUE(t.log().contains("Ad Available"));
    ASSERT_NE(t->ads().closeButton(), nullptr) << "the interstitial is not on screen";
    // The usual delay is over, yet the garage is still active: with an interstitial on screen, the
    // level waits until it is closed.
    EXPECT_EQ(t.scene().name(), "Garage_Truck 1");
    t.click(*t->ads().closeButton());
    t.step(3); // the closed event reaches the manager a frame later, the load one more
    EXPECT_EQ(t.scene().name(), "MainLevel");
    EXPECT_EQ(saved("adtypee"), 1);
}

TEST_F(GarageTest, CarKindConfirmationStoresNothingByItself)
{
    t.store().setInt("CarID", 0);
    openVehiclePanel("Garage Car", "CarLevelNum");
    // Calls the method without the button. Pressing ConfirmButton in the car garage does lead to
    // CarLevel, so for cars that move is not made by SelectCar alone.
    panel().SelectCar();
    t.seconds(1.0);
    EXPECT_EQ(t.scene().name(), "Garage Car");
    EXPECT_EQ(saved("adtypee"), 0);
}

} // namespace
} // namespace menus_test
