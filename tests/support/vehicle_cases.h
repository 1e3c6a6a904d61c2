#pragma once

#include <optional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "game/vehicle_type.h"
#include "scenes/vehicle_data.h"

namespace testing_support {

/// One shipped vehicle: its kind and number in the kind's file.
struct VehicleCase {
    game::VehicleType kind;
    int index;
};

/// Every shipped vehicle, or every one of `only`.
inline std::vector<VehicleCase> everyVehicle(std::optional<game::VehicleType> only = {})
{
    std::vector<VehicleCase> out;
    for (game::VehicleType kind : game::kVehicleTypes) {
        if (only && *only != kind) continue;
        const auto n = scenes::loadVehicles(VELMORA_SOURCE_DATA_DIR, kind).vehicles.size();
        for (std::size_t i = 0; i < n; ++i) out.push_back({kind, static_cast<int>(i)});
    }
    return out;
}

/// "Car0", "Bus2": the test name of a vehicle case.
inline std::string vehicleCaseName(const testing::TestParamInfo<VehicleCase>& info)
{
    return std::string(game::kindPrefix(info.param.kind)) + std::to_string(info.param.index);
}

} // namespace testing_support
