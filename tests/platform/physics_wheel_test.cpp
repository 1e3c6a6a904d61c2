// The wheel model against the reference car of docs/wheel-model.md (tables A to D), at the
// engine's 50 Hz step unless a case says otherwise.

#include <cmath>
#include <functional>
#include <limits>
#include <vector>

#include <gtest/gtest.h>

#include "platform/physics/box_collider.h"
#include "platform/physics/wheel_model.h"
#include "support/physics_fixtures.h"
#include "support/test_engine.h"

using namespace platform;
using testing_support::buildReferenceCar;
using testing_support::makeGround;
using testing_support::ReferenceCar;
using testing_support::ReferenceCarOptions;
using testing_support::slopeDegrees;
using testing_support::TestEngine;

namespace {

constexpr float kG = 9.81f;
constexpr float kSlope10 = 5.710593f; // atan(0.1), degrees

/// Runs a callback before every physics step (so it sees the state after the previous one).
struct FixedProbe : Component {
    // May be empty, in which case the step does nothing. Tests assign nullptr to detach a callback
    // while its object stays in the scene.
    std::function<void()> onFixed;
    void fixedUpdate() override
    {
        if (onFixed) onFixed();
    }
};

// Callbacks usually capture locals by reference, so the caller must clear onFixed through the
// returned probe before those locals go away if the engine will step again.
FixedProbe& probe(TestEngine& t, std::function<void()> f)
{
    GameObject& go = t.scene().createObject("probe");
    FixedProbe& p = go.addComponent<FixedProbe>();
    p.onFixed = std::move(f);
    return p;
}

/// Brings the car to `speed` along its forward axis with the wheels rolling.
void launch(TestEngine& t, ReferenceCar& car, float speed)
{
    // Tyre forces spin up the wheels at the cost of body speed, so the speed is set anew before
    // each of the six steps. At 10 m/s and 50 Hz the car covers about 1.2 m here.
    for (int i = 0; i < 6; ++i) {
        car.body->setVelocity(car.root->transform().forward() * speed);
        t.step(1);
    }
    // Restores what the last step took, so the test starts at exactly `speed`. The whole vector is
    // replaced, which also clears vertical and sideways motion.
    car.body->setVelocity(car.root->transform().forward() * speed);
}

// In degrees and wrapping at a full turn, so two headings must be compared with deltaAngle and not
// by plain subtraction.
float heading(const ReferenceCar& car) { return car.root->transform().eulerAngles().y; }

float totalLoad(const ReferenceCar& car)
{
    float sum = 0.0f;
    for (WheelCollider* w : car.wheels) {
        WheelHit h;
        w->getGroundHit(h);
        sum += h.force;
    }
    return sum;
}

/// Wheel centre below its top of travel, from the pose.
float wheelDrop(const WheelCollider& w)
{
    Vec3 p;
    Quat q;
    w.getWorldPose(p, q);
    const Transform& t = w.transform();
    // The offset is projected on the wheel's own up axis, so the result also holds on a slope. It
    // is 0 with the suspension fully compressed and suspensionDistance when the wheel hangs free.
    return glm::dot(t.transformPoint(w.center) - p, t.up());
}

/// Distance and time to stop from the current motion; -1 if still moving after `limit` s.
struct Stop {
    float distance = -1.0f;
    float time = -1.0f;
};
// Callers must have the car moving and the brakes set. Distance is the straight line between start
// and stop, not the path length.
Stop runToStop(TestEngine& t, ReferenceCar& car, double limit = 15.0)
{
    const Vec3 start = car.position();
    const double t0 = t->time().fixedTime();
    Stop s;
    bool done = false;
    FixedProbe& p = probe(t, [&] {
        // The latch keeps the first stop only; later rocking of the body must not overwrite it. A
        // negative forward speed also counts as stopped.
        if (!done && car.forwardSpeed() < 0.01f) {
            done = true;
            s.distance = glm::length(car.position() - start);
            s.time = static_cast<float>(t->time().fixedTime() - t0);
        }
    });
    // The engine runs in slices of 0.1 s, but the probe looks before every step, so the result is
    // as fine as one step.
    for (double e = 0; e < limit && !done; e += 0.1) t.seconds(0.1);
    // The callback refers to locals of this function, and the engine lives on after the return.
    p.onFixed = nullptr;
    return s;
}

} // namespace

// ---------------------------------------------------------------------------------------------
// A. Drive and brake on flat ground

struct DriveCase {
    float radius;
    float expectedSpeed; // after 5 s
};

class WheelDrive : public ::testing::TestWithParam<DriveCase> {};

TEST_P(WheelDrive, A1_EngineTorqueAcceleratesThroughTheTyres)
{
    TestEngine t;
    makeGround(t.scene());
    ReferenceCarOptions o;
    o.radius = GetParam().radius;
    // Quat takes w first, so (1, 0, 0, 0) is the identity rotation.
    ReferenceCar car = buildReferenceCar(t.scene(), Vec3(0.0f), Quat(1, 0, 0, 0), o);
    // Gives the wheels ground contact before any torque is applied, so they don't spin up
    // unloaded.
    t.step(2);
    // The setter takes torque per wheel: 1400 N·m in total is 350 each.
    car.setMotor(1400.0f / 4.0f);
    t.seconds(5.0);
    const float v = car.forwardSpeed();
    EXPECT_NEAR(v, GetParam().expectedSpeed, 0.1f * GetParam().expectedSpeed);
    for (WheelCollider* w : car.wheels) {
        WheelHit h;
        ASSERT_TRUE(w->getGroundHit(h));
        // A driven tyre needs some slip to make force, so zero would be as wrong as wheelspin.
        EXPECT_GT(h.forwardSlip, 0.03f);
        EXPECT_LT(h.forwardSlip, 0.08f);
        // Rpm of a wheel rolling without slip: at 9.1 m/s and 0.5 m radius, 9.1 / 3.14 * 60 is
        // about 174. The 8 % tolerance leaves room for the slip checked above.
        const float rolling = v / (2.0f * 3.14159265f * o.radius) * 60.0f;
        EXPECT_NEAR(w->rpm(), rolling, 0.08f * rolling);
    }
}

