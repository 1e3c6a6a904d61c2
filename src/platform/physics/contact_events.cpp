// Contact events: this step's pairs against the last step's, dispatched after Bullet is done.

#include <algorithm>

#include "platform/engine.h"
#include "platform/physics/world_records.h"

namespace platform::detail {

namespace {

// A new solid contact counts from this distance; a continuing one while Bullet keeps any point.
constexpr float kTouchDistance = 0.01f;
// Fixed steps a solid contact may go missing and still be the same contact: Bullet drops the
// manifold of a resting contact for a single step now and then (a vehicle held against a wall).
constexpr int kContactGraceSteps = 5;

// A missing contact is only bridged while the two stay this close (Bullet's contact breaking
// threshold): one pulled clear and back within the grace is a new contact.
constexpr float kStillTouching = 0.02f;

// Kinematic bodies count as moving, which is enough for a trigger pair.
bool moving(const ColliderRec& r) { return r.body != nullptr || r.mode == ColliderMode::Mover; }
// A solid pair needs this stricter test: at least one side that forces can move.
bool dynamicSide(const ColliderRec& r) { return r.body && !r.body->rb->isKinematic(); }

// A collider that is part of a body has no contacts of its own; Bullet reports them on the body's
// object.
const btCollisionObject* objectOf(const ColliderRec& r) { return r.body ? r.body->body.get() : r.object.get(); }

/// Whether Bullet finds the two colliders (children of their bodies) within kStillTouching.
struct StillTouching : btCollisionWorld::ContactResultCallback {
    const Collider* a;
    const Collider* b;
    bool found = false;
    // Without the threshold Bullet would report only pairs that touch or overlap, and a gap of 1
    // cm would look like a separation.
    StillTouching(const Collider* x, const Collider* y) : a(x), b(y) { m_closestDistanceThreshold = kStillTouching; }
    btScalar addSingleResult(btManifoldPoint& pt, const btCollisionObjectWrapper* w0, int, int index0,
                             const btCollisionObjectWrapper* w1, int, int index1) override
    {
        // Two bodies may be close through other children, so the child indices must lead to
        // exactly these two colliders.
        const Collider* c0 = colliderOf(recOf(w0->getCollisionObject()), index0);
        const Collider* c1 = colliderOf(recOf(w1->getCollisionObject()), index1);
        if (((c0 == a && c1 == b) || (c0 == b && c1 == a)) && pt.getDistance() <= kStillTouching) found = true;
        return 0;
    }
};

} // namespace

// Fills `cur` with one record for each touching pair, sorted by pairLess. It reads `prev`, which
// must still hold the last step's sorted pairs, to tell new contacts from continuing ones.
void PhysicsWorld::collectPairs()
{
    auto& cur = mImpl->cur;
    const auto& prev = mImpl->prev;
    cur.clear();
    const int count = mDispatcher->getNumManifolds();
    for (int i = 0; i < count; ++i) {
        const btPersistentManifold* m = mDispatcher->getManifoldByIndexInternal(i);
        const int points = m->getNumContacts();
        // Bullet keeps a manifold while the bounding boxes overlap, even if the shapes have no
        // contact point.
        if (points == 0) continue;
        const ObjRec* r0 = recOf(m->getBody0());
        const ObjRec* r1 = recOf(m->getBody1());
        if (!r0 || !r1) continue;
        // The point with the smallest distance, meaning the deepest, stands for the whole contact.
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
        // Triggers need a moving side and solid contacts a dynamic one, so a kinematic body
        // against a static wall gives no collision event.
        if (trigger ? !(moving(k0) || moving(k1)) : !(dynamicSide(k0) || dynamicSide(k1))) continue;
        PairRec pr;
        // Ordering by address gives a pair the same key in every step, whichever body Bullet lists
        // first.
        const bool swap = c1 < c0;
        pr.a = swap ? c1 : c0;
        pr.b = swap ? c0 : c1;
        pr.trigger = trigger;
        pr.distance = pt.getDistance();
        pr.point = toGlm(pt.getPositionWorldOnB());
        // Bullet's normal points from body1 towards body0.
        const Vec3 n = toGlm(pt.m_normalWorldOnB);
        // Swapping the sides flips the normal too, so it points from b towards a in every record.
        pr.normal = swap ? -n : n;
        const bool known = std::binary_search(prev.begin(), prev.end(), pr, pairLess);
        // Only new pairs must pass the distance test. At a gap of 0.015 a new solid contact is
        // ignored while a known one continues; a new trigger pair needs real overlap.
        if (!known && pr.distance >= (trigger ? 0.0f : kTouchDistance)) continue;
        cur.push_back(pr);
    }
    std::sort(cur.begin(), cur.end(), [](const PairRec& x, const PairRec& y) {
        if (!samePair(x, y)) return pairLess(x, y);
        return x.distance < y.distance;
    });
    // Colliders can share several manifolds. The sort puts the deepest record of a pair first, and
    // that is the one unique keeps.
    cur.erase(std::unique(cur.begin(), cur.end(), samePair), cur.end());

    // Bridged pairs are appended behind this mark, so the searches below must stop at it: only the
    // part before it is sorted.
    const std::size_t found = cur.size();
    for (const PairRec& p : prev) {
        // A solid contact can be carried over five steps in a row and is dropped at the sixth.
        // Triggers aren't bridged, so their exit comes in the first step without overlap.
        if (p.trigger || p.missed >= kContactGraceSteps) continue;
        if (std::binary_search(cur.begin(), cur.begin() + static_cast<std::ptrdiff_t>(found), p, pairLess)) continue;
        if (!p.a->rec() || !p.b->rec()) continue;
        const btCollisionObject* oa = objectOf(*p.a->rec());
        const btCollisionObject* ob = objectOf(*p.b->rec());
        if (!oa || !ob) continue;
        StillTouching touching(p.a, p.b);
        mWorld->contactPairTest(const_cast<btCollisionObject*>(oa), const_cast<btCollisionObject*>(ob), touching);
        if (!touching.found) continue;
        // Carries over the old point and normal, as there is no new manifold to take them from.
        PairRec kept = p;
        ++kept.missed;
        cur.push_back(kept);
    }
    // The merge in dispatchEvents and the next step's search both depend on this order.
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
        // Uses the stored velocities because Bullet has already resolved the impact in the current
        // ones. Rotation counts at the contact point: a spin of 2 rad/s about y adds 2 m/s at a
        // point 1 m out along x.
        return b.preVelocity + glm::cross(b.preAngular, point - toGlm(b.body->getCenterOfMassPosition()));
    }
    if (auto* cc = dynamic_cast<const CharacterController*>(&c)) return cc->velocity();
    return Vec3(0.0f);
}

} // namespace

