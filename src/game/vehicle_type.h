#pragma once

#include <array>
#include <string_view>

namespace game {

/// The three vehicle kinds; the kind chooses the prefix of every per-kind saved key.
enum class VehicleType { Car = 0, Bus = 1, Truck = 2 };

inline constexpr std::array<VehicleType, 3> kVehicleTypes{VehicleType::Car, VehicleType::Bus, VehicleType::Truck};

/// "Car", "Bus" or "Truck"; empty for a value outside the three kinds.
constexpr std::string_view kindPrefix(VehicleType type)
{
    switch (type) {
    case VehicleType::Car: return "Car";
    case VehicleType::Bus: return "Bus";
    case VehicleType::Truck: return "Truck";
    }
    return {};
}

} // namespace game
