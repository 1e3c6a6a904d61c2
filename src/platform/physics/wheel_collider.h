#pragma once

#include <memory>

#include "platform/math.h"
#include "platform/scene/component.h"

namespace platform {

class Collider;
class Rigidbody;

namespace detail {
class PhysicsWorld;
struct WheelState;
}

/// Suspension spring: stiffness N/m, damper N·s/m, target position 0 (fully extended) to 1
/// (fully compressed): where the wheel rests whatever the stiffness.
struct JointSpring {
    float spring = 35000.0f;
    float damper = 4500.0f;
    float targetPosition = 0.5f;
};

/// Tyre grip against slip, in multiples of the wheel's load: rises from (0, 0) to the extremum
/// with zero slope there, then falls to the asymptote and stays flat. See docs/wheel-model.md.
struct WheelFrictionCurve {
    float extremumSlip = 0.4f;
    float extremumValue = 1.0f;
    float asymptoteSlip = 0.8f;
    float asymptoteValue = 0.5f;
    float stiffness = 1.0f;

    /// Grip (multiple of the load) at |slip|, stiffness included.
    float evaluate(float slip) const;
};

/// What the vehicle's gearbox and steering rack make of the inputs at parking speed; every
/// field 0 leaves the inputs as they are. See docs/wheel-model.md.
struct Drivetrain {
    /// Degrees a second the road wheel turns towards `steerAngle` (0: at once).
    float steerRate = 0.0f;
    /// Backwards speed (m/s) the reverse motor torque fades out towards (0: no limit).
    float reverseSpeed = 0.0f;
    /// Brake torque (N·m) while the motor torque works against the way the vehicle rolls: the
    /// opposite pedal brakes first and drives the other way only once stopped.
    float counterBrake = 0.0f;
    /// |motor torque| that counts as the full pedal for counterBrake.
    float counterBrakeFull = 1.0f;
    /// Idle creep: after the pedal is let up, the speed (m/s) held in the last direction driven
    /// with at most `creepTorque` N·m, until a brake stops it.
    float creepSpeed = 0.0f;
    float creepTorque = 0.0f;
};

/// Ground contact of a wheel. All zero (normal included) while the wheel is in the air.
struct WheelHit {
    Vec3 point{0.0f};
    Vec3 normal{0.0f};
    Vec3 forwardDir{0.0f};
    Vec3 sidewaysDir{0.0f};
    /// Suspension load, newtons.
    float force = 0.0f;
    /// (wheel surface speed - ground speed) / reference speed: positive on wheelspin (about +1
    /// from rest), negative braking (about -1 locked).
    float forwardSlip = 0.0f;
    /// Slip angle, radians; positive when the contact slides towards sidewaysDir.
    float sidewaysSlip = 0.0f;
    Collider* collider = nullptr;
};

/// A wheel on a vehicle's Rigidbody (on this object or a parent): a ray-cast suspension with a
/// spinning wheel and slip-curve tyre. The wheel's centre (transform position + center) is the
/// top of its travel; it hangs down the body's -up axis by up to suspensionDistance. Simulated
/// inside Physics::step, after every component's fixedUpdate.
class WheelCollider : public Component {
public:
    WheelCollider();
    ~WheelCollider() override;

    float radius = 0.5f;
    /// Wheel mass (spin inertia 1/2 m r^2).
    float mass = 20.0f;
    /// Spin damping, N·m·s/rad.
    float wheelDampingRate = 0.25f;
    float suspensionDistance = 0.3f;
    /// Where suspension and tyre forces act: metres up from the wheel's base at rest.
    float forceAppPointDistance = 0.0f;
    /// Top of travel in the object's local frame.
    Vec3 center{0.0f};
    JointSpring suspensionSpring{};
    WheelFrictionCurve forwardFriction{0.4f, 1.0f, 0.8f, 0.5f, 1.0f};
    WheelFrictionCurve sidewaysFriction{0.2f, 1.0f, 0.5f, 0.75f, 1.0f};

    /// Drive torque on the axle, N·m, signed (positive drives forward).
    float motorTorque = 0.0f;
    /// Brake torque, N·m, >= 0; any huge value locks the wheel.
    float brakeTorque = 0.0f;
    /// Degrees about the body's up axis, positive turns right.
    float steerAngle = 0.0f;
    /// Drag of the driveline on a driven wheel while it gets no motor torque (engine braking),
    /// N·m against the spin; fades out at walking pace so a coasting vehicle rolls to rest.
    float drivelineDrag = 0.0f;
    Drivetrain drive{};

    /// Mass this wheel carries: shared out from the body's mass and centre of mass over its
    /// wheels, unless set.
    float sprungMass() const;
    /// A value <= 0 goes back to the shared-out mass.
    void setSprungMass(float kg);

    bool isGrounded() const;
    /// Fills `hit` with the contact and returns true, or zeroes it and returns false in the air.
    bool getGroundHit(WheelHit& hit) const;
    /// Degrees the road wheel stands at now: steerAngle reached at the drive's steering rate.
    float steerNow() const;
    /// World position of the wheel's centre and its rotation (body, steer, spin).
    void getWorldPose(Vec3& position, Quat& rotation) const;
    /// Spin, revolutions per minute (positive rolling forward).
    float rpm() const;
    Rigidbody* attachedRigidbody() const;

    void onEnable() override;
    void onDisable() override;

    // Physics internals.
    detail::WheelState& state() const { return *mState; }

private:
    float mSprungMassOverride = 0.0f;
    std::unique_ptr<detail::WheelState> mState;
};

} // namespace platform
