/*
 * Drives simulated vehicles through CarController and checks what the physics makes of it: gears,
 * top speed, reversing, steering, traction control and standing still. Each test builds its own
 * DriveRig, which holds the controller, the rigid body and the engine that is stepped. Input goes
 * in as Move(steer, accel, footbrake, handbrake), either straight to the controller for one
 * decision or through r.drive(seconds, ...) for a stretch of time. The two parameterised suites
 * run over the list from everyVehicle(), while the plain tests name a type and index. Wheel
 * torques are compared with values worked out from the controller's own fields, so retuning a
 * vehicle seldom breaks them.
 */
#include <cmath>
#include <limits>
#include <optional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "support/drive_rig.h"
#include "support/vehicle_cases.h"

using namespace platform;
using game::CarController;
using game::SpeedType;
using game::VehicleType;
using testing_support::DriveRig;
using testing_support::everyVehicle;
using testing_support::VehicleCase;

namespace {

// Measured on the rigid body, not taken from CurrentSpeed(), so the cap is checked against the
// physics. The result is in the vehicle's own unit, the one m_Topspeed is given in: 10 m/s reads
// as 36 for a km/h vehicle.
float unitSpeed(const DriveRig& r)
{
    const float k = r.car->m_SpeedType == SpeedType::MPH ? game::kMsToMph : game::kMsToKph;
    return glm::length(r.body->velocity()) * k;
}

class EveryVehicle : public testing::TestWithParam<VehicleCase> {};
class Reversing : public testing::TestWithParam<VehicleCase> {};

} // namespace

// From rest with the accelerator down: speed builds, the box shifts up one gear at a time at
// the band edges with the engine sound dipped for the shift, and the cap holds the top speed in
// the vehicle's own unit.
TEST_P(EveryVehicle, FullThrottleShiftsUpAtTheBandEdgesAndHoldsTheTopSpeed)
{
    DriveRig r(GetParam().kind, GetParam().index);
    CarController& car = *r.car;
    const float n = CarController::NoOfGears;
    AudioSource& engine = *car.audioCar->audioSource;

    // One entry per upshift, opened on the first frame with the sound dipped. The old gear is
    // still engaged during the dip, so m_GearNum names the gear being left.
    struct Shift {
        int from;
        float fraction; // speed / top speed when the gearbox decided
        int framesDipped = 0;
    };
    std::vector<Shift> shifts;
    int gear = car.m_GearNum;
    float capped = 0.0f, anyTime = 0.0f;
    int frames = 0;
    // 16 simulated seconds at 60 steps each.
    for (int i = 0; i < 60 * 16; ++i) {
        r.t.step();
        // Read after the physics step but before Move, so it includes whatever the wheels added
        // since the cap was last applied.
        anyTime = std::max(anyTime, unitSpeed(r));
        if (engine.volume == 0.3f) {
            // Later frames of the same dip find the same gear in the last entry and just add to
            // its count. The fraction divides mph by the top speed in the vehicle's own unit, as
            // the gearbox does.
            if (shifts.empty() || shifts.back().from != car.m_GearNum)
                shifts.push_back({car.m_GearNum, std::fabs(car.CurrentSpeed() / car.m_Topspeed)});
            ++shifts.back().framesDipped;
        }
        car.Move(0, 1, 0, 0);
        // Move has just applied the cap, so this reading may not exceed the top speed by more than
        // rounding.
        capped = std::max(capped, unitSpeed(r));
        ASSERT_GE(car.m_GearNum, gear) << "no downshift under full throttle";
        ASSERT_LE(car.m_GearNum, gear + 1) << "one gear at a time";
        gear = car.m_GearNum;
        if (i == 120) {
            EXPECT_GT(r.mph(), 5.0f) << "gains speed";
        }
        ++frames;
    }
    EXPECT_NEAR(capped, car.m_Topspeed, 0.01f * car.m_Topspeed) << "reaches and holds the top speed";
    EXPECT_LE(capped, car.m_Topspeed * (1.0f + 1e-5f));
    EXPECT_LE(anyTime, car.m_Topspeed * 1.02f) << "between two drive steps the overshoot is one frame's worth";

    // Bands are measured on the mph scale against m_Topspeed in its own unit, so a km/h vehicle
    // tops out in a lower gear.
    const float topFraction = r.entry.topSpeedMph() / car.m_Topspeed;
    // Gears count from 0. The ceil puts a speed exactly on an edge in the lower band, since a
    // shift needs more than the edge. With five gears and a km/h vehicle, 0.62 * 5 = 3.1 rounds up
    // to 4 and gives gear 3; a fraction of 1 gives gear 4.
    const int expectedTopGear = std::min(CarController::NoOfGears - 1, static_cast<int>(std::ceil(topFraction * n)) - 1);
    EXPECT_EQ(car.m_GearNum, expectedTopGear);
    // Starting in gear 0 and going up one at a time, the number of shifts equals the index of the
    // last gear.
    ASSERT_EQ(static_cast<int>(shifts.size()), expectedTopGear);
    for (const Shift& s : shifts) {
        SCOPED_TRACE(s.from);
        // Upper edge of the band being left. With five gears, leaving gear 1 has its edge at 2 / 5
        // = 0.4, and the shift must be decided between 0.4 and 0.52.
        const float edge = static_cast<float>(s.from + 1) / n;
        EXPECT_GT(s.fraction, edge);
        EXPECT_LT(s.fraction, edge + 0.12f) << "checked every 0.3 s, so late by at most that";
        EXPECT_NEAR(s.framesDipped, 0.3 * 60, 2) << "the engine is quieter for the shift delay";
    }
    // The last shift is over and the sound is back at full volume.
    EXPECT_EQ(engine.volume, 1.0f);
}

