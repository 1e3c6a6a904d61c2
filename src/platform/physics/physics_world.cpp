#include "platform/physics/physics_world.h"

#include <algorithm>
#include <cmath>

#include <BulletCollision/CollisionShapes/btHeightfieldTerrainShape.h>
#include <btBulletDynamicsCommon.h>

#include "platform/engine.h"
#include "platform/physics/bullet_convert.h"
#include "platform/physics/collider.h"
#include "platform/physics/rigidbody.h"
#include "platform/physics/wheel_collider.h"
#include "platform/physics/wheel_model.h"

namespace platform::detail {

namespace {

constexpr int kAllGroups = kGroupDynamic | kGroupKinematic | kGroupStatic | kGroupStaticTrigger | kGroupBodyTrigger;
// A new solid contact counts from this distance; a continuing one while Bullet keeps any point.
constexpr float kTouchDistance = 0.01f;
// Fixed steps a solid contact may go missing and still be the same contact: Bullet drops the
// manifold of a resting contact for a single step now and then (a vehicle held against a wall).
constexpr int kContactGraceSteps = 5;
// Ground steeper than this from the wheel's up axis is a wall, not ground (cos 80°).
constexpr float kWheelGroundCos = 0.17364818f;

int maskFor(int group)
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

ObjRec* recOf(const btCollisionObject* o) { return o ? static_cast<ObjRec*>(o->getUserPointer()) : nullptr; }

/// Keeps the parts of one body from meeting each other.
struct OwnerFilter : btOverlapFilterCallback {
    bool needBroadphaseCollision(btBroadphaseProxy* a, btBroadphaseProxy* b) const override
    {
        if (!(a->m_collisionFilterGroup & b->m_collisionFilterMask) || !(b->m_collisionFilterGroup & a->m_collisionFilterMask))
            return false;
        const ObjRec* ra = recOf(static_cast<btCollisionObject*>(a->m_clientObject));
        const ObjRec* rb = recOf(static_cast<btCollisionObject*>(b->m_clientObject));
        return !(ra && rb && ra->ownerBody && ra->ownerBody == rb->ownerBody);
    }
};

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
        if (!obj->hasContactResponse()) return false;
        const ObjRec* r = recOf(obj);
        return !(ignore && r && r->ownerBody == ignore);
    }
    btScalar addSingleResult(btCollisionWorld::LocalRayResult& r, bool normalInWorldSpace) override
    {
        const btVector3 n = normalInWorldSpace ? r.m_hitNormalLocal
                                               : r.m_collisionObject->getWorldTransform().getBasis() * r.m_hitNormalLocal;
        if (wheel && n.dot(up) < kWheelGroundCos) return m_closestHitFraction;
        child = r.m_localShapeInfo ? r.m_localShapeInfo->m_triangleIndex : -1;
        return ClosestRayResultCallback::addSingleResult(r, normalInWorldSpace);
    }
};

struct AllRay : btCollisionWorld::AllHitsRayResultCallback {
    AllRay(const btVector3& from, const btVector3& to) : AllHitsRayResultCallback(from, to) {}
    std::vector<int> children;
    bool needsCollision(btBroadphaseProxy* proxy) const override
    {
        return AllHitsRayResultCallback::needsCollision(proxy) &&
               static_cast<const btCollisionObject*>(proxy->m_clientObject)->hasContactResponse();
    }
    btScalar addSingleResult(btCollisionWorld::LocalRayResult& r, bool normalInWorldSpace) override
    {
        children.push_back(r.m_localShapeInfo ? r.m_localShapeInfo->m_triangleIndex : -1);
        return AllHitsRayResultCallback::addSingleResult(r, normalInWorldSpace);
    }
};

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
            push += n * (-d);
            ++count;
        }
        return 0;
    }
    const btCollisionObject* mSelf;
    btVector3 push{0, 0, 0};
    int count = 0;
};

struct OverlapResult : btCollisionWorld::ContactResultCallback {
    explicit OverlapResult(const btCollisionObject* self) : mSelf(self) {}
    btScalar addSingleResult(btManifoldPoint& cp, const btCollisionObjectWrapper* w0, int, int index0,
                             const btCollisionObjectWrapper* w1, int, int index1) override
    {
        if (cp.getDistance() > 0.0f) return 0;
        const bool selfFirst = w0->getCollisionObject() == mSelf;
        hits.emplace_back(selfFirst ? w1->getCollisionObject() : w0->getCollisionObject(), selfFirst ? index1 : index0);
        return 0;
    }
    const btCollisionObject* mSelf;
    std::vector<std::pair<const btCollisionObject*, int>> hits;
};

Collider* colliderOf(const ObjRec* r, int index)
{
    if (!r) return nullptr;
    if (r->kind == ObjRec::Kind::Collider) return static_cast<const ColliderRec*>(r)->collider;
    const auto* b = static_cast<const BodyRec*>(r);
    if (b->children.empty()) return nullptr;
    if (index >= 0 && index < static_cast<int>(b->children.size())) return b->children[static_cast<std::size_t>(index)]->collider;
    return b->children.front()->collider;
}

bool isTriggerMode(ColliderMode m) { return m == ColliderMode::BodyTrigger || m == ColliderMode::StaticTrigger; }

bool finite(Vec3 v) { return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z); }

Vec3 absScale(Vec3 s) { return glm::max(glm::abs(s), Vec3(1e-6f)); }

