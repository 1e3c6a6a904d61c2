// Queries on the world: rays and overlaps, solid shapes only unless said.

#include <algorithm>
#include <cmath>

#include "platform/physics/ray_callbacks.h"

namespace platform::detail {

namespace {

// Gathers what a probe object touches. Bullet calls addSingleResult for each contact point, so one
// object can be recorded several times; overlapSphere removes the repeats.
struct OverlapResult : btCollisionWorld::ContactResultCallback {
    explicit OverlapResult(const btCollisionObject* self) : mSelf(self) {}
    btScalar addSingleResult(btManifoldPoint& cp, const btCollisionObjectWrapper* w0, int, int index0,
                             const btCollisionObjectWrapper* w1, int, int index1) override
    {
        // Bullet also reports points that are near but still apart. A positive distance is a gap,
        // so it does not count as an overlap.
        if (cp.getDistance() > 0.0f) return 0;
        // The probe can arrive as either wrapper, so the other side is found by comparison, and
        // its child index is taken from the same side.
        const bool selfFirst = w0->getCollisionObject() == mSelf;
        hits.emplace_back(selfFirst ? w1->getCollisionObject() : w0->getCollisionObject(), selfFirst ? index1 : index0);
        return 0;
    }
    const btCollisionObject* mSelf;
    std::vector<std::pair<const btCollisionObject*, int>> hits;
};

/// The ray as a segment Bullet can test, its length capped at 1000 km; false for a ray that can
/// hit nothing (no direction, no length, or an origin that is not a number).
bool raySegment(Vec3 origin, Vec3 direction, float maxDistance, btVector3& from, btVector3& to, float& dist)
{
    const float len = glm::length(direction);
    // The comparisons are negated so that NaN fails them too: a NaN length or distance returns
    // false instead of reaching Bullet.
    if (!(len > 1e-12f) || !(maxDistance > 0.0f) || !finite(origin)) return false;
    dist = std::min(maxDistance, 1e6f);
    from = toBt(origin);
    // Dividing by len lets callers pass a direction of another length: (0, 0, 2) with dist 10
    // still ends 10 units away.
    to = toBt(origin + direction / len * dist);
    return true;
}

} // namespace


// `hit` is written only when this returns true.
bool PhysicsWorld::raycast(Vec3 origin, Vec3 direction, float maxDistance, RaycastHit& hit, const BodyRec* ignore)
{
    flush();
    btVector3 from, to;
    float dist = 0.0f;
    if (!raySegment(origin, direction, maxDistance, from, to, dist)) return false;
    SolidRay ray(from, to);
    ray.ignore = ignore;
    mWorld->rayTest(from, to, ray);
    if (!ray.hasHit()) return false;
    hit.point = toGlm(ray.m_hitPointWorld);
    hit.normal = glm::normalize(toGlm(ray.m_hitNormalWorld));
    // The fraction runs from 0 to 1 along the segment, so 0.25 of a 40 unit ray is a distance of
    // 10.
    hit.distance = ray.m_closestHitFraction * dist;
    hit.collider = colliderOf(recOf(ray.m_collisionObject), ray.child);
    return true;
}

std::vector<RaycastHit> PhysicsWorld::raycastAll(Vec3 origin, Vec3 direction, float maxDistance, const BodyRec* ignore)
{
    flush();
    std::vector<RaycastHit> out;
    btVector3 from, to;
    float dist = 0.0f;
    if (!raySegment(origin, direction, maxDistance, from, to, dist)) return out;
    AllRay ray(from, to);
    ray.ignore = ignore;
    mWorld->rayTest(from, to, ray);
    // The callback's arrays run in parallel: i means the same hit in each.
    for (int i = 0; i < ray.m_collisionObjects.size(); ++i) {
        RaycastHit h;
        h.point = toGlm(ray.m_hitPointWorld[i]);
        h.normal = glm::normalize(toGlm(ray.m_hitNormalWorld[i]));
        h.distance = ray.m_hitFractions[i] * dist;
        h.collider = colliderOf(recOf(ray.m_collisionObjects[i]), ray.children[static_cast<std::size_t>(i)]);
        out.push_back(h);
    }
    // Besides giving nearest-first order, the sort must come before unique, which compares
    // neighbours only.
    std::sort(out.begin(), out.end(), [](const RaycastHit& a, const RaycastHit& b) { return a.distance < b.distance; });
    // A plane or mesh can answer twice where two of its triangles meet.
    out.erase(std::unique(out.begin(), out.end(),
                          [](const RaycastHit& a, const RaycastHit& b) {
                              return a.collider == b.collider && std::abs(a.distance - b.distance) < 1e-4f;
                          }),
              out.end());
    return out;
}

std::vector<Collider*> PhysicsWorld::overlapSphere(Vec3 center, float radius)
{
    flush();
    std::vector<Collider*> out;
    if (!(radius > 0.0f)) return out;
    btSphereShape sphere(radius);
    btCollisionObject probe;
    // The probe keeps a pointer to the shape, so the sphere is declared first and outlives it.
    probe.setCollisionShape(&sphere);
    probe.setWorldTransform(toBt(center, Quat(1, 0, 0, 0)));
    OverlapResult result(&probe);
    mWorld->contactTest(&probe, result);
    for (const auto& [obj, index] : result.hits)
        if (Collider* c = colliderOf(recOf(obj), index)) out.push_back(c);
    // Sorting by address puts repeats side by side for unique; the result is therefore in no
    // spatial order.
    std::sort(out.begin(), out.end());
    out.erase(std::unique(out.begin(), out.end()), out.end());
    return out;
}

} // namespace platform::detail
