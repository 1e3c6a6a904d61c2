#pragma once

#include <array>

#include "platform/engine.h"
#include "platform/physics/box_collider.h"
#include "platform/physics/rigidbody.h"
#include "platform/physics/terrain_collider.h"
#include "platform/physics/wheel_collider.h"

namespace testing_support {

/// Flat endless ground through `height`, tilted `pitchDegrees` about x (positive: the ground rises
/// towards -z, so a car facing +z points downhill).
platform::GameObject& makeGround(platform::Scene& scene, float height = 0.0f, float pitchDegrees = 0.0f);

/// Angle of a slope of `grade` (0.1 = 10 %), degrees.
float slopeDegrees(float grade);

/// The reference car of docs/wheel-model.md: 1500 kg, centre of mass 0.5 m up, wheelbase 2.6 m,
/// track 1.6 m, four default wheels. Wheels 0, 1 front (left, right), 2, 3 rear.
struct ReferenceCarOptions {
    float mass = 1500.0f;
    float comHeight = 0.5f;
    float wheelbase = 2.6f;
    float track = 1.6f;
    float radius = 0.5f;
    float spring = 35000.0f;
    float damper = 4500.0f;
    float frictionStiffness = 1.0f;
};

struct ReferenceCar {
    platform::GameObject* root = nullptr;
    platform::Rigidbody* body = nullptr;
    platform::BoxCollider* shell = nullptr;
    std::array<platform::WheelCollider*, 4> wheels{};

    void setMotor(float perWheel);
    void setBrake(float perWheel);
    void setRearBrake(float perWheel);
    void setSteer(float degrees);
    /// Speed along the car's forward axis, m/s.
    float forwardSpeed() const;
    platform::Vec3 position() const;
};

/// Builds the car with its body origin on the ground at `position` (wheels resting at their
/// target), facing `rotation`'s forward, and wakes it.
ReferenceCar buildReferenceCar(platform::Scene& scene, platform::Vec3 position = platform::Vec3(0.0f),
                               platform::Quat rotation = platform::Quat(1, 0, 0, 0),
                               const ReferenceCarOptions& options = {});

/// A free box body of `size` at `position`.
platform::Rigidbody& makeBox(platform::Scene& scene, platform::Vec3 position, platform::Vec3 size = platform::Vec3(1.0f),
                             float mass = 1.0f, const char* name = "box");

} // namespace testing_support
