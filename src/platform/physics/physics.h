#pragma once

#include <memory>

#include "platform/math.h"

namespace platform {

class Collider;
class Engine;
class GameObject;

struct RaycastHit {
    Vec3 point{0.0f};
    Vec3 normal{0.0f, 1.0f, 0.0f};
    float distance = 0.0f;
    Collider* collider = nullptr;
};

/// A contact that began in this physics step, as seen from one of the two bodies.
struct Collision {
    Collider* collider = nullptr;     // the other collider
    GameObject* gameObject = nullptr; // the other collider's object
    Vec3 relativeVelocity{0.0f};
    Vec3 point{0.0f};
    Vec3 normal{0.0f};
};

/// The physics world, stepped by the engine at the fixed step.
class Physics {
public:
    explicit Physics(Engine& engine);
    ~Physics();
    Physics(const Physics&) = delete;
    Physics& operator=(const Physics&) = delete;

    Vec3 gravity() const { return mGravity; }
    void setGravity(Vec3 g) { mGravity = g; }

    /// One fixed step: wheels and movers, the simulation, then trigger and collision events.
    void step(float dt);
    bool raycast(Vec3 origin, Vec3 direction, float maxDistance, RaycastHit& hit) const;

private:
    Engine& mEngine;
    Vec3 mGravity{0.0f, -9.81f, 0.0f};
};

} // namespace platform
