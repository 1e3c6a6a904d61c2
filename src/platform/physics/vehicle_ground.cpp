// Vehicle ground: each wheeled body's chassis and ground contacts, handed to the wheel model.

#include <algorithm>
#include <cmath>

#include "platform/physics/ray_callbacks.h"
#include "platform/physics/wheel_collider.h"

namespace platform::detail {

namespace {
// Collects what a vehicle could stand on. Objects without contact response are skipped, and so are
// those owned by the vehicle itself, or its rays could hit its own chassis. An object with no
// record is kept.
struct GroundGather : btBroadphaseAabbCallback {
    // Borrowed from the caller and dereferenced without a check, so it must be set before the
    // query runs.
    std::vector<const btCollisionObject*>* out = nullptr;
    const BodyRec* self = nullptr;
    bool process(const btBroadphaseProxy* proxy) override
    {
        const auto* obj = static_cast<const btCollisionObject*>(proxy->m_clientObject);
        if (!obj->hasContactResponse()) return true;
        const ObjRec* r = recOf(obj);
        if (r && r->ownerBody == self) return true;
        out->push_back(obj);
        return true;
    }
};
void gatherGround(btBroadphaseInterface& broadphase, std::vector<const btCollisionObject*>& out, const BodyRec& self,
                  const btVector3& lo, const btVector3& hi)
{
    // The list is reused from vehicle to vehicle, so the previous one's candidates must go first.
    out.clear();
    GroundGather gather;
    gather.out = &out;
    gather.self = &self;
    broadphase.aabbTest(lo, hi, gather);
}

// Runs one ray against the candidates and leaves the nearest accepted hit in `ray`. Its closest
// fraction shrinks as hits are added, which lets later candidates be rejected early.
void castGround(const std::vector<const btCollisionObject*>& ground, btCollisionWorld::ClosestRayResultCallback& ray)
{
    const btVector3& from = ray.m_rayFromWorld;
    const btVector3& to = ray.m_rayToWorld;
    const btVector3 dir = to - from;
    const btTransform fromT(btQuaternion::getIdentity(), from), toT(btQuaternion::getIdentity(), to);
    for (const btCollisionObject* obj : ground) {
        const btCollisionShape* shape = obj->getCollisionShape();
        if (shape->getShapeType() == STATIC_PLANE_PROXYTYPE) {
            // A plane needs no triangles: intersect it directly.
            const auto* plane = static_cast<const btStaticPlaneShape*>(shape);
            const btTransform& t = obj->getWorldTransform();
            const btVector3 n = t.getBasis() * plane->getPlaneNormal();
            const btScalar d = n.dot(t * (plane->getPlaneNormal() * plane->getPlaneConstant()));
            const btScalar along = n.dot(dir);
            if (along >= 0) continue; // from behind
            // Fraction of the ray at which it meets the plane: starting 1 m above and ending 0.3 m
            // below gives -1 / -1.3 = 0.77. A negative value means the ray starts beneath the
            // surface, which counts as no hit.
            const btScalar f = (d - n.dot(from)) / along;
            if (f < 0 || f > ray.m_closestHitFraction) continue;
            btCollisionWorld::LocalRayResult hit(obj, nullptr, n, f);
            ray.addSingleResult(hit, true);
            continue;
        }
        const btBroadphaseProxy* proxy = obj->getBroadphaseHandle();
        // Starting from the closest fraction so far, the box test also drops objects whose bounds
        // begin beyond the hit already found.
        btScalar param = ray.m_closestHitFraction;
        btVector3 normal;
        if (proxy && !btRayAabb(from, to, proxy->m_aabbMin, proxy->m_aabbMax, param, normal)) continue;
        btCollisionWorld::rayTestSingle(fromT, toT, const_cast<btCollisionObject*>(obj), shape, obj->getWorldTransform(), ray);
    }
}

// Reads the public torques, because it is asked before latchWheels has copied them. NaN and
// infinity don't count as input, which agrees with latchWheels turning them into 0.
bool hasDriveInput(const BodyRec& b)
{
    bool input = false;
    for (WheelCollider* w : b.wheels) input = input || (std::isfinite(w->motorTorque) && w->motorTorque != 0.0f);
    return input;
}

/// The idle creep drives a wheel the player no longer powers.
bool creeping(const BodyRec& b)
{
    // Meaningful only after shapeDrive. Without drive input latchWheels leaves every motor at 0,
    // so a non-zero value here was put there by the drive shaping.
    for (const WheelCollider* w : b.wheels)
        if (w->state().motor != 0.0f) return true;
    return false;
}

/// The body's velocities, mass and the accelerations already on it, as the sub-steps' chassis.
void readChassis(const btRigidBody& body, Vec3 gravity, float dt, VehicleStep& vs)
{
    Chassis& c = vs.chassis;
    c.v = toGlm(body.getLinearVelocity());
    c.w = toGlm(body.getAngularVelocity());
    c.com = toGlm(body.getCenterOfMassPosition());
    c.invMass = body.getInvMass();
    const btMatrix3x3& ii = body.getInvInertiaTensorWorld();
    const btVector3 af = body.getAngularFactor();
    // Bullet indexes its matrix by row and glm by column, hence the swapped indices. Scaling rows
    // by the angular factor means an axis with factor 0 gets no angular acceleration from any
    // torque.
    for (int col = 0; col < 3; ++col)
        for (int row = 0; row < 3; ++row) c.invInertia[col][row] = ii[row][col] * af[row];
    c.linearFactor = toGlm(body.getLinearFactor());
    vs.gravity = gravity;
    // getGravity is already an acceleration, so only the accumulated force is multiplied by the
    // inverse mass.
    vs.linearAccel = (toGlm(body.getTotalForce()) * c.invMass + toGlm(body.getGravity())) * c.linearFactor;
    vs.angularAccel = c.invInertia * toGlm(body.getTotalTorque());
    vs.dt = dt;
}

/// Latches each wheel's inputs, sprung mass and suspension ray for this step; grows [lo, hi]
/// round the rays.
void latchWheels(const BodyRec& b, Vec3 objPos, Quat objRot, VehicleStep& vs, btVector3& lo, btVector3& hi)
{
    // Sprung masses from the wheels' places around the centre of mass.
    std::vector<Vec3>& places = vs.places;
    places.clear();
    const Quat inv = glm::inverse(objRot);
    // Places are relative to the object's origin and turned into its axes, the frame in which
    // b.com is given. Their order matches b.wheels, so shares[i] belongs to wheel i.
    for (WheelCollider* w : b.wheels) places.push_back(inv * (w->transform().transformPoint(w->center) - objPos));
    std::vector<float>& shares = vs.shares;
    shareSprungMass(places, b.com, b.rb->mass(), shares);

    for (std::size_t i = 0; i < b.wheels.size(); ++i) {
        WheelCollider& w = *b.wheels[i];
        WheelState& st = w.state();
        // Must be stored before sprungMass() is called below, which returns this value unless the
        // wheel has an override.
        st.autoSprungMass = shares[i];
        // From now on getWorldPose uses the simulated drop instead of the rest position.
        st.simulated = true;
        st.sprung = w.sprungMass();
        const Transform& t = w.transform();
        const Quat rot = t.rotation();
        const float r = std::max(w.radius, 1e-3f);
        const float travel = std::max(w.suspensionDistance, 0.0f);
        st.top = t.transformPoint(w.center);
        st.up = rot * Vec3(0, 1, 0);
        st.steer = std::isfinite(w.steerAngle) ? w.steerAngle : 0.0f;
        st.heading = angleAxis(st.steer, st.up) * (rot * Vec3(0, 0, 1));
        st.motor = std::isfinite(w.motorTorque) ? std::clamp(w.motorTorque, -kMaxTorque, kMaxTorque) : 0.0f;
        // Positive infinity is let through and clamped to kMaxTorque, so it still locks the wheel;
        // NaN and negative values become 0.
        st.brake = (std::isfinite(w.brakeTorque) || w.brakeTorque > 0.0f) ? std::clamp(w.brakeTorque, 0.0f, kMaxTorque) : 0.0f;
        st.drag = std::isfinite(w.drivelineDrag) ? std::clamp(w.drivelineDrag, 0.0f, kMaxTorque) : 0.0f;
        // Distance below the top of travel at rest: 0.3 m of travel with target 0.5 gives 0.15 m.
        // With radius 0.5 the wheel's base, where the forces act by default, is then 0.65 m below
        // the top.
        const float restDrop = travel * (1.0f - std::clamp(w.suspensionSpring.targetPosition, 0.0f, 1.0f));
        st.appPoint = st.top - st.up * (restDrop + r) + st.up * w.forceAppPointDistance;
        // The ray starts a radius above the top of travel, so ground that has risen past the
        // wheel's centre can still be hit. It ends at the tyre's base at full extension.
        st.rayFrom = st.top + st.up * r;
        st.rayTo = st.top - st.up * (travel + r);
        lo.setMin(toBt(st.rayFrom));
        lo.setMin(toBt(st.rayTo));
        hi.setMax(toBt(st.rayFrom));
        hi.setMax(toBt(st.rayTo));
    }
}

/// Each wheel's suspension ray against the ground candidates: contact, collider, moving ground.
void findGround(const BodyRec& b, const std::vector<const btCollisionObject*>& ground)
{
    for (WheelCollider* wp : b.wheels) {
        WheelState& st = wp->state();
        const float r = std::max(wp->radius, 1e-3f);
        const float travel = std::max(wp->suspensionDistance, 0.0f);
        SolidRay ray(toBt(st.rayFrom), toBt(st.rayTo));
        ray.ignore = &b;
        ray.wheel = true;
        ray.up = toBt(st.up);
        castGround(ground, ray);
        // Cleared before the hit test so that a wheel leaving a moving body doesn't go on pushing
        // it.
        st.groundBody = nullptr;
        st.groundVelocity = Vec3(0.0f);
        if (!ray.hasHit()) {
            st.grounded = false;
            st.groundCollider = nullptr;
            continue;
        }
        st.grounded = true;
        // Turns the hit fraction into how far the wheel's centre hangs below the top. With travel
        // 0.3 and radius 0.5 the ray is 1.3 m long: fraction 1 gives 0.3, full extension, and 0.9
        // gives 0.17. Ground above the wheel's base at full compression makes it negative.
        st.drop = ray.m_closestHitFraction * (travel + 2.0f * r) - 2.0f * r;
        st.point = toGlm(ray.m_hitPointWorld);
        st.normal = glm::normalize(toGlm(ray.m_hitNormalWorld));
        st.groundCollider = colliderOf(recOf(ray.m_collisionObject), ray.child);
        // Kinematic bodies count as moving ground too, so a wheel on a moving platform gets the
        // platform's velocity at the contact, spin included.
        if (const btRigidBody* gb = btRigidBody::upcast(ray.m_collisionObject); gb && !gb->isStaticObject()) {
            st.groundBody = const_cast<btRigidBody*>(gb);
            st.groundVelocity = toGlm(gb->getVelocityInLocalPoint(ray.m_hitPointWorld - gb->getCenterOfMassPosition()));
        }
    }
}

/// Parking drag: unpowered, slow, and on ground whose slope does not pull the car along.
float parkingDrag(bool input, float forwardSpeed, Vec3 gravity, Vec3 fwd, Quat objRot)
{
    if (input || std::abs(forwardSpeed) >= kParkSpeed) return 0.0f;
    const float gLen = glm::length(gravity);
    const Vec3 upAxis = objRot * Vec3(0, 1, 0);
    const Vec3 along = fwd - upAxis * glm::dot(fwd, upAxis);
    const float pull = std::abs(glm::dot(gravity, along));
    // Compares gravity's pull along the car with half of what the drag could hold. With zero
    // gravity the test is 0 < 0, so no drag is applied.
    if (!(pull < 0.5f * kParkingDrag * gLen)) return 0.0f;
    // Fades in over 0.2 m/s below kParkSpeed: half strength at 0.1 below, full from 0.2 below.
    return kParkingDrag * std::clamp((kParkSpeed - std::abs(forwardSpeed)) / 0.2f, 0.0f, 1.0f);
}

/// The sub-steps' velocities back to the body, less the accelerations Bullet adds itself; a
/// step gone non-finite leaves the body as it was.
void writeChassis(btRigidBody& body, const VehicleStep& vs, Vec3 v0, Vec3 w0)
{
    const Chassis& c = vs.chassis;
    // Bullet will add these accelerations when it integrates. With dt 0.02 and gravity 9.81 down,
    // a chassis that ended at rest is written as 0.196 m/s upwards, which Bullet's gravity then
    // cancels.
    const Vec3 v = c.v - vs.linearAccel * vs.dt;
    const Vec3 w = c.w - vs.angularAccel * vs.dt;
    if (finite((v)) && finite((w))) {
        body.setLinearVelocity(toBt(v));
        body.setAngularVelocity(toBt(w));
    } else {
        body.setLinearVelocity(toBt(v0));
        body.setAngularVelocity(toBt(w0));
    }
}

/// What the tyres pushed on moving ground pushes back on it.
void pushGround(const BodyRec& b)
{
    for (WheelCollider* wc : b.wheels) {
        WheelState& st = wc->state();
        if (!st.groundBody) continue;
        auto* gb = static_cast<btRigidBody*>(st.groundBody);
        // A kinematic body isn't moved by impulses, so there is nothing to push.
        if (gb->isKinematicObject()) continue;
        // A sleeping body must be woken, or the impulse would not move it.
        gb->activate(true);
        gb->applyImpulse(toBt(st.groundImpulse), toBt(st.point) - gb->getCenterOfMassPosition());
    }
}

} // namespace

// Steps each vehicle in turn, reusing one VehicleStep. The order matters: the chassis is read and
// inputs latched before the ground search, which needs the rays' bounds, and the velocities are
// written back only after the sub-steps.
void PhysicsWorld::simulateWheels(float dt)
{
    VehicleStep& vs = mImpl->vehicle;
    for (BodyRec* bp : mImpl->order) {
        BodyRec& b = *bp;
        if (b.wheels.empty() || !b.inWorld || b.rb->isKinematic()) continue;
        btRigidBody& body = *b.body;
        const bool input = hasDriveInput(b);
        // A sleeping vehicle costs nothing until a wheel gets motor torque.
        if (!body.isActive()) {
            if (!input) continue;
            body.activate(true);
        }
        if (input) body.activate(true);

        Vec3 objPos;
        Quat objRot;
        bodyPose(b, objPos, objRot);
        readChassis(body, mPhysics.gravity(), dt, vs);
        const Vec3 v0 = vs.chassis.v;
        const Vec3 w0 = vs.chassis.w;
        vs.wheels = b.wheels;

        // An inverted box, so the first ray end sets both corners.
        btVector3 lo(BT_LARGE_FLOAT, BT_LARGE_FLOAT, BT_LARGE_FLOAT), hi = -lo;
        latchWheels(b, objPos, objRot, vs, lo, hi);
        // One broadphase query for all of the vehicle's rays, then each ray against what it found.
        gatherGround(*mBroadphase, mImpl->ground, b, lo, hi);
        findGround(b, mImpl->ground);

        const Vec3 fwd = objRot * Vec3(0, 0, 1);
        const float forwardSpeed = glm::dot(vs.chassis.v, fwd);
        shapeDrive(b.wheels, forwardSpeed, dt);
        // Slow vehicles and fast ones get separately configured sub-step counts, chosen by forward
        // speed in either direction.
        vs.substeps = std::abs(forwardSpeed) < mImpl->subThreshold ? mImpl->subBelow : mImpl->subAbove;
        // Parking drag would work against the idle creep, so creeping counts as being driven. This
        // has to follow shapeDrive for creeping() to see the shaped motor torque.
        vs.extraRolling = parkingDrag(input || creeping(b), forwardSpeed, mPhysics.gravity(), fwd, objRot);
        simulateVehicle(vs);
        // Bullet lets slow bodies sleep; a vehicle that is gathering speed must not.
        if (glm::length(vs.chassis.v) > glm::length(v0) + 0.1f * dt) body.activate(true);
        writeChassis(body, vs, v0, w0);
        pushGround(b);
    }
}

} // namespace platform::detail
