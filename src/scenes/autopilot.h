#pragma once

#include <iosfwd>
#include <string>
#include <vector>

#include "platform/engine.h"
#include "platform/physics/rigidbody.h"
#include "platform/ui/widgets.h"
#include "progress/parking_manager.h"
#include "scenes/app_options.h"
#include "scenes/level_data.h"
#include "scenes/vehicle_data.h"
#include "vehicle/car_input.h"

namespace scenes {

/// Drives a level as a player would: it only presses the input component's operations (the
/// on-screen arrows, accelerator, reverse toggle and brake), following the level's path and
/// then the line into the parking place, where it stops and holds the brake.
class Autopilot final : public platform::Component {
public:
    enum class Outcome { Running, Completed, Failed };

    LevelData level;
    VehicleSpec vehicle;

    void start() override;
    void update() override;

    Outcome outcome() const { return mOutcome; }
    int collisions() const { return mCollisions; }
    /// Time left on the level clock, as the clock shows it.
    std::string timeLeft() const { return game::clockText(mMinutes, mSeconds); }
    /// Why the run failed ("time out", "four collisions", "out of terrain"); empty otherwise.
    const std::string& failure() const { return mFailure; }

private:
    enum class Phase { Waiting, Driving, Stopping, Adjusting, Holding };

    bool findVehicle();
    void watchLevel();
    void drive(float dt);
    void steerTowards(platform::Vec2 target, bool backwards);
    /// Steering −1..1 through the player's control: the wheel, the tilt or the arrows.
    void setSteer(float u);
    void turnWheel(float u);
    void tilt(float u);
    void tapArrows(float u);
    platform::Vec2 fingerPoint(platform::Vec2 centre) const;
    void setThrottle(bool on);
    void setBrake(bool on);
    void setReverse(bool on);
    void releaseAll();

    // Geometry of the run, on the ground plane (x, z).
    platform::Vec2 position() const;
    platform::Vec2 forward() const;
    float speed() const; // along the vehicle's forward, m/s
    float alongPlace() const; // vehicle centre ahead of the place centre, metres

    platform::Ref<game::CarInput> mInput;
    platform::Ref<game::ParkingManager> mManager;
    platform::Ref<platform::Transform> mVehicle;
    platform::Ref<platform::Rigidbody> mBody;
    platform::Ref<game::CarController> mController;
    platform::Ref<platform::Text> mCollisionText;
    platform::Ref<platform::GameObject> mOutOfTerrain; // the panel, found once, shown on leaving

    std::vector<platform::Vec2> mRoute;
    std::size_t mSegment = 0;
    Phase mPhase = Phase::Waiting;
    Outcome mOutcome = Outcome::Running;
    std::string mFailure;
    int mCollisions = 0;
    float mMinutes = 0.0f, mSeconds = 0.0f;

    float mSteerAccumulator = 0.0f;
    int mSteerOut = 0;
    int mTapClock = 0;
    bool mFingerDown = false;
    float mFingerAngle = 0.0f;
    bool mThrottle = false, mBrake = false;
    float mStillTime = 0.0f;
    float mPhaseTime = 0.0f;
    float mLastSteer = 0.0f;
};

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
    /// Ended early because the game was asked to quit (a stop signal): not a result of the level.
    bool stopped = false;
};

/// One level set up for the autopilot in an engine.
struct AutoplaySession {
    AutoplayRequest request;
    LevelData level;
    VehicleSpec vehicle;
    int coinsBefore = 0;
    std::string error;
};

/// Sets `engine` up to play one level with the autopilot: the progress (a first run with the
/// level and vehicle unlocked when `freshProgress`; otherwise the engine's store, refusing a
/// locked level or a vehicle not owned), the level scene with the autopilot, and its load.
AutoplaySession startAutoplay(platform::Engine& engine, const AutoplayRequest& request, bool freshProgress);
/// Steps `engine` at 1/60 s until the level is completed or failed (or its clock is long over),
/// or until the game is asked to quit, which ends the run at a frame boundary as `stopped`.
AutoplayResult finishAutoplay(platform::Engine& engine, const AutoplaySession& session);

/// Plays one level headless with the autopilot, at 1/60 s frames. `store` is the progress to
/// play with; with none, a fresh first-run store in memory (the level and vehicle unlocked).
/// With a given store, a locked level or a vehicle not owned is refused.
AutoplayResult runAutoplay(const platform::EngineConfig& config, const AutoplayRequest& request,
                           std::unique_ptr<platform::SavedStore> store = nullptr);

/// "result: completed kind=car level=0 collisions=0 time_left=00:41 coins=+3"
std::string resultLine(const AutoplayResult& result);

/// Every level of every kind with its default vehicle; one row per level on `out`. True when
/// every level was completed within its clock. A stop signal ends it after the running level.
bool verifyLevels(const platform::EngineConfig& config, std::ostream& out);

/// The executable's --autoplay and --verify-levels: prints the result and returns the exit
/// code (0 completed, 1 failed or stopped by a signal, 2 a run that could not start). Progress is kept in memory
/// unless --data-dir names a folder, whose progress the run then plays and adds to.
int runAutopilotCommand(const AppOptions& options, platform::EngineConfig config, std::ostream& out);

} // namespace scenes
