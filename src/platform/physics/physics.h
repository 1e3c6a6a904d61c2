#pragma once

#include <memory>
#include <vector>

#include "platform/math.h"

namespace platform {

class Collider;
class Engine;
class GameObject;
class Rigidbody;

namespace detail {
class PhysicsWorld;
}

struct RaycastHit {
    Vec3 point{0.0f};
    Vec3 normal{0.0f, 1.0f, 0.0f};
    float distance = 0.0f;
    Collider* collider = nullptr;
};

/// A contact that began in this physics step, as seen from one of the two sides.
struct Collision {
    Collider* collider = nullptr;     // the other collider
    GameObject* gameObject = nullptr; // the other side's object: its rigid body's object, else the collider's
    Rigidbody* rigidbody = nullptr;   // the other collider's rigid body, if any
    /// Velocity of the other side minus this side's, at the contact point, just before the step.
    Vec3 relativeVelocity{0.0f};
    Vec3 point{0.0f};
    /// Unit normal at the contact, pointing from the other collider towards this side.
    Vec3 normal{0.0f};
};

/// The physics world, stepped by the engine at the fixed step. Bullet lives behind it; nothing of
/// Bullet shows in this header.
class Physics {
public:
    explicit Physics(Engine& engine);
    ~Physics();
    Physics(const Physics&) = delete;
    Physics& operator=(const Physics&) = delete;

    Vec3 gravity() const { return mGravity; }
    void setGravity(Vec3 g);

    /// One fixed step: wheels, the simulation, pose write-back, then trigger and collision events.
    void step(float dt);

    /// Closest hit of a ray against solid colliders (triggers are ignored). `direction` need not
    /// be unit length; `maxDistance` is in metres along the normalised direction.
    bool raycast(Vec3 origin, Vec3 direction, float maxDistance, RaycastHit& hit) const;
    /// Every solid collider the ray crosses, nearest first; with `ignore`, none of that body's
    /// own colliders (a ray cast out of a vehicle skips the vehicle without testing it).
    std::vector<RaycastHit> raycastAll(Vec3 origin, Vec3 direction, float maxDistance,
                                       const Rigidbody* ignore = nullptr) const;
    /// Colliders (triggers included) that overlap a sphere.
    std::vector<Collider*> overlapSphere(Vec3 center, float radius) const;

    /// Private wheel sub-steps per fixed step: `below` while the vehicle's forward speed is under
    /// `speedThreshold` (m/s), `above` otherwise. Defaults 5 m/s, 3, 1.
    void configureVehicleSubsteps(float speedThreshold, int below, int above);

    /// Number of fixed steps run so far.
    unsigned long long stepCount() const { return mStepCount; }
    /// Collision objects (bodies, static colliders, triggers) in the simulation now.
    int collisionObjectCount() const;

    // Engine internals, used by the physics components.
    Engine& engine() const { return mEngine; }
    detail::PhysicsWorld& world() const { return *mWorld; }

private:
    Engine& mEngine;
    Vec3 mGravity{0.0f, -9.81f, 0.0f};
    std::unique_ptr<detail::PhysicsWorld> mWorld;
    unsigned long long mStepCount = 0;
};

} // namespace platform
