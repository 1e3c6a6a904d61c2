#pragma once

#include <memory>
#include <string>

#include "platform/ads_sdk/ad_event.h"
#include "platform/ads_sdk/ad_types.h"
#include "platform/ref.h"

namespace platform {

class AdsSdk;
class GameObject;

enum class AdFormat { Banner, Interstitial, Rewarded };

/// Base of the ad objects the SDK hands out. Every call is made on the main loop; the events
/// reach their handlers on the main loop too, at the start of a frame. An ad must not outlive
/// the engine that made it.
class Ad : public std::enable_shared_from_this<Ad> {
public:
    virtual ~Ad() = default;
    Ad(const Ad&) = delete;
    Ad& operator=(const Ad&) = delete;

    AdFormat format() const { return mFormat; }
    const std::string& unitId() const { return mUnitId; }
    /// Set when the ad has loaded; cleared when it is shown.
    bool isLoaded() const { return mLoaded; }
    bool isLoading() const { return mLoading; }

protected:
    Ad(AdsSdk& sdk, AdFormat format, std::string unitId)
        : mSdk(&sdk), mFormat(format), mUnitId(std::move(unitId))
    {
    }
    AdsSdk& sdk() const { return *mSdk; }

private:
    friend class AdsSdk;
    AdsSdk* mSdk;
    AdFormat mFormat;
    std::string mUnitId;
    bool mLoaded = false;
    bool mLoading = false;
};

/// A strip at the top (or bottom) of the screen. It shows itself once loaded unless hidden.
class BannerView final : public Ad {
public:
    BannerView(AdsSdk& sdk, std::string unitId, AdSize size, AdPosition position)
        : Ad(sdk, AdFormat::Banner, std::move(unitId)), mSize(size), mPosition(position)
    {
    }

    AdEvent<AdEventArgs> onAdLoaded;
    AdEvent<AdError> onAdFailedToLoad;
    AdEvent<AdEventArgs> onAdOpening; // the player tapped it
    AdEvent<AdEventArgs> onAdClosed;  // the player came back from it

    void loadAd(const AdRequest& request);
    void show();
    void hide();
    /// Takes it off the screen for good; every later call does nothing.
    void destroy();

    AdSize size() const { return mSize; }
    AdPosition position() const { return mPosition; }
    bool isVisible() const { return mVisible; }
    bool isDestroyed() const { return mDestroyed; }
    /// The banner's object on the screen while it is drawn, else null.
    GameObject* screenObject() const { return mUi.get(); }

private:
    friend class AdsSdk;
    AdSize mSize;
    AdPosition mPosition;
    bool mVisible = true;
    bool mDestroyed = false;
    Ref<GameObject> mUi;
};

/// A full-screen ad between screens. Closing it (its close button) raises closed.
class InterstitialAd final : public Ad {
public:
    InterstitialAd(AdsSdk& sdk, std::string unitId) : Ad(sdk, AdFormat::Interstitial, std::move(unitId)) {}

    AdEvent<AdEventArgs> onAdLoaded;
    AdEvent<AdError> onAdFailedToLoad;
    AdEvent<AdEventArgs> onAdOpening;
    AdEvent<AdEventArgs> onAdClosed;

    void loadAd(const AdRequest& request);
    /// Shows it when loaded (clearing the loaded flag); otherwise only logs.
    void show();
};

/// A full-screen ad that grants a reward once watched long enough.
class RewardedAd final : public Ad {
public:
    RewardedAd(AdsSdk& sdk, std::string unitId) : Ad(sdk, AdFormat::Rewarded, std::move(unitId)) {}

    AdEvent<AdEventArgs> onAdLoaded;
    AdEvent<AdError> onAdFailedToLoad;
    AdEvent<AdEventArgs> onAdOpening;
    AdEvent<AdError> onAdFailedToShow;
    AdEvent<Reward> onUserEarnedReward;
    AdEvent<AdEventArgs> onAdClosed;

    void loadAd(const AdRequest& request);
    /// Shows it when loaded; otherwise raises failed-to-show.
    void show();
};

} // namespace platform
