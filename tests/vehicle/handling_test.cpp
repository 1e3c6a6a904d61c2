// Every shipped vehicle against the handling targets of its class (docs/handling.md), driven
// through the player's own controls on flat ground.
#include <cmath>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "support/handling.h"

namespace {

using game::VehicleType;
using namespace testing_support;

struct Targets {
    float brake30;         // m, BRAKE from 30 km/h
    float brake50;         // m, from 50 km/h (cars)
    float lateralG;        // most at full lock and 35 km/h
    float to30Lo, to30Hi;  // s, buses and trucks
    float to50Lo, to50Hi;  // s, cars
};

constexpr Targets kCar{10.0f, 25.0f, 0.92f, 0.0f, 0.0f, 3.4f, 4.8f};
constexpr Targets kHeavy{14.0f, 0.0f, 0.55f, 5.0f, 8.0f, 0.0f, 0.0f};

struct Case {
    VehicleType kind;
    int index;
    bool car() const { return kind == VehicleType::Car; }
    const Targets& targets() const { return car() ? kCar : kHeavy; }
};

std::vector<Case> everyVehicle()
{
    std::vector<Case> out;
    for (VehicleType kind : {VehicleType::Car, VehicleType::Bus, VehicleType::Truck}) {
        const auto n = scenes::loadVehicles(VELMORA_SOURCE_DATA_DIR, kind).vehicles.size();
        for (std::size_t i = 0; i < n; ++i) out.push_back({kind, static_cast<int>(i)});
    }
    return out;
}

std::string caseName(const testing::TestParamInfo<Case>& info)
{
    return std::string(game::kindPrefix(info.param.kind)) + std::to_string(info.param.index);
}

class Handling : public testing::TestWithParam<Case> {};

} // namespace

TEST_P(Handling, PullsAwayLikeItsClass)
{
    const Case c = GetParam();
    const Acceleration a = accelerate(c.kind, c.index);
    if (c.car()) {
        EXPECT_GE(a.to50, kCar.to50Lo);
        EXPECT_LE(a.to50, kCar.to50Hi);
    } else {
        EXPECT_GE(a.to30, kHeavy.to30Lo);
        EXPECT_LE(a.to30, kHeavy.to30Hi);
    }
}

// BRAKE is the handbrake: the rear wheels lock and slide on about 80 % of their grip.
TEST_P(Handling, BrakeStopsShortAndStaysNearlyStraightWithALittleSteer)
{
    const Case c = GetParam();
    EXPECT_LE(brakeFrom(c.kind, c.index, 30.0f).distance, c.targets().brake30);
    if (c.car()) {
        EXPECT_LE(brakeFrom(c.kind, c.index, 50.0f).distance, kCar.brake50);
    }
    const Stop steered = brakeFrom(c.kind, c.index, 30.0f, 0.3f);
    EXPECT_LE(steered.heading, 30.0f);
    EXPECT_LE(steered.distance, c.targets().brake30 + 1.0f);
}

// Off the GAS the driveline drags the vehicle down smoothly; a car never snaps to a stop, and
// a bus or truck settles at its idle creep.
TEST_P(Handling, CoastsOnEngineBrakingAndRollsGentlyToRest)
{
    const Case c = GetParam();
    const Coast coast = coastFrom30(c.kind, c.index);
    EXPECT_GE(coast.decel, 0.5f);
    EXPECT_LE(coast.decel, 1.0f);
    if (c.car()) {
        EXPECT_LE(coast.peakDecelSlow, 1.2f) << "no sudden stop below 3 km/h";
        EXPECT_GE(coast.restFrom3, 0.3f);
        const float tap = gasTap(c.kind, c.index);
        EXPECT_GE(tap, 0.3f);
        EXPECT_LE(tap, 1.5f);
    }
}

TEST_P(Handling, CornersWithinItsGripAndHeavyBodiesLean)
{
    const Case c = GetParam();
    const Cornering k = corner(c.kind, c.index);
    EXPECT_LE(k.lateralG, c.targets().lateralG);
    EXPECT_GE(k.lateralG, 0.3f) << "full lock still turns";
    if (!c.car()) {
        EXPECT_GE(k.rollDegrees, 3.0f) << "a bus or truck visibly leans in a turn";
    }
}

TEST_P(Handling, ReversesGently)
{
    const Case c = GetParam();
    const float t = reverseTime(c.kind, c.index);
    EXPECT_GE(t, 5.0f);
    EXPECT_LE(t, c.car() ? 8.0f : 10.0f);
}

// What a person needs at parking speed: a slow reverse, the other pedal braking, no wait and no
// lurch on the GAS, a steering rack that turns at a hand's pace, and a heavy vehicle creeping.
TEST_P(Handling, ParksUnderControl)
{
    const Case c = GetParam();
    const float back = reverseSpeedAfter(c.kind, c.index, 15.0f);
    EXPECT_GE(back, c.car() ? 13.0f : 8.0f);
    EXPECT_LE(back, c.car() ? 16.0f : 11.0f);

    const OppositeStop stop = oppositePedalFrom(c.kind, c.index, 30.0f);
    EXPECT_LE(stop.distance, c.car() ? 8.0f : 12.0f);
    EXPECT_TRUE(stop.drivesBack) << "then drives the other way";

    const Launch l = launch(c.kind, c.index);
    EXPECT_LE(l.moveTime, 0.3f);
    EXPECT_LE(l.surge, 1.5f);

    const float lock = lockToLock(c.kind, c.index);
    EXPECT_GE(lock, c.car() ? 0.8f : 1.5f);
    EXPECT_LE(lock, c.car() ? 1.2f : 2.0f);

    for (const bool reverse : {false, true}) {
        const float creep = creepSpeed(c.kind, c.index, reverse);
        if (c.car()) {
            EXPECT_LT(creep, 0.5f) << "a car rolls to rest off the GAS";
        } else {
            EXPECT_GE(creep, 2.0f) << (reverse ? "reverse" : "forward");
            EXPECT_LE(creep, 5.0f) << (reverse ? "reverse" : "forward");
        }
    }
}

