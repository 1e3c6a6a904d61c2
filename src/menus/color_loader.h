#pragma once

#include <string>
#include <vector>

#include "game/vehicle_type.h"
#include "platform/math.h"
#include "platform/render/material.h"
#include "platform/scene/component.h"

namespace game {

/// On a vehicle model: paints the body material from the saved paint number of this vehicle
/// when the model starts.
class ColorLoader final : public platform::Component {
public:
    static constexpr int kPaletteSize = 8;

    std::vector<platform::Color> Colors;
    platform::MaterialPtr mat;
    std::string CarID = "0";
    VehicleType vehicleType = VehicleType::Car;

    void start() override;

    /// The body material; a model without one ends the step like any missing reference.
    platform::Material& material() const;
};

} // namespace game