std::unique_ptr<btCollisionShape> makeShape(const ShapeDesc& d, Vec3 scale, Vec3& offset)
{
    offset = Vec3(0.0f);
    const Vec3 s = absScale(scale);
    switch (d.kind) {
    case ShapeDesc::Kind::Box: {
        const Vec3 he = glm::max(d.halfExtents * s, Vec3(1e-3f));
        auto box = std::make_unique<btBoxShape>(toBt(he));
        box->setMargin(std::min(0.04f, 0.2f * std::min({he.x, he.y, he.z})));
        return box;
    }
    case ShapeDesc::Kind::Sphere:
        return std::make_unique<btSphereShape>(std::max(1e-3f, d.radius * std::max({s.x, s.y, s.z})));
    case ShapeDesc::Kind::Capsule: {
        const int a = std::clamp(d.axis, 0, 2);
        const float axial = s[a];
        const float radial = std::max(s[(a + 1) % 3], s[(a + 2) % 3]);
        const float r = std::max(1e-3f, d.radius * radial);
        const float cyl = std::max(0.0f, d.height * axial - 2.0f * r);
        if (a == 0) return std::make_unique<btCapsuleShapeX>(r, cyl);
        if (a == 2) return std::make_unique<btCapsuleShapeZ>(r, cyl);
        return std::make_unique<btCapsuleShape>(r, cyl);
    }
    case ShapeDesc::Kind::Plane: return std::make_unique<btStaticPlaneShape>(btVector3(0, 1, 0), 0.0f);
    case ShapeDesc::Kind::HeightField: {
        auto hf = std::make_unique<btHeightfieldTerrainShape>(d.columns, d.rows, d.heights->data(), d.minHeight,
                                                              d.maxHeight, 1, false);
        hf->setLocalScaling(btVector3(d.cellSize.x * s.x, s.y, d.cellSize.y * s.z));
        // Bullet centres the field on its bounds; our grid starts at the object's origin.
        offset = Vec3(0.5f * static_cast<float>(d.columns - 1) * d.cellSize.x * s.x,
                      0.5f * (d.minHeight + d.maxHeight) * s.y,
                      0.5f * static_cast<float>(d.rows - 1) * d.cellSize.y * s.z);
        return hf;
    }
    }
    return nullptr;
}

struct PairRec {
    Collider* a = nullptr; // a < b
    Collider* b = nullptr;
    bool trigger = false;
    float distance = 0.0f;
    Vec3 point{0.0f};
    Vec3 normal{0.0f}; // from b towards a
    int missed = 0;    // steps a solid contact has been missing from Bullet's manifolds
};

bool pairLess(const PairRec& x, const PairRec& y) { return x.a != y.a ? x.a < y.a : x.b < y.b; }
bool samePair(const PairRec& x, const PairRec& y) { return x.a == y.a && x.b == y.b; }

} // namespace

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

ColliderRec::ColliderRec(PhysicsWorld& w, Collider& c) : ObjRec(Kind::Collider), world(&w), collider(&c) {}
ColliderRec::~ColliderRec() = default;
BodyRec::BodyRec(PhysicsWorld& w, Rigidbody& r) : ObjRec(Kind::Body), world(&w), rb(&r) { ownerBody = this; }
BodyRec::~BodyRec() = default;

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
    rb.mVelocity = toGlm(b->body->getLinearVelocity());
    rb.mAngularVelocity = toGlm(b->body->getAngularVelocity());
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

namespace {
void teardownCollider(btDiscreteDynamicsWorld& world, ColliderRec& r)
{
    if (r.mode == ColliderMode::Child && r.body) {
        auto& ch = r.body->children;
        ch.erase(std::remove(ch.begin(), ch.end(), &r), ch.end());
        if (r.shape) r.body->compound->removeChildShape(r.shape.get());
        r.body->dirty = true;
    } else if (r.mode == ColliderMode::BodyTrigger && r.body) {
        auto& tr = r.body->triggers;
        tr.erase(std::remove(tr.begin(), tr.end(), &r), tr.end());
    }
    if (r.object) world.removeCollisionObject(r.object.get());
    r.object.reset();
    r.shape.reset();
    r.mode = ColliderMode::None;
    r.body = nullptr;
    r.ownerBody = nullptr;
    r.childIndex = -1;
}
} // namespace

