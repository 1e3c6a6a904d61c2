/*
 * Plays the end of a level through the LevelFlow fixture: open a level, finish it, press a button
 * on the success screen, then advance time and close the ad if one is showing. The checks follow
 * the stored level number, the ad type and the count of scene loads, which is sampled before the
 * press so that exactly one reload can be proved. The last test drives the on-screen timer by
 * itself.
 */
#include <gtest/gtest.h>

#include "game/saved_keys.h"
#include "progress/parking_manager.h"
#include "progress/timer.h"
#include "support/level_flow_fixture.h"

namespace {

using testing_support::LevelFlow;

TEST(LevelFlowSuccess, FindsTheAdObjectAtOnceAndTheControllerLater)
{
    LevelFlow f;
    f.openLevel(0);
    f.object("FinishMenu")->setActive(true);
    f.t.step();
    EXPECT_TRUE(f.success().AdsMSucess);
    EXPECT_FALSE(f.success().manager);
    f.t.seconds(0.3);
    ASSERT_TRUE(f.success().manager);
    EXPECT_EQ(&f.success().manager->gameObject(), f.object("Manager"));
}

TEST(LevelFlowSuccess, ContinueWithAnAdShowsItAndReloadsWithTheNextLevelWhenClosed)
{
    LevelFlow f;
    f.openLevel(2);
    EXPECT_EQ(f.activeLevel(), 2);
    f.finishLevel();
    ASSERT_TRUE(f.manager().interstitialLoaded());
    auto oldBanner = f.manager().bannerView;
    const int loads = f.loads();

    f.success().Continue();
    EXPECT_EQ(f.t.store().getInt("CarLevelID"), 3);
    EXPECT_EQ(f.t.store().getInt(game::keys::kAdType), 2);
    EXPECT_TRUE(f.isActive("LoadingScreen"));
    EXPECT_TRUE(f.isActive("Timermen"));
    // The banner is replaced by a fresh, hidden one.
    ASSERT_NE(f.manager().bannerView, nullptr);
    EXPECT_NE(f.manager().bannerView, oldBanner);
    EXPECT_FALSE(f.manager().bannerView->isVisible());

    // The ad is due between 0.55 s and 0.65 s after the press, so these two checks bracket its
    // delay.
    f.t.seconds(0.55);
    EXPECT_EQ(f.ads().showing(), nullptr);
    f.t.seconds(0.1);
    ASSERT_NE(f.ads().showing(), nullptr);
    f.t.seconds(20.0); // the ad stays until the player closes it
    EXPECT_EQ(f.loads(), loads);

    f.closeAd();
    f.t.step(2);
    EXPECT_EQ(f.loads(), loads + 1);
    EXPECT_EQ(f.activeLevel(), 3);
    EXPECT_EQ(f.t.log().errorCount(), 0u);
}

TEST(LevelFlowSuccess, ContinueWithoutAnAdReloadsAfterTenPointSixSeconds)
{
    // A fill of 0 leaves no ad to show, so the reload has to come from the timed fallback. The
    // waits add up to 10.55 s with no load and 10.65 s with one.
    LevelFlow f(0.0, /*fill*/ 0.0);
    f.openLevel(1);
    f.finishLevel();
    const int loads = f.loads();
    f.success().Continue();
    f.t.seconds(0.65);
    EXPECT_TRUE(f.isActive("Timermen"));
    EXPECT_EQ(f.ads().showing(), nullptr);
    f.t.seconds(9.9); // 10.55 s after the press
    EXPECT_EQ(f.loads(), loads);
    f.t.seconds(0.1);
    EXPECT_EQ(f.loads(), loads + 1);
    EXPECT_EQ(f.t->scenes().activeSceneName(), "CarLevel");
    EXPECT_EQ(f.activeLevel(), 2);
}

TEST(LevelFlowSuccess, RetryPlaysTheSameLevelAgain)
{
    LevelFlow f;
    f.openLevel(1);
    f.finishLevel();
    const int loads = f.loads();
    f.success().Retry();
    EXPECT_EQ(f.t.store().getInt(game::keys::kAdType), 3);
    EXPECT_TRUE(f.isActive("LoadingScreen"));
    // Unlike Continue, Retry leaves this object off and the stored level unchanged.
    EXPECT_FALSE(f.isActive("Timermen"));
    f.t.seconds(0.65);
    f.closeAd();
    f.t.step(2);
    EXPECT_EQ(f.loads(), loads + 1);
    EXPECT_EQ(f.t.store().getInt("CarLevelID"), 1);
    EXPECT_EQ(f.activeLevel(), 1);
}

TEST(LevelFlowSuccess, ExitLoadsTheGarageScene)
{
    for (const char* garage : {"", "Garage Car"}) {
        SCOPED_TRACE(garage);
        LevelFlow f;
        f.t->scenes().registerScene("Garage Car", [](platform::Scene&) {});
        f.openLevel(0);
        f.finishLevel();
        // Without a name the component keeps its own garageName, which is expected to lead to
        // Garage Bus.
        if (*garage) f.success().garageName = garage;
        f.success().Exit();
        f.t.step();
        EXPECT_EQ(f.t->scenes().activeSceneName(), *garage ? garage : "Garage Bus");
        EXPECT_EQ(f.t.store().getInt("CarLevelID"), 0);
    }
}

// The first press wins: a second Continue would store 2 instead of 1, and Retry would change the
// ad type from 2 to 3. Waiting 12 s after the ad closes passes the 10.6 s fallback, so a leftover
// timed reload would show up in the load count.
TEST(LevelFlowSuccess, LeavingButtonsActOncePerShowing)
{
    LevelFlow f;
    f.openLevel(0);
    f.finishLevel();
    const int loads = f.loads();
    f.success().Continue();
    f.success().Continue();
    f.success().Retry();
    f.success().Exit();
    EXPECT_EQ(f.t.store().getInt("CarLevelID"), 1);
    EXPECT_EQ(f.t.store().getInt(game::keys::kAdType), 2);
    f.t.seconds(0.65);
    f.closeAd();
    f.t.seconds(12.0);
    EXPECT_EQ(f.loads(), loads + 1);
    EXPECT_EQ(f.activeLevel(), 1);
}

// Continue stores 3, one past the last index of three levels. The reloaded scene brings it back to
// 2, writes that to the store and logs a warning.
TEST(LevelFlowSuccess, ContinueFromTheLastLevelReplaysIt)
{
    LevelFlow f(0.0, 1.0, /*levels*/ 3);
    f.openLevel(2);
    f.finishLevel();
    f.success().Continue();
    f.t.seconds(0.65);
    f.closeAd();
    f.t.step(2);
    EXPECT_EQ(f.activeLevel(), 2);
    EXPECT_EQ(f.t.store().getInt("CarLevelID"), 2);
    EXPECT_TRUE(f.t.log().contains(platform::LogLevel::Warning, "CarLevelID = 3 is outside the 3 levels"));
}

TEST(LevelFlowTimer, ShowsMinutesSecondsAndHundredths)
{
    testing_support::TestEngine t;
    auto& go = t.scene().createObject("Stopwatch");
    auto& timer = go.addComponent<game::Timer>();
    timer.timerLabel = go.addComponent<platform::Text>();
    t.step();
    EXPECT_EQ(timer.timerLabel->text, "00 : 00 : 00");
    // The first step must add no time: 4047 frames at 60 per second make 67.45 s, while 4048 would
    // make 67.47 s and end in 46.
    t.step(4047); // 67.45 s
    EXPECT_EQ(timer.timerLabel->text, "01 : 07 : 45");
    EXPECT_EQ(timer.minutes, 1);
    EXPECT_EQ(timer.seconds, 7);
    EXPECT_EQ(timer.fraction, 45);
    t->time().setTimeScale(0.0f);
    t.seconds(3.0);
    EXPECT_EQ(timer.timerLabel->text, "01 : 07 : 45");
}

} // namespace
