#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/engine.h"
#include "platform/physics/rigidbody.h"
#include "platform/ui/widgets.h"
#include "progress/parking_manager.h"
#include "scenes/level_data.h"
#include "scenes/vehicle_data.h"
#include "autopilot/human_driver.h"
#include "autopilot/kerbside.h"
#include "vehicle/car_input.h"

namespace autopilot {

/// One stretch of the route driven in one gear; `points` run from where the stretch starts.
struct Leg {
    std::vector<platform::Vec2> points;
    bool reverse = false;
    /// Backed into a kerbside place along two full-lock arcs (kerbside.h), not followed.
    bool kerbside = false;
};

/// The route from the spawn through the level's hints into the place: a new leg wherever the
/// gear changes. The last leg ends at the place's centre.
std::vector<Leg> planRoute(const scenes::LevelData& level);

/// Where a vehicle stands in its place: metres across and along the place's heading from its
/// centre, and degrees off its heading.
struct PlaceOffset {
    float across = 0.0f, along = 0.0f, angle = 0.0f;
};

/// Drives a level as a player would: it only presses the input component's operations (the
/// on-screen arrows or wheel or the tilt, the accelerator, the reverse toggle and the brake).
/// It follows the route with a pure-pursuit steering law on the rear axle, forward and in
/// reverse, stops at each change of gear, and once in the place corrects with short moves out
/// along the place's line and back in until the level controller sees it parked.
class Autopilot final : public platform::Component {
public:
    enum class Outcome { Running, Completed, Failed };

    scenes::LevelData level;
    scenes::VehicleSpec vehicle;
    /// A person's driving instead of a perfect driver's (human_driver.h).
    std::optional<HumanProfile> human;
    /// The level's clock never runs out: the run goes on until parked, and clockUsed() says
    /// how long it took (sizing a clock).
    bool endlessClock = false;

    void start() override;
    void update() override;

    Outcome outcome() const { return mOutcome; }
    int collisions() const { return mCollisions; }
    /// Time left on the level clock, as the clock shows it.
    std::string timeLeft() const { return game::clockText(mMinutes, mSeconds); }
    /// Time left on the clock in seconds of game time.
    float secondsLeft() const { return mMinutes * 59.0f + mSeconds; }
    /// Why the run failed ("time out", "four collisions", "out of terrain"); empty otherwise.
    const std::string& failure() const { return mFailure; }
    const std::vector<Leg>& route() const { return mRoute; }
    /// Where the vehicle drove, a point every half metre: legs in one gear each.
    const std::vector<Leg>& trail() const { return mTrail; }
    /// Where the vehicle stood in the place when the run ended (or now).
    PlaceOffset offset() const { return mTrueOffset; }
    /// Seconds of the level's clock run since the pilot took the wheel.
    float clockUsed() const { return mClockUsed; }

private:
    enum class Phase { Waiting, Following, Changing, Settling, Adjusting, Holding };

