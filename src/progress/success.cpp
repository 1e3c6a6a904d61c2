/*
 * Leaves the completed level by one of three buttons, guarded by a shared flag. Continue and Retry
 * both end in waitloading, which shows an interstitial or hands over to Feedback to reload the
 * active scene; Continue differs by first raising the saved level number. Exit loads the garage at
 * once.
 */
#include "progress/success.h"

#include "ads/mediation_manager.h"
#include "game/saved_keys.h"
#include "game/saved_values.h"
#include "platform/engine.h"
#include "progress/parking_manager.h"

namespace game {

using platform::Ref;

// Re-arms the buttons each time the panel is shown.
void Success::onEnable() { mLeaving = false; }

void Success::start() { startRoutine(startup()); }

platform::Routine Success::startup()
{
    AdsMSucess = scene().findWithTag("Ads");
    co_await platform::wait(kFindManagerDelay);
    const Ref<platform::GameObject> managerObject = scene().findWithTag("Manager");
    manager = managerObject->getComponent<ParkingManager>();
}

Mediation_Manager* Success::ads() const { return adManagerFor(*this, AdsMSucess); }

void Success::replaceBanner()
{
    if (Mediation_Manager* m = ads()) m->replaceBanner();
}

bool Success::leaveOnce()
{
    // A second press would advance the chosen level again (past an unlocked one) and start
    // a second load.
    if (mLeaving) return false;
    mLeaving = true;
    return true;
}

void Success::Continue()
{
    if (!leaveOnce()) return;
    // Saved before the reload: 4 becomes 5, while a kind without a key leaves the number alone.
    if (const KindKey levelKey = keys::chosenLevel(vehicleType)) store().setInt(*levelKey, store().getInt(*levelKey) + 1);
    replaceBanner();
    store().setInt(keys::kAdType, saved(AdType::Continue));
    LoadingScreen->setActive(true);
    Timermen->setActive(true);
    startRoutine(waitloading());
}

void Success::Retry()
{
    if (!leaveOnce()) return;
    store().setInt(keys::kAdType, saved(AdType::Retry));
    LoadingScreen->setActive(true);
    replaceBanner();
    startRoutine(waitloading());
}

void Success::Exit()
{
    if (!leaveOnce()) return;
    replaceBanner();
    scenes().loadScene(garageName);
}

platform::Routine Success::waitloading()
{
    co_await platform::wait(kAdDelay);
    Mediation_Manager* m = ads();
    if (m && m->interstitialLoaded()) {
        m->showInterstitial(); // the ad manager reloads the scene when it closes
    } else {
        // Continue has already switched this on; Retry has not.
        Timermen->setActive(true);
        // The fallback reload thus comes 10.6 seconds of game time after the press: 0.6 here, then
        // 10.
        startRoutine(Feedback());
    }
}

platform::Routine Success::Feedback()
{
    co_await platform::wait(kNoAdDelay);
    scenes().loadScene(scenes().activeSceneName());
}

} // namespace game
