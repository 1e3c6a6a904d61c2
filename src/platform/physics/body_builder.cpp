// Building: shapes, compounds, masses and centres of mass from the components, when they change.

#include <algorithm>
#include <cmath>

#include <BulletCollision/CollisionShapes/btHeightfieldTerrainShape.h>

#include "platform/engine.h"
#include "platform/physics/wheel_collider.h"
#include "platform/physics/world_records.h"

namespace platform::detail {

namespace {

// A mirrored axis still gives a positive size, and a zero scale gives a tiny one instead of a
// degenerate shape.
Vec3 absScale(Vec3 s) { return glm::max(glm::abs(s), Vec3(1e-6f)); }

// Builds the shape with the scale already applied. `offset` is how far the shape's own origin lies
// from the object's, and stays zero except for height fields.
std::unique_ptr<btCollisionShape> makeShape(const ShapeDesc& d, Vec3 scale, Vec3& offset)
{
    offset = Vec3(0.0f);
    const Vec3 s = absScale(scale);
    switch (d.kind) {
    case ShapeDesc::Kind::Box: {
        const Vec3 he = glm::max(d.halfExtents * s, Vec3(1e-3f));
        auto box = std::make_unique<btBoxShape>(toBt(he));
        // The margin shrinks with thin boxes: a smallest half extent of 0.05 gives 0.01, while 0.5
        // would give 0.1 and is held at 0.04.
        box->setMargin(std::min(0.04f, 0.2f * std::min({he.x, he.y, he.z})));
        return box;
    }
    case ShapeDesc::Kind::Sphere:
        // Bullet's sphere cannot be stretched, so the largest scale sets its radius.
        return std::make_unique<btSphereShape>(std::max(1e-3f, d.radius * std::max({s.x, s.y, s.z})));
    case ShapeDesc::Kind::Capsule: {
        const int a = std::clamp(d.axis, 0, 2);
        const float axial = s[a];
        const float radial = std::max(s[(a + 1) % 3], s[(a + 2) % 3]);
        const float r = std::max(1e-3f, d.radius * radial);
        // `height` includes both round ends, but Bullet wants only the straight part: height 2
        // with radius 0.5 leaves 1. A height below twice the radius leaves 0, which is a sphere.
        const float cyl = std::max(0.0f, d.height * axial - 2.0f * r);
        if (a == 0) return std::make_unique<btCapsuleShapeX>(r, cyl);
        if (a == 2) return std::make_unique<btCapsuleShapeZ>(r, cyl);
        return std::make_unique<btCapsuleShape>(r, cyl);
    }
    case ShapeDesc::Kind::Plane: return std::make_unique<btStaticPlaneShape>(btVector3(0, 1, 0), 0.0f);
    case ShapeDesc::Kind::HeightField: {
        // Bullet keeps the pointer to the heights and does not copy them, so the array must
        // outlive the shape.
        auto hf = std::make_unique<btHeightfieldTerrainShape>(d.columns, d.rows, d.heights->data(), d.minHeight,
                                                              d.maxHeight, 1, false);
        // Bullet spaces the samples one unit apart, so the cell size goes into the scaling; the
        // second component of `cellSize` runs along z. With 5 columns of width 2 at scale 1, the
        // offset below is 4 along x.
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

// Finds the nearest body on the component's own object or an ancestor. Bodies without a record or
// about to be destroyed are passed over, so the search goes on to the next one up.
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

// Fills a record that is new or has been through teardownCollider(). `body` must not be null for
// the Child and BodyTrigger modes.
void setupCollider(btDiscreteDynamicsWorld& world, ColliderRec& r, ColliderMode mode, BodyRec* body)
{
    Collider& c = *r.collider;
    const ShapeDesc desc = c.shapeDesc();
    // Without heights there is nothing to build; the mode stays None, so a later flush() that has
    // work tries again.
    if (desc.kind == ShapeDesc::Kind::HeightField && (!desc.heights || desc.heights->empty())) return;
    if ((desc.kind == ShapeDesc::Kind::Plane || desc.kind == ShapeDesc::Kind::HeightField) &&
        (mode == ColliderMode::Child || mode == ColliderMode::BodyTrigger))
        mode = c.isTrigger() ? ColliderMode::StaticTrigger : ColliderMode::Static; // ground never moves
    const Vec3 scale = c.transform().lossyScale();
    Vec3 offset;
    r.shape = makeShape(desc, scale, offset);
    r.builtScale = scale;
    // The centre uses the signed scale, unlike the shape's size: a centre at x 1 under scale -2
    // lies at -2.
    r.shapeOffset = c.center() * scale + offset;
    r.mode = mode;
    r.seenVersion = c.transform().version();
    // A child gets no collision object of its own. It only joins the body's list and marks the
    // body dirty, because its place in the compound depends on a centre of mass that rebuildBody()
    // works out from the whole list.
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
    // A void pointer must be read back as the type it was stored as, hence the cast to the base
    // first.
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
        // Overlaps are found but nothing is pushed. The trigger moves with its body, so it must
        // not fall asleep.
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
    // The pose has to be set before the object is added, since Bullet computes its bounding box
    // from it at that moment.
    o.setWorldTransform(toBt(p, q));
    o.setInterpolationWorldTransform(o.getWorldTransform());
    world.addCollisionObject(&o, group, maskFor(group));
}

} // namespace

// Undoes setupCollider() and leaves the record in mode None, ready for another setup. A child or
// body trigger also leaves its body's list, and losing a child marks that body for a rebuild.
void teardownCollider(btDiscreteDynamicsWorld& world, ColliderRec& r)
{
    if (r.mode == ColliderMode::Child && r.body) {
        auto& ch = r.body->children;
        ch.erase(std::remove(ch.begin(), ch.end(), &r), ch.end());
        // The compound holds a bare pointer to the shape, so the entry must go before the shape is
        // freed.
        if (r.shape) r.body->compound->removeChildShape(r.shape.get());
        r.body->dirty = true;
    } else if (r.mode == ColliderMode::BodyTrigger && r.body) {
        auto& tr = r.body->triggers;
        tr.erase(std::remove(tr.begin(), tr.end(), &r), tr.end());
    }
    // The object leaves the world before it is freed, and it is freed before the shape it points
    // to.
    if (r.object) world.removeCollisionObject(r.object.get());
    r.object.reset();
    r.shape.reset();
    r.mode = ColliderMode::None;
    r.body = nullptr;
    r.ownerBody = nullptr;
    r.childIndex = -1;
}

// Rebuilds the compound, centre of mass, mass, damping and limits from the components, while the
// object's pose stays put. The order matters: the pose is read under the old centre, the velocity
// is corrected with both centres, and the body joins the world once its new properties are set.
void PhysicsWorld::rebuildBody(BodyRec& b)
{
    b.dirty = false;
    Rigidbody& rb = *b.rb;
    btRigidBody& body = *b.body;
    btCompoundShape& compound = *b.compound;

    // Object pose before anything moves the centre of mass.
    Vec3 objPos;
    Quat objRot;
    // A body in the world gives its simulated pose; what game code has written to the transform
    // waits for the teleports.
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
        // Volumes weigh the collider positions: 1 at x 0 and 3 at x 4 put the centre at x 3. The
        // small floor keeps flat colliders in the sum and the division away from zero.
        const float v = std::max(c->collider->volume() * std::abs(c->builtScale.x * c->builtScale.y * c->builtScale.z),
                                 1e-9f);
        weighted += c->localPos * v;
        volume += v;
    }
    // Kept for the velocity correction further down.
    const Vec3 oldCom = b.com;
    b.com = rb.mComSet ? rb.mCom : (volume > 0.0f ? weighted / volume : Vec3(0.0f));
    // A Bullet body turns about its shape's origin, so children are shifted to put the centre of
    // mass there: with the centre at x 3, a child at x 4 goes in at 1. The compound was just
    // emptied, so list position and child index agree.
    for (std::size_t i = 0; i < b.children.size(); ++i) {
        ColliderRec* c = b.children[i];
        c->childIndex = static_cast<int>(i);
        compound.addChildShape(toBt(c->localPos - b.com, c->localRot), c->shape.get());
    }
    compound.recalculateLocalAabb();

    const bool kinematic = rb.isKinematic();
    // Bullet treats mass 0 as static, so a dynamic body never gets less than this floor.
    const float mass = std::max(rb.mass(), 1e-7f);
    btVector3 inertia(0, 0, 0);
    if (!kinematic) {
        if (!b.children.empty()) {
            compound.calculateLocalInertia(mass, inertia);
        } else {
            inertia = btVector3(0.1f, 0.1f, 0.1f) * mass;
        }
        // Bullet takes zero inertia as an axis that cannot turn, so each axis keeps a little.
        for (int i = 0; i < 3; ++i) inertia[i] = std::max(inertia[i], 1e-6f * mass);
    }
    const int group = kinematic ? kGroupKinematic : kGroupDynamic;
    // Bullet stores group and mask when a body is added, so a change of group needs a removal and
    // a new add.
    const bool readd = !b.inWorld || group != b.group;
    if (b.inWorld && !kinematic && b.group == kGroupKinematic) {
        // Back to dynamic: it starts at rest, not with the speed its moves gave it.
        body.setLinearVelocity(btVector3(0, 0, 0));
        body.setAngularVelocity(btVector3(0, 0, 0));
    }
    if (b.inWorld && readd) mWorld->removeRigidBody(&body);

    body.setMassProps(kinematic ? 0.0f : mass, inertia);
    // Read after setMassProps(), which itself sets or clears the static flag according to the
    // mass.
    int flags = body.getCollisionFlags() & ~btCollisionObject::CF_KINEMATIC_OBJECT;
    if (kinematic) flags |= btCollisionObject::CF_KINEMATIC_OBJECT;
    body.setCollisionFlags(flags);

    // Same object pose, new centre of mass; the centre's velocity follows the rotation.
    const btVector3 w = body.getAngularVelocity();
    // A point off the old centre moves with the spin as well: turning at 2 about y with the centre
    // moved 1 along x adds 2 along -z. Without this a rebuild would change the motion of a
    // spinning body.
    body.setLinearVelocity(body.getLinearVelocity() + w.cross(toBt(objRot * (b.com - oldCom))));
    body.setWorldTransform(toBt(objPos + objRot * b.com, objRot));
    body.setInterpolationWorldTransform(body.getWorldTransform());
    // Also refreshes the inertia in world space and the interpolation velocities, which
    // setWorldTransform() leaves alone.
    body.setCenterOfMassTransform(body.getWorldTransform());

    const float dt = mPhysics.engine().time().fixedDeltaTime();
    auto damping = [&](float drag) {
        if (drag <= 0.0f || dt <= 0.0f) return 0.0f;
        // Bullet multiplies speed by (1 - damping)^dt, so this value makes each step divide it by
        // 1 + drag * dt. Drag 1 at dt 0.02 gives about 0.63, and the speed is divided by 1.02 per
        // step.
        return std::clamp(1.0f - std::pow(1.0f + drag * dt, -1.0f / dt), 0.0f, 1.0f);
    };
    body.setDamping(damping(rb.drag()), damping(rb.angularDrag()));
    const RigidbodyConstraints k = rb.constraints();
    // A factor of 0 cancels motion on a frozen axis.
    auto free = [&](RigidbodyConstraints axis) { return any(k & axis) ? 0.0f : 1.0f; };
    body.setLinearFactor(btVector3(free(RigidbodyConstraints::FreezePositionX), free(RigidbodyConstraints::FreezePositionY),
                                   free(RigidbodyConstraints::FreezePositionZ)));
    body.setAngularFactor(btVector3(free(RigidbodyConstraints::FreezeRotationX), free(RigidbodyConstraints::FreezeRotationY),
                                    free(RigidbodyConstraints::FreezeRotationZ)));
    if (!b.children.empty()) {
        // Bullet keeps one friction and one bounciness per body, so the first child speaks for the
        // rest.
        const Collider& first = *b.children.front()->collider;
        body.setFriction(first.friction());
        body.setRestitution(first.bounciness());
    }
    // Small fast bodies sweep; long ones are caught by their contacts first.
    btVector3 mn, mx;
    compound.getAabb(btTransform::getIdentity(), mn, mx);
    const btVector3 half = (mx - mn) * 0.5f;
    const float minHalf = b.children.empty() ? 0.0f : std::min({half.x(), half.y(), half.z()});
    // Half extents of 0.1, 0.2 and 1 give a threshold of 0.1 and a swept radius of 0.05, so the
    // body sweeps once it moves more than 0.1 in a step. Zero, as for a body without children,
    // turns sweeping off.
    body.setCcdMotionThreshold(minHalf > 0.0f ? minHalf : 0.0f);
    body.setCcdSweptSphereRadius(minHalf * 0.5f);

    if (readd) {
        mWorld->addRigidBody(&body, group, maskFor(group));
        b.group = group;
        b.inWorld = true;
    } else {
        // The body stayed in the world, but its bounds may have changed with the shape.
        mWorld->updateSingleAabb(&body);
    }
    // Comes after the add, which gives the body the world's gravity, and after setMassProps(),
    // since Bullet stores gravity as a force scaled by mass.
    applyGravityFlag(b);
    if (kinematic) {
        body.setLinearVelocity(btVector3(0, 0, 0));
        body.setAngularVelocity(btVector3(0, 0, 0));
        body.setActivationState(DISABLE_DEACTIVATION);
    } else {
        // An ordinary state change is ignored under DISABLE_DEACTIVATION, so it must be forced, or
        // a body that was kinematic could never sleep again.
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
        // The flag keeps Bullet from putting the world's gravity back when the body is added or
        // the world's value changes.
        body.setFlags(body.getFlags() | BT_DISABLE_WORLD_GRAVITY);
        body.setGravity(btVector3(0, 0, 0));
    }
}

// Brings the Bullet world in line with the components when something has changed. Colliders go
// first because their setup and teardown mark bodies dirty; the last loop then rebuilds those
// bodies once each, however many of their colliders changed.
void PhysicsWorld::flush()
{
    if (!mImpl->dirty) return;
    mImpl->dirty = false;
    for (auto& owned : mImpl->colliders) {
        ColliderRec& r = *owned;
        Collider& c = *r.collider;
        ColliderMode mode;
        BodyRec* body = nullptr;
        // A character controller moves itself, so no body above it is looked for.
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
        // Teardown marked the old body dirty and setup marks the new one, so a child that changes
        // parents gets both rebuilt.
        setupCollider(*mWorld, r, mode, body);
        r.dirty = false;
    }
    for (auto& b : mImpl->bodies) b->wheels.clear();
    for (WheelCollider* w : mImpl->wheels) {
        BodyRec* b = findBody(*w);
        // A wheel with no body above it gets null here and joins no list.
        w->state().body = b;
        if (b) b->wheels.push_back(w);
    }
    mImpl->order.clear();
    for (auto& b : mImpl->bodies) {
        // What game code placed since the last step is left for the teleports to read: a body
        // rebuilt elsewhere in the scene must not swallow this one's placement.
        if (b->dirty) rebuildBody(*b);
        b->depth = depthOf(b->rb->transform());
        mImpl->order.push_back(b.get());
    }
    // Parents come before their children; bodies of equal depth keep their order in the list.
    std::stable_sort(mImpl->order.begin(), mImpl->order.end(),
                     [](const BodyRec* x, const BodyRec* y) { return x->depth < y->depth; });
}

void PhysicsWorld::setGravity(Vec3 g)
{
    mWorld->setGravity(toBt(g));
    // Bullet's own call passes over sleeping bodies, so each body is set here too. The value comes
    // from mPhysics.gravity(), not from `g`, so that must already hold the new gravity.
    for (auto& b : mImpl->bodies) applyGravityFlag(*b);
}

} // namespace platform::detail
