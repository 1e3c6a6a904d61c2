#pragma once

#include <vector>

#include "game/vehicle_type.h"
#include "platform/scene/component.h"
#include "platform/scene/game_object.h"

namespace game {

/// Activates the chosen level of its kind: one of the scene's inactive level objects.
class LevelLoader final : public platform::Component {
public:
    VehicleType vehicleType = VehicleType::Car;
    std::vector<platform::Ref<platform::GameObject>> Levels;

    void start() override;
};

/// `chosen` kept within a list of `count` entries (0 when `count` is 0).
int clampToList(int chosen, std::size_t count);

} // namespace game