    bool findVehicle();
    void watchLevel();
    void recordTrail();
    void drive(float dt);
    void follow();
    /// Speed (m/s) that lets the vehicle brake to `turnSpeed` before the next sharp bend of `pts`.
    float cornerAhead(const std::vector<platform::Vec2>& pts, std::size_t end, float braking, float turnSpeed) const;
    void adjust();
    /// True when driving on along `pts` over the next seconds would meet a traffic vehicle
    /// that standing still here would not: then it waits for the gap.
    bool trafficInTheWay(const std::vector<platform::Vec2>& pts, float cruise) const;
    /// The kerbside manoeuvre: back to the turn, the two arcs, then forward and back inside
    /// the place's ends until straight.
    void kerbside();
    void kerbsideMove(bool backwards);
    KerbsideVehicle kerbsideVehicle() const;
    KerbsidePlace kerbsidePlace() const;
    void enter(Phase p);
    /// The place's centre line for a correcting move forward or backwards.
    void lineFor(bool backwards);
    /// Steers the rear axle after the look-ahead point on `points` (from segment `from` on).
    void pursue(const std::vector<platform::Vec2>& points, std::size_t& from, bool backwards, float lookahead);
    /// Backing with a trailer: steers the trailer's axle after `points` through the hitch angle.
    void backTrailer(const std::vector<platform::Vec2>& points, std::size_t& from);
    /// Holds `wanted` m/s in the direction of travel.
    void holdSpeed(float wanted);
    /// Steering -1..1 through the player's control: the wheel, the tilt or the arrows.
    void setSteer(float u);
    void turnWheel(float u);
    void tilt(float u);
    void tapArrows(float u);
    platform::Vec2 fingerPoint(platform::Vec2 centre) const;
    void setThrottle(bool on);
    void setBrake(bool on);
    void setReverse(bool on);
    void pressThrottle(bool on);
    void pressBrake(bool on);
    /// A person's hands: carries out the frame's wanted pedals and gear.
    void act();
    void releaseAll();
    bool parked() const;
    bool towing() const;

    // Geometry of the run, on the ground plane (x, z): as the driver judges it (a person sees
    // it late and a little wrong).
    platform::Vec2 position() const;
    platform::Vec2 forward() const;
    platform::Vec2 rearAxle() const;
    float speed() const; // along the vehicle's forward, m/s
    PlaceOffset measure() const;
    HumanSenses::Pose truth() const;
    PlaceOffset measure(const HumanSenses::Pose& pose) const;
    /// A person holds a button at least a moment: may a control pressed or released at
    /// `since` change now?
    bool mayChange(float since) const;
    /// Metres kept in hand for acting late (0 for the perfect driver).
    float lateMargin(float speed) const;

    platform::Ref<game::CarInput> mInput;
    platform::Ref<game::ParkingManager> mManager;
    platform::Ref<platform::Transform> mVehicle;
    platform::Ref<platform::Rigidbody> mBody;
    platform::Ref<game::CarController> mController;
    platform::Ref<game::LevelReport> mReport;

    std::vector<Leg> mRoute;
    std::vector<Leg> mTrail;
    std::size_t mLeg = 0;
    std::size_t mSegment = 0;
    /// The place's centre line, and the leg of the current correcting move along it.
    std::vector<platform::Vec2> mLine;
    std::size_t mLineSegment = 0;
    float mAdjustTarget = 0.0f; // along the place's heading from its centre, metres
    bool mAdjustBack = false;
    bool mAdjustOut = false;
    int mAdjustments = 0;
    enum class KerbStep { Straight, Arcs, Forward, Back };
    KerbStep mKerbStep = KerbStep::Straight;
    KerbsidePlan mKerbPlan;
    bool mCountering = false;
    bool mKerbStopping = false;
    int mKerbMoves = 0;

    Phase mPhase = Phase::Waiting;
    Outcome mOutcome = Outcome::Running;
    std::string mFailure;
    int mCollisions = 0;
    float mMinutes = 0.0f, mSeconds = 0.0f;
    PlaceOffset mOffset;
    PlaceOffset mTrueOffset;
    float mClockUsed = 0.0f;
    bool mClockStretched = false;

    std::unique_ptr<HumanSenses> mSenses;
    HumanSenses::Pose mJudged;
    float mThrottleSince = -1.0f, mBrakeSince = -1.0f;
    bool mWantThrottle = false, mWantBrake = false, mWantReverse = false;

    float mSteerAccumulator = 0.0f;
    int mSteerOut = 0;
    int mTapClock = 0;
    bool mFingerDown = false;
    float mFingerAngle = 0.0f;
    bool mThrottle = false, mBrake = false;
    float mStillTime = 0.0f;
    float mPhaseTime = 0.0f;
    float mLastSteer = 0.0f;
    float mCornerSpeed = 100.0f; // m/s the last steering allows
};

} // namespace autopilot
