// The soak, timed: one engine plays the shipped levels one after another, lap after lap (every
// level of the car, bus and truck scenes in turn), as a long session does. Its time per level must
// not grow and its memory must stay flat. VELMORA_SOAK_LEVELS sets the number of levels
// (scripts/soak plays 1,000; scripts/bench the default).
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <fstream>
#include <vector>

#include <unistd.h>

#include "level_player.h"

namespace {

using namespace bench_support;
using game::VehicleType;

constexpr int kDefaultLevels = 300;

int levelsToPlay()
{
    if (const char* env = std::getenv("VELMORA_SOAK_LEVELS"); env && *env) return std::max(1, std::atoi(env));
    return kDefaultLevels;
}

double residentMiB()
{
    std::ifstream statm("/proc/self/statm");
    long size = 0, resident = 0;
    statm >> size >> resident;
    return static_cast<double>(resident) * static_cast<double>(::sysconf(_SC_PAGESIZE)) / (1024.0 * 1024.0);
}

/// The second lap against the last whole one: the first lap builds every vehicle model and
/// course once, so it is the warm-up, not the measure.
void BM_SoakTimePerLevel(benchmark::State& state)
{
    const int toPlay = levelsToPlay();
    std::vector<std::pair<VehicleType, int>> lap;
    for (auto kind : {VehicleType::Car, VehicleType::Bus, VehicleType::Truck})
        for (int level = 0; level < levelCount(VELMORA_SOURCE_DATA_DIR, kind); ++level) lap.emplace_back(kind, level);
    const int laps = toPlay / static_cast<int>(lap.size());
    if (laps < 3) {
        state.SkipWithError("VELMORA_SOAK_LEVELS must hold three laps of every level at least");
        return;
    }
    for (auto _ : state) {
        LevelPlayer player(VELMORA_SOURCE_DATA_DIR);
        std::vector<PlayStats> byLap(static_cast<std::size_t>(laps));
        std::vector<double> rssAtLapEnd;
        PlayStats total;
        for (int played = 0; played < toPlay; ++played) {
            const auto [kind, level] = lap[static_cast<std::size_t>(played) % lap.size()];
            const PlayStats s = player.play(kind, level);
            total.add(s);
            const auto lapIndex = static_cast<std::size_t>(played) / lap.size();
            if (lapIndex < byLap.size()) byLap[lapIndex].add(s);
            if ((static_cast<std::size_t>(played) + 1) % lap.size() == 0) rssAtLapEnd.push_back(residentMiB());
        }
        const PlayStats& second = byLap[1];
        const PlayStats& last = byLap.back();
        state.counters["levels"] = total.levels;
        state.counters["completed"] = total.completed;
        state.counters["x_realtime"] = total.gameSeconds / total.wallSeconds;
        state.counters["second_lap_ms_per_level"] = second.wallSeconds / second.levels * 1000.0;
        state.counters["last_lap_ms_per_level"] = last.wallSeconds / last.levels * 1000.0;
        state.counters["level_growth"] = last.wallPerGameSecond() / second.wallPerGameSecond();
        state.counters["frame_growth"] = last.playFrameUs() / second.playFrameUs();
        // The same on this thread's CPU time: steadier on a shared machine than the wall clock.
        state.counters["cpu_level_growth"] = last.cpuPerGameSecond() / second.cpuPerGameSecond();
        state.counters["rss_after_first_lap_MiB"] = rssAtLapEnd.front();
        state.counters["rss_last_MiB"] = rssAtLapEnd.back();
        state.counters["rss_growth_MiB"] = rssAtLapEnd.back() - rssAtLapEnd.front();
    }
}
BENCHMARK(BM_SoakTimePerLevel)->Iterations(1)->Unit(benchmark::kSecond);

} // namespace
