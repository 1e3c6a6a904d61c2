#pragma once

#include <string>

#include "ads/mediation_manager.h"
#include "platform/ads_sdk/ads_sdk.h"
#include "support/test_engine.h"

namespace testing_support {

/// A test engine with the house ad network set to answer at once (or after `latency`
/// seconds) and to fill every load unless told otherwise, and three small scenes:
/// "Splash" (the ad object), "MainLevel" (the ad object again) and "Garage Bus" (empty).
class AdsFixture {
public:
    explicit AdsFixture(double latencySeconds = 0.0, double fillRate = 1.0);

    TestEngine t;

    platform::AdsSdk& ads() { return t->ads(); }
    /// The surviving ad manager; fails the test when there is none.
    game::Mediation_Manager& manager();
    /// Loads `scene` and runs its first frame.
    void open(const std::string& scene);
    /// Presses the close button of the full-screen ad on screen.
    void closeAd();
    std::size_t logCount(const std::string& line) { return t.log().count(line); }
};

} // namespace testing_support
