#include <gtest/gtest.h>

#include "autopilot/route_planner.h"
#include "scenes/level_data.h"
#include "scenes/vehicle_data.h"

namespace {

using game::VehicleType;

const scenes::LevelData& shipped(VehicleType kind, int level)
{
    static std::map<VehicleType, scenes::LevelSet> sets;
    if (!sets.contains(kind)) {
        std::string error;
        sets[kind] = *scenes::loadLevelSet(scenes::levelFile(VELMORA_SOURCE_DATA_DIR, kind), kind, error);
    }
    return sets[kind].levels.at(static_cast<std::size_t>(level));
}

TEST(RoutePlanner, Debug)
{
    const auto vehicles = scenes::loadVehicles(VELMORA_SOURCE_DATA_DIR, VehicleType::Car).vehicles;
    const auto route = autopilot::planRoute(shipped(VehicleType::Car, 7), vehicles[3]);
    std::printf("expansions %d hints %zu %s\n", route.expansions, route.hints.size(), route.refusal ? route.refusal->reason.c_str() : "");
    for (auto& h : route.hints) std::printf("  %.2f %.2f %d %d\n", h.at.x, h.at.y, h.reverse, h.kerbside);
}

} // namespace