// Drive force is torque over radius. 1400 / 0.5 = 2800 N on 1500 kg gives 1.87 m/s² and 9.3 m/s
// after 5 s; 1400 / 0.35 = 4000 N gives 13.3 m/s. Spinning up the wheels takes a little of that,
// hence 9.1 and 13.0.
INSTANTIATE_TEST_SUITE_P(Radii, WheelDrive, ::testing::Values(DriveCase{0.5f, 9.1f}, DriveCase{0.35f, 13.0f}));

// The full 350 N·m per wheel asks 700 N of a tyre whose peak at stiffness 0.2 is 736 N: the
// implicit spin update finds the steady slip just below the peak there (no numerical wheelspin),
// so the case is run at 0.2 for the slip and the grip limit, and at 0.15, whose peak (552 N) the
// torque exceeds, for the wheelspin.
struct LowGripCase {
    float stiffness;
    float minSlip; // within 0.5 s
};

class WheelLowGrip : public ::testing::TestWithParam<LowGripCase> {};

TEST_P(WheelLowGrip, A2_LowFrictionSlipsAndLimitsTheAcceleration)
{
    TestEngine t;
    makeGround(t.scene());
    ReferenceCarOptions o;
    o.frictionStiffness = GetParam().stiffness;
    ReferenceCar car = buildReferenceCar(t.scene(), Vec3(0.0f), Quat(1, 0, 0, 0), o);
    t.step(2);
    car.setMotor(350.0f);
    float maxSlip = 0.0f;
    FixedProbe& p = probe(t, [&] {
        for (WheelCollider* w : car.wheels) {
            WheelHit h;
            w->getGroundHit(h);
            // Keeps the highest slip of any wheel at any step, because the wheelspin may be brief
            // and a look at the end could miss it.
            maxSlip = std::max(maxSlip, h.forwardSlip);
        }
    });
    t.seconds(0.5);
    EXPECT_GT(maxSlip, GetParam().minSlip);
    p.onFixed = nullptr;
    // The acceleration is measured from here on, so the first half second with its slip peak stays
    // out of the average.
    const float v0 = car.forwardSpeed();
    t.seconds(2.0);
    // Friction can't push harder than stiffness times weight: 0.2 * 9.81 = 1.96 m/s², and 1.47 at
    // 0.15.
    EXPECT_LE((car.forwardSpeed() - v0) / 2.0f, GetParam().stiffness * kG);
}

INSTANTIATE_TEST_SUITE_P(Stiffness, WheelLowGrip, ::testing::Values(LowGripCase{0.2f, 0.25f}, LowGripCase{0.15f, 0.4f}));

TEST(WheelBrake, A3_HandbrakeLocksTheRearWheelsWithoutOvershoot)
{
    TestEngine t;
    makeGround(t.scene());
    ReferenceCar car = buildReferenceCar(t.scene());
    launch(t, car, 10.0f);
    const float h0 = heading(car);
    // Wheels 2 and 3 are the rear pair; the front keeps rolling and keeps the car straight.
    car.setRearBrake(4000.0f);
    int steps = 0;
    int lockedAt = -1;
    float minOmega = 0.0f;
    float firstSlip = 0.0f;
    FixedProbe& p = probe(t, [&] {
        // The probe runs before each step, so at count 3 three braked steps are done and the
        // wheels should already be locked.
        if (steps == 3) {
            WheelHit h;
            car.wheels[2]->getGroundHit(h);
            firstSlip = h.forwardSlip;
        }
        for (int i : {2, 3}) {
            // Holds rpm. A value below zero would mean that the brake torque carried the wheel
            // past standstill into reverse.
            minOmega = std::min(minOmega, car.wheels[static_cast<std::size_t>(i)]->rpm());
            // Exact zero is intended: a locked wheel must be stopped, not nearly stopped. Both
            // rear wheels have to be locked at the same look.
            if (lockedAt < 0 && car.wheels[2]->rpm() == 0.0f && car.wheels[3]->rpm() == 0.0f) lockedAt = steps;
        }
        ++steps;
    });
    // Adds a second probe beside this one, so both callbacks run before each step until the car
    // stops.
    const Stop s = runToStop(t, car);
    p.onFixed = nullptr;
    EXPECT_GE(lockedAt, 0);
    EXPECT_LE(lockedAt, 2);
    EXPECT_GE(minOmega, 0.0f);
    // Slip is -1 when a wheel stands still while the car slides forward.
    EXPECT_LT(firstSlip, -0.9f);
    EXPECT_GE(s.distance, 18.0f);
    EXPECT_LE(s.distance, 26.0f);
    // Losing 10 m/s in 4.0 to 4.7 s is a mean deceleration of 2.1 to 2.5 m/s², about a quarter of
    // g, as only one axle brakes.
    EXPECT_GE(s.time, 4.0f);
    EXPECT_LE(s.time, 4.7f);
    EXPECT_LT(std::abs(deltaAngle(h0, heading(car))), 5.0f);
}

TEST(WheelBrake, A4_AllFourLockedStopsAtHalfG)
{
    TestEngine t;
    makeGround(t.scene());
    ReferenceCar car = buildReferenceCar(t.scene());
    launch(t, car, 10.0f);
    car.setBrake(4000.0f);
    const Stop s = runToStop(t, car);
    // Locked tyres work at the asymptote value of 0.5, so the car slows at about 4.9 m/s² and
    // needs 100 / 9.81 = 10.2 m from 10 m/s.
    EXPECT_GE(s.distance, 9.0f);
    EXPECT_LE(s.distance, 12.0f);
}

