#pragma once

#include <string>
#include <vector>

#include "platform/engine.h"
#include "platform/physics/rigidbody.h"
#include "platform/ui/widgets.h"
#include "progress/parking_manager.h"
#include "scenes/level_data.h"
#include "scenes/vehicle_data.h"
#include "vehicle/car_input.h"

namespace autopilot {

/// Drives a level as a player would: it only presses the input component's operations (the
/// on-screen arrows, accelerator, reverse toggle and brake), following the level's path and
/// then the line into the parking place, where it stops and holds the brake.
class Autopilot final : public platform::Component {
public:
    enum class Outcome { Running, Completed, Failed };

    scenes::LevelData level;
    scenes::VehicleSpec vehicle;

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

} // namespace autopilot
