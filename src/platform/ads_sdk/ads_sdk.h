#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/ads_sdk/ads.h"
#include "platform/ads_sdk/sdk_thread.h"
#include "platform/ref.h"

namespace platform {

class Component;
class Engine;
class GameObject;

/// The simulated ad network: house ads drawn by the game's own UI. Loads answer after the
/// settings' adLatencySeconds of unscaled time (counted on the engine clock, so a paused game
/// still loads ads and tests are frame-exact); whether a load fills follows adFillRate as an
/// even sequence (rate 0.5: fill, no fill, fill, ...). Events are raised on the SDK thread and
/// handed to the main loop; handlers run at the start of the frame after the one in which the
/// event happened. See docs/ads.md.
class AdsSdk {
public:
    explicit AdsSdk(Engine& engine);
    ~AdsSdk();
    AdsSdk(const AdsSdk&) = delete;
    AdsSdk& operator=(const AdsSdk&) = delete;

    /// Above a game's screens (canvases up to 10), under its modal covers (a shop's or a
    /// loading cover's dimming, from 50), so a cover dims the banner with the rest.
    static constexpr int kBannerSortingOrder = 40;
    static constexpr int kFullScreenSortingOrder = 1000;

    /// Seconds of unscaled time a rewarded ad must stay on screen to earn its reward.
    double rewardDelaySeconds = 5.0;
    Reward reward{10.0, "coins"};

    /// Completes (once per call) after the load latency.
    void initialize(std::function<void(const InitializationStatus&)> onComplete);
    bool initialized() const { return mInitialized; }

    std::shared_ptr<BannerView> createBanner(std::string unitId, AdSize size, AdPosition position);
    std::shared_ptr<InterstitialAd> createInterstitial(std::string unitId);
    std::shared_ptr<RewardedAd> createRewarded(std::string unitId);
    AdRequest buildRequest() const { return {}; }

    /// The game's one ad manager, kept here so that it is one per engine, not per process.
    Ref<Component>& manager() { return mManager; }

    /// The full-screen ad on screen (interstitial or rewarded), or null.
    Ad* showing() const { return mShowing.get(); }
    /// Close button of the full-screen ad on screen, or null.
    GameObject* closeButton() const { return mCloseButton.get(); }
    /// Banners drawn on the screen now.
    int visibleBannerCount() const;
    /// Loads started so far, per format (for diagnostics and tests).
    int loadsStarted(AdFormat format) const { return mLoadsStarted[static_cast<int>(format)]; }

    // Engine internals: once per frame, before the frame's posted tasks run.
    void update();

    // Called by the ad objects.
    void load(const std::shared_ptr<Ad>& ad);
    void showBanner(BannerView& banner);
    void hideBanner(BannerView& banner);
    void destroyBanner(BannerView& banner);
    void showInterstitial(InterstitialAd& ad);
    void showRewarded(RewardedAd& ad);

private:
    struct PendingLoad {
        std::weak_ptr<Ad> ad;
        double readyAt;
    };
    struct PendingInit {
        std::function<void(const InitializationStatus&)> onComplete;
        double readyAt;
    };

    double now() const;
    double latency() const;
    bool drawFill();
    void finishLoad(const std::shared_ptr<Ad>& ad);
    void refreshBanner(BannerView& banner);
    void buildBannerUi(BannerView& banner);
    void showFullScreen(const std::shared_ptr<Ad>& ad, const char* title);
    void closeFullScreen();
    void queue(SdkThread::Task task) { mOutbox.push_back(std::move(task)); }
    template <typename Args, typename AdT>
    void queueEvent(std::shared_ptr<AdT> ad, AdEvent<Args> AdT::*event, Args args);

    Engine& mEngine;
    SdkThread mThread;
    std::vector<SdkThread::Task> mOutbox;
    std::vector<PendingLoad> mLoads;
    std::vector<PendingInit> mInits;
    std::vector<std::shared_ptr<BannerView>> mBanners; // every banner not destroyed
    std::shared_ptr<Ad> mShowing;
    Ref<GameObject> mFullScreenUi;
    Ref<GameObject> mCloseButton;
    double mShownAt = 0.0;
    bool mRewardGiven = false;
    bool mInitialized = false;
    std::uint64_t mFillDraws = 0;
    int mLoadsStarted[3] = {0, 0, 0};
    Ref<Component> mManager;
};

} // namespace platform