TEST(WheelBrake, A5_BrakeBelowLockDeceleratesWithoutLocking)
{
    TestEngine t;
    makeGround(t.scene());
    ReferenceCar car = buildReferenceCar(t.scene());
    launch(t, car, 10.0f);
    car.setBrake(300.0f);
    bool locked = false;
    FixedProbe& p = probe(t, [&] {
        // Below 0.5 m/s the wheels are about to stop with the car, so standing still there is not
        // locking.
        if (car.forwardSpeed() > 0.5f)
            for (WheelCollider* w : car.wheels) locked = locked || w->rpm() == 0.0f;
    });
    const float v0 = car.forwardSpeed();
    t.seconds(2.0);
    const float a = (v0 - car.forwardSpeed()) / 2.0f;
    const Stop s = runToStop(t, car);
    p.onFixed = nullptr;
    EXPECT_FALSE(locked);
    // Four wheels at 300 / 0.5 = 600 N give 2400 N. Against 1500 kg plus 40 kg for the wheels'
    // inertia that is 1.56 m/s².
    EXPECT_NEAR(a, 1.56f, 0.15f);
    // The stop was timed only after the first 2 s, so their distance is added from v² / 2a. With
    // v0 = 10 and a = 1.56 the speed falls to 6.88 and the missing part is about 16.9 m of 32.
    const float total = s.distance + (v0 * v0 - (v0 - 2 * a) * (v0 - 2 * a)) / (2 * a); // add the 2 s measured
    EXPECT_GE(total, 28.0f);
    EXPECT_LE(total, 36.0f);
}

// The body rocks back by a couple of mm/s as the suspension unloads at the stop (real pitch, not
// the low-speed slip singularity), so speed may rise by that much once; the slip must not flip
// sign from step to step.
TEST(WheelBrake, A6_ReleasedCarRollsToRestAndSleeps)
{
    TestEngine t;
    makeGround(t.scene());
    ReferenceCar car = buildReferenceCar(t.scene());
    launch(t, car, 1.0f);
    float lowest = car.forwardSpeed();
    float maxRise = 0.0f;
    int step = 0;
    // Far enough in the past that the first sign change can't count as a quick repeat.
    int lastFlip = -100;
    bool flipFlop = false;
    float lastSlip = 0.0f;
    FixedProbe& p = probe(t, [&] {
        const float v = car.forwardSpeed();
        maxRise = std::max(maxRise, v - lowest);
        lowest = std::min(lowest, v);
        WheelHit h;
        car.wheels[0]->getGroundHit(h);
        if (h.forwardSlip * lastSlip < 0.0f) {
            // A single sign change is normal at the stop; two within 5 steps, 0.1 s at 50 Hz, are
            // chatter.
            if (step - lastFlip < 5) flipFlop = true;
            lastFlip = step;
        }
        // Zero slip is skipped, so a change from plus through zero to minus is still seen as a
        // flip.
        if (h.forwardSlip != 0.0f) lastSlip = h.forwardSlip;
        ++step;
    });
    t.seconds(5.0);
    p.onFixed = nullptr;
    EXPECT_LT(maxRise, 0.005f);
    EXPECT_FALSE(flipFlop);
    EXPECT_LT(glm::length(car.body->velocity()), 0.001f);
    EXPECT_TRUE(car.body->isSleeping());
}

// Driveline drag on the rear wheels: 2 x 375 N·m at r = 0.5 m on 1500 kg is 1 m/s² off the
// motor, none under it, and it fades out at walking pace instead of holding the car.
TEST(WheelBrake, DrivelineDragSlowsACoastingCarOnlyAndFadesAtWalkingPace)
{
    TestEngine t;
    makeGround(t.scene());
    ReferenceCar car = buildReferenceCar(t.scene());
    launch(t, car, 10.0f);
    // Only the rear wheels, 2 and 3, get the drag; it stays set for all three phases below.
    for (int i = 2; i < 4; ++i) car.wheels[i]->drivelineDrag = 375.0f;
    float v0 = car.forwardSpeed();
    t.seconds(2.0);
    EXPECT_NEAR((v0 - car.forwardSpeed()) / 2.0f, 1.0f + 0.08f, 0.1f) << "drag plus rolling resistance";

    car.setMotor(50.0f); // a little throttle: the engine turns the wheels, nothing drags
    v0 = car.forwardSpeed();
    t.seconds(1.0);
    // 50 N·m per wheel is 400 N, or 0.27 m/s², more than the 0.08 of rolling resistance. With the
    // drag still acting the car would lose about 0.8 m/s in this second.
    EXPECT_GT(car.forwardSpeed(), v0 - 0.1f);

    car.setMotor(0.0f);
    float peak = 0.0f, last = car.forwardSpeed();
    FixedProbe& p = probe(t, [&] {
        const float v = car.forwardSpeed();
        // Speed lost in one step over the step time of 0.02 s. Only the part below 1 m/s counts,
        // where a drag that doesn't fade would grab.
        if (v < 1.0f) peak = std::max(peak, (last - v) / 0.02f);
        last = v;
    });
    // From about 8 m/s at roughly 1 m/s², coasting takes some 8 s plus the slower end.
    t.seconds(12.0);
    p.onFixed = nullptr;
    EXPECT_LT(glm::length(car.body->velocity()), 0.01f) << "rolls to rest";
    EXPECT_LT(peak, 1.1f) << "no snap to a stop at walking pace";
}

// ---------------------------------------------------------------------------------------------
// B. Standstill and slopes, at one and at three wheel sub-steps

class WheelStandstill : public ::testing::TestWithParam<int> {
protected:
    // GetParam() is the sub-step count, 1 or 3. This reaches only the engine t; a test that builds
    // its own engine has to repeat the call.
    void SetUp() override { t->physics().configureVehicleSubsteps(5.0f, GetParam(), 1); }
    TestEngine t;
};

INSTANTIATE_TEST_SUITE_P(Substeps, WheelStandstill, ::testing::Values(1, 3));

