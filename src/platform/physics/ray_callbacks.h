/*
 * Ray callbacks for Bullet that decide which objects a ray may meet and what is kept of a hit:
 * SolidRay keeps the closest, AllRay each one reported. Bullet first asks needsCollision about an
 * object, then hands its hits to addSingleResult.
 */
#pragma once

// Internal to the physics layer: the ray callbacks the queries and the wheels share.

#include <vector>

#include "platform/physics/world_records.h"

namespace platform::detail {

// Ground steeper than this from the wheel's up axis is a wall, not ground (cos 80°).
inline constexpr float kWheelGroundCos = 0.17364818f;

/// Closest solid hit, skipping triggers and one body's own parts.
struct SolidRay : btCollisionWorld::ClosestRayResultCallback {
    SolidRay(const btVector3& from, const btVector3& to) : ClosestRayResultCallback(from, to) {}
    const BodyRec* ignore = nullptr;
    bool wheel = false;
    btVector3 up{0, 1, 0};
    int child = -1;

    bool needsCollision(btBroadphaseProxy* proxy) const override
    {
        if (!ClosestRayResultCallback::needsCollision(proxy)) return false;
        const auto* obj = static_cast<const btCollisionObject*>(proxy->m_clientObject);
        // Triggers have no contact response, so this test drops them.
        if (!obj->hasContactResponse()) return false;
        const ObjRec* r = recOf(obj);
        return !(ignore && r && r->ownerBody == ignore);
    }
    btScalar addSingleResult(btCollisionWorld::LocalRayResult& r, bool normalInWorldSpace) override
    {
        const btVector3 n = normalInWorldSpace ? r.m_hitNormalLocal
                                               : r.m_collisionObject->getWorldTransform().getBasis() * r.m_hitNormalLocal;
        // Returning the fraction unchanged leaves the ray at its length, so ground behind a wall
        // can still be found. A slope of 85° gives about 0.087 and is passed over; flat ground
        // gives 1.
        if (wheel && n.dot(up) < kWheelGroundCos) return m_closestHitFraction;
        // Overwritten by each accepted hit; as Bullet reports only nearer ones, the last value
        // belongs to the closest hit. It is -1 when there is no shape information.
        child = r.m_localShapeInfo ? r.m_localShapeInfo->m_triangleIndex : -1;
        return ClosestRayResultCallback::addSingleResult(r, normalInWorldSpace);
    }
};

struct AllRay : btCollisionWorld::AllHitsRayResultCallback {
    AllRay(const btVector3& from, const btVector3& to) : AllHitsRayResultCallback(from, to) {}
    std::vector<int> children;
    const BodyRec* ignore = nullptr;
    bool needsCollision(btBroadphaseProxy* proxy) const override
    {
        if (!AllHitsRayResultCallback::needsCollision(proxy)) return false;
        const auto* obj = static_cast<const btCollisionObject*>(proxy->m_clientObject);
        if (!obj->hasContactResponse()) return false;
        const ObjRec* r = recOf(obj);
        return !(ignore && r && r->ownerBody == ignore);
    }
    btScalar addSingleResult(btCollisionWorld::LocalRayResult& r, bool normalInWorldSpace) override
    {
        // Pushed once per hit, like the base class's own lists, so one index fits them all.
        children.push_back(r.m_localShapeInfo ? r.m_localShapeInfo->m_triangleIndex : -1);
        return AllHitsRayResultCallback::addSingleResult(r, normalInWorldSpace);
    }
};

} // namespace platform::detail
