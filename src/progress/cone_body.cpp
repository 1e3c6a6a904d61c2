#include "progress/cone_body.h"

#include <algorithm>

#include "platform/engine.h"
#include "platform/physics/physics.h"
#include "platform/scene/scene.h"
#include "progress/footprint.h"

namespace game {

using platform::Vec3;

void ConeBody::start()
{
    mBody = gameObject().getComponent<platform::Rigidbody>();
    if (mBody) mBody->setMaxSpeed(kMaxSpeed);
    if (!report)
        if (const platform::GameObject* manager = scene().findWithTag("Manager")) report = manager->getComponent<LevelReport>();
    for (auto* c : gameObject().getComponentsInChildren<platform::Collider>(true)) mColliders.emplace_back(*c);
}

const platform::GameObject* ConeBody::bodyOver(Vec3 p, float margin) const
{
    for (const char* tag : {"Player", "Trailer"}) {
        const platform::GameObject* rig = scene().findWithTag(tag);
        if (!rig) continue;
        const Footprint f = footprintOf(*rig);
        if (f.empty()) continue;
        const Vec3 local = rig->transform().inverseTransformPoint(p);
        if (local.x > f.min.x - margin && local.x < f.max.x + margin && local.z > f.min.z - margin && local.z < f.max.z + margin &&
            local.y < f.max.y)
            return rig;
    }
    return nullptr;
}

float ConeBody::groundBelow(Vec3 p) const { return groundAt ? groundAt({p.x, p.z}) : 0.0f; }

bool ConeBody::acting() const { return mBody && (!report || report->running()); }

void ConeBody::layUnder(const platform::GameObject& over)
{
    mRunOver = true;
    for (auto& c : mColliders)
        if (c) c->setEnabled(false);
    mBody->setIsKinematic(true);
    // Flat on the ground, pointing the way the body above drives over it.
    const platform::Transform& t = transform();
    const Vec3 p = t.position();
    const float ground = groundBelow(p);
    const platform::Quat lying = platform::quatFromEuler({90.0f, over.transform().eulerAngles().y, 0.0f});
    transform().setPositionAndRotation({p.x, ground + radius, p.z}, lying);
}

void ConeBody::getUp()
{
    mRunOver = false;
    mBody->setIsKinematic(false);
    for (auto& c : mColliders)
        if (c) c->setEnabled(true);
}

void ConeBody::keepAboveGround()
{
    // Pressed into the ground: back on top of it, not going down. Upright or lying, the base's
    // centre never lies below the ground. Only a cone that needs it is touched: setting a
    // velocity wakes a body.
    const Vec3 p = transform().position();
    const float ground = groundBelow(p);
    if (p.y >= ground - kSink) return;
    transform().setPosition({p.x, ground, p.z});
    Vec3 v = mBody->velocity();
    v.y = std::max(v.y, 0.0f);
    mBody->setVelocity(v);
}

void ConeBody::update()
{
    // Also after the frame's physics steps, so no frame shows a cone in the ground.
    if (acting() && !mRunOver && !mBody->isKinematic()) keepAboveGround();
}

void ConeBody::onCollisionEnter(const platform::Collision& collision)
{
    const platform::GameObject* other = collision.gameObject;
    if (other && (other->compareTag("Player") || other->compareTag("Trailer"))) mTouched = true;
}

void ConeBody::fixedUpdate()
{
    if (!acting()) return;
    const Vec3 middle = transform().transformPoint({0.0f, kMiddle, 0.0f});
    if (mRunOver) {
        // Back on its own once nothing of the rig is over it.
        if (!bodyOver(middle, radius)) getUp();
        return;
    }
    if (mBody->isKinematic()) return;
    // A bumper overlaps a cone it is throwing for a step or two; one still covered after that
    // has gone under.
    const platform::GameObject* over = mTouched ? bodyOver(middle, 0.0f) : nullptr;
    mCovered = over ? mCovered + time().fixedDeltaTime() : 0.0f;
    if (over && mCovered >= kCoveredFor) {
        layUnder(*over);
        return;
    }
    keepAboveGround();
    const Vec3 w = mBody->angularVelocity();
    const float spin = glm::length(w);
    if (spin > kMaxSpin) mBody->setAngularVelocity(w * (kMaxSpin / spin));
}

} // namespace game