TEST_P(WheelStandstill, B1_FlatGroundNoInputIsStillAndSleeps)
{
    makeGround(t.scene());
    ReferenceCar car = buildReferenceCar(t.scene());
    // Settling is left out of the measurement, so the limits below apply to a car already at rest.
    t.seconds(2.0);
    float lo = 1e9f, hi = -1e9f, maxSpeed = 0.0f;
    FixedProbe& p = probe(t, [&] {
        const float d = wheelDrop(*car.wheels[0]);
        lo = std::min(lo, d);
        hi = std::max(hi, d);
        maxSpeed = std::max(maxSpeed, glm::length(car.body->velocity()));
    });
    t.seconds(28.0);
    p.onFixed = nullptr;
    EXPECT_LT(maxSpeed, 0.001f);
    // Compares the extremes over 28 s, so slow drift fails as well as jitter.
    EXPECT_LT(hi - lo, 0.001f);
    EXPECT_TRUE(car.body->isSleeping());
}

TEST_P(WheelStandstill, B2_RestHeightDoesNotDependOnTheSpring)
{
    for (float k : {20000.0f, 60000.0f}) {
        // Each spring gets a fresh engine, so the fixture's t stays idle in this test.
        TestEngine e;
        e->physics().configureVehicleSubsteps(5.0f, GetParam(), 1);
        makeGround(e.scene());
        ReferenceCarOptions o;
        o.spring = k;
        // Start 5 cm high so the suspension has to find its rest.
        ReferenceCar car = buildReferenceCar(e.scene(), Vec3(0, 0.05f, 0), Quat(1, 0, 0, 0), o);
        e.seconds(5.0);
        // A spring that carried its 3679 N by deflection alone would give 0.18 m at 20000 N/m and
        // 0.06 m at 60000. Here both must come to rest at 0.15.
        for (WheelCollider* w : car.wheels) EXPECT_NEAR(wheelDrop(*w), 0.15f, 0.005f) << "spring " << k;
    }
}

namespace {
struct SlopeRun {
    float displacement = 0.0f;
    float maxFrontRpm = 0.0f;
    float maxRearRpm = 0.0f;
};

/// The car on the 10 % slope, nose down (or across), for `seconds`.
SlopeRun onSlope(TestEngine& t, bool across, const std::function<void(ReferenceCar&)>& setup, double seconds,
                 ReferenceCar* out = nullptr)
{
    makeGround(t.scene(), 0.0f, kSlope10);
    const Quat slope = angleAxis(kSlope10, Vec3(1, 0, 0));
    // The yaw is applied first and the slope tilt after it, so the car stays flush with the ground
    // while its nose points across.
    const Quat rot = across ? slope * angleAxis(90.0f, Vec3(0, 1, 0)) : slope;
    ReferenceCar car = buildReferenceCar(t.scene(), Vec3(0.0f), rot);
    // Runs before the start position is taken and before the first step, so brakes set here hold
    // from the outset.
    setup(car);
    const Vec3 start = car.position();
    SlopeRun r;
    FixedProbe& p = probe(t, [&] {
        // Absolute values, so creeping backwards counts too.
        r.maxFrontRpm = std::max({r.maxFrontRpm, std::abs(car.wheels[0]->rpm()), std::abs(car.wheels[1]->rpm())});
        r.maxRearRpm = std::max({r.maxRearRpm, std::abs(car.wheels[2]->rpm()), std::abs(car.wheels[3]->rpm())});
    });
    t.seconds(seconds);
    p.onFixed = nullptr;
    r.displacement = glm::length(car.position() - start);
    // Copies the handles to the car, which belongs to the scene of t. The caller can go on
    // stepping that engine and reading the car.
    if (out) *out = car;
    return r;
}

/// Acceleration down the slope between 1 s and 3 s.
float rollAcceleration(TestEngine& t, const std::function<void(ReferenceCar&)>& setup)
{
    ReferenceCar car;
    // The first second serves as settling time, so the suspension's movement does not enter the
    // average.
    onSlope(t, false, setup, 1.0, &car);
    const float v1 = car.forwardSpeed();
    t.seconds(2.0);
    return (car.forwardSpeed() - v1) / 2.0f;
}
} // namespace

TEST_P(WheelStandstill, B3_BrakedNoseDownHoldsWithoutCreep)
{
    const SlopeRun r = onSlope(t, false, [](ReferenceCar& c) { c.setBrake(1000.0f); }, 30.0);
    EXPECT_LT(r.displacement, 0.01f);
    // Exact zero over 30 s. The brakes can hold 4 * 1000 / 0.5 = 8000 N against a slope pull of
    // about 1464 N, so no wheel has a reason to turn.
    EXPECT_EQ(r.maxFrontRpm, 0.0f);
    EXPECT_EQ(r.maxRearRpm, 0.0f);
}

TEST_P(WheelStandstill, B4_RearBrakeAloneHoldsAndTheFrontStaysStill)
{
    const SlopeRun r = onSlope(t, false, [](ReferenceCar& c) { c.setRearBrake(4000.0f); }, 30.0);
    EXPECT_LT(r.displacement, 0.01f);
    // The front wheels have no brake, so they get a small tolerance where the braked case asks for
    // zero.
    EXPECT_LT(r.maxFrontRpm, 0.5f);
}

TEST_P(WheelStandstill, B5_WeakBrakeRollsDownSlowly)
{
    const float a = rollAcceleration(t, [](ReferenceCar& c) { c.setBrake(100.0f); });
    // The slope pulls with 1464 N and the brakes take 4 * 100 / 0.5 = 800 N. The remaining 664 N
    // move 1540 kg, wheel inertia included, at 0.43 m/s².
    EXPECT_NEAR(a, 0.43f, 0.2f * 0.43f);
}

TEST_P(WheelStandstill, B6_NoBrakeRollsFreely)
{
    const float a = rollAcceleration(t, [](ReferenceCar&) {});
    // The full 1464 N on the same 1540 kg, hence 0.95 m/s².
    EXPECT_NEAR(a, 0.95f, 0.1f * 0.95f);
}

