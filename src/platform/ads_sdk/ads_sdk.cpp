/*
 * Simulates an ad network on the main loop: ad objects forward their calls here, and loads and
 * initializations wait in lists until they fall due. The per-frame update turns due work into
 * tasks in an outbox, which the SDK thread hands back to the engine to run. Banners are drawn
 * while loaded, visible and not destroyed, whereas a full-screen ad occupies mShowing until its
 * close button is pressed, which keeps a second one off the screen. Handlers are called from
 * queued tasks, not from inside the request that caused them.
 */
#include "platform/ads_sdk/ads_sdk.h"

#include <algorithm>
#include <cmath>

#include "platform/engine.h"
#include "platform/ui/widgets.h"

namespace platform {

namespace {
// Game time is a sum of frame durations; a deadline that ends on a frame boundary must not miss it.
constexpr double kTimeEpsilon = 1e-6;

GameObject& makeUiChild(Scene& scene, GameObject& parent, const char* name)
{
    return scene.createObject(name, &parent);
}

// The label is stretched over its parent, and the text is returned so that a caller can still
// change it, as the close button does with its colour.
Text& addLabel(Scene& scene, GameObject& parent, const char* text, float fontSize)
{
    GameObject& go = makeUiChild(scene, parent, "Label");
    go.addComponent<RectTransform>().stretch();
    Text& label = go.addComponent<Text>();
    label.text = text;
    label.fontSize = fontSize;
    label.bold = true;
    return label;
}
} // namespace

// The ad objects forward to the SDK, which owns the timing and the screen.
void BannerView::loadAd(const AdRequest&) { sdk().load(shared_from_this()); }
void BannerView::show() { sdk().showBanner(*this); }
void BannerView::hide() { sdk().hideBanner(*this); }
void BannerView::destroy() { sdk().destroyBanner(*this); }
// shared_from_this needs an ad already owned by a shared_ptr, as the create functions return it;
// otherwise it throws std::bad_weak_ptr.
void InterstitialAd::loadAd(const AdRequest&) { sdk().load(shared_from_this()); }
void InterstitialAd::show() { sdk().showInterstitial(*this); }
void RewardedAd::loadAd(const AdRequest&) { sdk().load(shared_from_this()); }
void RewardedAd::show() { sdk().showRewarded(*this); }

// The callback can run on the SDK thread, so it only posts the task. It holds the engine by
// reference, so the engine must outlive the thread.
AdsSdk::AdsSdk(Engine& engine)
    : mEngine(engine), mThread([&engine](SdkThread::Task task) { engine.post(std::move(task)); })
{
}

AdsSdk::~AdsSdk() = default;

double AdsSdk::now() const { return mEngine.time().realtimeSinceStartup(); }

double AdsSdk::latency() const { return std::max(0.0, mEngine.settings().adLatencySeconds); }

bool AdsSdk::drawFill()
{
    // An even sequence, not a random one: the n-th load fills when ceil(n * rate) steps up.
    const double rate = std::clamp(mEngine.settings().adFillRate, 0.0, 1.0);
    // The counter is shared by all formats. At rate 0.25 the first five draws compare 1 > 0, 1 >
    // 1, 1 > 1, 1 > 1 and 2 > 1, so the first and fifth loads fill. Subtracting 1e-9 keeps a
    // product that lands a hair above a whole number from rounding up one draw early.
    const double n = static_cast<double>(mFillDraws++);
    return std::ceil((n + 1.0) * rate - 1e-9) > std::ceil(n * rate - 1e-9);
}

template <typename Args, typename AdT>
void AdsSdk::queueEvent(std::shared_ptr<AdT> ad, AdEvent<Args> AdT::*event, Args args)
{
    // The task shares ownership of the ad, so the ad lives until its handlers have run even if the
    // game has let go of it.
    queue([this, ad = std::move(ad), event, args = std::move(args)] {
        auto guard = [this](Component* owner, auto&& call) {
            if (owner) mEngine.invoke(*owner, "ad event handler", call);
            else mEngine.invokeGuarded("ad event handler", call);
        };
        ((*ad).*event).raise(guard, *ad, args);
    });
}

void AdsSdk::initialize(std::function<void(const InitializationStatus&)> onComplete)
{
    // The callback may be empty; completion then only sets the initialized flag.
    mInits.push_back({std::move(onComplete), now() + latency()});
}

std::shared_ptr<BannerView> AdsSdk::createBanner(std::string unitId, AdSize size, AdPosition position)
{
    auto banner = std::make_shared<BannerView>(*this, std::move(unitId), size, position);
    // This list shares ownership, so a banner stays alive until it is destroyed, even if the game
    // drops its pointer. Interstitial and rewarded ads have no such list and are kept by the game.
    mBanners.push_back(banner);
    return banner;
}

std::shared_ptr<InterstitialAd> AdsSdk::createInterstitial(std::string unitId)
{
    return std::make_shared<InterstitialAd>(*this, std::move(unitId));
}

std::shared_ptr<RewardedAd> AdsSdk::createRewarded(std::string unitId)
{
    return std::make_shared<RewardedAd>(*this, std::move(unitId));
}

int AdsSdk::visibleBannerCount() const
{
    return static_cast<int>(std::count_if(mBanners.begin(), mBanners.end(),
                                          [](const auto& b) { return b->screenObject() != nullptr; }));
}

void AdsSdk::load(const std::shared_ptr<Ad>& ad)
{
    if (auto* banner = dynamic_cast<BannerView*>(ad.get()); banner && banner->isDestroyed()) {
        mEngine.log().debug("ads: load on a destroyed banner ignored");
        return;
    }
    // A second load restarts the first.
    std::erase_if(mLoads, [&](const PendingLoad& p) { return p.ad.lock() == ad; });
    // The loaded flag is left alone, so an ad loaded earlier can still be shown until the new
    // result overwrites the flag.
    ad->mLoading = true;
    ++mLoadsStarted[static_cast<int>(ad->format())];
    // The entry holds the ad weakly, so a pending load does not keep it alive.
    mLoads.push_back({ad, now() + latency()});
}

void AdsSdk::update()
{
    // With the margin, a load due at 0.5 still finishes in a frame whose summed time came to
    // 0.4999999999.
    const double t = now() + kTimeEpsilon;

    for (auto it = mInits.begin(); it != mInits.end();) {
        if (it->readyAt > t) {
            ++it;
            continue;
        }
        // The flag is set in the same task, just before the callback, so initialized() is already
        // true inside it.
        queue([this, done = std::move(it->onComplete), appId = mEngine.settings().adAppId] {
            mInitialized = true;
            if (done) done(InitializationStatus{appId, true});
        });
        it = mInits.erase(it);
    }

    // Loads in the order they were asked for; an ad dropped by the game meanwhile is forgotten.
    std::vector<std::shared_ptr<Ad>> ready;
    std::erase_if(mLoads, [&](const PendingLoad& p) {
        auto ad = p.ad.lock();
        if (!ad) return true;
        if (p.readyAt > t) return false;
        ready.push_back(std::move(ad));
        return true;
    });
    // Each finished load takes one fill draw, so this order decides which ads fill when several
    // fall due in the same frame.
    for (const auto& ad : ready) finishLoad(ad);

    // Granted once per showing. With a delay of 5 seconds, an ad shown at 12.0 earns its reward in
    // the first update from about 17.0 on; closing it sooner empties mShowing, and nothing is
    // earned.
    if (auto rewarded = std::dynamic_pointer_cast<RewardedAd>(mShowing);
        rewarded && !mRewardGiven && now() + kTimeEpsilon >= mShownAt + rewardDelaySeconds) {
        mRewardGiven = true;
        queueEvent(rewarded, &RewardedAd::onUserEarnedReward, reward);
    }

    if (!mOutbox.empty()) {
        std::vector<SdkThread::Task> events;
        // The swap leaves the outbox empty, so whatever is queued after this point waits for the
        // next update.
        events.swap(mOutbox);
        mThread.raise(std::move(events));
    }
}

void AdsSdk::finishLoad(const std::shared_ptr<Ad>& ad)
{
    const bool filled = drawFill();
    const AdError noFill{ad_errors::kNoFill, "No fill"};
    // The flag changes on the main loop together with the event, so no handler sees it early.
    auto settle = [this, ad, filled] {
        ad->mLoading = false;
        ad->mLoaded = filled;
        // A banner destroyed while this task was waiting gets no UI, because refreshBanner checks
        // the destroyed flag too.
        if (auto* banner = dynamic_cast<BannerView*>(ad.get())) refreshBanner(*banner);
    };
    // Must be queued ahead of the event: tasks are handed over in order, so a loaded handler finds
    // isLoaded() true and can show the ad at once.
    queue(settle);
    // Each class has its own event members, so the ad is cast back to its class; the format set by
    // its constructor tells which one.
    switch (ad->format()) {
    case AdFormat::Banner: {
        auto banner = std::static_pointer_cast<BannerView>(ad);
        if (filled) queueEvent(banner, &BannerView::onAdLoaded, AdEventArgs{});
        else queueEvent(banner, &BannerView::onAdFailedToLoad, noFill);
        break;
    }
    case AdFormat::Interstitial: {
        auto interstitial = std::static_pointer_cast<InterstitialAd>(ad);
        if (filled) queueEvent(interstitial, &InterstitialAd::onAdLoaded, AdEventArgs{});
        else queueEvent(interstitial, &InterstitialAd::onAdFailedToLoad, noFill);
        break;
    }
    case AdFormat::Rewarded: {
        auto rewarded = std::static_pointer_cast<RewardedAd>(ad);
        if (filled) queueEvent(rewarded, &RewardedAd::onAdLoaded, AdEventArgs{});
        else queueEvent(rewarded, &RewardedAd::onAdFailedToLoad, noFill);
        break;
    }
    }
}

void AdsSdk::showBanner(BannerView& banner)
{
    if (banner.isDestroyed()) return;
    // A banner still loading is not drawn yet; the flag takes effect when its load settles.
    banner.mVisible = true;
    refreshBanner(banner);
}

void AdsSdk::hideBanner(BannerView& banner)
{
    if (banner.isDestroyed()) return;
    banner.mVisible = false;
    refreshBanner(banner);
}

void AdsSdk::destroyBanner(BannerView& banner)
{
    if (banner.isDestroyed()) return;
    const auto keepAlive = banner.shared_from_this(); // mBanners may hold the last reference
    banner.mDestroyed = true;
    banner.mLoaded = false;
    banner.mLoading = false;
    // The flags must be changed before this call, since they are what makes it remove the UI.
    refreshBanner(banner);
    std::erase_if(mLoads, [&](const PendingLoad& p) { return p.ad.lock().get() == &banner; });
    std::erase_if(mBanners, [&](const auto& b) { return b.get() == &banner; });
}

// Brings the screen in line with the banner's flags. It builds only when there is no UI and
// removes only when there is one, so repeated calls change nothing.
void AdsSdk::refreshBanner(BannerView& banner)
{
    const bool drawn = banner.isLoaded() && banner.isVisible() && !banner.isDestroyed();
    if (drawn && !banner.mUi) buildBannerUi(banner);
    if (!drawn && banner.mUi) {
        mEngine.scene().destroy(*banner.mUi);
        banner.mUi.reset();
    }
}

void AdsSdk::buildBannerUi(BannerView& banner)
{
    Scene& scene = mEngine.scene();
    GameObject& root = scene.createObject("HouseBanner");
    // A scene change would otherwise take the strip away while the banner's flags still ask for
    // it.
    scene.dontDestroyOnLoad(root);
    root.addComponent<Canvas>().sortingOrder = kBannerSortingOrder;

    GameObject& strip = makeUiChild(scene, root, "Strip");
    auto& rect = strip.addComponent<RectTransform>();
    const bool top = banner.position() == AdPosition::Top;
    // Anchor and pivot are the same point, so a top banner is centred with its upper edge on the
    // screen's upper edge, and a bottom one rests on the lower edge.
    rect.anchorMin = rect.anchorMax = {0.5f, top ? 1.0f : 0.0f};
    rect.pivot = {0.5f, top ? 1.0f : 0.0f};
    rect.sizeDelta = {static_cast<float>(banner.size().width), static_cast<float>(banner.size().height)};
    strip.addComponent<Image>().color = {0.08f, 0.16f, 0.32f, 0.95f};
    // A tap opens the house page; coming back from it closes it again.
    auto self = std::static_pointer_cast<BannerView>(banner.shared_from_this());
    // The click handler holds the banner weakly, so the button does not keep it alive.
    std::weak_ptr<BannerView> weak = self;
    strip.addComponent<Button>().onClick.add([this, weak] {
        auto b = weak.lock();
        if (!b || b->isDestroyed()) return;
        queueEvent(b, &BannerView::onAdOpening, AdEventArgs{});
        queueEvent(b, &BannerView::onAdClosed, AdEventArgs{});
    });
    addLabel(scene, strip, "Velmora Parking  -  new levels every week", 18.0f);
    banner.mUi.reset(&root);
}

void AdsSdk::showInterstitial(InterstitialAd& ad)
{
    if (!ad.isLoaded()) {
        mEngine.log().warning("ads: interstitial shown before it loaded; nothing shown");
        return;
    }
    if (mShowing) {
        mEngine.log().warning("ads: a full-screen ad is already on screen; interstitial not shown");
        return;
    }
    auto self = std::static_pointer_cast<InterstitialAd>(ad.shared_from_this());
    // One load allows one showing; the next needs another loadAd.
    ad.mLoaded = false;
    showFullScreen(self, "Velmora Parking");
    queueEvent(self, &InterstitialAd::onAdOpening, AdEventArgs{});
}

void AdsSdk::showRewarded(RewardedAd& ad)
{
    auto self = std::static_pointer_cast<RewardedAd>(ad.shared_from_this());
    if (!ad.isLoaded() || mShowing) {
        // When both reasons apply, the message names the ad on screen.
        queueEvent(self, &RewardedAd::onAdFailedToShow,
                   AdError{ad_errors::kNotReady, mShowing ? "Another ad is on screen" : "Ad not loaded"});
        return;
    }
    ad.mLoaded = false;
    // Without this reset, update() would grant no reward for any showing after the first rewarded
    // one.
    mRewardGiven = false;
    showFullScreen(self, "Watch to earn coins");
    queueEvent(self, &RewardedAd::onAdOpening, AdEventArgs{});
}

void AdsSdk::showFullScreen(const std::shared_ptr<Ad>& ad, const char* title)
{
    Scene& scene = mEngine.scene();
    GameObject& root = scene.createObject("HouseFullScreenAd");
    scene.dontDestroyOnLoad(root);
    root.addComponent<Canvas>().sortingOrder = kFullScreenSortingOrder;

    // The cover takes every pointer, so nothing of the game below can be pressed.
    GameObject& cover = makeUiChild(scene, root, "Cover");
    cover.addComponent<RectTransform>().stretch();
    cover.addComponent<Image>().color = {0.05f, 0.07f, 0.12f, 1.0f};
    addLabel(scene, cover, title, 56.0f);

    GameObject& close = makeUiChild(scene, root, "Close");
    auto& rect = close.addComponent<RectTransform>();
    // Anchors and pivot sit in the upper right corner, so the 72 by 72 button is 24 units in from
    // both edges. The corner radius of 36 is half its side, which makes it round.
    rect.anchorMin = rect.anchorMax = rect.pivot = {1.0f, 1.0f};
    rect.anchoredPosition = {-24.0f, -24.0f};
    rect.sizeDelta = {72.0f, 72.0f};
    auto& image = close.addComponent<Image>();
    image.color = {0.85f, 0.85f, 0.85f, 1.0f};
    image.cornerRadius = 36.0f;
    close.addComponent<Button>().onClick.add([this] { closeFullScreen(); });
    addLabel(scene, close, "X", 36.0f).color = Color::black();

    mShowing = ad;
    // The reward delay counts from this moment.
    mShownAt = now();
    mFullScreenUi.reset(&root);
    mCloseButton.reset(&close);
}

void AdsSdk::closeFullScreen()
{
    // A second press finds nothing showing, so closed is queued once per showing.
    if (!mShowing) return;
    if (mFullScreenUi) mEngine.scene().destroy(*mFullScreenUi);
    mFullScreenUi.reset();
    mCloseButton.reset();
    // mShowing is already empty when the closed handler runs, so that handler can show another
    // loaded ad.
    std::shared_ptr<Ad> ad = std::move(mShowing);
    mShowing.reset();
    if (auto interstitial = std::dynamic_pointer_cast<InterstitialAd>(ad))
        queueEvent(interstitial, &InterstitialAd::onAdClosed, AdEventArgs{});
    else if (auto rewarded = std::dynamic_pointer_cast<RewardedAd>(ad))
        queueEvent(rewarded, &RewardedAd::onAdClosed, AdEventArgs{});
}

} // namespace platform
