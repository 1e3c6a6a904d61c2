// Saved values no version of the game writes (edited by hand, or left by a bad write): the menus,
// garages and levels start, play and show values that make sense.
#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <limits>
#include <string>

#include "ads/mediation_manager.h"
#include "game/saved_keys.h"
#include "menus/car_rings.h"
#include "menus/car_select.h"
#include "menus/color_loader.h"
#include "platform/ads_sdk/ads_sdk.h"
#include "platform/physics/rigidbody.h"
#include "platform/render/camera.h"
#include "platform/scene/scene_manager.h"
#include "platform/ui/widgets.h"
#include "played_game.h"
#include "progress/parking_manager.h"
#include "scenes/ads_object.h"
#include "autopilot/autopilot.h"
#include "scenes/level_scene.h"
#include "scenes/vehicle_data.h"
#include "vehicle/car_input.h"

namespace {

using game::VehicleType;
using autopilot::Autopilot;

constexpr VehicleType kKinds[] = {VehicleType::Car, VehicleType::Bus, VehicleType::Truck};

class BadSaves : public reliability::PlayedGame {
protected:
    BadSaves() { start(); }

    /// Number of the vehicle model the garage shows.
    int shownVehicle()
    {
        platform::GameObject* shown = game.t.scene().findWithTag("Player");
        if (!shown) return -1;
        return std::stoi(shown->getComponent<game::ColorLoader>()->CarID);
    }
    int vehicleCount(VehicleType kind)
    {
        return static_cast<int>(scenes::loadVehicles(VELMORA_SOURCE_DATA_DIR, kind).vehicles.size());
    }
};

// "CarID" 999 and -5 (and the same for buses and trucks): the garage shows the nearest vehicle and
// everything it saves (paint, rims, the vehicle driven) is for that vehicle; the level spawns it.
TEST_F(BadSaves, VehicleNumberOutsideTheListShowsAndSavesTheNearestVehicle)
{
    for (VehicleType kind : kKinds) {
        for (int bad : {999, -5}) {
            const std::string kindName = std::string(game::kindPrefix(kind));
            SCOPED_TRACE(kindName + "ID = " + std::to_string(bad));
            const std::string idKey = *game::keys::chosenVehicle(kind);
            const int nearest = bad < 0 ? 0 : vehicleCount(kind) - 1;
            store().setInt(idKey, bad);
            store().setInt(*game::keys::owned(kind, nearest), 3); // owned, so it can be driven

            openGarage(kind);
            EXPECT_EQ(shownVehicle(), nearest);
            EXPECT_EQ(store().getInt(idKey), nearest) << "the saved choice is the vehicle on show";
            const int price = scenes::loadVehicles(VELMORA_SOURCE_DATA_DIR, kind).vehicles[nearest].price;
            EXPECT_EQ(text("GarageCanvas/CarSelectMenu/VehicleCard/PriceRow/CarValue"), std::to_string(price));

            click("GarageCanvas/CarSelectMenu/PaintButton");
            click("GarageCanvas/PaintPanel/Swatch5");
            EXPECT_EQ(store().getInt(*game::keys::paint(kind, nearest)), 5) << "paint is saved for the shown vehicle";
            if (kind == VehicleType::Car) {
                click("GarageCanvas/PaintPanel/PaintClose");
                store().setInt(std::to_string(nearest) + "Ring2", 3);
                click("GarageCanvas/CarSelectMenu/RimsButton");
                click("GarageCanvas/RimsPanel/Rim2");
                EXPECT_EQ(store().getInt(std::to_string(nearest) + "RingID"), 2) << "rims are fitted to the shown car";
                EXPECT_EQ(store().getInt(std::to_string(bad) + "RingID"), 0);
            }

            store().setInt(idKey, bad); // the level finds the bad number too
            openLevel(kind);
            const platform::GameObject* vehicle = game.t.scene().findWithTag("Player");
            EXPECT_NE(vehicle->getComponent<platform::Rigidbody>(), nullptr);
            EXPECT_TRUE(game.t.log().contains(platform::LogLevel::Warning, "creating vehicle " + std::to_string(nearest)));
        }
    }
}

// "CarLevelID" beyond the last level and below the first, and unlocked counts out of range.
TEST_F(BadSaves, LevelNumberOutsideTheListPlaysTheNearestLevel)
{
    for (VehicleType kind : kKinds) {
        for (int bad : {500, -3}) {
            SCOPED_TRACE(std::string(game::kindPrefix(kind)) + "LevelID = " + std::to_string(bad));
            const std::string key = *game::keys::chosenLevel(kind);
            store().setInt(key, bad);
            openLevel(kind);
            const int level = store().getInt(key);
            EXPECT_EQ(level, bad < 0 ? 0 : testing_support::shippedLevelCount(kind) - 1) << "the level played is saved as the choice";
            EXPECT_NE(playToEnd(), Autopilot::Outcome::Running) << "the level runs to an end";
        }
    }
    for (int bad : {INT_MAX, -7}) {
        SCOPED_TRACE("CarLevelNum = " + std::to_string(bad));
        store().setInt("CarLevelNum", bad);
        game.open("Garage Car", 3);
        EXPECT_EQ(find("GarageCanvas/LevelSelectMenu/Level0/Lock") != nullptr, bad < 0);
        EXPECT_EQ(find("GarageCanvas/LevelSelectMenu/Level9/Lock") != nullptr, bad < 0);
    }
}

// "Controll" 7, "Quality" 2, "Resolution" 800: labels stay as the scene has them, the cameras
// and screen keep their values, and the vehicle steers with the arrows.
TEST_F(BadSaves, SettingsOutsideTheirChoicesKeepTheScenesOwnValues)
{
    store().setInt("Quality", 2);
    store().setInt("Resolution", 800);
    store().setInt("Controll", 7);
    game.open("MapChoose", 3);
    click("MenuCanvas/MainMenu/SettingsButton");
    EXPECT_EQ(text("MenuCanvas/SettingsPanel/Box/QualityState"), "");
    EXPECT_EQ(text("MenuCanvas/SettingsPanel/Box/ResolutionState"), "");
    EXPECT_EQ(store().getInt("Resolution"), 800) << "only a missing resolution is replaced";

    const int width = game.t->screen().width();
    const int height = game.t->screen().height();
    openLevel(VehicleType::Car);
    EXPECT_EQ(game.t->screen().width(), width);
    EXPECT_EQ(game.t->screen().height(), height);
    for (const auto* camera : game.t.scene().findObjectsOfType<platform::Camera>(true))
        EXPECT_TRUE(std::isfinite(camera->farClipPlane) && camera->farClipPlane > 0.0f);

    game.t.step(60);
    const game::CarInput* input = game.t.scene().findObjectOfType<game::CarInput>();
    ASSERT_NE(input, nullptr);
    EXPECT_EQ(input->controllType, 0) << "an unknown mode steers with the arrows";
    EXPECT_EQ(playToEnd(), Autopilot::Outcome::Completed) << "and the level can be driven to its end";
}

// "adtypee" 9: an interstitial that closes changes no scene; the game goes on where it was.
TEST_F(BadSaves, UnknownAdTypeLeavesTheSceneAsItIs)
{
    game.t->settings().adFillRate = 1.0;
    openLevel(VehicleType::Car);
    store().setInt("adtypee", 9);
    auto* ads = dynamic_cast<game::Mediation_Manager*>(game.t->ads().manager().get());
    ASSERT_NE(ads, nullptr);
    ads->RequestInterstitial();
    game.t.seconds(1.0);
    ASSERT_TRUE(ads->interstitialLoaded());
    ads->Show_Interstital();
    game.t.step();
    ASSERT_NE(game.t->ads().closeButton(), nullptr);
    const int loads = game.t->scenes().loadCount();
    game.t.click(*game.t->ads().closeButton());
    game.t.step(5);
    EXPECT_EQ(game.t->scenes().loadCount(), loads);
    EXPECT_EQ(game.t.scene().name(), "CarLevel");
    EXPECT_EQ(game.t->time().timeScale(), 1.0f);
    EXPECT_EQ(playToEnd(), Autopilot::Outcome::Completed);
}

// Colour numbers beyond the palette and rim numbers beyond the four sets: the model keeps its
// own paint and its first rims; exactly one rim set shows.
TEST_F(BadSaves, PaintAndRimNumbersOutsideTheirListsShowTheDefaults)
{
    for (int bad : {99, -1}) {
        SCOPED_TRACE("colour and rims = " + std::to_string(bad));
        store().setInt("CarID", 0);
        store().setInt("CarColor0", bad);
        store().setInt("0RingID", bad);
        openGarage(VehicleType::Car);
        platform::GameObject* shown = game.t.scene().findWithTag("Player");
        ASSERT_NE(shown, nullptr);
        const auto* paint = shown->getComponent<game::ColorLoader>();
        const scenes::VehicleSpec entry = scenes::loadVehicles(VELMORA_SOURCE_DATA_DIR, VehicleType::Car).vehicles[0];
        EXPECT_EQ(paint->material().color, entry.palette[0]) << "the model's own paint";
        const auto* rims = shown->getComponent<game::CarRings>();
        ASSERT_NE(rims, nullptr);
        int setsShown = 0;
        for (const auto* set : {&rims->rings_0, &rims->rings_1, &rims->rings_2, &rims->rings_3}) {
            bool all = !set->empty();
            for (const auto& rim : *set) all = all && rim->activeSelf();
            setsShown += all ? 1 : 0;
        }
        EXPECT_EQ(setsShown, 1);
        EXPECT_TRUE(rims->rings_0.front()->activeSelf()) << "the first rims";

        openLevel(VehicleType::Car);
        EXPECT_EQ(playToEnd(), Autopilot::Outcome::Completed);
    }
}

// NaN and infinity in the best times, and a coin balance at the top of its range: the level
// screen shows 00:00 for the stored best, completing the level records the real time, and the
// coins do not wrap round.
TEST_F(BadSaves, NonFiniteBestTimesReadAsNeverCompleted)
{
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float inf = std::numeric_limits<float>::infinity();
    store().setFloat("CarMinutes0", nan);
    store().setFloat("CarSeconds0", inf);
    store().setFloat("CarMinutes1", -inf);
    store().setFloat("CarSeconds1", nan);
    store().setInt("CarLevelNum", 2);
    store().setInt("Coins", INT_MAX);

    game.open("Garage Car", 3);
    EXPECT_EQ(text("GarageCanvas/LevelSelectMenu/Level0/BestTime"), "00:00");
    EXPECT_EQ(text("GarageCanvas/LevelSelectMenu/Level1/BestTime"), "00:00");

    store().setInt("CarID", 0);
    store().setInt("CarLevelID", 0);
    openLevel(VehicleType::Car);
    ASSERT_EQ(playToEnd(), Autopilot::Outcome::Completed);
    game.t.step(5);
    const float minutes = store().getFloat("CarMinutes0");
    const float seconds = store().getFloat("CarSeconds0");
    EXPECT_TRUE(std::isfinite(minutes) && std::isfinite(seconds)) << minutes << ":" << seconds;
    EXPECT_GT(minutes * 60.0f + seconds, 0.0f) << "the real best time is recorded";
    const std::string best = text("Canvas/FinishMenu/Box/BestTime");
    EXPECT_EQ(best.find("nan"), std::string::npos) << best;
    EXPECT_EQ(best.find("inf"), std::string::npos) << best;
    EXPECT_EQ(store().getInt("Coins"), INT_MAX) << "the balance stays at its top, never wraps round";

    game.open("Garage Car", 3);
    EXPECT_NE(text("GarageCanvas/LevelSelectMenu/Level0/BestTime"), "00:00");
    EXPECT_EQ(text("GarageCanvas/LevelSelectMenu/Level1/BestTime"), "00:00");
}

} // namespace
