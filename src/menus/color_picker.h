#pragma once

#include <vector>

#include "game/vehicle_type.h"
#include "platform/math.h"
#include "platform/scene/component.h"

namespace game {

/// The garage palette: stores a paint number for the selected vehicle and paints the shown
/// model at once.
class ColorPicker final : public platform::Component {
public:
    std::vector<platform::Color> Colors;
    VehicleType vehicleType = VehicleType::Car;

    /// A number outside the palette changes nothing.
    void SetColor(int id);
};

} // namespace game
