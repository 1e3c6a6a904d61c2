#pragma once

#include <iosfwd>
#include <memory>
#include <string>

#include "platform/engine.h"
#include "progress/save_keys.h"
#include "scenes/app_options.h"
#include "scenes/level_data.h"
#include "scenes/vehicle_data.h"

namespace autopilot {

struct AutoplayRequest {
    game::VehicleType kind = game::VehicleType::Car;
    int level = 0;
    int vehicle = -1; // -1: vehicle 0 (or the saved choice with a saved store)
};

struct AutoplayResult {
    bool completed = false;
    game::VehicleType kind = game::VehicleType::Car;
    int level = 0;
    std::string levelName;
    int collisions = 0;
    std::string timeLeft = "00:00";
    int coins = 0;
    std::string failure;
    /// Game time the run took, seconds.
    double gameSeconds = 0.0;
    /// A problem that kept the run from starting (bad data, a locked level); empty otherwise.
    std::string error;
};

/// One level set up for the autopilot in an engine.
struct AutoplaySession {
    AutoplayRequest request;
    scenes::LevelData level;
    scenes::VehicleSpec vehicle;
    int coinsBefore = 0;
    std::string error;
};

/// Sets `engine` up to play one level with the autopilot: the progress (a first run with the
/// level and vehicle unlocked when `freshProgress`; otherwise the engine's store, refusing a
/// locked level or a vehicle not owned), the level scene with the autopilot, and its load.
AutoplaySession startAutoplay(platform::Engine& engine, const AutoplayRequest& request, bool freshProgress);
/// Steps `engine` at 1/60 s until the level is completed or failed (or its clock is long over).
AutoplayResult finishAutoplay(platform::Engine& engine, const AutoplaySession& session);

/// Plays one level headless with the autopilot, at 1/60 s frames. `store` is the progress to
/// play with; with none, a fresh first-run store in memory (the level and vehicle unlocked).
/// With a given store, a locked level or a vehicle not owned is refused.
AutoplayResult runAutoplay(const platform::EngineConfig& config, const AutoplayRequest& request,
                           std::unique_ptr<platform::SavedStore> store = nullptr);

/// "result: completed kind=car level=0 collisions=0 time_left=00:41 coins=+3"
std::string resultLine(const AutoplayResult& result);

/// Every level of every kind with its default vehicle; one row per level on `out`. True when
/// every level was completed within its clock.
bool verifyLevels(const platform::EngineConfig& config, std::ostream& out);

/// The executable's --autoplay and --verify-levels: prints the result and returns the exit
/// code (0 completed, 1 failed, 2 a run that could not start). Progress is kept in memory
/// unless --data-dir names a folder, whose progress the run then plays and adds to.
int runAutopilotCommand(const scenes::AppOptions& options, platform::EngineConfig config, std::ostream& out);

} // namespace autopilot
