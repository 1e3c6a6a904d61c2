// The route planner: a plan for each shipped level with the kind's least agile vehicle (the
// widest turning circle), on one core. Goal: under 1 s a level, under 3 s for a trailer dock.
#include <benchmark/benchmark.h>

#include <cmath>

#include "autopilot/route_planner.h"
#include "scenes/level_data.h"
#include "scenes/vehicle_data.h"

namespace {

using game::VehicleType;

scenes::VehicleSpec leastAgile(VehicleType kind)
{
    const auto vehicles = scenes::loadVehicles(VELMORA_SOURCE_DATA_DIR, kind).vehicles;
    // Wheelbase over the tangent of the full steering angle, with 0.01745 turning degrees into
    // radians: 2.6 between the axles at 30 degrees gives 2.6 / 0.577, a radius of about 4.5.
    auto radius = [](const scenes::VehicleSpec& v) { return (v.frontZ - v.rearZ) / std::tan(v.MaxSteerInput * 0.01745f); };
    return *std::max_element(vehicles.begin(), vehicles.end(), [&](const auto& a, const auto& b) { return radius(a) < radius(b); });
}

void BM_PlanShippedLevel(benchmark::State& state)
{
    // The arguments come in the order levels() pushes them: kind first, then the index into that
    // kind's level set.
    const auto kind = static_cast<VehicleType>(state.range(0));
    std::string error;
    const auto set = scenes::loadLevelSet(scenes::levelFile(VELMORA_SOURCE_DATA_DIR, kind), kind, error);
    const auto& level = set->levels.at(static_cast<std::size_t>(state.range(1)));
    const scenes::VehicleSpec vehicle = leastAgile(kind);
    // Both outlive the loop so that the label and counter can report the last plan.
    int expansions = 0;
    bool found = false;
    for (auto _ : state) {
        const auto route = autopilot::planRoute(level, vehicle);
        expansions = route.expansions;
        found = route.found();
        benchmark::DoNotOptimize(route.hints.data());
    }
    // A failed plan is still timed; only the label shows it.
    state.SetLabel(level.name + (level.trailer ? " (trailer)" : "") + (found ? "" : " NOT FOUND"));
    state.counters["expansions"] = expansions;
}

// Apply calls this while the benchmark is being registered, so the level files are read before any
// timing starts.
void levels(benchmark::internal::Benchmark* b)
{
    for (auto kind : game::kVehicleTypes) {
        std::string error;
        const auto set = scenes::loadLevelSet(scenes::levelFile(VELMORA_SOURCE_DATA_DIR, kind), kind, error);
        // A set that failed to load adds no arguments for its kind.
        for (std::size_t i = 0; set && i < set->levels.size(); ++i) b->Args({static_cast<long>(kind), static_cast<long>(i)});
    }
}

BENCHMARK(BM_PlanShippedLevel)->Apply(levels)->Unit(benchmark::kMillisecond)->MinTime(0.05);

} // namespace