void PhysicsWorld::removeCollider(Collider& c)
{
    ColliderRec* r = c.rec();
    if (!r) return;
    // Overlaps of a leaving collider end now; the side that stays hears the exit.
    std::vector<std::pair<Ref<Collider>, bool>> exits; // the staying collider, whether a trigger pair
    auto& prev = mImpl->prev;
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

// ---------------------------------------------------------------------------------------------
// Building

namespace {

BodyRec* findBody(const Component& c)
{
    for (const Transform* t = &c.transform(); t; t = t->parent())
        for (const auto& comp : t->gameObject().components())
            if (auto* rb = dynamic_cast<Rigidbody*>(comp.get()); rb && rb->rec() && !rb->destroyPending()) return rb->rec();
    return nullptr;
}

int depthOf(const Transform& t)
{
    int d = 0;
    for (const Transform* p = t.parent(); p; p = p->parent()) ++d;
    return d;
}

/// Shape frame of a collider in world.
void shapeWorld(const ColliderRec& r, Vec3& pos, Quat& rot)
{
    const Transform& t = r.collider->transform();
    rot = t.rotation();
    pos = t.position() + rot * r.shapeOffset;
}

void localPose(const ColliderRec& r, const BodyRec& b, Vec3& pos, Quat& rot)
{
    Vec3 p;
    Quat q;
    shapeWorld(r, p, q);
    const Transform& bt = b.rb->transform();
    const Quat inv = glm::inverse(bt.rotation());
    pos = inv * (p - bt.position());
    rot = glm::normalize(inv * q);
}

} // namespace

void PhysicsWorld::bodyPose(const BodyRec& b, Vec3& pos, Quat& rot) const
{
    const btTransform& t = b.body->getWorldTransform();
    rot = toGlm(t.getRotation());
    pos = toGlm(t.getOrigin()) - rot * b.com;
}

namespace {

void setupCollider(btDiscreteDynamicsWorld& world, ColliderRec& r, ColliderMode mode, BodyRec* body)
{
    Collider& c = *r.collider;
    const ShapeDesc desc = c.shapeDesc();
    if (desc.kind == ShapeDesc::Kind::HeightField && (!desc.heights || desc.heights->empty())) return;
    if ((desc.kind == ShapeDesc::Kind::Plane || desc.kind == ShapeDesc::Kind::HeightField) &&
        (mode == ColliderMode::Child || mode == ColliderMode::BodyTrigger))
        mode = c.isTrigger() ? ColliderMode::StaticTrigger : ColliderMode::Static; // ground never moves
    const Vec3 scale = c.transform().lossyScale();
    Vec3 offset;
    r.shape = makeShape(desc, scale, offset);
    r.builtScale = scale;
    r.shapeOffset = c.center() * scale + offset;
    r.mode = mode;
    r.seenVersion = c.transform().version();
    if (mode == ColliderMode::Child) {
        r.body = body;
        r.ownerBody = body;
        body->children.push_back(&r);
        body->dirty = true;
        return;
    }
    r.object = std::make_unique<btCollisionObject>();
    btCollisionObject& o = *r.object;
    o.setCollisionShape(r.shape.get());
    o.setUserPointer(static_cast<ObjRec*>(&r));
    o.setFriction(c.friction());
    o.setRestitution(c.bounciness());
    Vec3 p;
    Quat q;
    int group = kGroupStatic;
    switch (mode) {
    case ColliderMode::BodyTrigger: {
        r.body = body;
        r.ownerBody = body;
        body->triggers.push_back(&r);
        localPose(r, *body, r.localPos, r.localRot);
        o.setCollisionFlags(btCollisionObject::CF_KINEMATIC_OBJECT | btCollisionObject::CF_NO_CONTACT_RESPONSE);
        o.setActivationState(DISABLE_DEACTIVATION);
        group = kGroupBodyTrigger;
        break;
    }
    case ColliderMode::Mover:
        o.setCollisionFlags(btCollisionObject::CF_KINEMATIC_OBJECT);
        o.setActivationState(DISABLE_DEACTIVATION);
        group = kGroupKinematic;
        break;
    case ColliderMode::StaticTrigger:
        o.setCollisionFlags(btCollisionObject::CF_STATIC_OBJECT | btCollisionObject::CF_NO_CONTACT_RESPONSE);
        o.setActivationState(ISLAND_SLEEPING);
        group = kGroupStaticTrigger;
        break;
    default:
        o.setCollisionFlags(btCollisionObject::CF_STATIC_OBJECT);
        o.setActivationState(ISLAND_SLEEPING);
        group = kGroupStatic;
        break;
    }
    shapeWorld(r, p, q);
    o.setWorldTransform(toBt(p, q));
    o.setInterpolationWorldTransform(o.getWorldTransform());
    world.addCollisionObject(&o, group, maskFor(group));
}

} // namespace

void PhysicsWorld::rebuildBody(BodyRec& b)
{
    b.dirty = false;
    Rigidbody& rb = *b.rb;
    btRigidBody& body = *b.body;
    btCompoundShape& compound = *b.compound;

    // Object pose before anything moves the centre of mass.
    Vec3 objPos;
    Quat objRot;
    if (b.inWorld) {
        bodyPose(b, objPos, objRot);
    } else {
        objPos = rb.transform().position();
        objRot = rb.transform().rotation();
    }

    while (compound.getNumChildShapes() > 0) compound.removeChildShapeByIndex(compound.getNumChildShapes() - 1);
    Vec3 weighted(0.0f);
    float volume = 0.0f;
    for (ColliderRec* c : b.children) {
        localPose(*c, b, c->localPos, c->localRot);
        const float v = std::max(c->collider->volume() * std::abs(c->builtScale.x * c->builtScale.y * c->builtScale.z),
                                 1e-9f);
        weighted += c->localPos * v;
        volume += v;
    }
    const Vec3 oldCom = b.com;
    b.com = rb.mComSet ? rb.mCom : (volume > 0.0f ? weighted / volume : Vec3(0.0f));
    for (std::size_t i = 0; i < b.children.size(); ++i) {
        ColliderRec* c = b.children[i];
        c->childIndex = static_cast<int>(i);
        compound.addChildShape(toBt(c->localPos - b.com, c->localRot), c->shape.get());
    }
    compound.recalculateLocalAabb();

    const bool kinematic = rb.isKinematic();
    const float mass = std::max(rb.mass(), 1e-7f);
    btVector3 inertia(0, 0, 0);
    if (!kinematic) {
        if (!b.children.empty()) {
            compound.calculateLocalInertia(mass, inertia);
        } else {
            inertia = btVector3(0.1f, 0.1f, 0.1f) * mass;
        }
        for (int i = 0; i < 3; ++i) inertia[i] = std::max(inertia[i], 1e-6f * mass);
    }
    const int group = kinematic ? kGroupKinematic : kGroupDynamic;
    const bool readd = !b.inWorld || group != b.group;
    if (b.inWorld && !kinematic && b.group == kGroupKinematic) {
        // Back to dynamic: it starts at rest, not with the speed its moves gave it.
        body.setLinearVelocity(btVector3(0, 0, 0));
        body.setAngularVelocity(btVector3(0, 0, 0));
    }
    if (b.inWorld && readd) mWorld->removeRigidBody(&body);

    body.setMassProps(kinematic ? 0.0f : mass, inertia);
    int flags = body.getCollisionFlags() & ~btCollisionObject::CF_KINEMATIC_OBJECT;
    if (kinematic) flags |= btCollisionObject::CF_KINEMATIC_OBJECT;
    body.setCollisionFlags(flags);

    // Same object pose, new centre of mass; the centre's velocity follows the rotation.
    const btVector3 w = body.getAngularVelocity();
    body.setLinearVelocity(body.getLinearVelocity() + w.cross(toBt(objRot * (b.com - oldCom))));
    body.setWorldTransform(toBt(objPos + objRot * b.com, objRot));
    body.setInterpolationWorldTransform(body.getWorldTransform());
    body.setCenterOfMassTransform(body.getWorldTransform());

    const float dt = mPhysics.engine().time().fixedDeltaTime();
    auto damping = [&](float drag) {
        if (drag <= 0.0f || dt <= 0.0f) return 0.0f;
        return std::clamp(1.0f - std::pow(1.0f + drag * dt, -1.0f / dt), 0.0f, 1.0f);
    };
    body.setDamping(damping(rb.drag()), damping(rb.angularDrag()));
    const RigidbodyConstraints k = rb.constraints();
    auto free = [&](RigidbodyConstraints axis) { return any(k & axis) ? 0.0f : 1.0f; };
    body.setLinearFactor(btVector3(free(RigidbodyConstraints::FreezePositionX), free(RigidbodyConstraints::FreezePositionY),
                                   free(RigidbodyConstraints::FreezePositionZ)));
    body.setAngularFactor(btVector3(free(RigidbodyConstraints::FreezeRotationX), free(RigidbodyConstraints::FreezeRotationY),
                                    free(RigidbodyConstraints::FreezeRotationZ)));
    if (!b.children.empty()) {
        const Collider& first = *b.children.front()->collider;
        body.setFriction(first.friction());
        body.setRestitution(first.bounciness());
    }
    // Small fast bodies sweep; long ones are caught by their contacts first.
    btVector3 mn, mx;
    compound.getAabb(btTransform::getIdentity(), mn, mx);
    const btVector3 half = (mx - mn) * 0.5f;
    const float minHalf = b.children.empty() ? 0.0f : std::min({half.x(), half.y(), half.z()});
    body.setCcdMotionThreshold(minHalf > 0.0f ? minHalf : 0.0f);
    body.setCcdSweptSphereRadius(minHalf * 0.5f);

    if (readd) {
        mWorld->addRigidBody(&body, group, maskFor(group));
        b.group = group;
        b.inWorld = true;
    } else {
        mWorld->updateSingleAabb(&body);
    }
    applyGravityFlag(b);
    if (kinematic) {
        body.setLinearVelocity(btVector3(0, 0, 0));
        body.setAngularVelocity(btVector3(0, 0, 0));
        body.setActivationState(DISABLE_DEACTIVATION);
    } else {
        if (body.getActivationState() == DISABLE_DEACTIVATION) body.forceActivationState(ACTIVE_TAG);
        body.activate(true);
    }
    for (ColliderRec* t : b.triggers) localPose(*t, b, t->localPos, t->localRot);
}

void PhysicsWorld::applyGravityFlag(BodyRec& b)
{
    btRigidBody& body = *b.body;
    if (b.rb->useGravity()) {
        body.setFlags(body.getFlags() & ~BT_DISABLE_WORLD_GRAVITY);
        body.setGravity(toBt(mPhysics.gravity()));
    } else {
        body.setFlags(body.getFlags() | BT_DISABLE_WORLD_GRAVITY);
        body.setGravity(btVector3(0, 0, 0));
    }
}

void PhysicsWorld::flush()
{
    if (!mImpl->dirty) return;
    mImpl->dirty = false;
    for (auto& owned : mImpl->colliders) {
        ColliderRec& r = *owned;
        Collider& c = *r.collider;
        ColliderMode mode;
        BodyRec* body = nullptr;
        if (dynamic_cast<CharacterController*>(&c)) {
            mode = ColliderMode::Mover;
        } else {
            body = findBody(c);
            mode = body ? (c.isTrigger() ? ColliderMode::BodyTrigger : ColliderMode::Child)
                        : (c.isTrigger() ? ColliderMode::StaticTrigger : ColliderMode::Static);
        }
        if (!r.dirty && r.mode == mode && r.body == body && (r.shape || mode == ColliderMode::None)) continue;
        // Ground shapes stay static even under a body: compare what setup would make.
        teardownCollider(*mWorld, r);
        setupCollider(*mWorld, r, mode, body);
        r.dirty = false;
    }
    for (auto& b : mImpl->bodies) b->wheels.clear();
    for (WheelCollider* w : mImpl->wheels) {
        BodyRec* b = findBody(*w);
        w->state().body = b;
        if (b) b->wheels.push_back(w);
    }
    mImpl->order.clear();
    for (auto& b : mImpl->bodies) {
        if (b->dirty) rebuildBody(*b);
        b->depth = depthOf(b->rb->transform());
        b->seenVersion = b->rb->transform().version();
        mImpl->order.push_back(b.get());
    }
    std::stable_sort(mImpl->order.begin(), mImpl->order.end(),
                     [](const BodyRec* x, const BodyRec* y) { return x->depth < y->depth; });
    for (auto& c : mImpl->colliders) c->seenVersion = c->collider->transform().version();
}

void PhysicsWorld::setGravity(Vec3 g)
{
    mWorld->setGravity(toBt(g));
    for (auto& b : mImpl->bodies) applyGravityFlag(*b);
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
        body.setInterpolationWorldTransform(pose);
        body.setCenterOfMassTransform(pose);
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
            if (glm::length(p - r.localPos) > 1e-5f || std::abs(glm::dot(q, r.localRot)) < 1.0f - 1e-7f) {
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

namespace {
struct GroundGather : btBroadphaseAabbCallback {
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
    out.clear();
    GroundGather gather;
    gather.out = &out;
    gather.self = &self;
    broadphase.aabbTest(lo, hi, gather);
}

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
            const btScalar f = (d - n.dot(from)) / along;
            if (f < 0 || f > ray.m_closestHitFraction) continue;
            btCollisionWorld::LocalRayResult hit(obj, nullptr, n, f);
            ray.addSingleResult(hit, true);
            continue;
        }
        const btBroadphaseProxy* proxy = obj->getBroadphaseHandle();
        btScalar param = ray.m_closestHitFraction;
        btVector3 normal;
        if (proxy && !btRayAabb(from, to, proxy->m_aabbMin, proxy->m_aabbMax, param, normal)) continue;
        btCollisionWorld::rayTestSingle(fromT, toT, const_cast<btCollisionObject*>(obj), shape, obj->getWorldTransform(), ray);
    }
}
} // namespace

