// The character controller's mover: Bullet sweeps, not simulation.

#include <algorithm>
#include <cmath>

#include "platform/physics/ray_callbacks.h"

namespace platform::detail {

namespace {

// Keeps the nearest hit of a sweep, leaving out the character itself and objects without contact
// response, such as triggers.
struct SweepResult : btCollisionWorld::ClosestConvexResultCallback {
    SweepResult(const btVector3& from, const btVector3& to, const btCollisionObject* self, const btVector3& motion)
        : ClosestConvexResultCallback(from, to), mSelf(self), mMotion(motion)
    {
    }
    bool needsCollision(btBroadphaseProxy* proxy) const override
    {
        if (!ClosestConvexResultCallback::needsCollision(proxy)) return false;
        const auto* obj = static_cast<const btCollisionObject*>(proxy->m_clientObject);
        return obj != mSelf && obj->hasContactResponse();
    }
    // Returning 1 without calling the base leaves the closest fraction untouched, so the sweep
    // goes on looking along its full length and a skipped surface never counts as a hit.
    btScalar addSingleResult(btCollisionWorld::LocalConvexResult& r, bool normalInWorldSpace) override
    {
        const btVector3 n = normalInWorldSpace ? r.m_hitNormalLocal
                                               : r.m_hitCollisionObject->getWorldTransform().getBasis() * r.m_hitNormalLocal;
        // Surfaces we move away from do not stop us (lets a capsule leave a touching wall).
        if (n.dot(mMotion) >= 0) return 1.0f;
        return ClosestConvexResultCallback::addSingleResult(r, normalInWorldSpace);
    }
    const btCollisionObject* mSelf;
    btVector3 mMotion;
};

// Adds up the pushes from overlapping contacts; contacts with a gap are reported too, but have a
// positive distance and are ignored.
struct PenetrationResult : btCollisionWorld::ContactResultCallback {
    explicit PenetrationResult(const btCollisionObject* self) : mSelf(self) {}
    bool needsCollision(btBroadphaseProxy* proxy) const override
    {
        const auto* obj = static_cast<const btCollisionObject*>(proxy->m_clientObject);
        return ContactResultCallback::needsCollision(proxy) && obj != mSelf && obj->hasContactResponse();
    }
    btScalar addSingleResult(btManifoldPoint& cp, const btCollisionObjectWrapper* w0, int, int,
                             const btCollisionObjectWrapper*, int, int) override
    {
        const float d = cp.getDistance();
        if (d < 0.0f) {
            // Normal on B points at A; push our capsule out along it.
            const btVector3 n = w0->getCollisionObject() == mSelf ? cp.m_normalWorldOnB : -cp.m_normalWorldOnB;
            // A contact 0.05 deep has d = -0.05 and adds 0.05 along the normal.
            push += n * (-d);
            ++count;
        }
        return 0;
    }
    const btCollisionObject* mSelf;
    btVector3 push{0, 0, 0};
    int count = 0;
};

} // namespace

// Works on a local capsule centre in a fixed order: out of overlaps, up, sideways, down, and only
// then writes the transform. `grounded` goes in as the result of the last move and comes out as
// the result of this one.
CollisionFlags PhysicsWorld::moveCharacter(CharacterController& cc, Vec3 motion, bool& grounded)
{
    flush();
    Transform& t = cc.transform();
    ColliderRec* r = cc.rec();
    // With no collision object the motion is applied unchecked; a non-finite motion is dropped, so
    // it can't reach the transform.
    if (!r || !r->object || !finite((motion))) {
        if (finite((motion))) t.setPosition(t.position() + motion);
        grounded = false;
        return CollisionFlags::None;
    }
    btCollisionObject& self = *r->object;
    // convexSweepTest takes convex shapes only, so this cast relies on the controller's shape
    // staying a capsule.
    auto* shape = static_cast<btConvexShape*>(r->shape.get());
    const Vec3 offset = r->shapeOffset; // capsule centre from the object's origin (upright)
    Vec3 pos = t.position() + offset;
    const float skin = std::max(cc.skinWidth(), 1e-3f);
    // Compared with the y of a unit normal: a limit of 45 degrees gives 0.707, and flatter ground
    // has a larger y. The clamp at 89 keeps the value above zero, so a vertical wall is never
    // walkable.
    const float walkable = std::cos(std::clamp(cc.slopeLimit(), 0.0f, 89.0f) * kDegToRad);
    unsigned flags = 0;
    const bool wasGrounded = grounded;
    grounded = false;

    auto place = [&](Vec3 p) {
        self.setWorldTransform(toBt(p, Quat(1, 0, 0, 0)));
        mWorld->updateSingleAabb(&self);
    };
    // Out of anything we start inside of.
    for (int i = 0; i < 4; ++i) {
        place(pos);
        PenetrationResult pen(&self);
        mWorld->contactTest(&self, pen);
        if (pen.count == 0) break;
        // The extra millimetre gets past the surface instead of ending exactly on it. The tiny
        // vector keeps normalize from dividing by zero when opposite pushes cancel out.
        pos += toGlm(pen.push) + glm::normalize(toGlm(pen.push) + Vec3(1e-9f)) * 1e-3f;
    }

    // Is the floor beside a slanted contact walkable (the rounded bottom resting on an edge)? The
    // top of an edge lies on the side away from the capsule's axis.
    auto walkableUnder = [&](Vec3 point, Vec3 centre) {
        Vec3 outward(point.x - centre.x, 0.0f, point.z - centre.z);
        const float len = glm::length(outward);
        // Shifts the probe 2 cm away from the axis, onto the top of the edge. A contact straight
        // below the axis has no outward direction and is probed where it is.
        if (len > 1e-6f) outward *= 0.02f / len;
        const Vec3 from = point + outward + Vec3(0, 0.05f, 0);
        SolidRay ray(toBt(from), toBt(from - Vec3(0, 0.1f, 0)));
        mWorld->rayTest(ray.m_rayFromWorld, ray.m_rayToWorld, ray);
        return ray.hasHit() && ray.m_hitNormalWorld.normalized().y() >= walkable;
    };
    struct Hit {
        float distance;
        Vec3 normal;
        Vec3 point;
    };
    // Tests from the current `pos` without moving it. Returns false for a negligible delta or a
    // free path, and then leaves `hit` unset.
    auto sweep = [&](Vec3 delta, Hit& hit) {
        const float len = glm::length(delta);
        if (len < 1e-6f) return false;
        const btVector3 from = toBt(pos), to = toBt(pos + delta);
        SweepResult result(from, to, &self, toBt(delta));
        mWorld->convexSweepTest(shape, btTransform(btQuaternion::getIdentity(), from),
                                btTransform(btQuaternion::getIdentity(), to), result, 0.0f);
        if (!result.hasHit()) return false;
        hit.distance = result.m_closestHitFraction * len;
        hit.normal = glm::normalize(toGlm(result.m_hitNormalWorld));
        hit.point = toGlm(result.m_hitPointWorld);
        return true;
    };
    // Moves along `delta`, sliding along what it meets; walls never lift it.
    auto slide = [&](Vec3 delta) {
        // Each pass uses up one surface, so a corner takes two; whatever is left after the fourth
        // is dropped.
        for (int iter = 0; iter < 4; ++iter) {
            const float len = glm::length(delta);
            if (len < 1e-6f) return;
            Hit hit;
            if (!sweep(delta, hit)) {
                pos += delta;
                return;
            }
            // Stops one skin short of the surface. If the capsule is already closer than that it
            // stays put rather than backing off.
            pos += delta / len * std::max(0.0f, hit.distance - skin);
            const bool floor = hit.normal.y >= walkable;
            if (floor) flags |= static_cast<unsigned>(CollisionFlags::Below);
            else if (hit.normal.y < -0.5f) flags |= static_cast<unsigned>(CollisionFlags::Above);
            else flags |= static_cast<unsigned>(CollisionFlags::Sides);
            // What remains after the hit loses its part into the surface. A 1 m move that meets a
            // wall at 45 degrees after 0.4 m has 0.6 m left, of which about 0.42 m runs along the
            // wall.
            Vec3 rest = delta * (1.0f - hit.distance / len);
            rest -= hit.normal * glm::dot(rest, hit.normal);
            // On a slope too steep to walk, the projection would turn forward motion into a climb.
            if (!floor) rest.y = std::min(rest.y, 0.0f);
            delta = rest;
        }
    };

    const Vec3 horizontal(motion.x, 0.0f, motion.z);
    // Only a capsule that stood on the ground and moves sideways is lifted, so steps can't be
    // climbed in mid-air.
    const float stepUp = wasGrounded && glm::length(horizontal) > 1e-6f ? std::max(0.0f, cc.stepOffset()) : 0.0f;
    const float startY = pos.y;
    if (motion.y > 0.0f || stepUp > 0.0f) {
        Hit hit;
        const float up = std::max(motion.y, 0.0f) + stepUp;
        if (sweep(Vec3(0, up, 0), hit)) {
            pos.y += std::max(0.0f, hit.distance - skin);
            flags |= static_cast<unsigned>(CollisionFlags::Above);
        } else {
            pos.y += up;
        }
    }
    const float lifted = pos.y - startY - std::max(motion.y, 0.0f);
    slide(horizontal);
    // Down: undo the step lift, fall, and keep contact with ground up to a step below.
    const float fall = lifted + std::max(0.0f, -motion.y);
    const float snap = wasGrounded ? std::max(cc.stepOffset(), 2.0f * skin) : 0.0f;
    Hit hit;
    // Reaches one skin further because a resting capsule hovers that far above its floor.
    if (fall + snap > 0.0f && sweep(Vec3(0, -(fall + snap + skin), 0), hit)) {
        const bool floor = hit.normal.y >= walkable || walkableUnder(hit.point, pos);
        if (floor) {
            pos.y -= std::max(0.0f, hit.distance - skin);
            grounded = true;
            flags |= static_cast<unsigned>(CollisionFlags::Below);
        } else if (hit.distance <= fall) {
            // Too steep to stand on: slide down it.
            pos.y -= std::max(0.0f, hit.distance - skin);
            flags |= static_cast<unsigned>(CollisionFlags::Sides);
            // The unused fall is turned along the slope. With 0.06 m left on a 60 degree slope,
            // the slide is about 0.05 m long and goes both outwards and down.
            Vec3 rest(0.0f, -(fall - hit.distance), 0.0f);
            rest -= hit.normal * glm::dot(rest, hit.normal);
            slide(rest);
        } else {
            // The steep surface was met only in the extra reach, beyond the real fall, so it
            // doesn't stop the capsule.
            pos.y -= fall;
        }
    } else {
        pos.y -= fall;
    }
    place(pos);
    t.setPosition(pos - offset);
    // Read after setPosition, so the recorded version includes this move.
    r->seenVersion = t.version();
    return static_cast<CollisionFlags>(flags);
}

} // namespace platform::detail
