#pragma once

// Internal to the physics layer: the wheel and tyre model, free of Bullet. The world gathers the
// chassis and the ground contacts, this file integrates them over the private sub-steps.

#include <vector>

#include <glm/mat3x3.hpp>

#include "platform/math.h"
#include "platform/physics/wheel_collider.h"

namespace platform::detail {

struct BodyRec;
class PhysicsWorld;

/// Below this contact speed (m/s) a wheel may hold the car with a bounded velocity row.
inline constexpr float kHoldSpeed = 0.2f;
/// Time (s) a slow, unpowered wheel waits before it holds.
inline constexpr float kHoldDelay = 1.0f;
/// Rolling resistance, as a share of the wheel's load (a brake torque of c·N·r).
inline constexpr float kRollingResistance = 0.008f;
/// Extra rolling resistance of an unpowered vehicle below kParkSpeed on ground that does not pull
/// it along, so that a coasting car comes to rest instead of creeping on for tens of seconds.
inline constexpr float kParkingDrag = 0.06f;
inline constexpr float kParkSpeed = 0.8f; // m/s, Bullet's own sleeping speed
/// Wheel surface speed (m/s) below which the driveline drag fades out, in proportion.
inline constexpr float kDrivelineDragFade = 1.0f;
/// Any brake torque above this (N·m) is the same lock; keeps huge inputs finite.
inline constexpr float kMaxTorque = 1e9f;

/// Persistent and per-step state of one wheel.
struct WheelState {
    PhysicsWorld* world = nullptr; // set while registered
    BodyRec* body = nullptr;
    float autoSprungMass = 0.0f;

    float omega = 0.0f; // rad/s
    float spin = 0.0f;  // visual angle, rad
    bool locked = false;
    float stickyTimer = 0.0f;
    float lateralTimer = 0.0f;
    bool longHold = false;
    bool latHold = false;

    // Contact found at the start of the step.
    bool grounded = false;
    float drop = 0.0f;        // wheel centre below the top of travel, may be < 0 when bottomed
    float delta = 0.0f;       // compression gained during the sub-steps
    Vec3 point{0.0f};
    Vec3 normal{0.0f};
    Collider* groundCollider = nullptr;
    void* groundBody = nullptr; // btRigidBody* of a ground that moves
    Vec3 groundVelocity{0.0f};
    Vec3 groundImpulse{0.0f};   // reaction owed to the moving ground

    // Latched for this step.
    Vec3 top{0.0f};     // top of travel, world
    Vec3 up{0.0f, 1.0f, 0.0f};
    Vec3 heading{0.0f, 0.0f, 1.0f}; // steered wheel forward, world
    Vec3 appPoint{0.0f};
    Vec3 axisF{0.0f, 0.0f, 1.0f}; // tyre axes on the contact plane, this step
    Vec3 axisS{1.0f, 0.0f, 0.0f};
    Vec3 rayFrom{0.0f};
    Vec3 rayTo{0.0f};
    float motor = 0.0f;
    float brake = 0.0f;
    float drag = 0.0f; // driveline drag, N·m
    float steer = 0.0f; // road-wheel angle this step, degrees
    float steerNow = 0.0f; // road-wheel angle reached, kept between steps
    bool steerSet = false; // steerNow holds a simulated angle
    int creepDir = 0;   // direction the idle creep holds: last driven, 0 after a brake
    float sprung = 0.0f;

    float sideSlip = 0.0f; // forward slip the sideways grip combines with, this sub-step
    float load = 0.0f;
    WheelHit hit;
    float poseDrop = 0.0f;
    bool simulated = false; // has been through a physics step
};

/// The vehicle body during the sub-steps: a copy of its velocities.
struct Chassis {
    Vec3 v{0.0f};
    Vec3 w{0.0f};
    Vec3 com{0.0f};
    float invMass = 0.0f;
    glm::mat3 invInertia{0.0f};
    Vec3 linearFactor{1.0f};

    Vec3 pointVelocity(Vec3 p) const { return v + glm::cross(w, p - com); }
    void applyImpulse(Vec3 j, Vec3 p)
    {
        v += j * invMass * linearFactor;
        w += invInertia * glm::cross(p - com, j);
    }
    /// 1 / effective mass of the body at `p` along unit `dir`.
    float invEffectiveMass(Vec3 p, Vec3 dir) const
    {
        const Vec3 rxd = glm::cross(p - com, dir);
        return invMass * glm::dot(dir * linearFactor, dir) + glm::dot(rxd, invInertia * rxd);
    }
};

/// A bounded impulse along `dir` at `p`. Hard rows drive the contact speed to `target`; soft rows
/// (tyre grip) give the impulse h (f0 + slope (v - v0)) of the speed v they leave behind, which is
/// backward Euler on the grip curve, solved with every other wheel's rows.
struct Row {
    WheelState* st;
    Vec3 p;
    Vec3 dir;
    float lo;
    float hi;
    float target;
    float invMass;
    float acc = 0.0f;
    bool soft = false;
    float f0 = 0.0f;
    float slope = 0.0f;
    float v0 = 0.0f;
};

struct Impulse {
    Vec3 j{0.0f};
    Vec3 p{0.0f};
};

/// One vehicle for one fixed step: the chassis, its wheels, and the constant accelerations
/// (gravity and forces already on the body) that the sub-steps include.
struct VehicleStep {
    Chassis chassis;
    std::vector<WheelCollider*> wheels;
    Vec3 linearAccel{0.0f};
    Vec3 angularAccel{0.0f};
    Vec3 gravity{0.0f, -9.81f, 0.0f};
    float dt = 0.02f;
    int substeps = 3;
    /// Rolling resistance added to every wheel this step (see kParkingDrag).
    float extraRolling = 0.0f;
    // Scratch, kept between steps to spare allocations.
    std::vector<Row> rows;
    std::vector<Impulse> impulses;
    std::vector<Vec3> places;
    std::vector<float> shares;
};

/// Runs the sub-steps: suspension, tyre and spin of every wheel, then the hold and bump-stop rows.
/// Leaves the chassis velocities at the end of the step (accelerations included) and fills each
/// wheel's report.
void simulateVehicle(VehicleStep& step);

/// What each wheel's drive (WheelCollider::drive) makes of the latched inputs this step: the
/// steering rack's rate, the reverse speed limit, braking against the roll, the idle creep.
/// `forwardSpeed` is the body's, m/s along its heading.
void shapeDrive(const std::vector<WheelCollider*>& wheels, float forwardSpeed, float dt);

/// Tyre force on the body along the tyre's forward and sideways axes for a slip pair, with the
/// combined-slip rule of docs/wheel-model.md.
void tyreForce(const WheelFrictionCurve& fwd, const WheelFrictionCurve& side, float forwardSlip, float slipAngle,
               float load, float& fx, float& fy);

/// tyreForce with its slopes dFx/dForwardSlip and dFy/dSlipAngle.
void tyreForceSlopes(const WheelFrictionCurve& fwd, const WheelFrictionCurve& side, float forwardSlip, float slipAngle,
                     float load, float& fx, float& fy, float& dfx, float& dfy);

/// Shares `mass` out over wheels at `positions` (body frame, x and z used) so that the shares
/// add up to the mass and balance at `com`, as evenly as possible.
std::vector<float> shareSprungMass(const std::vector<Vec3>& positions, Vec3 com, float mass);
void shareSprungMass(const std::vector<Vec3>& positions, Vec3 com, float mass, std::vector<float>& out);

} // namespace platform::detail