void PhysicsWorld::simulateWheels(float dt)
{
    VehicleStep& vs = mImpl->vehicle;
    for (BodyRec* bp : mImpl->order) {
        BodyRec& b = *bp;
        if (b.wheels.empty() || !b.inWorld || b.rb->isKinematic()) continue;
        btRigidBody& body = *b.body;
        bool input = false;
        for (WheelCollider* w : b.wheels) input = input || (std::isfinite(w->motorTorque) && w->motorTorque != 0.0f);
        if (!body.isActive()) {
            if (!input) continue;
            body.activate(true);
        }
        if (input) body.activate(true);

        Vec3 objPos;
        Quat objRot;
        bodyPose(b, objPos, objRot);
        Chassis& c = vs.chassis;
        c.v = toGlm(body.getLinearVelocity());
        c.w = toGlm(body.getAngularVelocity());
        c.com = toGlm(body.getCenterOfMassPosition());
        c.invMass = body.getInvMass();
        const btMatrix3x3& ii = body.getInvInertiaTensorWorld();
        const btVector3 af = body.getAngularFactor();
        for (int col = 0; col < 3; ++col)
            for (int row = 0; row < 3; ++row) c.invInertia[col][row] = ii[row][col] * af[row];
        c.linearFactor = toGlm(body.getLinearFactor());
        const Vec3 v0 = c.v;
        const Vec3 w0 = c.w;
        vs.gravity = mPhysics.gravity();
        vs.linearAccel = (toGlm(body.getTotalForce()) * c.invMass + toGlm(body.getGravity())) * c.linearFactor;
        vs.angularAccel = c.invInertia * toGlm(body.getTotalTorque());
        vs.dt = dt;
        vs.wheels = b.wheels;

        // Sprung masses from the wheels' places around the centre of mass.
        std::vector<Vec3>& places = vs.places;
        places.clear();
        const Quat inv = glm::inverse(objRot);
        for (WheelCollider* w : b.wheels) places.push_back(inv * (w->transform().transformPoint(w->center) - objPos));
        std::vector<float>& shares = vs.shares;
        shareSprungMass(places, b.com, b.rb->mass(), shares);

        btVector3 lo(BT_LARGE_FLOAT, BT_LARGE_FLOAT, BT_LARGE_FLOAT), hi = -lo;
        for (std::size_t i = 0; i < b.wheels.size(); ++i) {
            WheelCollider& w = *b.wheels[i];
            WheelState& st = w.state();
            st.autoSprungMass = shares[i];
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
            st.brake = (std::isfinite(w.brakeTorque) || w.brakeTorque > 0.0f) ? std::clamp(w.brakeTorque, 0.0f, kMaxTorque) : 0.0f;
            const float restDrop = travel * (1.0f - std::clamp(w.suspensionSpring.targetPosition, 0.0f, 1.0f));
            st.appPoint = st.top - st.up * (restDrop + r) + st.up * w.forceAppPointDistance;
            st.rayFrom = st.top + st.up * r;
            st.rayTo = st.top - st.up * (travel + r);
            lo.setMin(toBt(st.rayFrom));
            lo.setMin(toBt(st.rayTo));
            hi.setMax(toBt(st.rayFrom));
            hi.setMax(toBt(st.rayTo));
        }
        // One broadphase query for all of the vehicle's rays, then each ray against what it found.
        gatherGround(*mBroadphase, mImpl->ground, b, lo, hi);
        for (WheelCollider* wp : b.wheels) {
            WheelState& st = wp->state();
            const float r = std::max(wp->radius, 1e-3f);
            const float travel = std::max(wp->suspensionDistance, 0.0f);
            SolidRay ray(toBt(st.rayFrom), toBt(st.rayTo));
            ray.ignore = &b;
            ray.wheel = true;
            ray.up = toBt(st.up);
            castGround(mImpl->ground, ray);
            st.groundBody = nullptr;
            st.groundVelocity = Vec3(0.0f);
            if (!ray.hasHit()) {
                st.grounded = false;
                st.groundCollider = nullptr;
                continue;
            }
            st.grounded = true;
            st.drop = ray.m_closestHitFraction * (travel + 2.0f * r) - 2.0f * r;
            st.point = toGlm(ray.m_hitPointWorld);
            st.normal = glm::normalize(toGlm(ray.m_hitNormalWorld));
            st.groundCollider = colliderOf(recOf(ray.m_collisionObject), ray.child);
            if (const btRigidBody* gb = btRigidBody::upcast(ray.m_collisionObject); gb && !gb->isStaticObject()) {
                st.groundBody = const_cast<btRigidBody*>(gb);
                st.groundVelocity = toGlm(gb->getVelocityInLocalPoint(ray.m_hitPointWorld - gb->getCenterOfMassPosition()));
            }
        }

        const Vec3 fwd = objRot * Vec3(0, 0, 1);
        const float forwardSpeed = glm::dot(c.v, fwd);
        vs.substeps = std::abs(forwardSpeed) < mImpl->subThreshold ? mImpl->subBelow : mImpl->subAbove;
        // Parking drag: unpowered, slow, and on ground whose slope does not pull the car along.
        vs.extraRolling = 0.0f;
        if (!input && std::abs(forwardSpeed) < kParkSpeed) {
            const Vec3 g = mPhysics.gravity();
            const float gLen = glm::length(g);
            const Vec3 upAxis = objRot * Vec3(0, 1, 0);
            const Vec3 along = fwd - upAxis * glm::dot(fwd, upAxis);
            const float pull = std::abs(glm::dot(g, along));
            if (pull < 0.5f * kParkingDrag * gLen)
                vs.extraRolling = kParkingDrag * std::clamp((kParkSpeed - std::abs(forwardSpeed)) / 0.2f, 0.0f, 1.0f);
        }
        simulateVehicle(vs);
        // Bullet lets slow bodies sleep; a vehicle that is gathering speed must not.
        if (glm::length(c.v) > glm::length(v0) + 0.1f * dt) body.activate(true);

        const Vec3 v = c.v - vs.linearAccel * dt;
        const Vec3 w = c.w - vs.angularAccel * dt;
        if (finite((v)) && finite((w))) {
            body.setLinearVelocity(toBt(v));
            body.setAngularVelocity(toBt(w));
        } else {
            body.setLinearVelocity(toBt(v0));
            body.setAngularVelocity(toBt(w0));
        }
        for (WheelCollider* wc : b.wheels) {
            WheelState& st = wc->state();
            if (!st.groundBody) continue;
            auto* gb = static_cast<btRigidBody*>(st.groundBody);
            if (gb->isKinematicObject()) continue;
            gb->activate(true);
            gb->applyImpulse(toBt(st.groundImpulse), toBt(st.point) - gb->getCenterOfMassPosition());
        }
    }
}

