#pragma once

#include "platform/scene/component.h"
#include "platform/scene/game_object.h"

namespace game {

/// A truck's night light group for the light button; silences the engine in the truck garage.
class trucklight final : public platform::Component {
public:
    static constexpr const char* kTruckGarage = "Garage_Truck 1";

    platform::Ref<platform::GameObject> nightLights;

    void start() override;
};

} // namespace game
