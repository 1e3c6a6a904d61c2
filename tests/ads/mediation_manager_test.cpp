/*
 * Runs the ad manager against a simulated ad SDK and judges it by its log lines, the SDK's
 * counters and the manager's public fields. An AdsFixture takes the SDK's answer latency and fill,
 * opens a scene and owns the clock. Requests and shows are only started by a call, and their
 * answers arrive as frames are stepped, so the tests step between acting and checking. The
 * interstitial upkeep runs by itself on a countdown, while rewarded ads and banners are asked for
 * through the manager's methods. Tests that count requests start from a new fixture, because the
 * log keeps counting from the start.
 */
#include <gtest/gtest.h>

#include "game/saved_keys.h"
#include "platform/ads_sdk/ads_sdk.h"
#include "scenes/ads_object.h"
#include "support/ads_fixture.h"

namespace {

using testing_support::AdsFixture;

// Interstitial requests are counted by this log line, so it has to match the manager's text
// exactly.
constexpr const char* kRequested = "Interstitial ad requested";

TEST(MediationManager, RequestsAnInterstitialInTheFirstFrameBeforeTheSdkIsReady)
{
    AdsFixture f(/*latency*/ 0.5);
    f.open("Splash");
    EXPECT_EQ(f.logCount(kRequested), 1u);
    EXPECT_FALSE(f.ads().initialized());
    EXPECT_FALSE(f.manager().reqInterstitial);
    // 0.6 s passes the 0.5 s latency. The count staying at 1 shows that the early request itself
    // was answered and not sent again.
    f.t.seconds(0.6);
    EXPECT_TRUE(f.ads().initialized());
    EXPECT_TRUE(f.manager().interstitialLoaded());
    EXPECT_EQ(f.logCount(kRequested), 1u);
}

TEST(MediationManager, RetriesAFailedInterstitialAfterTenSecondsThenEverySixty)
{
    // With no fill every load fails, which leaves the upkeep to its retry timer alone.
    AdsFixture f(0.0, /*fill*/ 0.0);
    f.open("Splash");
    f.t.seconds(9.9);
    EXPECT_EQ(f.logCount(kRequested), 1u);
    EXPECT_TRUE(f.t.log().contains("Failed to Load Interstitial ad"));
    // The total is now 10.1 s, just past the first wait. The timer was set to 60 at about 10 s and
    // has run down by about 0.1, which the 0.2 tolerance covers.
    f.t.seconds(0.2);
    EXPECT_EQ(f.logCount(kRequested), 2u);
    EXPECT_NEAR(f.manager().timer, 60.0f, 0.2f);
    // This reaches 69.8 s, short of the second retry due at about 70 s; the next 0.2 s brings it.
    f.t.seconds(59.7);
    EXPECT_EQ(f.logCount(kRequested), 2u);
    f.t.seconds(0.2);
    EXPECT_EQ(f.logCount(kRequested), 3u);
}

TEST(MediationManager, NeverRequestsAgainWhileItsInterstitialStaysLoaded)
{
    AdsFixture f;
    f.open("Splash");
    // Long enough for the retry times at about 10, 70, 130, 190 and 250 s to pass, so a timer that
    // ignored the loaded ad would show up in the count.
    f.t.seconds(300.0);
    EXPECT_EQ(f.logCount(kRequested), 1u);
    EXPECT_TRUE(f.manager().interstitialLoaded());
}

TEST(MediationManager, ReplacesAShownInterstitialInTheNextFrame)
{
    AdsFixture f;
    f.open("Splash");
    f.t.seconds(30.0);
    // Kept so the shown ad can still be checked, and told from its replacement, after the manager
    // has moved on to a new one.
    auto shown = f.manager().interstitial;
    f.manager().showInterstitial();
    EXPECT_FALSE(shown->isLoaded());
    EXPECT_NE(f.ads().showing(), nullptr);
    f.t.step();
    EXPECT_EQ(f.logCount(kRequested), 2u);
    EXPECT_NE(f.manager().interstitial, shown);
    // The tolerance leaves room for about one frame, so the wait must have restarted in this very
    // step.
    EXPECT_NEAR(f.manager().timer, 60.0f, 0.02f);
}

TEST(MediationManager, UpkeepTimerStandsStillWhilePaused)
{
    AdsFixture f(0.0, 0.0);
    f.open("Splash");
    f.t.seconds(5.0);
    f.t->time().setTimeScale(0.0f);
    const float frozen = f.manager().timer;
    // The timer counts down from 10, so 5 s leave 5.
    EXPECT_NEAR(frozen, 5.0f, 0.05f);
    f.t.seconds(30.0);
    EXPECT_EQ(f.manager().timer, frozen);
    EXPECT_EQ(f.logCount(kRequested), 1u);
    f.t->time().setTimeScale(1.0f);
    // Only unpaused time counts: 5.0 s before the pause and 5.1 s after it make 10.1 s, enough for
    // the retry. The 30 s in between add nothing.
    f.t.seconds(5.1);
    EXPECT_EQ(f.logCount(kRequested), 2u);
}

TEST(MediationManager, OneManagerPerEngineAcrossCopiesAndLoads)
{
    AdsFixture f;
    f.t->scenes().registerScene("Twice", [](platform::Scene& s) {
        scenes::makeAdsObject(s);
        scenes::makeAdsObject(s);
    });
    f.open("Twice");
    f.t.step(2);
    // One object is left of the two, and the single request and single started load show that the
    // extra copy asked for nothing on its way out.
    EXPECT_EQ(f.t.scene().findObjectsWithTag("Ads").size(), 1u);
    EXPECT_EQ(f.logCount(kRequested), 1u);
    EXPECT_EQ(f.ads().loadsStarted(platform::AdFormat::Interstitial), 1);

    game::Mediation_Manager* first = &f.manager();
    f.open("MainLevel");
    f.t.step(2);
    EXPECT_EQ(&f.manager(), first);
    EXPECT_EQ(f.t.scene().findObjectsWithTag("Ads").size(), 1u);
    // Proves that the level scene really was loaded; otherwise finding the same manager would say
    // nothing about surviving a load.
    EXPECT_NE(f.t.scene().find("LevelMarker"), nullptr);
    EXPECT_EQ(f.logCount(kRequested), 1u);

    // A second engine in the same process has its own manager.
    AdsFixture other;
    // The first fixture is still alive here, so two managers cannot share an address by reuse.
    other.open("Splash");
    EXPECT_NE(&other.manager(), first);
}

TEST(MediationManager, ClosingAnInterstitialChangesSceneByAdType)
{
    struct Case {
        int adType;
        const char* scene; // scene afterwards
        int extraLoads;    // loads caused by the close
    };
    // Type 1 leads to the level, and 2 to 4 load Splash again. Other numbers, zero and negative
    // ones included, load nothing. Since both of the last two groups end in Splash, only
    // extraLoads tells a reload from staying put.
    const Case cases[] = {{1, "MainLevel", 1}, {2, "Splash", 1}, {3, "Splash", 1}, {4, "Splash", 1},
                          {0, "Splash", 0},    {7, "Splash", 0}, {-1, "Splash", 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.adType);
        // A new fixture for each case keeps the stored ad type, log and load count of one case out
        // of the next.
        AdsFixture f;
        f.open("Splash");
        f.t.step();
        ASSERT_TRUE(f.manager().interstitialLoaded());
        f.t.store().setInt(game::keys::kAdType, c.adType);
        f.manager().showInterstitial();
        f.t.step();
        EXPECT_TRUE(f.t.log().contains("HandleAdOpened event received"));
        // Taken just before the close, so the opening of Splash is not counted as a load the close
        // caused.
        const int loads = f.t->scenes().loadCount();
        f.closeAd();
        f.t.step(2);
        EXPECT_EQ(f.ads().showing(), nullptr);
        EXPECT_EQ(f.t->scenes().activeSceneName(), c.scene);
        EXPECT_EQ(f.t->scenes().loadCount(), loads + c.extraLoads);
        EXPECT_TRUE(f.t.log().contains("HandleAdClosed event received"));
        EXPECT_EQ(f.t.store().getInt(game::keys::kAdType), c.adType); // never cleared
    }
}

TEST(MediationManager, RewardIsReportedButNeverCredited)
{
    AdsFixture f;
    f.open("Splash");
    // A known balance to compare with: if the 10 coin reward were credited, the store would read
    // 1410 at the end.
    f.t.store().setInt(game::keys::kCoins, 1400);
    f.manager().ShowRewardedVideo(); // nothing loaded yet: only a request
    EXPECT_TRUE(f.t.log().contains("Reward function call..."));
    EXPECT_EQ(f.ads().showing(), nullptr);
    f.t.step();
    EXPECT_TRUE(f.t.log().contains("HandleRewardedAdLoaded event received"));
    f.manager().ShowRewardedVideo();
    f.t.step();
    EXPECT_TRUE(f.t.log().contains("HandleRewardedAdOpening event received"));
    f.t.seconds(f.ads().rewardDelaySeconds + 0.1);

    const auto& lines = f.t.log().lines();
    // Matches on the start of the line only, so that a wrong amount or unit fails in the full
    // comparison below, which prints the line found.
    auto it = std::find_if(lines.begin(), lines.end(),
                           [](const auto& l) { return l.text.rfind("HandleRewardedAdRewarded", 0) == 0; });
    ASSERT_NE(it, lines.end());
    EXPECT_EQ(it->text, "HandleRewardedAdRewarded event received for 10 coins");
    ASSERT_NE(std::next(it), lines.end());
    // The two lines must be neighbours: nothing may be logged between the reward and its
    // follow-up.
    EXPECT_EQ(std::next(it)->text, "Reward Earn");
    EXPECT_EQ(f.t.store().getInt(game::keys::kCoins), 1400);

    // Loads were already started above, so the close is measured as a difference: it must start
    // exactly one replacement.
    const int rewardedLoads = f.ads().loadsStarted(platform::AdFormat::Rewarded);
    f.closeAd();
    f.t.step();
    EXPECT_TRUE(f.t.log().contains("Reward Closed"));
    EXPECT_EQ(f.ads().loadsStarted(platform::AdFormat::Rewarded), rewardedLoads + 1);
}

TEST(MediationManager, BannerOperations)
{
    AdsFixture f;
    f.open("Splash");
    game::Mediation_Manager& m = f.manager();

    // Nothing to hide or destroy yet; showing requests one and shows nothing at once.
    m.HideBanner();
    m.destroybanner();
    m.ShowBannerAd();
    ASSERT_NE(m.bannerView, nullptr);
    EXPECT_EQ(f.ads().visibleBannerCount(), 0);
    f.t.step();
    EXPECT_TRUE(m.isBannerShow);
    EXPECT_TRUE(f.t.log().contains("HandleAdLoaded event received"));
    EXPECT_EQ(f.ads().visibleBannerCount(), 1);

    // A second request leaves the first banner alive.
    auto first = m.bannerView;
    m.RequestBanner();
    EXPECT_NE(m.bannerView, first);
    EXPECT_FALSE(first->isDestroyed());

    // The leaving screens' trio: old one gone, a fresh one loads hidden.
    m.destroybanner();
    m.reqban();
    m.HideBanner();
    // destroybanner() acted on the second banner, so the first is still on screen and would spoil
    // the visible count below.
    first->destroy();
    f.t.step();
    // Hiding came before the load finished and still holds once it has: the banner is loaded but
    // not visible.
    EXPECT_TRUE(m.bannerView->isLoaded());
    EXPECT_EQ(f.ads().visibleBannerCount(), 0);
    // A loaded banner appears within the call, with no step needed, unlike the first request
    // above.
    m.ShowBannerAd();
    EXPECT_EQ(f.ads().visibleBannerCount(), 1);

    // The banner's tap opens and closes the house page.
    f.t.click(m.bannerView->screenObject()->transform().child(0).gameObject());
    f.t.step();
    EXPECT_EQ(f.logCount("HandleAdOpened event received"), 1u);
    EXPECT_EQ(f.logCount("HandleAdClosed event received"), 1u);

    // destroybanner keeps the reference; showing it again does nothing.
    m.destroybanner();
    auto destroyed = m.bannerView;
    m.ShowBannerAd();
    EXPECT_EQ(m.bannerView, destroyed);
    EXPECT_EQ(f.ads().visibleBannerCount(), 0);
}

TEST(MediationManager, AnswersAfterTheManagerIsGoneReachNobody)
{
    AdsFixture f(/*latency*/ 1.0);
    f.open("Splash");
    f.manager().RequestRewarded();
    f.manager().ShowBannerAd();
    // At a latency of 1.0 s all answers are still on their way when the manager goes. The 1.5 s
    // that follow let them come due with nobody to receive them.
    f.t.scene().destroy(f.manager().gameObject());
    f.t.seconds(1.5);
    EXPECT_EQ(f.ads().manager().get(), nullptr);
    EXPECT_EQ(f.t.log().errorCount(), 0u);
    EXPECT_FALSE(f.t.log().contains("HandleRewardedAdLoaded event received"));
    EXPECT_FALSE(f.t.log().contains("HandleAdLoaded event received"));
}

} // namespace
