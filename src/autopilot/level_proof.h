#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "autopilot/autoplay.h"
#include "autopilot/route_planner.h"
#include "platform/engine.h"
#include "scenes/level_data.h"

namespace autopilot {

// Proving a level nobody has driven (a player's own): the planner finds each vehicle of the
// kind its route, the autopilot drives it in the physics through the player's controls, and a
// level is proven only when every vehicle parks without a collision within the clock. What
// the editor calls, a step at a time, so that it can show the proof as it goes.

struct ProofProgress {
    enum class Stage { Planning, Driving, Done };
    Stage stage = Stage::Planning;
    int vehicle = 0; // the vehicle being proven, by its number in the kind's list
    int vehicles = 0;
    std::string vehicleName;
    float fraction = 0.0f; // of the whole proof, 0 to 1
};

/// The clock a proven level gets from its runs (seconds of game time): the seam for a model of
/// people's driving, which can drive each vehicle's route (the runs' levels carry the hints).
using ClockSizer = std::function<float(const scenes::LevelData& level, const std::vector<AutoplayResult>& runs,
                                       const std::vector<scenes::LevelData>& routes)>;

/// Twice the autopilot's slowest time in the clock, and at least that time plus 15 s (cars),
/// 25 s (buses, trucks) or 40 s (a trailer), rounded up to 5 s.
float autopilotClock(const scenes::LevelData& level, const std::vector<AutoplayResult>& runs,
                     const std::vector<scenes::LevelData>& routes);

struct ProofOptions {
    /// True: the runs race the level's own clock (a file being checked). False: they run
    /// against a long clock and `sizeClock` sets the level's clock from them (the editor).
    bool ownClock = true;
    ClockSizer sizeClock = autopilotClock;
};

struct LevelProof {
    bool proven = false;
    /// One per vehicle driven, in order; the proof stops at the first that fails.
    std::vector<AutoplayResult> runs;
    /// Each run's level with its planned hints.
    std::vector<scenes::LevelData> routes;
    /// Why the level cannot be done and where (x, z), naming the vehicle; none when proven.
    std::optional<Refusal> refusal;
    /// With a sized clock: the level as proven, its clock set.
    scenes::LevelData level;
};

class LevelProver {
public:
    LevelProver(platform::EngineConfig config, game::VehicleType kind, scenes::LevelData level, ProofOptions options = {});
    ~LevelProver();
    LevelProver(const LevelProver&) = delete;
    LevelProver& operator=(const LevelProver&) = delete;

    /// Works on: plans the next vehicle's route, or drives up to `frames` frames. True while
    /// there is more to do.
    bool step(int frames = 600);
    bool done() const { return mDone; }
    ProofProgress progress() const;
    const LevelProof& proof() const { return mProof; }

private:
    void finishVehicle();
    void refuse(const AutoplayResult& run);

    platform::EngineConfig mConfig;
    game::VehicleType mKind;
    ProofOptions mOptions;
    scenes::LevelData mLevel; // as driven (with a long clock when the clock is to be sized)
    std::vector<std::string> mVehicleNames;
    int mVehicle = 0;
    std::unique_ptr<platform::Engine> mEngine;
    std::unique_ptr<AutoplayRun> mRun;
    LevelProof mProof;
    bool mDone = false;
};

/// The whole proof at once; `listener` hears the progress after each step.
LevelProof proveLevel(const platform::EngineConfig& config, game::VehicleType kind, const scenes::LevelData& level,
                      const ProofOptions& options = {}, const std::function<void(const ProofProgress&)>& listener = {});

} // namespace autopilot
