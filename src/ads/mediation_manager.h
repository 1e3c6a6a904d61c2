#pragma once

#include <string>

#include "platform/scene/component.h"

namespace game {

/// The game's ad manager, on the object tagged "Ads" that survives scene loads.
/// (Operations only for now; the ad network behind them comes with the ad SDK.)
class Mediation_Manager final : public platform::Component {
public:
    std::string Banner_Key;
    std::string Interstitial_Key;
    std::string Rewarded_Key;
    std::string LevelNameDay = "MainLevel";
    bool isBannerShow = false;
    float timer = 10.0f;
    bool reqInterstitial = true;

    void RequestBanner() {}
    void reqban() { RequestBanner(); }
    void ShowBannerAd() {}
    void HideBanner() {}
    void destroybanner() {}
    void RequestInterstitial() {}
    void Show_Interstital() {}
    void RequestRewarded() {}
    void ShowRewardedVideo() {}

    /// The current interstitial exists and has loaded.
    bool interstitialLoaded() const { return false; }
    /// Shows the current interstitial (when loaded).
    void showInterstitial() {}
};

} // namespace game
