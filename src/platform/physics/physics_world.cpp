/*
 * Keeps the Bullet objects in line with the components and runs the fixed step. Adding, removing
 * or changing a component mostly edits records and sets a dirty flag; flush does the building
 * later. A step flushes, carries moved transforms into Bullet, runs the wheels, simulates, caps
 * speeds, writes poses back to the transforms, and then collects pairs and sends events. Transform
 * versions tell outside moves from the step's own writes, so a write-back has to be followed by
 * storing the version it left.
 */
#include "platform/physics/physics_world.h"

#include <algorithm>
#include <cmath>

#include "platform/engine.h"
#include "platform/physics/wheel_collider.h"
#include "platform/physics/world_records.h"

namespace platform::detail {

namespace {

/// Keeps the parts of one body from meeting each other.
struct OwnerFilter : btOverlapFilterCallback {
    bool needBroadphaseCollision(btBroadphaseProxy* a, btBroadphaseProxy* b) const override
    {
        // Bullet skips its own group and mask test once a filter callback is set, so it is
        // repeated here; both sides must accept.
        if (!(a->m_collisionFilterGroup & b->m_collisionFilterMask) || !(b->m_collisionFilterGroup & a->m_collisionFilterMask))
            return false;
        const ObjRec* ra = recOf(static_cast<btCollisionObject*>(a->m_clientObject));
        const ObjRec* rb = recOf(static_cast<btCollisionObject*>(b->m_clientObject));
        // Objects that move with no body have a null ownerBody, and the null check keeps two of
        // them from counting as parts of one body.
        return !(ra && rb && ra->ownerBody && ra->ownerBody == rb->ownerBody);
    }
};

} // namespace

ColliderRec::ColliderRec(PhysicsWorld& w, Collider& c) : ObjRec(Kind::Collider), world(&w), collider(&c) {}
ColliderRec::~ColliderRec() = default;
// A body owns itself, so one comparison of ownerBody covers the body and the colliders riding on
// it.
BodyRec::BodyRec(PhysicsWorld& w, Rigidbody& r) : ObjRec(Kind::Body), world(&w), rb(&r) { ownerBody = this; }
BodyRec::~BodyRec() = default;

// Bullet's world keeps plain pointers to the dispatcher, broadphase, solver and configuration, so
// these are declared before it and outlive it. mImpl comes last and is destroyed first.
PhysicsWorld::PhysicsWorld(Physics& physics)
    : mPhysics(physics),
      mConfig(std::make_unique<btDefaultCollisionConfiguration>()),
      mDispatcher(std::make_unique<btCollisionDispatcher>(mConfig.get())),
      mBroadphase(std::make_unique<btDbvtBroadphase>()),
      mSolver(std::make_unique<btSequentialImpulseConstraintSolver>()),
      mFilter(std::make_unique<OwnerFilter>()),
      mWorld(std::make_unique<btDiscreteDynamicsWorld>(mDispatcher.get(), mBroadphase.get(), mSolver.get(), mConfig.get())),
      mImpl(std::make_unique<Impl>())
{
    mWorld->getPairCache()->setOverlapFilterCallback(mFilter.get());
    // Static objects keep their bounds; we refresh the ones that move.
    mWorld->setForceUpdateAllAabbs(false);
    mWorld->setGravity(toBt(physics.gravity()));
}

// The records in mImpl die before mWorld, so their objects have to leave Bullet here first.
// Clearing the back pointers keeps components that live longer from calling into a dead world.
PhysicsWorld::~PhysicsWorld()
{
    // Components normally leave first; take out whatever is still in.
    for (auto& c : mImpl->colliders) {
        if (c->object) mWorld->removeCollisionObject(c->object.get());
        c->collider->setRec(nullptr);
    }
    for (auto& b : mImpl->bodies) {
        if (b->inWorld) mWorld->removeRigidBody(b->body.get());
        b->rb->setRec(nullptr);
    }
    for (WheelCollider* w : mImpl->wheels) {
        w->state().body = nullptr;
        w->state().world = nullptr;
    }
}

// ---------------------------------------------------------------------------------------------
// Registration

void PhysicsWorld::addBody(Rigidbody& rb)
{
    if (rb.rec()) return;
    auto rec = std::make_unique<BodyRec>(*this, rb);
    rec->compound = std::make_unique<btCompoundShape>(false);
    btRigidBody::btRigidBodyConstructionInfo info(rb.mass(), nullptr, rec->compound.get(), btVector3(1, 1, 1));
    rec->body = std::make_unique<btRigidBody>(info);
    rec->body->setUserPointer(static_cast<ObjRec*>(rec.get()));
    rec->body->setWorldTransform(toBt(rb.transform().position(), rb.transform().rotation()));
    rec->body->setInterpolationWorldTransform(rec->body->getWorldTransform());
    rec->body->setLinearVelocity(toBt(rb.mVelocity));
    rec->body->setAngularVelocity(toBt(rb.mAngularVelocity));
    rb.setRec(rec.get());
    mImpl->bodies.push_back(std::move(rec));
    mImpl->dirty = true;
}

void PhysicsWorld::removeBody(Rigidbody& rb)
{
    BodyRec* b = rb.rec();
    if (!b) return;
    // Saved on the component, so addBody can give the motion back when the body is registered
    // again.
    rb.mVelocity = toGlm(b->body->getLinearVelocity());
    rb.mAngularVelocity = toGlm(b->body->getAngularVelocity());
    // Children outlive the body: they lose their owner and are marked dirty for flush to place
    // again. Their shapes belong to the collider records, not to the compound.
    for (ColliderRec* c : b->children) {
        c->mode = ColliderMode::None;
        c->body = nullptr;
        c->ownerBody = nullptr;
        c->childIndex = -1;
        c->dirty = true;
    }
    for (ColliderRec* t : b->triggers) {
        if (t->object) mWorld->removeCollisionObject(t->object.get());
        t->object.reset();
        t->mode = ColliderMode::None;
        t->body = nullptr;
        t->ownerBody = nullptr;
        t->dirty = true;
    }
    for (WheelCollider* w : b->wheels) w->state().body = nullptr;
    if (b->inWorld) mWorld->removeRigidBody(b->body.get());
    auto& v = mImpl->bodies;
    v.erase(std::remove_if(v.begin(), v.end(), [&](const std::unique_ptr<BodyRec>& p) { return p.get() == b; }), v.end());
    auto& o = mImpl->order;
    o.erase(std::remove(o.begin(), o.end(), b), o.end());
    rb.setRec(nullptr);
    mImpl->dirty = true;
}

void PhysicsWorld::bodySettingsChanged(Rigidbody& rb)
{
    if (BodyRec* b = rb.rec()) {
        b->dirty = true;
        mImpl->dirty = true;
    }
}

void PhysicsWorld::centerOfMassChanged(Rigidbody& rb) { bodySettingsChanged(rb); }

void PhysicsWorld::addCollider(Collider& c)
{
    if (c.rec()) return;
    auto rec = std::make_unique<ColliderRec>(*this, c);
    c.setRec(rec.get());
    mImpl->colliders.push_back(std::move(rec));
    mImpl->dirty = true;
}

void PhysicsWorld::removeCollider(Collider& c)
{
    ColliderRec* r = c.rec();
    if (!r) return;
    // Overlaps of a leaving collider end now; the side that stays hears the exit.
    std::vector<std::pair<Ref<Collider>, bool>> exits; // the staying collider, whether a trigger pair
    auto& prev = mImpl->prev;
    // Gathered before the pairs are erased, since they name the other collider. Holding it through
    // Ref, with the null check after get(), covers a staying collider that an earlier hook
    // destroyed.
    for (const PairRec& p : prev)
        if (p.a == &c || p.b == &c) exits.emplace_back(Ref<Collider>(p.a == &c ? p.b : p.a), p.trigger);
    prev.erase(std::remove_if(prev.begin(), prev.end(), [&](const PairRec& p) { return p.a == &c || p.b == &c; }),
               prev.end());
    teardownCollider(*mWorld, *r);
    auto& v = mImpl->colliders;
    v.erase(std::remove_if(v.begin(), v.end(), [&](const std::unique_ptr<ColliderRec>& p) { return p.get() == r; }),
            v.end());
    c.setRec(nullptr);
    mImpl->dirty = true;
    // Hooks run last, when the lists and records agree again, because a hook may itself add or
    // remove colliders. Only trigger pairs send an exit, and a staying collider that has lost its
    // record is skipped.
    for (auto& [staying, trigger] : exits) {
        Collider* s = staying.get();
        if (!trigger || !s || !s->rec()) continue;
        dispatch(EventKindExit, *s, c, nullptr);
    }
}

void PhysicsWorld::colliderChanged(Collider& c)
{
    if (ColliderRec* r = c.rec()) {
        r->dirty = true;
        mImpl->dirty = true;
    }
}

// A collider with its own object takes the values at once; one that belongs to a body also has
// that body marked for a rebuild.
void PhysicsWorld::materialChanged(Collider& c)
{
    ColliderRec* r = c.rec();
    if (!r) return;
    if (r->object) {
        r->object->setFriction(c.friction());
        r->object->setRestitution(c.bounciness());
    }
    if (r->body) {
        r->body->dirty = true;
        mImpl->dirty = true;
    }
}

void PhysicsWorld::addWheel(WheelCollider& w)
{
    if (std::find(mImpl->wheels.begin(), mImpl->wheels.end(), &w) != mImpl->wheels.end()) return;
    mImpl->wheels.push_back(&w);
    w.state().world = this;
    mImpl->dirty = true;
}

void PhysicsWorld::removeWheel(WheelCollider& w)
{
    auto& v = mImpl->wheels;
    v.erase(std::remove(v.begin(), v.end(), &w), v.end());
    if (BodyRec* b = w.state().body) {
        auto& bw = b->wheels;
        bw.erase(std::remove(bw.begin(), bw.end(), &w), bw.end());
    }
    w.state().body = nullptr;
    w.state().world = nullptr;
    w.state().grounded = false;
    w.state().hit = WheelHit{};
    mImpl->dirty = true;
}

// Bullet's origin is the centre of mass, so the offset is turned into world axes and taken off.
// With no rotation, an origin of (0, 1, 0) and a com of (0, -0.5, 0) give an object position of
// (0, 1.5, 0).
void PhysicsWorld::bodyPose(const BodyRec& b, Vec3& pos, Quat& rot) const
{
    const btTransform& t = b.body->getWorldTransform();
    rot = toGlm(t.getRotation());
    pos = toGlm(t.getOrigin()) - rot * b.com;
}

void PhysicsWorld::capSpeed(BodyRec& b, float dt)
{
    const float cap = b.rb->maxSpeed();
    if (cap <= 0.0f || !b.inWorld || b.rb->isKinematic()) return;
    const btVector3 v = b.body->getLinearVelocity();
    if (v.length() > cap) b.body->setLinearVelocity(v * (cap / v.length()));
    btTransform t = b.body->getWorldTransform();
    const btVector3 from = toBt(b.preCentre);
    // Capping the velocity is not enough, because the step has already moved the body at the
    // uncapped speed. With a cap of 10 and dt 0.02 the centre may travel 0.2, so a move of 0.5 is
    // cut to 0.2 along the same line.
    const btVector3 moved = t.getOrigin() - from;
    if (moved.length() <= cap * dt) return;
    t.setOrigin(from + moved * (cap * dt / moved.length()));
    b.body->setWorldTransform(t);
    b.body->setInterpolationWorldTransform(t);
}

void PhysicsWorld::configureVehicleSubsteps(float threshold, int below, int above)
{
    mImpl->subThreshold = threshold;
    mImpl->subBelow = std::clamp(below, 1, 32);
    mImpl->subAbove = std::clamp(above, 1, 32);
}

// ---------------------------------------------------------------------------------------------
// Stepping

void PhysicsWorld::syncFromTransforms()
{
    for (BodyRec* b : mImpl->order) {
        if (!b->inWorld) continue;
        btRigidBody& body = *b->body;
        Transform& t = b->rb->transform();
        if (b->hasMoveTarget) {
            b->hasMoveTarget = false;
            if (t.version() != b->moveVersion) {
                // Placed by hand after the move was asked: the placement wins (below).
            } else if (b->rb->isKinematic()) {
                // Bullet derives the kinematic velocity from the previous pose.
                body.setWorldTransform(toBt(b->movePos + b->moveRot * b->com, b->moveRot));
                t.setPositionAndRotation(b->movePos, b->moveRot);
                // Storing the version skips the teleport code below, which would overwrite the
                // previous pose Bullet needs.
                b->seenVersion = t.version();
                continue;
            } else {
                t.setPositionAndRotation(b->movePos, b->moveRot);
            }
        }
        if (t.version() == b->seenVersion) continue;
        const Quat q = t.rotation();
        const btTransform pose = toBt(t.position() + q * b->com, q);
        body.setWorldTransform(pose);
        // A teleport sets the current and the previous pose alike, so the jump is not read as
        // velocity.
        body.setInterpolationWorldTransform(pose);
        body.setCenterOfMassTransform(pose);
        // Bullet refreshes the bounds of active objects only, so a sleeping body that was moved
        // needs this call.
        mWorld->updateSingleAabb(&body);
        if (!b->rb->isKinematic()) body.activate(true);
        b->seenVersion = t.version();
    }
    for (auto& owned : mImpl->colliders) {
        ColliderRec& r = *owned;
        const unsigned v = r.collider->transform().version();
        if (v == r.seenVersion) continue;
        r.seenVersion = v;
        if (r.mode == ColliderMode::None) continue;
        const Vec3 scale = r.collider->transform().lossyScale();
        if (glm::any(glm::greaterThan(glm::abs(scale - r.builtScale), Vec3(1e-5f)))) {
            r.dirty = true;
            mImpl->dirty = true;
            continue;
        }
        if (r.mode == ColliderMode::Child || r.mode == ColliderMode::BodyTrigger) {
            Vec3 p;
            Quat q;
            localPose(r, *r.body, p, q);
            // q and -q are the same rotation, hence the absolute value of the dot product.
            if (glm::length(p - r.localPos) > 1e-5f || std::abs(glm::dot(q, r.localRot)) < 1.0f - 1e-7f) {
                // A child's pose is part of the compound and needs a rebuild; a body trigger only
                // needs the new offset, which the last loop applies.
                if (r.mode == ColliderMode::Child) {
                    r.body->dirty = true;
                    mImpl->dirty = true;
                } else {
                    r.localPos = p;
                    r.localRot = q;
                }
            }
        } else if (r.object) {
            Vec3 p;
            Quat q;
            shapeWorld(r, p, q);
            r.object->setWorldTransform(toBt(p, q));
            r.object->setInterpolationWorldTransform(r.object->getWorldTransform());
            mWorld->updateSingleAabb(r.object.get());
        }
    }
    // Builds what the loops above marked dirty, before the wheels and the simulation use it.
    flush();
    // Triggers riding on bodies sit where their body starts the step.
    for (BodyRec* b : mImpl->order) {
        if (b->triggers.empty() || !b->inWorld) continue;
        Vec3 p;
        Quat q;
        bodyPose(*b, p, q);
        for (ColliderRec* t : b->triggers) {
            if (!t->object) continue;
            t->object->setWorldTransform(toBt(p + q * t->localPos, glm::normalize(q * t->localRot)));
        }
    }
}

void PhysicsWorld::step(float dt)
{
    // Written this way round so that NaN is turned away as well as zero and negative steps.
    if (!(dt > 0.0f)) return;
    flush();
    syncFromTransforms();
    simulateWheels(dt);
    // Taken after the wheels and right before the simulation; capSpeed measures the step's travel
    // from preCentre.
    for (BodyRec* b : mImpl->order) {
        b->preVelocity = toGlm(b->body->getLinearVelocity());
        b->preAngular = toGlm(b->body->getAngularVelocity());
        b->preCentre = toGlm(b->body->getWorldTransform().getOrigin());
    }
    // One sub-step of exactly dt, so Bullet neither splits the step nor carries time over to the
    // next.
    mWorld->stepSimulation(dt, 1, dt);
    for (BodyRec* b : mImpl->order) capSpeed(*b, dt);
    for (BodyRec* b : mImpl->order) {
        if (!b->inWorld || b->rb->isKinematic() || !b->body->isActive()) continue;
        Vec3 p;
        Quat q;
        bodyPose(*b, p, q);
        b->rb->transform().setPositionAndRotation(p, q);
    }
    // Read after all poses are written, so the next step does not take these writes, or their
    // effect on other transforms, for teleports.
    for (BodyRec* b : mImpl->order) b->seenVersion = b->rb->transform().version();
    for (auto& c : mImpl->colliders) c->seenVersion = c->collider->transform().version();
    collectPairs();
    dispatchEvents();
}

} // namespace platform::detail