void PhysicsWorld::step(float dt)
{
    if (!(dt > 0.0f)) return;
    flush();
    syncFromTransforms();
    simulateWheels(dt);
    for (BodyRec* b : mImpl->order) {
        b->preVelocity = toGlm(b->body->getLinearVelocity());
        b->preAngular = toGlm(b->body->getAngularVelocity());
    }
    mWorld->stepSimulation(dt, 1, dt);
    for (BodyRec* b : mImpl->order) {
        if (!b->inWorld || b->rb->isKinematic() || !b->body->isActive()) continue;
        Vec3 p;
        Quat q;
        bodyPose(*b, p, q);
        b->rb->transform().setPositionAndRotation(p, q);
    }
    for (BodyRec* b : mImpl->order) b->seenVersion = b->rb->transform().version();
    for (auto& c : mImpl->colliders) c->seenVersion = c->collider->transform().version();
    collectPairs();
    dispatchEvents();
}

// ---------------------------------------------------------------------------------------------
// Events

namespace {

bool moving(const ColliderRec& r) { return r.body != nullptr || r.mode == ColliderMode::Mover; }
bool dynamicSide(const ColliderRec& r) { return r.body && !r.body->rb->isKinematic(); }

} // namespace

void PhysicsWorld::collectPairs()
{
    auto& cur = mImpl->cur;
    const auto& prev = mImpl->prev;
    cur.clear();
    const int count = mDispatcher->getNumManifolds();
    for (int i = 0; i < count; ++i) {
        const btPersistentManifold* m = mDispatcher->getManifoldByIndexInternal(i);
        const int points = m->getNumContacts();
        if (points == 0) continue;
        const ObjRec* r0 = recOf(m->getBody0());
        const ObjRec* r1 = recOf(m->getBody1());
        if (!r0 || !r1) continue;
        int best = 0;
        for (int p = 1; p < points; ++p)
            if (m->getContactPoint(p).getDistance() < m->getContactPoint(best).getDistance()) best = p;
        const btManifoldPoint& pt = m->getContactPoint(best);
        Collider* c0 = colliderOf(r0, pt.m_index0);
        Collider* c1 = colliderOf(r1, pt.m_index1);
        if (!c0 || !c1 || c0 == c1 || !c0->rec() || !c1->rec()) continue;
        const ColliderRec& k0 = *c0->rec();
        const ColliderRec& k1 = *c1->rec();
        const bool trigger = isTriggerMode(k0.mode) || isTriggerMode(k1.mode);
        if (trigger ? !(moving(k0) || moving(k1)) : !(dynamicSide(k0) || dynamicSide(k1))) continue;
        PairRec pr;
        const bool swap = c1 < c0;
        pr.a = swap ? c1 : c0;
        pr.b = swap ? c0 : c1;
        pr.trigger = trigger;
        pr.distance = pt.getDistance();
        pr.point = toGlm(pt.getPositionWorldOnB());
        // Bullet's normal points from body1 towards body0.
        const Vec3 n = toGlm(pt.m_normalWorldOnB);
        pr.normal = swap ? -n : n;
        const bool known = std::binary_search(prev.begin(), prev.end(), pr, pairLess);
        if (!known && pr.distance >= (trigger ? 0.0f : kTouchDistance)) continue;
        cur.push_back(pr);
    }
    std::sort(cur.begin(), cur.end(), [](const PairRec& x, const PairRec& y) {
        if (!samePair(x, y)) return pairLess(x, y);
        return x.distance < y.distance;
    });
    cur.erase(std::unique(cur.begin(), cur.end(), samePair), cur.end());

    const std::size_t found = cur.size();
    for (const PairRec& p : prev) {
        if (p.trigger || p.missed >= kContactGraceSteps) continue;
        if (std::binary_search(cur.begin(), cur.begin() + static_cast<std::ptrdiff_t>(found), p, pairLess)) continue;
        PairRec kept = p;
        ++kept.missed;
        cur.push_back(kept);
    }
    if (cur.size() != found) std::sort(cur.begin(), cur.end(), pairLess);
}

