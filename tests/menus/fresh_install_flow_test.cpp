// A new player's first session, through the real scenes and buttons: from the splash to a
// completed level, the next level, and back to the garage.
#include <algorithm>

#include "menu_fixture.h"
#include "platform/ads_sdk/ads_sdk.h"
#include "platform/engine.h"
#include "autopilot/autopilot.h"
#include "scenes/level_data.h"
#include "scenes/level_scene.h"
#include "scenes/vehicle_data.h"
#include "support/autopilot_levels.h"

namespace menus_test {
namespace {

using game::VehicleType;

class FreshInstallTest : public MenuTest {
protected:
    FreshInstallTest()
    {
        // Ads fill, as on a device with a network.
        t->settings().adFillRate = 1.0;
        // The car level as the game builds it, with the autopilot in the player's seat: it
        // drives the level and vehicle the saved choices name, through the on-screen controls.
        t->scenes().registerScene("CarLevel", [](platform::Scene& scene) {
            scenes::buildLevelScene(scene, VehicleType::Car);
            platform::SavedStore& store = scene.engine().store();
            std::string error;
            const auto levels = scenes::loadLevelSet(scenes::levelFile(VELMORA_SOURCE_DATA_DIR, VehicleType::Car),
                                                     VehicleType::Car, error);
            const auto cars = scenes::loadVehicles(VELMORA_SOURCE_DATA_DIR, VehicleType::Car);
            auto& pilot = scene.createObject("Autopilot").addComponent<autopilot::Autopilot>();
            const int level = std::clamp(store.getInt("CarLevelID"), 0, static_cast<int>(levels->levels.size()) - 1);
            pilot.level = levels->levels[static_cast<std::size_t>(level)];
            pilot.vehicle = cars.vehicles.at(static_cast<std::size_t>(store.getInt("CarID")));
        });
    }

    /// Steps until `done` holds, at most `seconds` of game; false when it never did.
    template <typename Pred>
    bool runUntil(Pred done, double seconds)
    {
        for (int frame = 0; frame < static_cast<int>(seconds * 60.0); ++frame) {
            if (done()) return true;
            t.step();
        }
        return done();
    }
    void closeAdIfShown()
    {
        if (platform::GameObject* close = t->ads().closeButton()) t.click(*close);
    }
};

TEST_F(FreshInstallTest, SplashToALevelAndBackToTheGarage)
{
    load("Splash");
    ASSERT_TRUE(runUntil([&] { return t.scene().name() == "MapChoose"; }, 6.0));
    EXPECT_EQ(saved("FirstRun"), 3);
    EXPECT_EQ(saved("Coins"), 1400);
    EXPECT_EQ(saved("CarLevelNum"), 1);

    // The steering wheel, then the new map.
    click("MenuCanvas/MainMenu/ControlsButton");
    click("MenuCanvas/ControlsPanel/Box/Control1");
    click("MenuCanvas/ControlsPanel/Box/ControlsClose");
    EXPECT_EQ(saved("Controll"), 1);
    click("MenuCanvas/MainMenu/NewMapButton");
    ASSERT_TRUE(runUntil([&] { return t.scene().name() == "MapNew"; }, 1.0));
    EXPECT_EQ(saved("Mapstyle"), 0);
    click("HubCanvas/CarsButton");
    ASSERT_TRUE(runUntil([&] { return t.scene().name() == "Garage Car"; }, 1.0));

    // Level 0, the owned first car, confirm.
    EXPECT_TRUE(shown("GarageCanvas/LevelSelectMenu/Level1/Lock"));
    click("GarageCanvas/LevelSelectMenu/Level0");
    EXPECT_EQ(saved("CarLevelID"), 0);
    EXPECT_FALSE(shown("GarageCanvas/CarSelectMenu/Lock"));
    click("GarageCanvas/CarSelectMenu/ConfirmButton");
    ASSERT_TRUE(runUntil([&] { return t.scene().name() == "CarLevel"; }, 1.0));

    // The autopilot parks; the level-complete panel offers the next level.
    ASSERT_TRUE(runUntil([&] { return shown("Canvas/FinishMenu"); }, 180.0)) << "level 0 was not completed";
    const auto* pilot = t.scene().findObjectOfType<autopilot::Autopilot>();
    ASSERT_NE(pilot, nullptr);
    EXPECT_TRUE(runUntil([&] { return pilot->outcome() != autopilot::Autopilot::Outcome::Running; }, 1.0));
    EXPECT_EQ(pilot->outcome(), autopilot::Autopilot::Outcome::Completed);
    const int award = testing_support::shippedAward(VehicleType::Car, 0, pilot->collisions());
    EXPECT_EQ(saved("Coins"), 1400 + award);
    EXPECT_EQ(saved("CarLevelNum"), 2);
    EXPECT_GT(t.store().getFloat("CarMinutes0") * 60.0f + t.store().getFloat("CarSeconds0"), 0.0f);

    t.seconds(1.0);
    const int loadsBefore = t->scenes().loadCount();
    click("Canvas/FinishMenu/Box/Next");
    EXPECT_EQ(saved("adtypee"), 2);
    EXPECT_EQ(saved("CarLevelID"), 1);
    // An interstitial comes first when one is ready; the level reloads when it is closed.
    ASSERT_TRUE(runUntil([&] { return t->ads().closeButton() != nullptr || t->scenes().hasPendingLoad(); }, 12.0));
    closeAdIfShown();
    ASSERT_TRUE(runUntil([&] { return t->scenes().loadCount() > loadsBefore; }, 3.0));
    t.seconds(1.0);
    ASSERT_EQ(t.scene().name(), "CarLevel");
    EXPECT_FALSE(shown("Canvas/FinishMenu"));
    std::string error;
    const auto levels = scenes::loadLevelSet(scenes::levelFile(VELMORA_SOURCE_DATA_DIR, VehicleType::Car), VehicleType::Car, error);
    EXPECT_EQ(t.scene().findObjectOfType<autopilot::Autopilot>()->level.name, levels->levels.at(1).name);

    // Level 1 is on; leave it for the garage through the pause panel.
    click("Canvas/Pause");
    ASSERT_TRUE(shown("Canvas/PauseMenu"));
    click("Canvas/PauseMenu/Box/Exit");
    ASSERT_TRUE(runUntil([&] { return t.scene().name() == "Garage Car"; }, 2.0));
    EXPECT_EQ(t->time().timeScale(), 1.0f);

    // The garage remembers: level 1 open, level 0's best time shown, the same car.
    EXPECT_FALSE(shown("GarageCanvas/LevelSelectMenu/Level1/Lock"));
    EXPECT_TRUE(shown("GarageCanvas/LevelSelectMenu/Level2/Lock"));
    EXPECT_NE(widget("GarageCanvas/LevelSelectMenu/Level0/BestTime").getComponent<platform::Text>()->text, "00:00");
    EXPECT_EQ(saved("CarID"), 0);
    EXPECT_EQ(saved("Car0"), 3);
    EXPECT_EQ(t.scene().findObjectsWithTag("Ads").size(), 1u);
}

} // namespace
} // namespace menus_test