// Footbrake −1 drives backwards on all four wheels; the handbrake stops a moving vehicle with
// the rear wheels locked.
TEST_P(Reversing, ReversesWithTheFootbrakeAndStopsWithTheHandbrake)
{
    {
        // This rig lives in its own scope, so the handbrake part below starts with a fresh vehicle
        // at rest.
        DriveRig r(GetParam().kind, GetParam().index);
        r.drive(2.0, 0, 0, -1, 0);
        EXPECT_LT(r.forwardSpeed(), -1.0f);
        for (auto& wheel : r.car->Wheel_Colliders) {
            // Reverse torque goes to each wheel whole; it is not divided among the wheels as
            // forward torque is.
            EXPECT_FLOAT_EQ(wheel->motorTorque, -r.car->ReverseTorque);
            EXPECT_EQ(wheel->brakeTorque, 0.0f);
        }
    }
    DriveRig r(GetParam().kind, GetParam().index);
    CarController& car = *r.car;
    r.drive(4.0, 0, 1, 0, 0);
    // Without real speed here, the sliding distance checked below would prove nothing.
    ASSERT_GT(r.forwardSpeed(), 4.0f);
    const Vec3 before = r.vehicle->transform().position();
    r.drive(0.1, 0, 0, 0, 1);
    // Wheels 2 and 3 are the rear pair.
    EXPECT_EQ(car.Wheel_Colliders[2]->brakeTorque, std::numeric_limits<float>::max());
    EXPECT_EQ(car.Wheel_Colliders[2]->rpm(), 0.0f) << "locked at once";
    EXPECT_EQ(car.Wheel_Colliders[3]->rpm(), 0.0f);
    r.drive(8.0, 0, 0, 0, 1);
    EXPECT_LT(glm::length(r.body->velocity()), 0.05f);
    EXPECT_GT(glm::distance(before, r.vehicle->transform().position()), 1.0f) << "slid to a stop, not teleported";
    // A brake torque of the largest float overflows to infinity as soon as it is scaled up, and
    // this shows that no such value reached the position.
    EXPECT_TRUE(std::isfinite(r.vehicle->transform().position().x));
}

INSTANTIATE_TEST_SUITE_P(Vehicles, EveryVehicle, testing::ValuesIn(everyVehicle()), testing_support::vehicleCaseName);
INSTANTIATE_TEST_SUITE_P(Vehicles, Reversing, testing::ValuesIn(everyVehicle()), testing_support::vehicleCaseName);