namespace {

GameObject* bodyObject(const Collider& c)
{
    const ColliderRec* r = c.rec();
    return (r && r->body) ? &r->body->rb->gameObject() : nullptr;
}

Vec3 sideVelocity(const Collider& c, Vec3 point)
{
    const ColliderRec* r = c.rec();
    if (!r) return Vec3(0.0f);
    if (r->body) {
        const BodyRec& b = *r->body;
        return b.preVelocity + glm::cross(b.preAngular, point - toGlm(b.body->getCenterOfMassPosition()));
    }
    if (auto* cc = dynamic_cast<const CharacterController*>(&c)) return cc->velocity();
    return Vec3(0.0f);
}

} // namespace

void PhysicsWorld::dispatch(int kind, Collider& self, Collider& other, const Collision* collision)
{
    GameObject* objects[2] = {&self.gameObject(), bodyObject(self)};
    if (objects[1] == objects[0]) objects[1] = nullptr;
    Engine& engine = mPhysics.engine();
    const char* hook = kind == EventKindEnter  ? "onTriggerEnter"
                       : kind == EventKindStay ? "onTriggerStay"
                       : kind == EventKindExit ? "onTriggerExit"
                                               : "onCollisionEnter";
    Ref<Collider> otherRef(other);
    for (GameObject* go : objects) {
        if (!go) continue;
        // A handler may add or remove components: walk a copy, by reference.
        std::vector<Ref<Component>> receivers;
        receivers.reserve(go->components().size());
        for (const auto& comp : go->components())
            if (comp->awoken() && comp->isActiveAndEnabled() && !dynamic_cast<const Collider*>(comp.get()) &&
                !dynamic_cast<const Rigidbody*>(comp.get()))
                receivers.emplace_back(comp.get());
        for (const Ref<Component>& ref : receivers) {
            Component* comp = ref.get();
            if (!comp || !comp->awoken() || !comp->isActiveAndEnabled()) continue;
            Collider* o = otherRef.get();
            if (!o) return;
            engine.invoke(*comp, hook, [&] {
                switch (kind) {
                case EventKindEnter: comp->onTriggerEnter(*o); break;
                case EventKindStay: comp->onTriggerStay(*o); break;
                case EventKindExit: comp->onTriggerExit(*o); break;
                default: comp->onCollisionEnter(*collision); break;
                }
            });
        }
    }
}

