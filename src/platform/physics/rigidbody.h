#pragma once

#include <vector>

#include "platform/math.h"
#include "platform/scene/component.h"

namespace platform {

namespace detail {
class PhysicsWorld;
struct BodyRec;
}

enum class ForceMode {
    Force,          // newtons, over the next physics step
    Impulse,        // newton-seconds, at once
    VelocityChange, // metres per second, at once, whatever the mass
    Acceleration,   // metres per second squared, over the next physics step, whatever the mass
};

enum class RigidbodyInterpolation { None, Interpolate };

/// Axes the simulation may not move or turn (world axes).
enum class RigidbodyConstraints : unsigned {
    None = 0,
    FreezePositionX = 1u << 1,
    FreezePositionY = 1u << 2,
    FreezePositionZ = 1u << 3,
    FreezeRotationX = 1u << 4,
    FreezeRotationY = 1u << 5,
    FreezeRotationZ = 1u << 6,
    FreezePosition = (1u << 1) | (1u << 2) | (1u << 3),
    FreezeRotation = (1u << 4) | (1u << 5) | (1u << 6),
    FreezeAll = (1u << 1) | (1u << 2) | (1u << 3) | (1u << 4) | (1u << 5) | (1u << 6),
};
constexpr RigidbodyConstraints operator|(RigidbodyConstraints a, RigidbodyConstraints b)
{
    return static_cast<RigidbodyConstraints>(static_cast<unsigned>(a) | static_cast<unsigned>(b));
}
constexpr RigidbodyConstraints operator&(RigidbodyConstraints a, RigidbodyConstraints b)
{
    return static_cast<RigidbodyConstraints>(static_cast<unsigned>(a) & static_cast<unsigned>(b));
}
constexpr bool any(RigidbodyConstraints c) { return static_cast<unsigned>(c) != 0; }

/// A simulated body. Its object's transform is its pose: the physics step writes the pose back
/// after each step, and a transform changed by game code is a teleport. Colliders on the object
/// and on children without their own Rigidbody make up its shape.
class Rigidbody : public Component {
public:
    Rigidbody();
    ~Rigidbody() override;

    float mass() const { return mMass; }
    void setMass(float kg);
    /// Linear drag, 1/s (velocity shrinks by a factor 1 / (1 + drag * dt) per step).
    float drag() const { return mDrag; }
    void setDrag(float drag);
    float angularDrag() const { return mAngularDrag; }
    void setAngularDrag(float drag);
    /// Fastest the body may move, m/s (0: no limit). A step that would leave it faster is cut
    /// back to this speed, and so is the distance the step moved it: for light props that a
    /// heavy body can squeeze out at any speed.
    float maxSpeed() const { return mMaxSpeed; }
    void setMaxSpeed(float metresPerSecond);
    bool useGravity() const { return mUseGravity; }
    void setUseGravity(bool use);
    /// A kinematic body is not moved by forces or contacts; it follows its transform and still
    /// pushes dynamic bodies and reports trigger contacts.
    bool isKinematic() const { return mKinematic; }
    void setIsKinematic(bool kinematic);

    /// Velocity of the centre of mass, world, m/s.
    Vec3 velocity() const;
    void setVelocity(Vec3 v);
    /// World, radians per second.
    Vec3 angularVelocity() const;
    void setAngularVelocity(Vec3 w);

    /// Centre of mass in the object's local frame (metres, unscaled). Until set, it is the
    /// volume-weighted centre of the body's solid colliders.
    Vec3 centerOfMass() const;
    void setCenterOfMass(Vec3 local);
    void resetCenterOfMass();
    Vec3 worldCenterOfMass() const;

    /// Pose of the body (the object's transform after the last step).
    Vec3 position() const;
    Quat rotation() const;
    /// Moves a kinematic body smoothly over the next step (dynamic bodies: a teleport).
    void movePosition(Vec3 position);
    void moveRotation(Quat rotation);

    void addForce(Vec3 force, ForceMode mode = ForceMode::Force);
    void addRelativeForce(Vec3 localForce, ForceMode mode = ForceMode::Force);
    void addForceAtPosition(Vec3 force, Vec3 worldPoint, ForceMode mode = ForceMode::Force);
    void addTorque(Vec3 torque, ForceMode mode = ForceMode::Force);
    void addRelativeTorque(Vec3 localTorque, ForceMode mode = ForceMode::Force);

    /// Velocity of a world point moving with the body.
    Vec3 getPointVelocity(Vec3 worldPoint) const;
    Vec3 getRelativePointVelocity(Vec3 localPoint) const;

    /// Smoothing of the pose between physics steps for display. Kept as a setting; the pose is
    /// written at each physics step either way.
    RigidbodyInterpolation interpolation() const { return mInterpolation; }
    void setInterpolation(RigidbodyInterpolation mode) { mInterpolation = mode; }

    bool freezeRotation() const;
    void setFreezeRotation(bool freeze);
    RigidbodyConstraints constraints() const { return mConstraints; }
    void setConstraints(RigidbodyConstraints constraints);

    bool isSleeping() const;
    void sleep();
    void wakeUp();

    void onEnable() override;
    void onDisable() override;

    // Physics internals.
    detail::BodyRec* rec() const { return mRec; }
    void setRec(detail::BodyRec* rec) { mRec = rec; }

private:
    friend class detail::PhysicsWorld;

    float mMass = 1.0f;
    float mMaxSpeed = 0.0f;
    float mDrag = 0.0f;
    float mAngularDrag = 0.05f;
    bool mUseGravity = true;
    bool mKinematic = false;
    bool mComSet = false;
    Vec3 mCom{0.0f};
    Vec3 mVelocity{0.0f};        // kept while the body is out of the world
    Vec3 mAngularVelocity{0.0f};
    RigidbodyInterpolation mInterpolation = RigidbodyInterpolation::None;
    RigidbodyConstraints mConstraints = RigidbodyConstraints::None;
    detail::BodyRec* mRec = nullptr;
};

} // namespace platform
