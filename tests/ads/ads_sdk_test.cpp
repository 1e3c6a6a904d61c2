/*
 * Exercises the ads SDK and the analytics dependency check inside a stepped test engine. Most ad
 * tests build an SdkFixture with a chosen latency and fill rate, request an ad, advance frames by
 * hand and compare the event strings that Listener has collected. Because answers arrive only
 * while the engine steps, the number of steps before each expectation is part of what is tested.
 */
#include <stdexcept>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "platform/ads_sdk/ads_sdk.h"
#include "platform/analytics/analytics.h"
#include "platform/log.h"
#include "platform/ui/widgets.h"
#include "support/test_engine.h"

namespace {

using platform::AdEventArgs;
using platform::AdsSdk;
using testing_support::TestEngine;

/// Records the events it receives, as a scene component would.
class Listener final : public platform::Component {
public:
    // Kept in arrival order, so comparing the whole vector checks order and repeats as well as
    // presence.
    std::vector<std::string> events;
    // Thread of the latest event, for checking where handlers run.
    std::thread::id thread;
    void loaded(platform::Ad&, const AdEventArgs&) { note("loaded"); }
    void failed(platform::Ad&, const platform::AdError& e) { note("failed " + e.message); }
    void opening(platform::Ad&, const AdEventArgs&) { note("opening"); }
    void closed(platform::Ad&, const AdEventArgs&) { note("closed"); }

private:
    void note(std::string e)
    {
        events.push_back(std::move(e));
        thread = std::this_thread::get_id();
    }
};

// An engine with one Listener in its scene. The defaults, no latency and full fill, make a load
// succeed without a long wait.
struct SdkFixture {
    TestEngine t;
    Listener& listener;
    explicit SdkFixture(double latency = 0.0, double fill = 1.0)
        : listener(t.scene().createObject("Listener").addComponent<Listener>())
    {
        t->settings().adLatencySeconds = latency;
        t->settings().adFillRate = fill;
        // The listener has to outlive scene loads, or events after one would go unheard.
        t.scene().dontDestroyOnLoad(listener.gameObject());
    }
    AdsSdk& ads() { return t->ads(); }
    // Creates an ad with the listener subscribed to all four of its events. The caller holds the
    // returned pointer, and dropping it abandons the ad.
    std::shared_ptr<platform::InterstitialAd> interstitial()
    {
        auto ad = ads().createInterstitial("unit");
        const platform::Ref<Listener> l(listener);
        ad->onAdLoaded.subscribe(l, &Listener::loaded);
        ad->onAdFailedToLoad.subscribe(l, &Listener::failed);
        ad->onAdOpening.subscribe(l, &Listener::opening);
        ad->onAdClosed.subscribe(l, &Listener::closed);
        return ad;
    }
};

TEST(AdsSdk, LoadAnswersAfterTheLatencyOnTheMainLoop)
{
    SdkFixture f(/*latency*/ 0.5);
    f.t.step();
    auto ad = f.interstitial();
    ad->loadAd(f.ads().buildRequest());
    // Half a second is 30 frames at sixty a second, so after 29 the ad must still be loading and
    // one more step must deliver it.
    f.t.step(29);
    EXPECT_TRUE(f.listener.events.empty());
    EXPECT_FALSE(ad->isLoaded());
    EXPECT_TRUE(ad->isLoading());
    f.t.step();
    EXPECT_EQ(f.listener.events, std::vector<std::string>{"loaded"});
    EXPECT_TRUE(ad->isLoaded());
    // Handlers must run on the thread that steps the engine, where touching scene objects is in
    // order.
    EXPECT_EQ(f.listener.thread, std::this_thread::get_id());
}

TEST(AdsSdk, AThrowingHandlerIsNamedAndTheNextStillHears)
{
    struct Throwing final : platform::Component {
        void loaded(platform::Ad&, const AdEventArgs&) { throw std::runtime_error("no banner slot"); }
    };
    SdkFixture f;
    auto& thrower = f.t.scene().createObject("Thrower").addComponent<Throwing>();
    f.t.scene().dontDestroyOnLoad(thrower.gameObject());
    auto ad = f.ads().createInterstitial("unit");
    // The thrower subscribes first, so the listener hears the event only if the exception is
    // caught for each handler separately.
    ad->onAdLoaded.subscribe(platform::Ref<Throwing>(thrower), &Throwing::loaded);
    ad->onAdLoaded.subscribe(platform::Ref<Listener>(f.listener), &Listener::loaded);
    ad->loadAd({});
    f.t.step(2);
    EXPECT_EQ(f.listener.events, std::vector<std::string>{"loaded"});
    EXPECT_TRUE(f.t.log().contains(platform::LogLevel::Error,
                                   "engine error: Throwing on 'Thrower' in ad event handler: no banner slot"));
}

TEST(AdsSdk, LoadsAnswerEvenWhileTheGameIsPaused)
{
    SdkFixture f(0.5);
    // A time scale of zero stops game time, so the load can finish only if its latency is counted
    // in real time.
    f.t->time().setTimeScale(0.0f);
    auto ad = f.interstitial();
    ad->loadAd({});
    f.t.seconds(0.5);
    EXPECT_TRUE(ad->isLoaded());
}

// Fills follow a fixed pattern rather than chance: a rate of 0.25 fills the first of four requests
// and 0.5 every other one, starting with the first.
TEST(AdsSdk, FillRateGivesAnEvenSequence)
{
    struct Case {
        double rate;
        std::vector<bool> fills;
    };
    const Case cases[] = {{1.0, {true, true, true, true}},
                          {0.0, {false, false, false, false}},
                          {0.5, {true, false, true, false}},
                          {0.25, {true, false, false, false}}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.rate);
        // A new engine for each rate starts the pattern from its first request.
        SdkFixture f(0.0, c.rate);
        std::vector<bool> got;
        for (std::size_t i = 0; i < c.fills.size(); ++i) {
            auto ad = f.interstitial();
            ad->loadAd({});
            f.t.step();
            got.push_back(ad->isLoaded());
        }
        EXPECT_EQ(got, c.fills);
    }
    // A refused request must report the failure to its handlers, not just leave the ad unloaded.
    SdkFixture f(0.0, 0.0);
    auto ad = f.interstitial();
    ad->loadAd({});
    f.t.step();
    EXPECT_EQ(f.listener.events, std::vector<std::string>{"failed No fill"});
}