void PhysicsWorld::dispatchEvents()
{
    struct Event {
        int kind;
        Ref<Collider> a;
        Ref<Collider> b;
        Vec3 point;
        Vec3 normal;
    };
    std::vector<Event> events;
    auto& cur = mImpl->cur;
    auto& prev = mImpl->prev;
    std::size_t i = 0, j = 0;
    while (i < cur.size() || j < prev.size()) {
        if (j >= prev.size() || (i < cur.size() && pairLess(cur[i], prev[j]))) {
            const PairRec& p = cur[i++];
            events.push_back({p.trigger ? EventKindEnter : EventKindCollision, Ref<Collider>(p.a), Ref<Collider>(p.b),
                              p.point, p.normal});
        } else if (i >= cur.size() || pairLess(prev[j], cur[i])) {
            const PairRec& p = prev[j++];
            if (p.trigger) events.push_back({EventKindExit, Ref<Collider>(p.a), Ref<Collider>(p.b), p.point, p.normal});
        } else {
            const PairRec& p = cur[i++];
            ++j;
            if (p.trigger) events.push_back({EventKindStay, Ref<Collider>(p.a), Ref<Collider>(p.b), p.point, p.normal});
        }
    }
    prev.swap(cur);
    cur.clear();
    for (const Event& e : events) {
        Collider* a = e.a.get();
        Collider* b = e.b.get();
        if (!a || !b) continue;
        // A collider that left the world meanwhile already had its exits.
        if (e.kind != EventKindExit && (!a->rec() || !b->rec())) continue;
        if (e.kind != EventKindCollision) {
            dispatch(e.kind, *a, *b, nullptr);
            if ((a = e.a.get()) && (b = e.b.get())) dispatch(e.kind, *b, *a, nullptr);
            continue;
        }
        const Vec3 va = sideVelocity(*a, e.point);
        const Vec3 vb = sideVelocity(*b, e.point);
        auto side = [&](Collider& otherSide, Vec3 rel, Vec3 normal) {
            Collision c;
            c.collider = &otherSide;
            c.rigidbody = otherSide.rec() && otherSide.rec()->body ? otherSide.rec()->body->rb : nullptr;
            c.gameObject = c.rigidbody ? &c.rigidbody->gameObject() : &otherSide.gameObject();
            c.relativeVelocity = rel;
            c.point = e.point;
            c.normal = normal;
            return c;
        };
        const Collision forA = side(*b, vb - va, e.normal);
        dispatch(e.kind, *a, *b, &forA);
        if ((a = e.a.get()) && (b = e.b.get()) && a->rec() && b->rec()) {
            const Collision forB = side(*a, va - vb, -e.normal);
            dispatch(e.kind, *b, *a, &forB);
        }
    }
}

