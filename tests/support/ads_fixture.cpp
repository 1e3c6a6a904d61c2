/*
 * Prepares an engine with a chosen ad delay and fill rate, and three small scenes to move between.
 * The constructor loads none of them, so a test calls open() before it uses manager() or
 * closeAd(), which throw when there is nothing to act on.
 */
#include "support/ads_fixture.h"

#include <stdexcept>

#include "scenes/ads_object.h"

namespace testing_support {

AdsFixture::AdsFixture(double latencySeconds, double fillRate)
{
    t->settings().adLatencySeconds = latencySeconds;
    t->settings().adFillRate = fillRate;
    auto& sm = t->scenes();
    sm.registerScene("Splash", [](platform::Scene& s) { scenes::makeAdsObject(s); });
    sm.registerScene("MainLevel", [](platform::Scene& s) {
        scenes::makeAdsObject(s);
        s.createObject("LevelMarker");
    });
    sm.registerScene("Garage Bus", [](platform::Scene& s) { s.createObject("GarageMarker"); });
}

game::Mediation_Manager& AdsFixture::manager()
{
    // The cast gives null both for a missing manager and for one of another type, so either case
    // throws.
    auto* m = dynamic_cast<game::Mediation_Manager*>(ads().manager().get());
    if (!m) throw std::logic_error("no ad manager alive");
    return *m;
}

void AdsFixture::open(const std::string& scene)
{
    t->scenes().loadScene(scene);
    t.step();
}

void AdsFixture::closeAd()
{
    platform::GameObject* close = ads().closeButton();
    if (!close) throw std::logic_error("no full-screen ad on screen");
    t.click(*close);
}

} // namespace testing_support
