#pragma once

#include <string>

#include "game/vehicle_type.h"
#include "platform/routine/routine.h"
#include "platform/scene/component.h"
#include "platform/scene/game_object.h"

namespace game {

class Mediation_Manager;
class ParkingManager;

/// The level-complete panel: go on to the next level, play it again, or back to the garage.
/// The first two show an interstitial when one is loaded; the ad manager reloads the level
/// when it closes. A leaving button acts once per showing of the panel.
class Success final : public platform::Component {
public:
    platform::Ref<ParkingManager> manager;
    std::string garageName = "Garage Bus";
    VehicleType vehicleType = VehicleType::Car;
    platform::Ref<platform::GameObject> LoadingScreen;
    platform::Ref<platform::GameObject> AdsMSucess;
    platform::Ref<platform::GameObject> Timermen;

    static constexpr double kFindManagerDelay = 0.3; // seconds of game time
    static constexpr double kAdDelay = 0.6;
    static constexpr double kNoAdDelay = 10.0;

    void onEnable() override;
    void start() override;

    void Continue();
    void Retry();
    void Exit();
    platform::Routine waitloading();
    platform::Routine Feedback();

private:
    platform::Routine startup();
    /// Null without an ad manager: the panel then leaves without ads.
    Mediation_Manager* ads() const;
    void replaceBanner();
    /// False when a leaving button has already acted during this showing.
    bool leaveOnce();

    bool mLeaving = false;
};

} // namespace game
