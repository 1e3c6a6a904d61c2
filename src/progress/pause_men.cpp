#include "progress/pause_men.h"

#include "ads/mediation_manager.h"
#include "game/saved_keys.h"
#include "game/saved_values.h"
#include "platform/engine.h"
#include "platform/physics/rigidbody.h"

namespace game {

using platform::Ref;

void PauseMen::awake() { startFade->setActive(true); }

void PauseMen::start() { startRoutine(startup()); }

platform::Routine PauseMen::startup()
{
    // A level reloaded from the pause panel must never start paused.
    time().setTimeScale(1.0f);
    AdMPause = scene().findWithTag("Ads");
    co_await platform::wait(fadeTime);
    startFade->setActive(false);
    started = true;
}

Mediation_Manager& PauseMen::ads() const
{
    const Ref<Mediation_Manager> m = AdMPause->getComponent<Mediation_Manager>();
    return *m;
}

void PauseMen::setPlayerKinematic(bool kinematic)
{
    const Ref<platform::GameObject> player = scene().findWithTag("Player");
    const Ref<platform::Rigidbody> body = player->getComponent<platform::Rigidbody>();
    body->setIsKinematic(kinematic);
}

bool PauseMen::leaveOnce()
{
    if (mLeaving) return false;
    mLeaving = true;
    return true;
}

void PauseMen::Pause()
{
    PauseMenu->setActive(true);
    ads().ShowBannerAd();
    setPlayerKinematic(true);
    AllScore->text = "Total Score is :   " + std::to_string(store().getInt(keys::kCoins));
    time().setTimeScale(0.0f);
}

void PauseMen::Resume()
{
    PauseMenu->setActive(false);
    ads().replaceBanner();
    setPlayerKinematic(false);
    time().setTimeScale(1.0f);
}

void PauseMen::Retry()
{
    if (!leaveOnce()) return;
    time().setTimeScale(1.0f);
    ads().replaceBanner();
    LoadingScreen->setActive(true);
    store().setInt(keys::kAdType, saved(AdType::PauseRetry));
    startRoutine(waitloading());
}

void PauseMen::Exit()
{
    if (!leaveOnce()) return;
    time().setTimeScale(1.0f);
    ads().replaceBanner();
    scenes().loadScene(garageName);
}

platform::Routine PauseMen::waitloading()
{
    co_await platform::wait(kAdDelay);
    Mediation_Manager& m = ads();
    if (m.interstitialLoaded()) {
        log().info("Ad Available");
        m.showInterstitial(); // the ad manager reloads the scene when it closes
    } else {
        scenes().loadScene(scenes().activeSceneName());
        log().info("Ad not loaded");
    }
}

} // namespace game