TEST(HandlingCornering, CarsStayUnderNineTenthsOfAGAtEveryLockAndSpeed)
{
    for (int i = 0; i < 4; ++i) EXPECT_LE(peakCornering(VehicleType::Car, i), 0.9f) << "car " << i;
}

INSTANTIATE_TEST_SUITE_P(Vehicles, Handling, testing::ValuesIn(everyVehicle()), caseName);

TEST(HandlingTurningCircle, CarsTurnLikeCarsAndThePaidBusesTurnTighterThanBefore)
{
    for (int i = 0; i < 4; ++i) {
        const float d = turningCircle(VehicleType::Car, i);
        EXPECT_GE(d, 10.0f) << "car " << i;
        EXPECT_LE(d, 13.5f) << "car " << i;
    }
    for (int i : {1, 2}) { // City Bus, Intercity Coach
        const float d = turningCircle(VehicleType::Bus, i);
        EXPECT_GE(d, 21.0f) << "bus " << i;
        EXPECT_LE(d, 25.0f) << "bus " << i;
    }
}

class TrailerHandling : public testing::TestWithParam<int> {};

TEST_P(TrailerHandling, LadenTruckPullsAwaySlowerAndTheTrailerStaysUpright)
{
    const int truck = GetParam();
    const Acceleration solo = accelerate(VehicleType::Truck, truck);
    const Acceleration towing = accelerate(VehicleType::Truck, truck, true);
    EXPECT_GT(towing.to30, solo.to30 + 1.0f);
    // 25 km/h tipped the old trailer; the truck's top speed is the hardest turn it can take.
    for (const float kmh : {25.0f, solo.top - 1.0f}) {
        const Tip tip = fullLockWithTrailer(VehicleType::Truck, truck, kmh);
        EXPECT_FALSE(tip.truck) << kmh << " km/h";
        EXPECT_FALSE(tip.trailer) << kmh << " km/h";
    }
}

INSTANTIATE_TEST_SUITE_P(Trucks, TrailerHandling, testing::Values(0, 1, 2));

namespace {

/// Angle between the truck's and the trailer's headings, degrees (positive: trailer to the right).
float articulation(const HandlingRig& r)
{
    const platform::Vec3 a = r.vehicle->transform().forward(), b = r.trailer->transform().forward();
    return std::atan2(a.x * b.z - a.z * b.x, a.x * b.x + a.z * b.z) * platform::kRadToDeg;
}

} // namespace

// Towed forward the trailer settles in line after a swerve; backed up it folds away slowly
// enough to be caught with the steering, as a real drawbar trailer does.
TEST(TrailerHandling, FollowsWithoutSwayAndFoldsSlowlyInReverse)
{
    HandlingRig forward(VehicleType::Truck, 0, true);
    ASSERT_NE(forward.trailer, nullptr);
    forward.input->Throttle();
    forward.run(20.0, [&] { return forward.kmh() >= 30.0f; });
    forward.input->Steer(false);
    forward.run(0.5);
    forward.input->SteerRelease();
    float swerve = 0.0f;
    forward.run(2.0, {}, [&] { swerve = std::max(swerve, std::abs(articulation(forward))); });
    forward.run(4.0);
    EXPECT_GT(swerve, 3.0f);
    EXPECT_LT(std::abs(articulation(forward)), 1.0f) << "settled in line after " << swerve << "°";

    HandlingRig back(VehicleType::Truck, 0, true);
    back.input->ToggleReverse();
    back.input->Throttle();
    back.input->Steer(false);
    back.run(1.0);
    back.input->SteerRelease();
    const float start = std::abs(articulation(back));
    back.run(2.0);
    const float later = std::abs(articulation(back));
    EXPECT_GT(later, start) << "a trailer pushed backwards folds";
    EXPECT_LT(later, 45.0f) << "slowly enough to steer out of";
}

// The creep holds walking pace only until the driver brakes: a bus stopped in its place stays.
TEST(HandlingCreep, ABrakeEndsTheCreepUntilTheNextPress)
{
    HandlingRig r(VehicleType::Bus, 1);
    r.input->Throttle();
    r.run(1.0);
    r.input->ThrottleRalease();
    r.run(6.0);
    EXPECT_GE(r.kmh(), 2.0f) << "creeping";
    r.input->Brake(true);
    r.run(2.0);
    r.input->Brake(false);
    r.run(5.0);
    EXPECT_LT(r.kmh(), 0.2f) << "stays where it was stopped";
    r.input->ToggleReverse();
    r.input->Throttle();
    r.run(0.5);
    r.input->ThrottleRalease();
    r.run(6.0);
    EXPECT_GE(r.kmh(), 2.0f) << "creeps again the way it was last driven";
    EXPECT_LT(glm::dot(r.body->velocity(), r.vehicle->transform().forward()), 0.0f);
}