TEST_P(WheelStandstill, B7_B8_ParkedAcrossTheSlopeDoesNotSlide)
{
    // Without brakes the car must hold too: it stands across the slope, so sideways grip does the
    // work.
    for (float brake : {4000.0f, 0.0f}) {
        TestEngine e;
        e->physics().configureVehicleSubsteps(5.0f, GetParam(), 1);
        ReferenceCar car;
        onSlope(e, true, [&](ReferenceCar& c) { c.setBrake(brake); }, 1.5, &car);
        const Vec3 atHold = car.position();
        e.seconds(28.5);
        const Vec3 end = car.position();
        // With the nose across, the car's right axis runs along the fall line, the direction in
        // which it would slide.
        const Vec3 side = car.root->transform().right();
        // Total creep measured from where it was placed (origin), then none after 1.5 s.
        EXPECT_LT(std::abs(glm::dot(end, side)), 0.02f) << "brake " << brake;
        EXPECT_LT(glm::length(end - atHold), 0.001f) << "brake " << brake;
    }
}

// ---------------------------------------------------------------------------------------------
// C. Geometry, contact and reports

TEST(WheelReports, C1_HitDataOnFlatGround)
{
    TestEngine t;
    GameObject& ground = makeGround(t.scene());
    ReferenceCar car = buildReferenceCar(t.scene());
    t.seconds(1.0);
    float sum = 0.0f;
    for (WheelCollider* w : car.wheels) {
        WheelHit h;
        ASSERT_TRUE(w->getGroundHit(h));
        EXPECT_NEAR(h.point.y, 0.0f, 0.001f);
        EXPECT_NEAR(h.normal.y, 1.0f, 1e-5f);
        // The three reported directions must be at right angles to each other, as slip and force
        // are split along them.
        EXPECT_NEAR(glm::dot(h.forwardDir, h.normal), 0.0f, 1e-5f);
        EXPECT_NEAR(glm::dot(h.sidewaysDir, h.normal), 0.0f, 1e-5f);
        EXPECT_NEAR(glm::dot(h.sidewaysDir, h.forwardDir), 0.0f, 1e-5f);
        EXPECT_NEAR(h.sidewaysDir.x, 1.0f, 1e-5f); // right of a car facing +z
        ASSERT_NE(h.collider, nullptr);
        EXPECT_EQ(&h.collider->gameObject(), &ground);
        sum += h.force;
    }
    // At rest the four loads together carry the weight, 14715 N, within 2 %.
    EXPECT_NEAR(sum, 1500.0f * kG, 0.02f * 1500.0f * kG);
}

TEST(WheelReports, C2_LoadOnASlopeIsTheNormalShare)
{
    TestEngine t;
    ReferenceCar car;
    onSlope(t, false, [](ReferenceCar& c) { c.setBrake(1000.0f); }, 2.0, &car);
    // The slope angle is in degrees and std::cos takes radians. The normal share is 14715 * 0.995,
    // about 14642 N.
    const float expected = 1500.0f * kG * std::cos(kSlope10 * kDegToRad);
    EXPECT_NEAR(totalLoad(car), expected, 0.02f * expected);
}

TEST(WheelReports, C3_SteeringTurnsAtTheKinematicYawRate)
{
    TestEngine t;
    makeGround(t.scene());
    ReferenceCar car = buildReferenceCar(t.scene());
    launch(t, car, 5.0f);
    car.setSteer(15.0f);
    t.seconds(1.5);
    const float v = car.forwardSpeed();
    const float yawRate = car.body->angularVelocity().y;
    // Yaw rate of a car whose wheels don't slip, with 2.6 m between the axles. At 5 m/s it is 5 *
    // 0.268 / 2.6 = 0.52 rad/s; the speed is read again because the car slows while coasting.
    const float kinematic = v * std::tan(15.0f * kDegToRad) / 2.6f;
    // Slip makes the real car turn a little less than this, so the band reaches further down than
    // up.
    EXPECT_GT(yawRate, 0.8f * kinematic); // positive yaw turns right (heading grows)
    EXPECT_LT(yawRate, 1.05f * kinematic);
}

TEST(WheelReports, C4_SpinFollowsTheDistanceAndThePoseComposes)
{
    TestEngine t;
    makeGround(t.scene());
    ReferenceCar car = buildReferenceCar(t.scene());
    launch(t, car, 5.0f);
    car.setSteer(10.0f);
    // The angle below is read as a pure rotation about the wheel's x axis, which any steer on this
    // wheel would spoil.
    car.wheels[2]->steerAngle = 0.0f;
    float spin = 0.0f;
    float last = 0.0f;
    const Vec3 start = car.position();
    auto angle = [&] {
        Vec3 p;
        Quat q;
        car.wheels[2]->getWorldPose(p, q);
        // Removing the rotation of the wheel's own transform leaves only the spin.
        const Quat rel = glm::inverse(car.wheels[2]->transform().rotation()) * q;
        // The result runs from -2 pi to 2 pi, so neighbouring readings can jump by full turns. The
        // loops below remove them.
        return 2.0f * std::atan2(rel.x, rel.w);
    };
    last = angle();
    float travelled = 0.0f;
    Vec3 prev = start;
    while (travelled < 10.0f) {
        t.step(1);
        const float a = angle();
        // The real change per step is about 0.2 rad at 5 m/s, far below half a turn, so bringing d
        // into -pi to pi is unambiguous.
        float d = a - last;
        while (d > 3.14159265f) d -= 6.2831853f;
        while (d < -3.14159265f) d += 6.2831853f;
        spin += d;
        last = a;
        // The car drives a curve, so the path is summed step by step and not taken from start to
        // end.
        travelled += glm::length(car.position() - prev);
        prev = car.position();
    }
    // Rolling without slip turns the wheel by distance over radius: 10 m at 0.5 m is 20 rad.
    EXPECT_NEAR(spin, travelled / 0.5f, 0.05f * travelled / 0.5f);
    // A steered front wheel: body rotation, then steer about up, then spin about the axle.
    Vec3 p;
    Quat q;
    car.wheels[0]->getWorldPose(p, q);
    // Spin about the axle leaves the axle's direction alone, so this compares body rotation and
    // steer whatever the spin angle is.
    const Vec3 axle = q * Vec3(1, 0, 0);
    const Vec3 expectedAxle = car.root->transform().rotation() * angleAxis(10.0f, Vec3(0, 1, 0)) * Vec3(1, 0, 0);
    EXPECT_NEAR(glm::dot(axle, expectedAxle), 1.0f, 1e-4f);
}