// ---------------------------------------------------------------------------------------------
// Queries

bool PhysicsWorld::raycast(Vec3 origin, Vec3 direction, float maxDistance, RaycastHit& hit, const BodyRec* ignore)
{
    flush();
    const float len = glm::length(direction);
    if (!(len > 1e-12f) || !(maxDistance > 0.0f) || !finite((origin))) return false;
    const Vec3 dir = direction / len;
    const float dist = std::min(maxDistance, 1e6f);
    const btVector3 from = toBt(origin);
    const btVector3 to = toBt(origin + dir * dist);
    SolidRay ray(from, to);
    ray.ignore = ignore;
    mWorld->rayTest(from, to, ray);
    if (!ray.hasHit()) return false;
    hit.point = toGlm(ray.m_hitPointWorld);
    hit.normal = glm::normalize(toGlm(ray.m_hitNormalWorld));
    hit.distance = ray.m_closestHitFraction * dist;
    hit.collider = colliderOf(recOf(ray.m_collisionObject), ray.child);
    return true;
}

std::vector<RaycastHit> PhysicsWorld::raycastAll(Vec3 origin, Vec3 direction, float maxDistance)
{
    flush();
    std::vector<RaycastHit> out;
    const float len = glm::length(direction);
    if (!(len > 1e-12f) || !(maxDistance > 0.0f) || !finite((origin))) return out;
    const Vec3 dir = direction / len;
    const float dist = std::min(maxDistance, 1e6f);
    const btVector3 from = toBt(origin);
    const btVector3 to = toBt(origin + dir * dist);
    AllRay ray(from, to);
    mWorld->rayTest(from, to, ray);
    for (int i = 0; i < ray.m_collisionObjects.size(); ++i) {
        RaycastHit h;
        h.point = toGlm(ray.m_hitPointWorld[i]);
        h.normal = glm::normalize(toGlm(ray.m_hitNormalWorld[i]));
        h.distance = ray.m_hitFractions[i] * dist;
        h.collider = colliderOf(recOf(ray.m_collisionObjects[i]), ray.children[static_cast<std::size_t>(i)]);
        out.push_back(h);
    }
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
    probe.setCollisionShape(&sphere);
    probe.setWorldTransform(toBt(center, Quat(1, 0, 0, 0)));
    OverlapResult result(&probe);
    mWorld->contactTest(&probe, result);
    for (const auto& [obj, index] : result.hits)
        if (Collider* c = colliderOf(recOf(obj), index)) out.push_back(c);
    std::sort(out.begin(), out.end());
    out.erase(std::unique(out.begin(), out.end()), out.end());
    return out;
}

CollisionFlags PhysicsWorld::moveCharacter(CharacterController& cc, Vec3 motion, bool& grounded)
{
    flush();
    Transform& t = cc.transform();
    ColliderRec* r = cc.rec();
    if (!r || !r->object || !finite((motion))) {
        if (finite((motion))) t.setPosition(t.position() + motion);
        grounded = false;
        return CollisionFlags::None;
    }
    btCollisionObject& self = *r->object;
    auto* shape = static_cast<btConvexShape*>(r->shape.get());
    const Vec3 offset = r->shapeOffset; // capsule centre from the object's origin (upright)
    Vec3 pos = t.position() + offset;
    const float skin = std::max(cc.skinWidth(), 1e-3f);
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
        pos += toGlm(pen.push) + glm::normalize(toGlm(pen.push) + Vec3(1e-9f)) * 1e-3f;
    }

    // Is the floor beside a slanted contact walkable (the rounded bottom resting on an edge)? The
    // top of an edge lies on the side away from the capsule's axis.
    auto walkableUnder = [&](Vec3 point, Vec3 centre) {
        Vec3 outward(point.x - centre.x, 0.0f, point.z - centre.z);
        const float len = glm::length(outward);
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
        for (int iter = 0; iter < 4; ++iter) {
            const float len = glm::length(delta);
            if (len < 1e-6f) return;
            Hit hit;
            if (!sweep(delta, hit)) {
                pos += delta;
                return;
            }
            pos += delta / len * std::max(0.0f, hit.distance - skin);
            const bool floor = hit.normal.y >= walkable;
            if (floor) flags |= static_cast<unsigned>(CollisionFlags::Below);
            else if (hit.normal.y < -0.5f) flags |= static_cast<unsigned>(CollisionFlags::Above);
            else flags |= static_cast<unsigned>(CollisionFlags::Sides);
            Vec3 rest = delta * (1.0f - hit.distance / len);
            rest -= hit.normal * glm::dot(rest, hit.normal);
            if (!floor) rest.y = std::min(rest.y, 0.0f);
            delta = rest;
        }
    };

    const Vec3 horizontal(motion.x, 0.0f, motion.z);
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
            Vec3 rest(0.0f, -(fall - hit.distance), 0.0f);
            rest -= hit.normal * glm::dot(rest, hit.normal);
            slide(rest);
        } else {
            pos.y -= fall;
        }
    } else {
        pos.y -= fall;
    }
    place(pos);
    t.setPosition(pos - offset);
    r->seenVersion = t.version();
    return static_cast<CollisionFlags>(flags);
}

} // namespace platform::detail
