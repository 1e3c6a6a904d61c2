/*
 * Runs the level's pause panel through the time scale and the player's body. At level start a fade
 * cover holds the intro until its wait is over; Pause then stops time and freezes the vehicle, and
 * Resume undoes both. Retry and Exit first restore time, then leave by a scene load or an
 * interstitial.
 */
#include "progress/pause_men.h"

#include "ads/mediation_manager.h"
#include "game/saved_keys.h"
#include "game/saved_values.h"
#include "platform/engine.h"
#include "platform/physics/rigidbody.h"

namespace game {

using platform::Ref;

namespace {
constexpr std::string_view kFadePart = "fade";
} // namespace

void PauseMen::awake()
{
    // Held in awake, before the start routine runs, and released under the same name once the
    // cover is gone.
    if (intro) intro->hold(kFadePart);
    startFade->setActive(true);
}

void PauseMen::start() { startRoutine(startup()); }

platform::Routine PauseMen::startup()
{
    // A level reloaded from the pause panel must never start paused.
    time().setTimeScale(1.0f);
    AdMPause = scene().findWithTag("Ads");
    co_await platform::wait(fadeTime);
    startFade->setActive(false);
    started = true;
    if (intro) intro->release(kFadePart);
}

Mediation_Manager* PauseMen::ads() const { return adManagerFor(*this, AdMPause); }

void PauseMen::replaceBanner()
{
    if (Mediation_Manager* m = ads()) m->replaceBanner();
}

platform::Rigidbody& PauseMen::playerBody() const
{
    const Ref<platform::GameObject> player = scene().findWithTag("Player");
    const Ref<platform::Rigidbody> body = player->getComponent<platform::Rigidbody>();
    return *body;
}

bool PauseMen::leaveOnce()
{
    // Retry and Exit share this flag, so the first press blocks both buttons.
    if (mLeaving) return false;
    mLeaving = true;
    return true;
}

void PauseMen::Pause()
{
    PauseMenu->setActive(true);
    if (Mediation_Manager* m = ads()) m->ShowBannerAd();
    platform::Rigidbody& body = playerBody();
    // A vehicle the level has already frozen (parked, failed) stays frozen after Resume.
    mPlayerFrozenBefore = body.isKinematic();
    body.setIsKinematic(true);
    AllScore->text = "Total Score is :   " + std::to_string(store().getInt(keys::kCoins));
    time().setTimeScale(0.0f);
}

void PauseMen::Resume()
{
    PauseMenu->setActive(false);
    replaceBanner();
    playerBody().setIsKinematic(mPlayerFrozenBefore);
    mPlayerFrozenBefore = false;
    time().setTimeScale(1.0f);
}

void PauseMen::Retry()
{
    if (!leaveOnce()) return;
    // waitloading counts game time, so at scale 0 its half second would never pass.
    time().setTimeScale(1.0f);
    replaceBanner();
    LoadingScreen->setActive(true);
    store().setInt(keys::kAdType, saved(AdType::PauseRetry));
    startRoutine(waitloading());
}

void PauseMen::Exit()
{
    if (!leaveOnce()) return;
    time().setTimeScale(1.0f);
    replaceBanner();
    scenes().loadScene(garageName);
}

platform::Routine PauseMen::waitloading()
{
    co_await platform::wait(kAdDelay);
    // Looked up after the wait, so the choice rests on whether an interstitial is loaded by then.
    Mediation_Manager* m = ads();
    if (m && m->interstitialLoaded()) {
        log().info("Ad Available");
        m->showInterstitial(); // the ad manager reloads the scene when it closes
    } else {
        scenes().loadScene(scenes().activeSceneName());
        log().info("Ad not loaded");
    }
}

} // namespace game
