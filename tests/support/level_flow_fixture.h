#pragma once

#include <string>

#include "platform/ui/widgets.h"
#include "progress/pause_men.h"
#include "progress/success.h"
#include "support/ads_fixture.h"

namespace testing_support {

/// A car level scene, "CarLevel", as the level scenes build it around the level-end and pause
/// panels: the ad object, a LevelLoader over `levels` level objects ("Level0", ...), the
/// level-complete panel "FinishMenu" with Success, "LoadingScreen", "Timermen", the level
/// controller on "Manager" (its clock running from 2:30), the pause panel's "PauseController"
/// with PauseMen ("PauseMenu", "AllScore", "StartFade"), a "Stopwatch" and a falling "Player".
/// The store starts as after the first run (1400 coins, car level 0 unlocked).
class LevelFlow : public AdsFixture {
public:
    explicit LevelFlow(double latencySeconds = 0.0, double fillRate = 1.0, int levels = 4);

    /// Loads the level with `levelId` chosen and runs its first frames.
    void openLevel(int levelId);
    /// Shows the level-complete panel, as the level controller does, and lets it start.
    void finishLevel();

    /// An object of the active scene by name, active or not; null when there is none.
    platform::GameObject* object(const std::string& name);
    bool isActive(const std::string& name);
    /// Number of the active level object, or -1.
    int activeLevel();
    game::Success& success();
    game::PauseMen& pause();
    int loads() { return t->scenes().loadCount(); }

    int levelCount;
};

} // namespace testing_support