TEST(Drive, InputsAreClampedAndAPositiveFootbrakeIsNoBrake)
{
    DriveRig r(VehicleType::Truck, 1); // four-wheel drive: every wheel gets drive torque
    CarController& car = *r.car;
    struct Case {
        float accel, footbrake;
        float motor; // per wheel, as a share of the torque of full accel
        float reverse; // share of ReverseTorque, negative motor
    };
    // Worked out once for gear 0. The loop takes no physics step, so the truck stays at rest in
    // that gear.
    const float full = car.m_CurrentTorque / 4.0f * car.gearRatio[0];
    // An accel of 2.5 counts as 1 and one of -1 as 0; a footbrake of -3 counts as -1 and one of
    // 0.7 as 0. In the fourth case both pedals are down and reverse wins: each wheel gets minus
    // half of ReverseTorque and no forward share.
    for (const Case c : {Case{1.0f, 0.7f, 1.0f, 0.0f}, Case{2.5f, 0.0f, 1.0f, 0.0f}, Case{0.5f, 0.0f, 0.5f, 0.0f},
                         Case{1.0f, -0.5f, 0.0f, 0.5f}, Case{0.0f, -3.0f, 0.0f, 1.0f}, Case{-1.0f, 0.0f, 0.0f, 0.0f}}) {
        SCOPED_TRACE(testing::Message() << "accel " << c.accel << " footbrake " << c.footbrake);
        // Traction control changes this value while driving; the reset gives each case the same
        // starting torque.
        car.m_CurrentTorque = car.EngineTorque;
        car.Move(0, c.accel, c.footbrake, 0);
        for (auto& wheel : car.Wheel_Colliders) {
            EXPECT_NEAR(wheel->motorTorque, c.motor * full - c.reverse * car.ReverseTorque, 1.0f);
            EXPECT_EQ(wheel->brakeTorque, 0.0f);
        }
    }
    // At a standstill the steering limit is still MaxSteerInput, so a steer input of 7 clamped to
    // 1 gives exactly that angle.
    car.Move(7.0f, 0, 0, 0);
    EXPECT_FLOAT_EQ(car.Wheel_Colliders[0]->steerAngle, car.MaxSteerInput);
}

TEST(Drive, DriveTypeChoosesTheDrivenWheels)
{
    struct Case {
        VehicleType kind;
        int index;
        bool front, rear;
    };
    for (const Case c : {Case{VehicleType::Car, 0, true, false}, Case{VehicleType::Car, 1, false, true},
                         Case{VehicleType::Car, 3, true, true}}) {
        DriveRig r(c.kind, c.index);
        SCOPED_TRACE(r.entry.name);
        r.car->Move(0, 1, 0, 0);
        // The torque is split evenly over the driven wheels: out of 800, two wheels would get 400
        // each and four would get 200, before the ratio of first gear.
        const float share = r.car->m_CurrentTorque / (c.front && c.rear ? 4.0f : 2.0f) * r.car->gearRatio[0];
        for (int i = 0; i < 4; ++i) {
            // Wheels 0 and 1 are the front axle, 2 and 3 the rear.
            const bool driven = i < 2 ? c.front : c.rear;
            EXPECT_FLOAT_EQ(r.car->Wheel_Colliders[i]->motorTorque, driven ? share : 0.0f) << i;
        }
    }
}

// The steering limit falls by a degree every 3 mph and is held at 0 beyond three times the
// standstill limit, so the wheels never turn against the player.
TEST(Drive, SteeringLimitFallsWithSpeedAndStopsAtZero)
{
    DriveRig r(VehicleType::Car, 0);
    CarController& car = *r.car;
    car.Move(1, 0, 0, 0);
    EXPECT_FLOAT_EQ(car.Wheel_Colliders[0]->steerAngle, car.MaxSteerInput);
    EXPECT_FLOAT_EQ(car.Wheel_Colliders[1]->steerAngle, car.MaxSteerInput);
    car.Move(-0.5f, 0, 0, 0);
    EXPECT_FLOAT_EQ(car.Wheel_Colliders[0]->steerAngle, -0.5f * car.MaxSteerInput);

    r.drive(8.0, 0, 1, 0, 0);
    r.t.step();
    // Read with no step between here and Move, so Move works out its limit from this same speed.
    // At 36 mph the limit would be 12 degrees lower than at rest.
    const float speed = car.CurrentSpeed();
    ASSERT_GT(speed, 30.0f);
    car.Move(1, 1, 0, 0);
    EXPECT_NEAR(car.MaximumSteerAngle, car.MaxSteerInput - speed / 3.0f, 1e-3f);
    EXPECT_NEAR(car.m_SteerAngle, car.MaximumSteerAngle, 1e-5f);

    // 0 tests the exact speed at which the limit reaches zero. At 15 mph more the bare formula
    // would give -5 degrees, which would steer the wrong way.
    for (const float over : {0.0f, 15.0f}) {
        // Raised so that the top speed cap in Move cannot pull down the velocity set below.
        car.m_Topspeed = 500.0f;
        const float mph = 3.0f * car.MaxSteerInput + over;
        r.body->setVelocity(r.vehicle->transform().forward() * (mph / game::kMsToMph));
        car.Move(1, 0, 0, 0);
        EXPECT_EQ(car.MaximumSteerAngle, 0.0f) << mph << " mph";
        EXPECT_EQ(car.Wheel_Colliders[0]->steerAngle, 0.0f);
    }
}

