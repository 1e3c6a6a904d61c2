#pragma once

#include <filesystem>
#include <iosfwd>
#include <memory>
#include <string>

#include "autopilot/autopilot.h"
#include "platform/engine.h"
#include "game/saved_values.h"
#include "game/vehicle_type.h"
#include "scenes/app_options.h"
#include "scenes/level_data.h"
#include "scenes/vehicle_data.h"

namespace autopilot {

/// How the autopilot steers: the player's control modes.
using Control = game::ControlMode;
/// "arrows", "wheel", "tilt": the names the command line takes.
const char* controlName(Control control);

/// The control --verify-levels proves vehicle `vehicle` of level `level` with: each vehicle of
/// a level another, in turn along the levels, so every level is driven with each control.
Control verifyControl(int level, int vehicle);

struct AutoplayRequest {
    game::VehicleType kind = game::VehicleType::Car;
    int level = 0;
    int vehicle = -1; // -1: vehicle 0 (or the saved choice with a saved store)
    /// The control to steer with; none: the steering wheel on fresh progress, else the saved one.
    std::optional<Control> control;
    /// A person's driving (human_driver.h) instead of the perfect autopilot's.
    std::optional<HumanProfile> human;
    /// The clock never runs out; the result's clockUsed says how long the run took.
    bool endlessClock = false;
};

struct AutoplayResult {
    bool completed = false;
    game::VehicleType kind = game::VehicleType::Car;
    int level = 0;
    std::string levelName;
    std::string vehicleName;
    Control control = Control::SteeringWheel;
    int collisions = 0;
    std::string timeLeft = "00:00";
    /// Seconds left on the clock, and the clock's length, game time.
    float secondsLeft = 0.0f;
    float clockSeconds = 0.0f;
    int coins = 0;
    std::string failure;
    /// Where the vehicle stood in the place at the end.
    PlaceOffset offset;
    /// Game time the run took, seconds.
    double gameSeconds = 0.0;
    /// Seconds of the level's clock the run used (beyond its length with an endless clock).
    float clockUsed = 0.0f;
    /// A problem that kept the run from starting (bad data, a locked level); empty otherwise.
    std::string error;
    /// Ended early because the game was asked to quit (a stop signal): not a result of the level.
    bool stopped = false;
};

/// One level set up for the autopilot in an engine.
struct AutoplaySession {
    AutoplayRequest request;
    scenes::LevelData level;
    scenes::VehicleSpec vehicle;
    Control control = Control::SteeringWheel;
    int coinsBefore = 0;
    std::string error;
};

/// Sets `engine` up to play one level with the autopilot: the progress (a first run with the
/// level and vehicle unlocked when `freshProgress`; otherwise the engine's store, set up as a
/// first run if it never was, refusing a locked level or a vehicle not owned), the level scene
/// with the autopilot, and its load.
AutoplaySession startAutoplay(platform::Engine& engine, const AutoplayRequest& request, bool freshProgress);
/// Steps `engine` at 1/60 s until the level is completed or failed (or its clock is long over),
/// or until the game is asked to quit, which ends the run at a frame boundary as `stopped`.
AutoplayResult finishAutoplay(platform::Engine& engine, const AutoplaySession& session);

/// Plays one level headless with the autopilot, at 1/60 s frames. `store` is the progress to
/// play with; with none, a fresh first-run store in memory (the level and vehicle unlocked).
/// With a given store, a locked level or a vehicle not owned is refused.
AutoplayResult runAutoplay(const platform::EngineConfig& config, const AutoplayRequest& request,
                           std::unique_ptr<platform::SavedStore> store = nullptr);

/// "result: completed kind=car level=0 collisions=0 time_left=00:41 coins=+112 steer=wheel"
std::string resultLine(const AutoplayResult& result);

/// Puts the autopilot at the wheel of every level scene, whichever level and vehicle the player
/// picked in the menus (--autopilot: the game plays itself in a window or a browser page).
void registerPilotedLevels(platform::Engine& engine);

/// Every level of every kind with every vehicle of the kind, each vehicle steering with one of
/// the three controls in turn so that every level is driven with each control, or with
/// `everyControl` each vehicle with all three; one row per run on `out`. With `pictures`, also
/// a top-down picture of each level with the route. True when every run was completed within
/// its clock without a collision. A stop signal ends it after the run in progress.
bool verifyLevels(const platform::EngineConfig& config, std::ostream& out, const std::filesystem::path& pictures = {},
                  bool everyControl = false);

/// The executable's --autoplay and --verify-levels: prints the result and returns the exit
/// code (0 completed, 1 failed or stopped by a signal, 2 a run that could not start). Progress is kept in memory
/// unless --data-dir names a folder, whose progress the run then plays and adds to.
int runAutopilotCommand(const scenes::AppOptions& options, platform::EngineConfig config, std::ostream& out);

} // namespace autopilot
