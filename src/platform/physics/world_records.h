#pragma once

// Internal to the physics layer, for its .cpp files only (includes Bullet): what the world's
// stages share - the broadphase masks, the record behind a Bullet object, the contact pairs.

#include <algorithm>
#include <cmath>
#include <memory>
#include <vector>

#include <btBulletDynamicsCommon.h>

#include "platform/physics/bullet_convert.h"
#include "platform/physics/collider.h"
#include "platform/physics/physics_world.h"
#include "platform/physics/rigidbody.h"
#include "platform/physics/wheel_model.h"
#include "platform/scene/transform.h"

namespace platform::detail {

inline constexpr int kAllGroups = kGroupDynamic | kGroupKinematic | kGroupStatic | kGroupStaticTrigger | kGroupBodyTrigger;

inline int maskFor(int group)
{
    switch (group) {
    case kGroupDynamic: return kAllGroups;
    case kGroupKinematic: return kGroupDynamic | kGroupStaticTrigger | kGroupBodyTrigger;
    case kGroupStatic: return kGroupDynamic | kGroupBodyTrigger;
    case kGroupStaticTrigger: return kGroupDynamic | kGroupKinematic | kGroupBodyTrigger;
    case kGroupBodyTrigger: return kAllGroups;
    default: return kAllGroups;
    }
}

inline ObjRec* recOf(const btCollisionObject* o) { return o ? static_cast<ObjRec*>(o->getUserPointer()) : nullptr; }

/// The collider behind a Bullet object; `index` picks a body's child (else its first).
inline Collider* colliderOf(const ObjRec* r, int index)
{
    if (!r) return nullptr;
    if (r->kind == ObjRec::Kind::Collider) return static_cast<const ColliderRec*>(r)->collider;
    const auto* b = static_cast<const BodyRec*>(r);
    if (b->children.empty()) return nullptr;
    if (index >= 0 && index < static_cast<int>(b->children.size())) return b->children[static_cast<std::size_t>(index)]->collider;
    return b->children.front()->collider;
}

inline bool isTriggerMode(ColliderMode m) { return m == ColliderMode::BodyTrigger || m == ColliderMode::StaticTrigger; }

inline bool finite(Vec3 v) { return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z); }

/// Shape frame of a collider in world.
inline void shapeWorld(const ColliderRec& r, Vec3& pos, Quat& rot)
{
    const Transform& t = r.collider->transform();
    rot = t.rotation();
    pos = t.position() + rot * r.shapeOffset;
}

/// Shape frame of a collider in its body's object frame.
inline void localPose(const ColliderRec& r, const BodyRec& b, Vec3& pos, Quat& rot)
{
    Vec3 p;
    Quat q;
    shapeWorld(r, p, q);
    const Transform& bt = b.rb->transform();
    const Quat inv = glm::inverse(bt.rotation());
    pos = inv * (p - bt.position());
    rot = glm::normalize(inv * q);
}

/// Takes a collider out of its body or the world; its record stays for the next build.
void teardownCollider(btDiscreteDynamicsWorld& world, ColliderRec& r);

struct PairRec {
    Collider* a = nullptr; // a < b
    Collider* b = nullptr;
    bool trigger = false;
    float distance = 0.0f;
    Vec3 point{0.0f};
    Vec3 normal{0.0f}; // from b towards a
    int missed = 0;    // steps a solid contact has been missing from Bullet's manifolds
};

inline bool pairLess(const PairRec& x, const PairRec& y) { return x.a != y.a ? x.a < y.a : x.b < y.b; }
inline bool samePair(const PairRec& x, const PairRec& y) { return x.a == y.a && x.b == y.b; }

struct PhysicsWorld::Impl {
    std::vector<std::unique_ptr<BodyRec>> bodies;
    std::vector<std::unique_ptr<ColliderRec>> colliders;
    std::vector<WheelCollider*> wheels;
    std::vector<BodyRec*> order; // parents before children
    bool dirty = false;
    std::vector<PairRec> prev;
    std::vector<PairRec> cur;
    float subThreshold = 5.0f;
    int subBelow = 1;
    int subAbove = 1;
    VehicleStep vehicle;
    std::vector<const btCollisionObject*> ground; // candidates under the vehicle being stepped
};

} // namespace platform::detail
