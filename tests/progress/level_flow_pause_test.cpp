/*
 * Opens levels through the LevelFlow fixture and calls the pause screen's own methods on them:
 * Pause, Resume, Retry and Exit. Pausing stops the engine's time scale and makes the vehicle
 * kinematic, and both must be undone by whichever way the player leaves the pause. Retry goes
 * through an ad if there is one and otherwise reloads after a short wait, so those tests step the
 * engine and compare the number of scene loads.
 */
#include <gtest/gtest.h>

#include "game/saved_keys.h"
#include "platform/physics/rigidbody.h"
#include "progress/parking_manager.h"
#include "progress/timer.h"
#include "support/level_flow_fixture.h"

namespace {

using testing_support::LevelFlow;

TEST(LevelFlowPause, ShowsTheFadeCoverAsTheLevelStarts)
{
    LevelFlow f;
    f.openLevel(0);
    EXPECT_TRUE(f.isActive("StartFade"));
    EXPECT_FALSE(f.pause().started);
    f.t.seconds(3.0);
    EXPECT_FALSE(f.isActive("StartFade"));
    EXPECT_TRUE(f.pause().started);
}

TEST(LevelFlowPause, PauseFreezesVehicleTimeAndClocksAndResumeRestoresThem)
{
    LevelFlow f;
    f.openLevel(0);
    f.t.seconds(1.0);
    auto* player = f.t.scene().findWithTag("Player");
    auto* body = player->getComponent<platform::Rigidbody>();
    auto* clock = f.t.scene().findObjectOfType<game::ParkingManager>();
    auto* stopwatch = f.t.scene().findObjectOfType<game::Timer>();
    // Checked first, so that the kinematic state seen after Pause is known to come from the pause.
    ASSERT_FALSE(body->isKinematic());

    f.pause().Pause();
    EXPECT_TRUE(f.isActive("PauseMenu"));
    EXPECT_TRUE(body->isKinematic());
    EXPECT_EQ(f.pause().AllScore->text, "Total Score is :   1400");
    EXPECT_EQ(f.t->time().timeScale(), 0.0f);
    ASSERT_NE(f.manager().bannerView, nullptr); // the pause screen shows the banner
    // One step lets the pause settle before the values to compare are taken.
    f.t.step();
    const platform::Vec3 frozenAt = player->transform().position();
    const float clockSeconds = clock->seconds;
    const std::string stopwatchText = stopwatch->timerLabel->text;
    const double gameTime = f.t->time().time();
    // Five seconds of frames pass with the time scale at 0, so whatever moves here isn't tied to
    // game time.
    f.t.seconds(5.0);
    EXPECT_EQ(player->transform().position(), frozenAt);
    EXPECT_EQ(clock->seconds, clockSeconds);
    EXPECT_EQ(stopwatch->timerLabel->text, stopwatchText);
    EXPECT_EQ(f.t->time().time(), gameTime);
    EXPECT_EQ(f.ads().visibleBannerCount(), 1);

    f.pause().Resume();
    EXPECT_FALSE(f.isActive("PauseMenu"));
    EXPECT_FALSE(body->isKinematic());
    EXPECT_EQ(f.t->time().timeScale(), 1.0f);
    f.t.seconds(0.5);
    EXPECT_LT(clock->seconds, clockSeconds);
    EXPECT_NE(stopwatch->timerLabel->text, stopwatchText);
    EXPECT_EQ(f.ads().visibleBannerCount(), 0); // replaced by a hidden one
    EXPECT_EQ(f.t.log().errorCount(), 0u);
}

TEST(LevelFlowPause, RetryWithoutAnAdReloadsHalfASecondLaterAtNormalSpeed)
{
    // A fill of 0 leaves no ad to show, which sends Retry down its fallback path.
    LevelFlow f(0.0, /*fill*/ 0.0);
    f.openLevel(1);
    f.pause().Pause();
    const int loads = f.loads();
    f.pause().Retry();
    EXPECT_EQ(f.t->time().timeScale(), 1.0f);
    EXPECT_TRUE(f.isActive("LoadingScreen"));
    EXPECT_EQ(f.t.store().getInt(game::keys::kAdType), 4);
    // The two waits close in on the half second from both sides: nothing has loaded at 0.45 s, and
    // exactly one load has happened by 0.55 s.
    f.t.seconds(0.45);
    EXPECT_EQ(f.loads(), loads);
    f.t.seconds(0.1);
    EXPECT_EQ(f.loads(), loads + 1);
    EXPECT_TRUE(f.t.log().contains("Ad not loaded"));
    EXPECT_EQ(f.activeLevel(), 1);
    EXPECT_EQ(f.t->time().timeScale(), 1.0f);
}

TEST(LevelFlowPause, RetryWithAnAdShowsItAndTheManagerReloads)
{
    LevelFlow f;
    f.openLevel(1);
    f.pause().Pause();
    const int loads = f.loads();
    f.pause().Retry();
    // A second press must change nothing: the ad is announced once and the level is loaded once.
    f.pause().Retry();
    f.t.seconds(0.55);
    EXPECT_EQ(f.t.log().count("Ad Available"), 1u);
    ASSERT_NE(f.ads().showing(), nullptr);
    // The reload hangs on the ad being closed, so the load count is read after this and not after
    // the wait.
    f.closeAd();
    f.t.step(2);
    EXPECT_EQ(f.loads(), loads + 1);
    EXPECT_EQ(f.activeLevel(), 1);
}

TEST(LevelFlowPause, ExitLoadsTheGarageAtNormalSpeed)
{
    LevelFlow f;
    f.openLevel(0);
    f.pause().Pause();
    f.pause().Exit();
    // A repeated press while the first exit is under way must still end in the garage.
    f.pause().Exit();
    f.t.step();
    EXPECT_EQ(f.t->scenes().activeSceneName(), "Garage Bus");
    EXPECT_EQ(f.t->time().timeScale(), 1.0f);
}

TEST(LevelFlowPause, AReloadedLevelNeverStartsPaused)
{
    LevelFlow f;
    f.openLevel(0);
    f.pause().Pause();
    // Reloads without Resume, while the time scale is still 0. The scale belongs to the engine and
    // not to the scene, so without a reset the new level would stand frozen.
    f.t->scenes().reloadActive();
    f.t.step(2);
    EXPECT_EQ(f.t->time().timeScale(), 1.0f);
}

} // namespace
