/*
 * One ad manager registers itself in the engine's ads service, outlives scene loads and runs the
 * banner, interstitial and rewarded ads for the screens. Each request builds a new ad object,
 * subscribes this component's handlers to it and then starts the load. Results come back through
 * those handlers, mostly as log lines. The interstitial and rewarded show calls display an ad that
 * is already loaded and otherwise only request one. Closing an interstitial also moves the game
 * on, to a scene chosen from a saved value.
 */
#include "ads/mediation_manager.h"

#include "game/saved_keys.h"
#include "game/saved_values.h"
#include "platform/ads_sdk/ads_sdk.h"
#include "platform/engine.h"

namespace game {

using platform::Ref;

// The cast gives null while no manager is registered, and also when the slot holds another kind of
// component, so callers must check the result.
Mediation_Manager* Mediation_Manager::instance() const
{
    return dynamic_cast<Mediation_Manager*>(engine().ads().manager().get());
}

void Mediation_Manager::awake()
{
    Ref<platform::Component>& shared = engine().ads().manager();
    if (!shared) {
        shared.reset(this);
        scene().dontDestroyOnLoad(gameObject());
        return;
    }
    // A copy from a scene loaded again: the first manager stays, this one never runs.
    scene().destroy(gameObject());
}

void Mediation_Manager::onDestroy()
{
    Ref<platform::Component>& shared = engine().ads().manager();
    // A duplicate that awake() turned away is not the registered component. Without this
    // comparison, destroying it would empty the slot while the first manager is still running.
    if (shared.get() == this) shared.reset();
}

void Mediation_Manager::start()
{
    // The first interstitial request does not wait for this to finish.
    engine().ads().initialize([](const platform::InitializationStatus&) {});
}

void Mediation_Manager::update()
{
    // Scaled time: the upkeep stands still while the game is paused.
    timer -= time().deltaTime();
    // The timer goes on falling below zero while an interstitial is loaded. If it stands at -12
    // when that ad stops counting as loaded, the request goes out in the same update and the
    // countdown restarts from kUpkeepPeriod.
    if (timer <= 0.0f && !interstitialLoaded()) {
        reqInterstitial = true;
        timer = kUpkeepPeriod;
    }
    if (reqInterstitial) {
        RequestInterstitial();
        reqInterstitial = false;
    }
}

void Mediation_Manager::RequestBanner()
{
    auto& ads = engine().ads();
    // The previous banner is not destroyed here; leaving screens call destroybanner first.
    bannerView = ads.createBanner(Banner_Key, platform::AdSize::banner(), platform::AdPosition::Top);
    // Handlers are attached before loadAd so that no event raised by the load can be missed.
    const Ref<Mediation_Manager> self(this);
    bannerView->onAdLoaded.subscribe(self, &Mediation_Manager::HandleOnAdLoaded);
    bannerView->onAdFailedToLoad.subscribe(self, &Mediation_Manager::HandleOnAdFailedToLoad);
    bannerView->onAdOpening.subscribe(self, &Mediation_Manager::HandleOnAdOpened);
    bannerView->onAdClosed.subscribe(self, &Mediation_Manager::HandleOnAdClosed);
    bannerView->loadAd(ads.buildRequest());
}

void Mediation_Manager::ShowBannerAd()
{
    if (bannerView) {
        bannerView->show();
    } else {
        RequestBanner();
    }
}

void Mediation_Manager::HideBanner()
{
    if (bannerView) bannerView->hide();
}

void Mediation_Manager::destroybanner()
{
    // bannerView keeps pointing at the destroyed banner until the next request.
    if (bannerView) bannerView->destroy();
}

// Destroying comes first because destroybanner acts on whatever bannerView holds, and after a new
// request that would be the new banner. Hiding comes last so that the replacement stays out of
// sight until ShowBannerAd.
void Mediation_Manager::replaceBanner()
{
    destroybanner();
    reqban();
    HideBanner();
}

void Mediation_Manager::RequestInterstitial()
{
    auto& ads = engine().ads();
    // Subscriptions belong to the ad object, so each new interstitial needs its own. No loaded
    // handler is attached: update() and Show_Interstital poll interstitialLoaded() instead.
    interstitial = ads.createInterstitial(Interstitial_Key);
    const Ref<Mediation_Manager> self(this);
    interstitial->onAdFailedToLoad.subscribe(self, &Mediation_Manager::HandleOnAdFailedToLoadInt);
    interstitial->onAdOpening.subscribe(self, &Mediation_Manager::HandleOnAdOpenedInt);
    interstitial->onAdClosed.subscribe(self, &Mediation_Manager::HandleOnAdClosedInt);
    interstitial->loadAd(ads.buildRequest());
    log().info("Interstitial ad requested");
}

void Mediation_Manager::Show_Interstital()
{
    // When nothing is loaded, this call shows no ad, so it brings no close event and none of the
    // scene changes made in HandleOnAdClosedInt.
    if (interstitialLoaded()) {
        interstitial->show();
    } else {
        RequestInterstitial();
    }
}

void Mediation_Manager::RequestRewarded()
{
    auto& ads = engine().ads();
    rewardedAd = ads.createRewarded(Rewarded_Key);
    const Ref<Mediation_Manager> self(this);
    rewardedAd->onAdLoaded.subscribe(self, &Mediation_Manager::HandleRewardedAdLoaded);
    rewardedAd->onAdOpening.subscribe(self, &Mediation_Manager::HandleRewardedAdOpening);
    rewardedAd->onAdFailedToShow.subscribe(self, &Mediation_Manager::HandleRewardedAdFailedToShow);
    rewardedAd->onUserEarnedReward.subscribe(self, &Mediation_Manager::HandleUserEarnedReward);
    rewardedAd->onAdClosed.subscribe(self, &Mediation_Manager::HandleRewardedAdClosed);
    rewardedAd->loadAd(ads.buildRequest());
}

void Mediation_Manager::ShowRewardedVideo()
{
    log().info("Reward function call...");
    if (rewardedAd && rewardedAd->isLoaded()) {
        rewardedAd->show();
    } else {
        RequestRewarded();
    }
}

void Mediation_Manager::HandleOnAdLoaded(platform::Ad&, const platform::AdEventArgs&)
{
    log().info("HandleAdLoaded event received");
    // Marks a finished load, not visibility: hiding or destroying the banner here does not clear
    // it.
    isBannerShow = true;
}

void Mediation_Manager::HandleOnAdFailedToLoad(platform::Ad&, const platform::AdError&) {}

void Mediation_Manager::HandleOnAdOpened(platform::Ad&, const platform::AdEventArgs&)
{
    log().info("HandleAdOpened event received");
}

void Mediation_Manager::HandleOnAdClosed(platform::Ad&, const platform::AdEventArgs&)
{
    log().info("HandleAdClosed event received");
}

// No retry is made here. update() asks again once its timer has run out, which keeps repeated
// failures from turning into a request every frame.
void Mediation_Manager::HandleOnAdFailedToLoadInt(platform::Ad&, const platform::AdError&)
{
    log().info("Failed to Load Interstitial ad");
}

void Mediation_Manager::HandleOnAdOpenedInt(platform::Ad&, const platform::AdEventArgs&)
{
    log().info("HandleAdOpened event received");
}

// The saved ad type must be set before the interstitial closes, since it is read only now.
// LoadLevel goes to LevelNameDay, the continue and retry types reload the active scene, and any
// other value leaves the player where they are.
void Mediation_Manager::HandleOnAdClosedInt(platform::Ad&, const platform::AdEventArgs&)
{
    // The load itself happens at the start of the next frame, after this handler.
    switch (static_cast<AdType>(store().getInt(keys::kAdType))) {
    case AdType::LoadLevel: scenes().loadScene(LevelNameDay); break;
    case AdType::Continue:
    case AdType::Retry:
    case AdType::PauseRetry: scenes().loadScene(scenes().activeSceneName()); break;
    default: break;
    }
    log().info("HandleAdClosed event received");
}

void Mediation_Manager::HandleRewardedAdLoaded(platform::Ad&, const platform::AdEventArgs&)
{
    log().info("HandleRewardedAdLoaded event received");
}

void Mediation_Manager::HandleRewardedAdOpening(platform::Ad&, const platform::AdEventArgs&)
{
    log().info("HandleRewardedAdOpening event received");
}

void Mediation_Manager::HandleRewardedAdFailedToShow(platform::Ad&, const platform::AdError&) {}

void Mediation_Manager::HandleUserEarnedReward(platform::Ad&, const platform::Reward& reward)
{
    // Nothing is credited: the reward is only reported.
    log().info("HandleRewardedAdRewarded event received for " + platform::shortestDouble(reward.amount) + " " + reward.type);
    log().info("Reward Earn");
}

void Mediation_Manager::HandleRewardedAdClosed(platform::Ad&, const platform::AdEventArgs&)
{
    log().info("Reward Closed");
    // Requests the next ad right away, so that a later ShowRewardedVideo can find one loaded
    // instead of spending its call on a request.
    RequestRewarded();
}

// A missing object and an object without the component end the same way: one warning naming the
// screen, then null, which the caller must handle.
Mediation_Manager* adManagerFor(const platform::Component& screen, const Ref<platform::GameObject>& adsObject)
{
    if (adsObject)
        if (auto* manager = adsObject->getComponent<Mediation_Manager>()) return manager;
    screen.log().warning(platform::format("%s on '%s': no ad manager (object tagged \"Ads\"), going on without ads",
                                          screen.typeName().c_str(), screen.gameObject().name().c_str()));
    return nullptr;
}

} // namespace game
