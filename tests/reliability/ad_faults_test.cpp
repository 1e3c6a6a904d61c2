// Ad network faults in a played game: no fill, loads that fail now and then, answers that come
// after the screen that asked for them is gone, and an interstitial closed after a scene load.
// Whatever the network does, the game moves on and never hangs behind an ad.
#include <gtest/gtest.h>

#include "ads/mediation_manager.h"
#include "game/saved_keys.h"
#include "platform/ads_sdk/ads_sdk.h"
#include "played_game.h"

namespace {

using game::VehicleType;
using autopilot::Autopilot;

class AdFaults : public reliability::PlayedGame {
protected:
    game::Mediation_Manager& manager()
    {
        auto* m = dynamic_cast<game::Mediation_Manager*>(game.t->ads().manager().get());
        if (!m) throw std::logic_error("no ad manager");
        return *m;
    }
    bool adOnScreen() { return game.t->ads().showing() != nullptr; }
    void closeAd()
    {
        platform::GameObject* close = game.t->ads().closeButton();
        ASSERT_NE(close, nullptr);
        game.t.click(*close);
    }
    /// Completes the running level and presses Next; true once the next level runs.
    bool completeAndContinue(int nextLevel, VehicleType kind, int& adsClosed)
    {
        const Autopilot::Outcome outcome = playToEnd();
        EXPECT_EQ(outcome, Autopilot::Outcome::Completed) << testing_support::autopilot(game.t.engine())->failure();
        if (outcome != Autopilot::Outcome::Completed) return false;
        const int loads = game.t->scenes().loadCount();
        click("Canvas/FinishMenu/Box/Next");
        return stepUntil(20.0, [&] {
            if (adOnScreen()) {
                ++adsClosed;
                closeAd();
            }
            const Autopilot* pilot = testing_support::autopilot(game.t.engine());
            return game.t->scenes().loadCount() > loads && !game.t->scenes().hasPendingLoad() && pilot &&
                   pilot->outcome() == Autopilot::Outcome::Running &&
                   store().getInt(*game::keys::chosenLevel(kind)) == nextLevel;
        });
    }
    int managers() { return static_cast<int>(game.t.scene().findObjectsWithTag("Ads").size()); }
};

// No ad ever fills: the truck garage starts the level at once, Next waits its ten seconds and
// reloads, the pause panel's Retry reloads; no ad shows and nothing waits for one.
TEST_F(AdFaults, NoFillLeavesEveryScreenWithoutAnAd)
{
    start(/*fill*/ 0.0);
    store().setInt("TruckLevelNum", 3);
    openGarage(VehicleType::Truck);
    click("GarageCanvas/CarSelectMenu/ConfirmButton");
    ASSERT_TRUE(stepUntil(5.0, [&] { return sceneName() == "MainLevel"; }));
    EXPECT_TRUE(game.t.log().contains("Ad not loaded"));
    EXPECT_TRUE(game.t.log().contains("Failed to Load Interstitial ad"));
    game.t.step(90);

    int adsClosed = 0;
    ASSERT_TRUE(completeAndContinue(1, VehicleType::Truck, adsClosed));
    EXPECT_EQ(adsClosed, 0);

    click("Canvas/Pause");
    EXPECT_EQ(game.t->time().timeScale(), 0.0f);
    const int loads = game.t->scenes().loadCount();
    click("Canvas/PauseMenu/Box/Retry");
    ASSERT_TRUE(stepUntil(20.0, [&] { return game.t->scenes().loadCount() > loads && !game.t->scenes().hasPendingLoad(); }));
    EXPECT_EQ(game.t->time().timeScale(), 1.0f);
    EXPECT_FALSE(adOnScreen());
    EXPECT_EQ(game.t->ads().visibleBannerCount(), 0);
    EXPECT_EQ(managers(), 1);
    EXPECT_NE(playToEnd(), Autopilot::Outcome::Running);
}

// Every other load fails: each Next either shows an ad, whose close moves on, or goes on without
// one. Level after level arrives either way.
TEST_F(AdFaults, LoadsThatFailNowAndThenNeverStopTheGame)
{
    start(/*fill*/ 0.5);
    store().setInt("CarLevelNum", 10);
    store().setInt("CarLevelID", 0);
    openLevel(VehicleType::Car);
    int adsClosed = 0;
    for (int next : {1, 2}) {
        SCOPED_TRACE("to car level " + std::to_string(next));
        manager().timer = 0.0f; // the upkeep asks again at once, so both answers come up in turn
        ASSERT_TRUE(completeAndContinue(next, VehicleType::Car, adsClosed));
    }
    EXPECT_GE(adsClosed, 1) << "some loads filled";
    EXPECT_TRUE(game.t.log().contains("Failed to Load Interstitial ad")) << "and some did not";
    EXPECT_EQ(managers(), 1);
}

// Answers that arrive after the screen that asked is gone: the splash requests, the menu gets
// the answers; the pause panel asks for a banner and the level reloads before it answers.
TEST_F(AdFaults, AnswersAfterTheAskingScreenIsGoneChangeNothingOnScreen)
{
    start(/*fill*/ 1.0, /*latency*/ 8.0);
    ASSERT_EQ(sceneName(), "MapChoose");
    EXPECT_FALSE(manager().interstitialLoaded());
    game.t.seconds(3.0); // the splash's requests answer here, in the menu
    EXPECT_TRUE(manager().interstitialLoaded());
    EXPECT_TRUE(manager().isBannerShow);
    EXPECT_EQ(game.t->ads().visibleBannerCount(), 0) << "the splash hid its banner; a late answer keeps it hidden";

    openLevel(VehicleType::Car);
    click("Canvas/Pause");
    const int loads = game.t->scenes().loadCount();
    click("Canvas/PauseMenu/Box/Retry"); // the fresh banner's answer is 8 s away
    ASSERT_TRUE(stepUntil(5.0, [&] {
        if (adOnScreen()) closeAd(); // the interstitial loaded in the menu shows now
        return game.t->scenes().loadCount() > loads && !game.t->scenes().hasPendingLoad();
    }));
    game.t.seconds(10.0);
    EXPECT_EQ(game.t->ads().visibleBannerCount(), 0);
    EXPECT_EQ(managers(), 1);
    EXPECT_EQ(game.t->time().timeScale(), 1.0f);
    EXPECT_NE(playToEnd(), Autopilot::Outcome::Running);
}

// An interstitial still on screen when another scene loads, closed there: the manager acts on
// the saved ad type in the scene that is running then, and that scene works on.
TEST_F(AdFaults, InterstitialClosedAfterASceneLoadLeavesAWorkingScene)
{
    start(/*fill*/ 1.0);
    store().setInt("CarLevelNum", 2);
    store().setInt("CarLevelID", 0);
    openLevel(VehicleType::Car);
    ASSERT_EQ(playToEnd(), Autopilot::Outcome::Completed);
    click("Canvas/FinishMenu/Box/Next");
    ASSERT_TRUE(stepUntil(3.0, [&] { return adOnScreen(); }));
    EXPECT_EQ(store().getInt("adtypee"), 2);

    game.open("Garage Car", 3); // the scene changes under the ad
    ASSERT_TRUE(adOnScreen()) << "the ad outlives the scene load";
    closeAd();
    game.t.step(3);
    EXPECT_FALSE(adOnScreen());
    EXPECT_EQ(sceneName(), "Garage Car") << "ad type 2 reloads the scene that runs now";
    EXPECT_EQ(managers(), 1);
    EXPECT_EQ(game.t->time().timeScale(), 1.0f);
    // The garage takes pointers again: the level panel opens the vehicle panel.
    click("GarageCanvas/LevelSelectMenu/Level1");
    EXPECT_NE(find("GarageCanvas/CarSelectMenu"), nullptr);
    EXPECT_EQ(store().getInt("CarLevelID"), 1);
}

} // namespace
