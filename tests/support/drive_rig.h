#pragma once

#include <functional>
#include <string>

#include "platform/physics/rigidbody.h"
#include "scenes/vehicle_data.h"
#include "scenes/vehicle_prefab.h"
#include "support/physics_fixtures.h"
#include "support/test_engine.h"
#include "vehicle/car_controller.h"

namespace testing_support {

/// One vehicle of the shipped data on endless ground in a scene of its own, driven frame by
/// frame the way the input component drives it: one drive step per frame.
struct DriveRig {
    TestEngine t;
    scenes::VehicleSpec entry;
    platform::GameObject* vehicle = nullptr;
    game::CarController* car = nullptr;
    platform::Rigidbody* body = nullptr;

    struct Options {
        float groundPitch = 0.0f; // degrees; positive rises towards -z
        platform::Vec3 position{0.0f};
        float heading = 0.0f;
        std::string sceneName = "CarLevel";
        bool settle = true;
        /// Runs on the new vehicle before anything of it starts.
        std::function<void(platform::GameObject&)> configure;
    };

    DriveRig(game::VehicleType kind, int index) : DriveRig(kind, index, Options()) {}
    DriveRig(game::VehicleType kind, int index, const Options& options);

    /// Frames of the drive step with these inputs (steering, accel, footbrake, handbrake),
    /// calling `each` after every frame.
    void drive(double seconds, float steering, float accel, float footbrake, float handbrake,
               const std::function<void()>& each = {});
    float mph() const { return car->CurrentSpeed(); }
    /// Speed along the vehicle's forward axis, m/s (negative backwards).
    float forwardSpeed() const;
};

} // namespace testing_support
