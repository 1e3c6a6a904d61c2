#pragma once

#include <string>

#include "game/vehicle_type.h"
#include "scenes/level_data.h"

namespace scenes {

/// One level as a level file of its kind, `{"kind": "Car", "levels": [ level ]}`, in the form
/// the loader reads back to the same level (numbers to a tenth of a millimetre). Fields at their
/// defaults are left out.
std::string levelFileText(game::VehicleType kind, const LevelData& level);

} // namespace scenes
