#pragma once

// Internal to the physics layer: the records that tie components to Bullet objects. Bullet types
// are only declared here; the .cpp files of this folder include Bullet.

#include <memory>
#include <vector>

#include "platform/math.h"
#include "platform/physics/character_controller.h"
#include "platform/physics/physics.h"
#include "platform/ref.h"

class btBroadphaseInterface;
class btCollisionDispatcher;
class btCollisionObject;
class btCollisionShape;
class btCompoundShape;
class btDefaultCollisionConfiguration;
class btDiscreteDynamicsWorld;
class btRigidBody;
class btSequentialImpulseConstraintSolver;
struct btOverlapFilterCallback;

namespace platform {

class Collider;
class Component;
class Rigidbody;
class WheelCollider;

namespace detail {

class PhysicsWorld;
struct BodyRec;

// Broadphase groups: they keep static-static, kinematic-static and similar pairs out.
enum FilterGroup : int {
    kGroupDynamic = 1,
    kGroupKinematic = 2, // kinematic bodies and character controllers
    kGroupStatic = 4,
    kGroupStaticTrigger = 8,
    kGroupBodyTrigger = 16,
};

enum EventKindValue : int { EventKindEnter, EventKindStay, EventKindExit, EventKindCollision };

/// What a Bullet collision object's user pointer points at.
struct ObjRec {
    enum class Kind { Body, Collider };
    explicit ObjRec(Kind k) : kind(k) {}
    Kind kind;
    BodyRec* ownerBody = nullptr; // the body it moves with (a body: itself)
};

enum class ColliderMode { None, Child, BodyTrigger, Static, StaticTrigger, Mover };

struct ColliderRec : ObjRec {
    ColliderRec(PhysicsWorld& w, Collider& c);
    ~ColliderRec();
    PhysicsWorld* world;
    Collider* collider;
    ColliderMode mode = ColliderMode::None;
    BodyRec* body = nullptr; // owner (Child, BodyTrigger)
    int childIndex = -1;     // in the owner's compound
    std::unique_ptr<btCollisionShape> shape;
    std::unique_ptr<btCollisionShape> inner; // a shape wrapped by `shape`, if any
    std::unique_ptr<btCollisionObject> object; // own object: Static, StaticTrigger, BodyTrigger, Mover
    Vec3 shapeOffset{0.0f};   // shape frame in the object's frame (centre, height-field middle)
    Vec3 localPos{0.0f};      // object frame in the owner's object frame (Child, BodyTrigger)
    Quat localRot{1, 0, 0, 0};
    Vec3 builtScale{1.0f};
    unsigned seenVersion = ~0u;
    bool dirty = true;
};

struct BodyRec : ObjRec {
    BodyRec(PhysicsWorld& w, Rigidbody& r);
    ~BodyRec();
    PhysicsWorld* world;
    Rigidbody* rb;
    std::unique_ptr<btCompoundShape> compound;
    std::unique_ptr<btRigidBody> body;
    std::vector<ColliderRec*> children; // in compound order
    std::vector<ColliderRec*> triggers;
    std::vector<WheelCollider*> wheels;
    Vec3 com{0.0f}; // in use, object frame
    Vec3 scale{1.0f};
    bool inWorld = false;
    bool dirty = true;   // compound, mass or centre of mass to rebuild
    int group = 0;
    unsigned seenVersion = ~0u;
    int depth = 0;
    Vec3 preVelocity{0.0f};
    Vec3 preCentre{0.0f}; // centre of mass before the step (bodies with a speed cap)
    Vec3 preAngular{0.0f};
    bool hasMoveTarget = false;
    unsigned moveVersion = 0; // transform version when the move was asked; a later teleport wins
    Vec3 movePos{0.0f};
    Quat moveRot{1, 0, 0, 0};
};

/// The Bullet world and every record of the components in it.
class PhysicsWorld {
public:
    explicit PhysicsWorld(Physics& physics);
    ~PhysicsWorld();
    PhysicsWorld(const PhysicsWorld&) = delete;
    PhysicsWorld& operator=(const PhysicsWorld&) = delete;

    Physics& physics() const { return mPhysics; }

    void addBody(Rigidbody& rb);
    void removeBody(Rigidbody& rb);
    /// Mass, drag, gravity, kinematic flag or constraints changed.
    void bodySettingsChanged(Rigidbody& rb);
    void centerOfMassChanged(Rigidbody& rb);
    void addCollider(Collider& c);
    void removeCollider(Collider& c);
    void colliderChanged(Collider& c);
    void materialChanged(Collider& c);
    void addWheel(WheelCollider& w);
    void removeWheel(WheelCollider& w);

    /// Resolves owners and builds whatever changed since the last call. Cheap when nothing did.
    void flush();
    void step(float dt);
    void setGravity(Vec3 g);
    void configureVehicleSubsteps(float threshold, int below, int above);

    bool raycast(Vec3 origin, Vec3 direction, float maxDistance, RaycastHit& hit, const BodyRec* ignore = nullptr);
    std::vector<RaycastHit> raycastAll(Vec3 origin, Vec3 direction, float maxDistance, const BodyRec* ignore = nullptr);
    std::vector<Collider*> overlapSphere(Vec3 center, float radius);
    CollisionFlags moveCharacter(CharacterController& cc, Vec3 motion, bool& grounded);

    /// Body pose in world (object frame, not the centre of mass).
    void bodyPose(const BodyRec& b, Vec3& pos, Quat& rot) const;
    btDiscreteDynamicsWorld& bt() { return *mWorld; }

private:
    struct Impl;
    void rebuildBody(BodyRec& b);
    void applyGravityFlag(BodyRec& b);
    void syncFromTransforms();
    void simulateWheels(float dt);
    void collectPairs();
    /// Holds a body with a speed cap to it: its velocity and the step's travel.
    void capSpeed(BodyRec& b, float dt);
    void dispatchEvents();
    /// Calls the hook on the components of `self`'s object and of its body's object.
    void dispatch(int kind, Collider& self, Collider& other, const Collision* collision);
    Physics& mPhysics;
    std::unique_ptr<btDefaultCollisionConfiguration> mConfig;
    std::unique_ptr<btCollisionDispatcher> mDispatcher;
    std::unique_ptr<btBroadphaseInterface> mBroadphase;
    std::unique_ptr<btSequentialImpulseConstraintSolver> mSolver;
    std::unique_ptr<btOverlapFilterCallback> mFilter;
    std::unique_ptr<btDiscreteDynamicsWorld> mWorld;
    std::unique_ptr<Impl> mImpl;
};

} // namespace detail
} // namespace platform
