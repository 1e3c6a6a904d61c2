#pragma once

#include <memory>
#include <string>

#include "platform/ads_sdk/ads.h"
#include "platform/scene/component.h"
#include "platform/scene/game_object.h"

namespace game {

/// The game's ad manager, on the object tagged "Ads" that survives scene loads. It keeps a
/// banner and an interstitial requested and, when an interstitial closes, moves on to the
/// scene chosen by the saved ad type ("adtypee") that the screen showing it wrote.
/// One per engine: a later copy removes its object as soon as it wakes.
class Mediation_Manager final : public platform::Component {
public:
    std::string Banner_Key;
    std::string Interstitial_Key;
    std::string Rewarded_Key;
    std::shared_ptr<platform::BannerView> bannerView;
    std::shared_ptr<platform::InterstitialAd> interstitial;
    std::shared_ptr<platform::RewardedAd> rewardedAd;
    std::string LevelNameDay = "MainLevel";
    bool isBannerShow = false;
    float timer = 10.0f;
    bool reqInterstitial = true;

    static constexpr float kFirstUpkeep = 10.0f; // seconds of game time
    static constexpr float kUpkeepPeriod = 60.0f;

    /// The surviving manager of this engine, or null.
    Mediation_Manager* instance() const;

    void awake() override;
    void start() override;
    void update() override;
    void onDestroy() override;

    void RequestBanner();
    void reqban() { RequestBanner(); }
    void ShowBannerAd();
    void HideBanner();
    void destroybanner();
    /// A screen is left: the old banner goes and a fresh one loads, hidden until the next
    /// ShowBannerAd (destroybanner, reqban, HideBanner).
    void replaceBanner();
    void RequestInterstitial();
    void Show_Interstital();
    void RequestRewarded();
    void ShowRewardedVideo();

    /// The current interstitial exists and has loaded (what the leaving screens read).
    bool interstitialLoaded() const { return interstitial && interstitial->isLoaded(); }
    /// Shows the current interstitial; the closed handler then changes the scene.
    void showInterstitial()
    {
        if (interstitial) interstitial->show();
    }

    void HandleOnAdLoaded(platform::Ad& sender, const platform::AdEventArgs& args);
    void HandleOnAdFailedToLoad(platform::Ad& sender, const platform::AdError& error);
    void HandleOnAdOpened(platform::Ad& sender, const platform::AdEventArgs& args);
    void HandleOnAdClosed(platform::Ad& sender, const platform::AdEventArgs& args);
    void HandleOnAdFailedToLoadInt(platform::Ad& sender, const platform::AdError& error);
    void HandleOnAdOpenedInt(platform::Ad& sender, const platform::AdEventArgs& args);
    void HandleOnAdClosedInt(platform::Ad& sender, const platform::AdEventArgs& args);
    void HandleRewardedAdLoaded(platform::Ad& sender, const platform::AdEventArgs& args);
    void HandleRewardedAdOpening(platform::Ad& sender, const platform::AdEventArgs& args);
    void HandleRewardedAdFailedToShow(platform::Ad& sender, const platform::AdError& error);
    void HandleUserEarnedReward(platform::Ad& sender, const platform::Reward& reward);
    void HandleRewardedAdClosed(platform::Ad& sender, const platform::AdEventArgs& args);
};

/// The ad manager a screen talks to: the one on `adsObject` (the object tagged "Ads" that the
/// screen found), or null when there is none, as in a scene started on its own. The screen then
/// goes on without ads, with a log line naming it: a missing ad manager never blocks a load.
Mediation_Manager* adManagerFor(const platform::Component& screen, const platform::Ref<platform::GameObject>& adsObject);

} // namespace game