TEST(WheelReports, C5_WheelInTheAirSpinsFreelyAndBrakesToZero)
{
    TestEngine t;
    makeGround(t.scene());
    ReferenceCar car = buildReferenceCar(t.scene(), Vec3(0, 5, 0));
    // Keeps the car hanging at 5 m, so the wheel stays clear of the ground for the whole test.
    car.body->setUseGravity(false);
    t.step(3);
    WheelCollider& w = *car.wheels[0];
    EXPECT_FALSE(w.isGrounded());
    WheelHit h;
    EXPECT_FALSE(w.getGroundHit(h));
    // With no hit the report must come back cleared, not with values from an earlier contact.
    EXPECT_EQ(h.normal, Vec3(0.0f));
    EXPECT_NEAR(wheelDrop(w), w.suspensionDistance, 1e-5f);
    w.motorTorque = 350.0f;
    t.seconds(1.0);
    // I = 2.5 kg m^2: 140 rad/s^2 at first, less the 0.25 N m s damping.
    const float omega = w.rpm() * 2.0f * 3.14159265f / 60.0f;
    // Spin-up against linear damping: torque over damping is the final speed, 1400 rad/s,
    // approached as 1 - e^(-0.1) after 1 s, so about 133 rad/s.
    const float expected = 350.0f / 0.25f * (1.0f - std::exp(-0.25f / 2.5f * 1.0f));
    EXPECT_NEAR(omega, expected, 0.02f * expected);
    w.motorTorque = 0.0f;
    // The largest finite float. The brake may take the wheel to zero in one step but not past it.
    w.brakeTorque = 3.4028235e38f;
    // Starts above zero, so a stop registers as 0 and any reversal as a negative value.
    float minRpm = 1.0f;
    FixedProbe& p = probe(t, [&] { minRpm = std::min(minRpm, w.rpm()); });
    t.seconds(0.2);
    p.onFixed = nullptr;
    EXPECT_EQ(w.rpm(), 0.0f);
    EXPECT_GE(minRpm, 0.0f);
}

TEST(WheelReports, C6_DropOntoFlatGroundSettlesWithSmallRebound)
{
    TestEngine t;
    makeGround(t.scene());
    ReferenceCar car = buildReferenceCar(t.scene(), Vec3(0, 0.1f, 0));
    float minY = 1e9f, reboundPeak = -1e9f, minLoad = 1e9f;
    bool pastBottom = false;
    float lastY = 0.1f;
    FixedProbe& p = probe(t, [&] {
        const float y = car.position().y;
        // The first rise in height marks the bottom of the stroke. The flag then stays set and
        // splits the run into the fall and the rebound.
        if (!pastBottom && y > lastY) pastBottom = true;
        if (!pastBottom) minY = std::min(minY, y);
        if (pastBottom) reboundPeak = std::max(reboundPeak, y);
        lastY = y;
        for (WheelCollider* w : car.wheels) {
            WheelHit h;
            // Wheels off the ground are left out; a grounded one may push with any force from zero
            // up but must not pull.
            if (w->getGroundHit(h)) minLoad = std::min(minLoad, h.force);
        }
    });
    t.seconds(2.5);
    p.onFixed = nullptr;
    EXPECT_NEAR(car.position().y, 0.0f, 0.002f);
    // First overshoot below rest, then at most 15 % of it back above rest.
    ASSERT_LT(minY, 0.0f);
    EXPECT_LE(reboundPeak, 0.15f * -minY);
    EXPECT_GE(minLoad, 0.0f);
}

TEST(WheelReports, C7_SlipAngleOnSteadyCirclesCrossesTheSkidThreshold)
{
    for (auto [radius, expected] : {std::pair{30.0f, 0.04f}, std::pair{15.0f, 0.09f}}) {
        TestEngine t;
        makeGround(t.scene());
        ReferenceCar car = buildReferenceCar(t.scene());
        launch(t, car, 10.0f);
        // First guess from geometry alone: about 5 degrees for 30 m and 10 for 15 m. The probe
        // corrects it for slip.
        float steer = std::atan(2.6f / radius) * kRadToDeg;
        // Hold 10 m/s and the yaw rate of the circle.
        FixedProbe& p = probe(t, [&, r = radius] {
            const float v = car.forwardSpeed();
            // The speed error times 800, limited to 300 N·m per wheel, plus a constant 60 to
            // offset losses.
            car.setMotor(std::clamp((10.0f - v) * 800.0f, -300.0f, 300.0f) + 60.0f);
            const float err = 10.0f / r - car.body->angularVelocity().y;
            // The correction adds up from step to step, so steer settles where the yaw rate
            // matches 10 / r, 0.33 or 0.67 rad/s. It can't go below zero or above 35 degrees.
            steer = std::clamp(steer + err * 2.0f, 0.0f, 35.0f);
            car.setSteer(steer);
        });
        t.seconds(8.0);
        float alpha = 0.0f;
        for (WheelCollider* w : car.wheels) {
            WheelHit h;
            ASSERT_TRUE(w->getGroundHit(h));
            alpha += std::abs(h.sidewaysSlip) / 4.0f;
        }
        p.onFixed = nullptr;
        EXPECT_NEAR(car.forwardSpeed(), 10.0f, 0.3f);
        EXPECT_NEAR(alpha, expected, 0.25f * expected) << "radius " << radius;
        // Tests the side of the 0.07 threshold separately, since the 25 % tolerance would accept
        // 0.0675 on the small circle.
        if (radius > 20.0f) EXPECT_LT(alpha, 0.07f);
        else EXPECT_GT(alpha, 0.07f);
    }
}