TEST(Drive, SteeringRightTurnsTheHeadingRight)
{
    for (VehicleType kind : {VehicleType::Car, VehicleType::Bus, VehicleType::Truck}) {
        DriveRig r(kind, 0);
        SCOPED_TRACE(r.entry.name);
        r.drive(2.0, 0, 1, 0, 0);
        r.drive(2.0, 1, 0.3f, 0, 0);
        const float yaw = r.vehicle->transform().eulerAngles().y;
        // A left turn of up to half a circle would read below 20 or above 180, whichever way the
        // angle wraps, so the two bounds rule it out.
        EXPECT_GT(yaw, 20.0f);
        EXPECT_LT(yaw, 180.0f);
    }
}

TEST(Drive, TightestTurnIsWiderForTheBus)
{
    // Half a circle at walking pace on full lock: the distance across is the turning diameter.
    auto diameter = [](VehicleType kind) {
        DriveRig r(kind, 1);
        const Vec3 start = r.vehicle->transform().position();
        float widest = 0.0f;
        r.drive(20.0, 1, 1, 0, 0, [&] {
            // The farthest point of a circle from any point on it is one diameter away. Keeping
            // the maximum means the vehicle may drive on past the half circle.
            widest = std::max(widest, glm::distance(start, r.vehicle->transform().position()));
            if (r.mph() > 6.0f) r.car->Move(1, 0, 0, 0); // hold a walking pace
        });
        return widest;
    };
    const float car = diameter(VehicleType::Car);
    const float bus = diameter(VehicleType::Bus);
    EXPECT_LT(car, 14.0f);
    EXPECT_GT(bus, 1.5f * car);
}

// Traction control lowers the torque while a driven wheel spins and gives it back once it grips.
TEST(Drive, TractionControlLowersTheTorqueWhileDrivenWheelsSpin)
{
    DriveRig r(VehicleType::Car, 1); // rear-wheel drive
    CarController& car = *r.car;
    r.drive(2.0, 0, 1, 0, 0);
    EXPECT_FLOAT_EQ(car.m_CurrentTorque, car.EngineTorque) << "normal grip: no cut";

    // The rear wheels alone lose their grip, and they are the ones this car drives.
    for (int i = 2; i < 4; ++i) car.Wheel_Colliders[i]->forwardFriction.stiffness = 0.15f;
    float lowest = car.m_CurrentTorque;
    float peakSlip = 0.0f;
    r.drive(1.0, 0, 1, 0, 0, [&] {
        lowest = std::min(lowest, car.m_CurrentTorque);
        WheelHit hit;
        if (car.Wheel_Colliders[2]->getGroundHit(hit)) peakSlip = std::max(peakSlip, hit.forwardSlip);
    });
    // Confirms that the wheels did slip far enough for traction control to act; otherwise the
    // torque check below would have no cause behind it.
    EXPECT_GE(peakSlip, car.m_SlipLimit);
    EXPECT_LT(lowest, car.EngineTorque - 200.0f);

    for (int i = 2; i < 4; ++i) car.Wheel_Colliders[i]->forwardFriction.stiffness = 1.0f;
    // Two seconds are about 120 steps, enough to give back 1200 at 10 a step.
    r.drive(2.0, 0, 1, 0, 0);
    EXPECT_FLOAT_EQ(car.m_CurrentTorque, car.EngineTorque) << "raised by 10 a step, capped at EngineTorque";
}