// Follows one interstitial through its life: showing before loading does nothing, showing uses up
// the loaded ad, the ad blocks input to the game below, and it stays up across a scene load until
// its close button is clicked.
TEST(AdsSdk, InterstitialCoversTheScreenUntilClosed)
{
    SdkFixture f;
    // A game button under the ad must not get the player's taps.
    auto& canvas = f.t.scene().createObject("GameCanvas");
    canvas.addComponent<platform::Canvas>();
    auto& buttonObject = f.t.scene().createObject("Play", &canvas);
    // Stretched over its canvas, so a tap at its centre would count if the ad let it through.
    buttonObject.addComponent<platform::RectTransform>().stretch();
    int gamePresses = 0;
    buttonObject.addComponent<platform::Button>().onClick.add([&] { ++gamePresses; });

    auto ad = f.interstitial();
    ad->show(); // not loaded: nothing
    EXPECT_EQ(f.ads().showing(), nullptr);
    ad->loadAd({});
    f.t.step();
    ad->show();
    EXPECT_FALSE(ad->isLoaded());
    ASSERT_NE(f.ads().closeButton(), nullptr);
    f.t.step();
    f.t.tap(f.t->ui().centerOf(buttonObject));
    EXPECT_EQ(gamePresses, 0);

    // It survives a scene load like the game's ad object.
    f.t->scenes().registerScene("Next", [](platform::Scene&) {});
    f.t->scenes().loadScene("Next");
    f.t.step();
    ASSERT_NE(f.ads().closeButton(), nullptr);
    f.t.click(*f.ads().closeButton());
    f.t.step();
    EXPECT_EQ(f.ads().showing(), nullptr);
    // A single "opening" confirms that the early show() raised no event.
    EXPECT_EQ(f.listener.events, (std::vector<std::string>{"loaded", "opening", "closed"}));
}

