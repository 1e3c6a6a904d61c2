/*
 * Builds one tagged object that carries the ad manager and the services setup, with its unit ids
 * copied from the engine's settings.
 */
#include "scenes/ads_object.h"

#include "ads/mediation_manager.h"
#include "ads/services_setup.h"
#include "platform/engine.h"

namespace scenes {

platform::GameObject& makeAdsObject(platform::Scene& scene)
{
    const platform::Settings& settings = scene.engine().settings();
    platform::GameObject& ads = scene.createObject("AdsManager");
    ads.setTag("Ads");
    auto& manager = ads.addComponent<game::Mediation_Manager>();
    // The ids are written after addComponent has returned, so these fields are not yet filled
    // during that call.
    manager.Banner_Key = settings.bannerUnitId;
    manager.Interstitial_Key = settings.interstitialUnitId;
    manager.Rewarded_Key = settings.rewardedUnitId;
    ads.addComponent<game::ServicesSetup>();
    return ads;
}

} // namespace scenes
