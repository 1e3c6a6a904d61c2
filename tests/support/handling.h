#pragma once

#include <functional>
#include <limits>

#include "platform/physics/rigidbody.h"
#include "scenes/vehicle_data.h"
#include "support/test_engine.h"
#include "vehicle/car_controller.h"
#include "vehicle/car_input.h"

namespace testing_support {

inline constexpr float kNotReached = std::numeric_limits<float>::infinity();

/// One shipped vehicle (and, for trucks, optionally the level's trailer) on endless flat
/// ground, driven only through the player's input component: the GAS, BRAKE, reverse and arrow
/// operations of the on-screen controls, one frame at a time.
struct HandlingRig {
    HandlingRig(game::VehicleType kind, int index, bool withTrailer = false);

    TestEngine t;
    scenes::VehicleSpec entry;
    platform::GameObject* vehicle = nullptr;
    game::CarController* car = nullptr;
    game::CarInput* input = nullptr;
    platform::Rigidbody* body = nullptr;
    platform::Rigidbody* trailer = nullptr;

    /// Frames until `stop` says so or `seconds` have passed; `each` runs after every frame.
    /// Returns the time run.
    double run(double seconds, const std::function<bool()>& stop = {}, const std::function<void()>& each = {});
    float kmh() const;
    platform::Vec3 position() const;
    /// Heading, degrees, counted on through full turns since the rig was built.
    float heading() const { return mHeading; }

private:
    float mHeading = 0.0f;
    float mLastYaw = 0.0f;
};

/// The figures of docs/handling.md for one vehicle; kNotReached where a figure cannot be reached
/// (a speed beyond the top speed, a trailer that never tips).
struct Acceleration {
    float to30 = kNotReached; // s
    float to50 = kNotReached; // s
    float top = 0.0f;         // km/h
};
struct Stop {
    float distance = kNotReached; // m, from the BRAKE press to rest
    float heading = 0.0f;         // degrees turned meanwhile
};
struct Coast {
    float decel = 0.0f;          // m/s², mean from 30 to 10 km/h
    float distance = 0.0f;       // m, from 30 to 10 km/h
    // kNotReached for a vehicle whose idle creep holds it above 3 km/h.
    float peakDecelSlow = 0.0f;  // m/s², largest over 0.1 s below 3 km/h
    float restFrom3 = 0.0f;      // m rolled from 3 km/h to rest
};
struct Cornering {
    float lateralG = 0.0f;
    float rollDegrees = 0.0f;
};

Acceleration accelerate(game::VehicleType kind, int index, bool withTrailer = false);
Stop brakeFrom(game::VehicleType kind, int index, float kmh, float steer = 0.0f);
Coast coastFrom30(game::VehicleType kind, int index);
/// Metres moved by a GAS tap of `seconds` from rest.
float gasTap(game::VehicleType kind, int index, float seconds = 0.25f);
/// Kerb-to-kerb turning circle: diameter of the outer front wheel's path on full lock at walking
/// pace, m.
float turningCircle(game::VehicleType kind, int index);
/// Road-wheel angle (degrees) of a full arrow press at `kmh`; kNotReached beyond the top speed.
float fullInputAngleAt(game::VehicleType kind, int index, float kmh);
/// Full lock held at `kmh` with the GAS pressed and released to keep the speed.
Cornering corner(game::VehicleType kind, int index, float kmh = 35.0f);
/// Seconds to reverse `metres` from rest.
float reverseTime(game::VehicleType kind, int index, float metres = 20.0f);
/// km/h after reversing with the GAS held for `seconds`.
float reverseSpeedAfter(game::VehicleType kind, int index, float seconds);
/// Reverse pedal pressed rolling forward at `kmh`: metres to rest, and whether the vehicle then
/// drives backwards.
struct OppositeStop {
    float distance = kNotReached;
    bool drivesBack = false;
};
OppositeStop oppositePedalFrom(game::VehicleType kind, int index, float kmh);
/// From a standstill, GAS held: seconds until the vehicle has moved 5 cm, and the largest
/// jump of acceleration (m/s², from one 0.1 s window to the next) over the first 3 s.
struct Launch {
    float moveTime = kNotReached;
    float surge = 0.0f;
};
Launch launch(game::VehicleType kind, int index);
/// GAS tapped for 1 s then let up: the speed (km/h) still held 8 s later, forward or reverse.
float creepSpeed(game::VehicleType kind, int index, bool reverse);
/// Seconds for the road wheels to turn from full left to full right at a standstill.
float lockToLock(game::VehicleType kind, int index);
/// The largest lateral acceleration (g) over steering inputs 0.25 to 1 at 20 to 50 km/h.
float peakCornering(game::VehicleType kind, int index);
/// Does the trailer (and does the truck) end on its side after full lock taken at `kmh`?
struct Tip {
    bool trailer = false;
    bool truck = false;
};
Tip fullLockWithTrailer(game::VehicleType kind, int index, float kmh);

} // namespace testing_support
