#pragma once

#include <string>
#include <vector>

#include "game/vehicle_type.h"
#include "platform/routine/routine.h"
#include "platform/scene/component.h"
#include "platform/scene/game_object.h"
#include "platform/ui/widgets.h"

namespace game {

/// The garage's level panel: unlocked levels, best times and the night toggle; a tap on an
/// unlocked level stores it and opens the vehicle panel.
class LevelSelect final : public platform::Component {
public:
    static constexpr double kNightSaveDelay = 0.3;

    std::vector<platform::Ref<platform::GameObject>> Locks;
    int temp = 0;
    platform::Ref<platform::GameObject> LevelSelectMenu;
    platform::Ref<platform::GameObject> CarSelectMenu;
    platform::Ref<platform::Toggle> nightMode;
    std::vector<platform::Ref<platform::Text>> bestTime;
    VehicleType vehicleType = VehicleType::Car;

    void start() override;

    void LoadLevel(int id);
    void SetNightMode();

    /// "MM:SS" of a stored best time: minutes as stored, seconds floored, each padded to two.
    static std::string formatBestTime(float minutes, float seconds);

private:
    platform::Routine SaveNightMode();
};

} // namespace game