// ---------------------------------------------------------------------------------------------
// D. Robustness

TEST(WheelRobustness, D1_FastCarDoesNotPassAThinWall)
{
    TestEngine t;
    makeGround(t.scene());
    GameObject& wall = t.scene().createObject("wall");
    wall.transform().setPosition(Vec3(0, 1, 12));
    wall.addComponent<BoxCollider>(Vec3(10.0f, 2.0f, 0.1f));
    ReferenceCar car = buildReferenceCar(t.scene());
    // At 30 m/s the car moves 0.6 m per step, six times the wall's thickness, so it could jump
    // across between two steps. The run-up uses 3.6 m of the 12.
    launch(t, car, 30.0f);
    t.seconds(2.0);
    EXPECT_LT(car.position().z + 2.1f, 12.0f); // the nose stays on this side
}

TEST(WheelRobustness, D2_CurbIsClimbedWithTheRayPoppingUp)
{
    TestEngine t;
    makeGround(t.scene());
    GameObject& curb = t.scene().createObject("curb");
    curb.transform().setPosition(Vec3(0, 0.05f, 10));
    curb.addComponent<BoxCollider>(Vec3(10.0f, 0.1f, 10.0f)); // top at 0.1, starts at z = 5
    ReferenceCar car = buildReferenceCar(t.scene());
    launch(t, car, 2.0f);
    // Simple on-off control that keeps about 2 m/s while the curb slows the car.
    FixedProbe& p = probe(t, [&] { car.setMotor(car.forwardSpeed() < 2.0f ? 300.0f : 0.0f); });
    // Six seconds at this speed lead to about z = 12, short of the curb's far end at 15.
    t.seconds(6.0);
    p.onFixed = nullptr;
    ASSERT_TRUE(std::isfinite(car.position().y));
    EXPECT_GT(car.position().z, 8.0f);        // both axles on the curb
    EXPECT_NEAR(car.position().y, 0.1f, 0.02f);
}

TEST(WheelRobustness, D3_OverloadedBodyRestsOnTheBumpStops)
{
    TestEngine t;
    makeGround(t.scene());
    ReferenceCarOptions o;
    o.mass = 4500.0f;
    ReferenceCar car = buildReferenceCar(t.scene(), Vec3(0.0f), Quat(1, 0, 0, 0), o);
    // Set after the car is built, so that the springs carry a third of the real 4500 kg and bottom
    // out.
    for (WheelCollider* w : car.wheels) w->setSprungMass(375.0f); // springs tuned for 1 500 kg
    t.seconds(5.0);
    for (WheelCollider* w : car.wheels) {
        const float drop = wheelDrop(*w);
        EXPECT_NEAR(drop, 0.0f, 1e-3f); // fully compressed
        WheelHit h;
        ASSERT_TRUE(w->getGroundHit(h));
        Vec3 centre;
        Quat q;
        w->getWorldPose(centre, q);
        // The ground is at y = 0, so the height of the wheel's lowest point is also its depth of
        // penetration.
        EXPECT_GT(centre.y - w->radius, -0.01f); // the wheel sinks less than 1 cm
        EXPECT_TRUE(std::isfinite(h.force));
    }
}

TEST(WheelRobustness, D4_RaysIgnoreTheOwnBodyAndTriggers)
{
    TestEngine t;
    GameObject& ground = makeGround(t.scene());
    GameObject& zone = t.scene().createObject("zone under the car");
    zone.transform().setPosition(Vec3(0, 0.3f, 0));
    // The zone spans y from 0.1 to 0.5 under the whole car, so the suspension rays must pass
    // through it to find the ground.
    zone.addComponent<BoxCollider>(Vec3(4.0f, 0.4f, 6.0f)).setIsTrigger(true);
    ReferenceCar car = buildReferenceCar(t.scene()); // the ray starts inside the shell
    t.seconds(2.0);
    for (WheelCollider* w : car.wheels) {
        WheelHit h;
        ASSERT_TRUE(w->getGroundHit(h));
        EXPECT_EQ(&h.collider->gameObject(), &ground);
        // The same rest drop as without the zone, so the trigger has not shortened a ray.
        EXPECT_NEAR(wheelDrop(*w), 0.15f, 0.002f);
    }
}

TEST(WheelRobustness, D5_ResultsDoNotDependOnTheStep)
{
    // Fields are named after the cases whose setups are repeated: A1, A3 and B3.
    struct Result {
        float a1;
        float a3;
        float b3;
    };
    auto run = [](float fixedDt) {
        Result r{};
        {
            TestEngine t;
            // Set before the scene is built and stepped, so the whole run uses one step length.
            // Each case has its own block and so starts with a fresh engine.
            t->time().setFixedDeltaTime(fixedDt);
            makeGround(t.scene());
            ReferenceCar car = buildReferenceCar(t.scene());
            t.step(2);
            car.setMotor(350.0f);
            t.seconds(5.0);
            r.a1 = car.forwardSpeed();
        }
        {
            TestEngine t;
            t->time().setFixedDeltaTime(fixedDt);
            makeGround(t.scene());
            ReferenceCar car = buildReferenceCar(t.scene());
            launch(t, car, 10.0f);
            car.setRearBrake(4000.0f);
            r.a3 = runToStop(t, car).distance;
        }
        {
            TestEngine t;
            t->time().setFixedDeltaTime(fixedDt);
            r.b3 = onSlope(t, false, [](ReferenceCar& c) { c.setBrake(1000.0f); }, 10.0).displacement;
        }
        return r;
    };
    // The same seconds at 50 Hz and at 200 Hz, so the fine run takes four times as many steps.
    const Result slow = run(0.02f);
    const Result fast = run(0.005f);
    EXPECT_NEAR(fast.a1, slow.a1, 0.05f * slow.a1);
    EXPECT_NEAR(fast.a3, slow.a3, 0.05f * slow.a3);
    // Creep is close to zero, where a relative comparison says nothing, so each run must meet the
    // absolute limit.
    EXPECT_LT(fast.b3, 0.01f);
    EXPECT_LT(slow.b3, 0.01f);
}