TEST(AdsSdk, HandlersOfDestroyedComponentsAreSkipped)
{
    SdkFixture f(0.1);
    auto ad = f.interstitial();
    int plain = 0;
    ad->onAdLoaded.subscribe([&](platform::Ad&, const AdEventArgs&) { ++plain; });
    ad->loadAd({});
    // Destroyed while the load is still pending, so its subscription is already dead when the
    // answer comes.
    f.t.scene().destroy(f.listener.gameObject());
    f.t.seconds(0.2);
    // The plain handler proves that the event did fire, so the dead subscription was skipped and
    // not merely never reached.
    EXPECT_EQ(plain, 1);
    EXPECT_EQ(f.t.log().errorCount(), 0u);
    EXPECT_EQ(ad->onAdLoaded.size(), 1u); // the dead one is dropped
}

TEST(AdsSdk, DroppedAdsAreForgottenAndBannersStayUntilDestroyed)
{
    SdkFixture f(0.2);
    // The only pointer is this temporary, so the ad is gone before its 0.2 s latency ends and the
    // listener must hear nothing.
    f.interstitial()->loadAd({}); // dropped at once by the caller
    auto banner = f.ads().createBanner("b", platform::AdSize::banner(), platform::AdPosition::Top);
    banner->loadAd({});
    banner.reset(); // the SDK keeps a banner that was not destroyed
    f.t.seconds(0.3);
    EXPECT_TRUE(f.listener.events.empty());
    // The banner finished loading and became visible although the test had given up its own
    // pointer.
    EXPECT_EQ(f.ads().visibleBannerCount(), 1);
}

// Covers two ways of earning nothing: showing an ad that was never loaded, and closing a loaded
// one early. Both use the same list, so an unwanted reward would appear as an extra entry.
TEST(AdsSdk, RewardedAdFailsToShowWhenNotLoaded)
{
    SdkFixture f;
    auto ad = f.ads().createRewarded("r");
    std::vector<std::string> got;
    ad->onAdFailedToShow.subscribe([&](platform::Ad&, const platform::AdError& e) { got.push_back(e.message); });
    ad->onUserEarnedReward.subscribe([&](platform::Ad&, const platform::Reward&) { got.push_back("reward"); });
    ad->show();
    f.t.step();
    EXPECT_EQ(got, std::vector<std::string>{"Ad not loaded"});
    // Closing before the reward delay earns nothing.
    ad->loadAd({});
    f.t.step();
    ad->show();
    f.t.seconds(1.0);
    f.t.click(*f.ads().closeButton());
    // Waits out the full delay after closing, so a reward timer left running would be caught.
    f.t.seconds(f.ads().rewardDelaySeconds);
    EXPECT_EQ(got, std::vector<std::string>{"Ad not loaded"});
}

TEST(Analytics, DependencyCheckAnswersWithTheConfiguredStatus)
{
    struct Case {
        const char* setting;
        platform::DependencyStatus status;
        bool logsError;
    };
    // Both the hyphenated and the joined spelling are accepted. An unknown value falls back to
    // UnavailableOther and is the only case that logs an error.
    const Case cases[] = {{"available", platform::DependencyStatus::Available, false},
                          {"unavailable-missing", platform::DependencyStatus::UnavailableMissing, false},
                          {"UnavailableUpdating", platform::DependencyStatus::UnavailableUpdating, false},
                          {"nonsense", platform::DependencyStatus::UnavailableOther, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.setting);
        TestEngine t;
        t->settings().analyticsStatus = c.setting;
        std::optional<platform::DependencyStatus> got;
        std::thread::id thread;
        t->analytics().checkAndFixDependenciesAsync([&](platform::DependencyStatus s) {
            got = s;
            thread = std::this_thread::get_id();
        });
        // The callback must not run inside the call itself; it arrives with the next step, on the
        // same thread.
        EXPECT_FALSE(got.has_value());
        t.step();
        ASSERT_TRUE(got.has_value());
        EXPECT_EQ(*got, c.status);
        EXPECT_EQ(thread, std::this_thread::get_id());
        EXPECT_EQ(t.log().errorCount() > 0, c.logsError);
    }
}

} // namespace
