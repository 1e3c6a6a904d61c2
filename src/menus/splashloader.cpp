/*
 * Starts the ad request and the timed move to the next scene; without an ad manager the request is
 * skipped and the wait still begins.
 */
#include "menus/splashloader.h"

#include "ads/mediation_manager.h"
#include "platform/scene/scene.h"
#include "platform/scene/scene_manager.h"

namespace game {

void Splashloader::start()
{
    AdsM = scene().findWithTag("Ads");
    if (Mediation_Manager* ads = adManagerFor(*this, AdsM)) {
        ads->RequestBanner();
        ads->HideBanner();
    }
    startRoutine(splash());
}

platform::Routine Splashloader::splash()
{
    co_await platform::wait(kSplashSeconds);
    scenes().loadScene(Garagename);
}

} // namespace game