// ---------------------------------------------------------------------------------------------
// Units the game's thresholds rely on.

TEST(WheelCurve, ShapeAndDefaults)
{
    // In order: slip and value at the peak, slip and value where the curve levels off, then
    // stiffness.
    const WheelFrictionCurve side{0.2f, 1.0f, 0.5f, 0.75f, 1.0f};
    EXPECT_FLOAT_EQ(side.evaluate(0.0f), 0.0f);
    EXPECT_FLOAT_EQ(side.evaluate(0.2f), 1.0f);
    // The curve depends on the size of the slip only; callers supply the direction of the force.
    EXPECT_FLOAT_EQ(side.evaluate(-0.2f), 1.0f);
    EXPECT_FLOAT_EQ(side.evaluate(0.5f), 0.75f);
    EXPECT_FLOAT_EQ(side.evaluate(3.0f), 0.75f);
    EXPECT_NEAR(side.evaluate(0.07f), 0.58f, 0.01f); // 58 % of peak grip at the skid threshold
    const WheelFrictionCurve fwd{};
    // The rise to the peak is curved: with x = 0.3 / 0.4 = 0.75, 2x - x² gives 0.94, not 0.75.
    EXPECT_NEAR(fwd.evaluate(0.3f), 0.94f, 0.01f);
    WheelFrictionCurve soft = fwd;
    soft.stiffness = 0.2f;
    // Stiffness scales the value and leaves the slip axis alone: the peak at 0.4 drops from 1 to
    // 0.2.
    EXPECT_FLOAT_EQ(soft.evaluate(0.4f), 0.2f);
    const WheelCollider w;
    EXPECT_EQ(w.sidewaysFriction.extremumSlip, 0.2f);
    EXPECT_EQ(w.forwardFriction.asymptoteValue, 0.5f);
    EXPECT_EQ(w.suspensionSpring.spring, 35000.0f);
}

// The implicit updates step on these slopes; a wrong one shows as chatter or sluggish grip.
TEST(WheelCurve, CombinedSlipSlopesMatchTheForces)
{
    const WheelFrictionCurve fwd{0.4f, 1.0f, 0.8f, 0.5f, 1.0f};
    const WheelFrictionCurve side{0.2f, 1.0f, 0.5f, 0.75f, 0.8f};
    // Both signs, values below and beyond the peak and exact zero, where a formula that divides by
    // the combined slip would break down.
    for (float sx : {-1.0f, -0.5f, -0.1f, 0.0f, 0.05f, 0.3f, 0.7f}) {
        for (float a : {-0.6f, -0.1f, 0.0f, 0.03f, 0.15f, 0.4f}) {
            float fx, fy, dfx, dfy;
            detail::tyreForceSlopes(fwd, side, sx, a, 1000.0f, fx, fy, dfx, dfy);
            float fx2, fy2;
            detail::tyreForce(fwd, side, sx, a, 1000.0f, fx2, fy2);
            // Both functions have to return the same force, or a solver would step on the slope of
            // a different curve.
            EXPECT_NEAR(fx, fx2, 1e-2f);
            EXPECT_NEAR(fy, fy2, 1e-2f);
            const float e = 1e-3f;
            float xp, yp, xm, ym;
            detail::tyreForce(fwd, side, sx + e, a, 1000.0f, xp, yp);
            detail::tyreForce(fwd, side, sx - e, a, 1000.0f, xm, ym);
            // Central difference with the other slip held fixed. The allowance of 20 plus 1 %
            // covers the error of a finite step on a curved function in float.
            EXPECT_NEAR(dfx, (xp - xm) / (2 * e), 20.0f + 0.01f * std::abs(dfx)) << sx << " " << a;
            detail::tyreForce(fwd, side, sx, a + e, 1000.0f, xp, yp);
            detail::tyreForce(fwd, side, sx, a - e, 1000.0f, xm, ym);
            EXPECT_NEAR(dfy, (yp - ym) / (2 * e), 20.0f + 0.01f * std::abs(dfy)) << sx << " " << a;
        }
    }
}

TEST(WheelInputs, HugeAndNonFiniteInputsStayFinite)
{
    TestEngine t;
    makeGround(t.scene());
    ReferenceCar car = buildReferenceCar(t.scene());
    launch(t, car, 8.0f);
    // Each wheel gets a different bad value: NaN and the largest float as drive, infinity and the
    // largest float as brake. One bad wheel must not spread to the body.
    car.wheels[0]->motorTorque = std::numeric_limits<float>::quiet_NaN();
    car.wheels[1]->motorTorque = 3.4028235e38f;
    car.wheels[2]->brakeTorque = std::numeric_limits<float>::infinity();
    car.wheels[3]->brakeTorque = 3.4028235e38f;
    // Opposes the equally large brake on the same wheel. The check at the end expects the brake to
    // win with an exact zero.
    car.wheels[3]->motorTorque = -3.4028235e38f;
    car.wheels[0]->steerAngle = std::numeric_limits<float>::infinity();
    t.seconds(1.0);
    EXPECT_TRUE(std::isfinite(car.position().x) && std::isfinite(car.position().z));
    for (WheelCollider* w : car.wheels) {
        EXPECT_TRUE(std::isfinite(w->rpm()));
        WheelHit h;
        // The return value is ignored on purpose of the check: the report has to be finite whether
        // or not the wheel touches the ground.
        w->getGroundHit(h);
        EXPECT_TRUE(std::isfinite(h.forwardSlip) && std::isfinite(h.sidewaysSlip) && std::isfinite(h.force));
    }
    EXPECT_EQ(car.wheels[2]->rpm(), 0.0f);
    EXPECT_EQ(car.wheels[3]->rpm(), 0.0f);
}