// Calls the handlers on the collider's own object first, then those on its body's object.
// `collision` is read only for the collision kind and may be null for trigger events.
void PhysicsWorld::dispatch(int kind, Collider& self, Collider& other, const Collision* collision)
{
    GameObject* objects[2] = {&self.gameObject(), bodyObject(self)};
    // A collider on the same object as its Rigidbody would otherwise get each event twice.
    if (objects[1] == objects[0]) objects[1] = nullptr;
    Engine& engine = mPhysics.engine();
    const char* hook = kind == EventKindEnter  ? "onTriggerEnter"
                       : kind == EventKindStay ? "onTriggerStay"
                       : kind == EventKindExit ? "onTriggerExit"
                                               : "onCollisionEnter";
    const ComponentHook bit = kind == EventKindEnter  ? kTriggerEnterHook
                              : kind == EventKindStay ? kTriggerStayHook
                              : kind == EventKindExit ? kTriggerExitHook
                                                      : kCollisionEnterHook;
    // A handler may destroy the other collider, so it is looked up again before each call.
    Ref<Collider> otherRef(other);
    for (GameObject* go : objects) {
        if (!go) continue;
        // Only the components that handle this event; a handler may add or remove components, so
        // walk a copy, by reference.
        std::vector<Ref<Component>> receivers;
        for (const auto& comp : go->components())
            if (comp->has(bit) && comp->awoken() && comp->isActiveAndEnabled()) receivers.emplace_back(comp.get());
        for (const Ref<Component>& ref : receivers) {
            Component* comp = ref.get();
            // Checked again because an earlier handler may have destroyed or disabled this
            // receiver.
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

// Merges the two sorted lists into events, then sends them. With cur {P, Q} and prev {Q, R} as
// trigger pairs, P enters, Q stays and R exits. Nothing is sent during the merge, since handlers
// may change the world and the lists with it.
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
            // Solid contacts end silently; only triggers have an exit.
            if (p.trigger) events.push_back({EventKindExit, Ref<Collider>(p.a), Ref<Collider>(p.b), p.point, p.normal});
        } else {
            const PairRec& p = cur[i++];
            ++j;
            // A continuing solid contact sends nothing, which is why a bridged gap doesn't cause a
            // second onCollisionEnter.
            if (p.trigger) events.push_back({EventKindStay, Ref<Collider>(p.a), Ref<Collider>(p.b), p.point, p.normal});
        }
    }
    // Done before the first handler runs, so that handlers find `prev` already holding this step's
    // pairs.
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
            // The first call may have destroyed either collider, so both pointers are fetched
            // again.
            if ((a = e.a.get()) && (b = e.b.get())) dispatch(e.kind, *b, *a, nullptr);
            continue;
        }
        // Both velocities are taken before any handler runs, so both sides are told of the same
        // impact.
        const Vec3 va = sideVelocity(*a, e.point);
        const Vec3 vb = sideVelocity(*b, e.point);
        auto side = [&](Collider& otherSide, Vec3 rel, Vec3 normal) {
            Collision c;
            c.collider = &otherSide;
            c.rigidbody = otherSide.rec() && otherSide.rec()->body ? otherSide.rec()->body->rb : nullptr;
            // Names the body's object when there is one, so a hit on a child collider is reported
            // as a hit on the whole body.
            c.gameObject = c.rigidbody ? &c.rigidbody->gameObject() : &otherSide.gameObject();
            c.relativeVelocity = rel;
            c.point = e.point;
            c.normal = normal;
            return c;
        };
        // The other side's velocity as seen from this one: if a moves at 5 m/s along x into a
        // static b, a is told -5 and b is told +5.
        const Collision forA = side(*b, vb - va, e.normal);
        dispatch(e.kind, *a, *b, &forA);
        // The records are tested as well, because a's handler may have taken a collider out of the
        // world without destroying it.
        if ((a = e.a.get()) && (b = e.b.get()) && a->rec() && b->rec()) {
            const Collision forB = side(*a, va - vb, -e.normal);
            dispatch(e.kind, *b, *a, &forB);
        }
    }
}

} // namespace platform::detail