// The steer helper turns the velocity with the body only while every wheel touches the ground.
TEST(Drive, WheelInTheAirStopsTheSteerHelper)
{
    for (const bool lifted : {false, true}) {
        SCOPED_TRACE(lifted ? "rear right wheel in the air" : "all wheels down");
        DriveRig r(VehicleType::Car, 0);
        CarController& car = *r.car;
        r.body->setFreezeRotation(true); // three wheels must not let it tip over
        if (lifted) {
            // Two metres up, the wheel's suspension no longer reaches the ground.
            Transform& wheel = car.Wheel_Colliders[3]->transform();
            wheel.setLocalPosition(wheel.localPosition() + Vec3(0, 2, 0));
        }
        r.drive(0.5, 0, 0, 0, 0);
        WheelHit hit;
        ASSERT_EQ(car.Wheel_Colliders[3]->getGroundHit(hit), !lifted);

        const float old = car.m_OldRotation;
        // The body jumps 5 degrees to the right while the velocity still points along z, so any
        // sideways speed after Move comes from the steer helper.
        r.vehicle->transform().setRotation(quatFromEuler({0, old + 5.0f, 0}));
        r.body->setVelocity({0, 0, 5});
        car.Move(0, 0, 0, 0);
        const Vec3 v = r.body->velocity();
        if (lifted) {
            // The helper gives up before it stores the new heading, so the old one stays.
            EXPECT_EQ(car.m_OldRotation, old);
            EXPECT_NEAR(v.x, 0.0f, 1e-4f);
        } else {
            EXPECT_NEAR(car.m_OldRotation, old + 5.0f, 1e-3f);
            // Heading of the velocity, with z as straight ahead and x to the right. A helper
            // strength of 0.6 would turn it by 3 of the 5 degrees.
            const float turned = std::atan2(v.x, v.z) * kRadToDeg;
            EXPECT_NEAR(turned, 5.0f * car.m_SteerHelper, 1e-2f);
        }
    }
}

TEST(Drive, NoControlHoldsTheVehicle)
{
    DriveRig r(VehicleType::Bus, 0);
    CarController& car = *r.car;
    r.drive(3.0, 0, 1, 0, 0);
    ASSERT_GT(r.mph(), 8.0f);
    car.canControll = false;
    // Steer, accel and reverse are all pressed, and none of them may reach the wheels.
    r.drive(6.0, 1, 1, -1, 0);
    for (auto& wheel : car.Wheel_Colliders) {
        EXPECT_EQ(wheel->motorTorque, 0.0f);
        EXPECT_EQ(wheel->brakeTorque, CarController::kHoldTorque);
        EXPECT_EQ(wheel->steerAngle, 0.0f) << "steering is not touched either";
    }
    EXPECT_LT(glm::length(r.body->velocity()), 0.02f);
    // Taken once the bus has stopped; full throttle must then not move it by a centimetre.
    const Vec3 held = r.vehicle->transform().position();
    r.drive(3.0, 0, 1, 0, 0);
    EXPECT_LT(glm::distance(held, r.vehicle->transform().position()), 0.01f);
}

TEST(Drive, ParkedVehicleStandsStillOnFlatGroundAndOnASlopeWithTheHandbrake)
{
    struct Case {
        const char* what;
        float pitch;
        float handbrake;
    };
    // A 10 % grade is about 5.7 degrees. A positive pitch points the nose down.
    const float slope = testing_support::slopeDegrees(0.10f);
    for (const Case c : {Case{"flat, no input", 0.0f, 0.0f}, Case{"10 % slope nose down, handbrake", slope, 1.0f},
                         Case{"10 % slope nose up, handbrake", -slope, 1.0f}}) {
        for (VehicleType kind : {VehicleType::Car, VehicleType::Bus, VehicleType::Truck}) {
            DriveRig::Options options;
            options.groundPitch = c.pitch;
            // The vehicle comes to rest during the first drive below instead, with the handbrake
            // of the case already applied.
            options.settle = false;
            DriveRig r(kind, 0, options);
            SCOPED_TRACE(testing::Message() << c.what << ", " << r.entry.name);
            r.drive(2.0, 0, 0, 0, c.handbrake);
            const Vec3 parked = r.vehicle->transform().position();
            r.drive(10.0, 0, 0, 0, c.handbrake);
            // A centimetre in ten seconds catches a slow creep that a single look at the speed
            // could miss.
            EXPECT_LT(glm::distance(parked, r.vehicle->transform().position()), 0.01f);
            EXPECT_LT(glm::length(r.body->velocity()), 0.005f);
        }
    }
}

// Counterpart of the parked test: a 10 % slope is enough to set a vehicle moving when nothing
// holds it.
TEST(Drive, WithoutTheHandbrakeAVehicleRollsDownASlope)
{
    DriveRig::Options options;
    options.groundPitch = testing_support::slopeDegrees(0.10f);
    DriveRig r(VehicleType::Car, 1, options);
    r.drive(3.0, 0, 0, 0, 0);
    EXPECT_GT(r.forwardSpeed(), 1.0f) << "nose down: it rolls forward";
}
