/*
 * Carries a component's mass, motion and forces to its Bullet body. The component holds the
 * settings and, while it has no record, the velocities; with a record, most setters tell the
 * world, which applies the change on its next flush. Calls that read or push the Bullet body go
 * through simulated, which flushes first. Poses take another way: they are written to the
 * transform, or kept as a move target for a kinematic body, and the next step picks them up.
 */
#include "platform/physics/rigidbody.h"

#include <cmath>

#include <btBulletDynamicsCommon.h>

#include "platform/engine.h"
#include "platform/physics/bullet_convert.h"
#include "platform/physics/physics_world.h"

namespace platform {

using detail::toBt;
using detail::toGlm;

namespace {
// Guards the setters: one NaN or infinity in Bullet's state would spread to whatever the body
// touches.
bool finite(Vec3 v) { return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z); }

/// The Bullet body, built up to date (mass and shape changes apply before forces do).
btRigidBody* simulated(const Rigidbody& rb)
{
    detail::BodyRec* b = rb.rec();
    if (!b) return nullptr;
    b->world->flush();
    return b->body.get();
}

/// World inertia tensor (the inverse of Bullet's inverse), with frozen axes left at zero.
Vec3 applyInertia(const btRigidBody& body, Vec3 angularAccel)
{
    const btVector3 local = body.getInvInertiaDiagLocal();
    const btMatrix3x3& basis = body.getWorldTransform().getBasis();
    // The inverse inertia is diagonal only in the body's own axes, so the acceleration is turned
    // into them and the result back. An inverse of 0.5 and an acceleration of 3 give a torque of
    // 6; an inverse of zero gives zero instead of a division by zero.
    btVector3 a = basis.transpose() * toBt(angularAccel);
    for (int i = 0; i < 3; ++i) a[i] = local[i] > 0 ? a[i] / local[i] : 0;
    return toGlm(basis * a);
}
} // namespace

Rigidbody::Rigidbody() = default;

Rigidbody::~Rigidbody()
{
    if (mRec) mRec->world->removeBody(*this);
}

void Rigidbody::setMass(float kg)
{
    // Bullet treats zero mass as static, so zero, negative and non-finite values become 1e-7.
    mMass = std::isfinite(kg) && kg > 1e-7f ? kg : 1e-7f;
    if (mRec) mRec->world->bodySettingsChanged(*this);
}

void Rigidbody::setDrag(float drag)
{
    mDrag = std::isfinite(drag) ? std::max(0.0f, drag) : 0.0f;
    if (mRec) mRec->world->bodySettingsChanged(*this);
}

void Rigidbody::setMaxSpeed(float metresPerSecond)
{
    // The world is not told, because capSpeed reads the cap afresh in each step. Zero, which
    // non-finite input also gives, means no cap.
    mMaxSpeed = std::isfinite(metresPerSecond) ? std::max(0.0f, metresPerSecond) : 0.0f;
}

void Rigidbody::setAngularDrag(float drag)
{
    mAngularDrag = std::isfinite(drag) ? std::max(0.0f, drag) : 0.0f;
    if (mRec) mRec->world->bodySettingsChanged(*this);
}

void Rigidbody::setUseGravity(bool use)
{
    mUseGravity = use;
    if (mRec) mRec->world->bodySettingsChanged(*this);
}

void Rigidbody::setIsKinematic(bool kinematic)
{
    if (mKinematic == kinematic) return;
    mKinematic = kinematic;
    if (mRec) {
        mRec->world->bodySettingsChanged(*this);
        mRec->world->flush();
    }
}

Vec3 Rigidbody::velocity() const
{
    const btRigidBody* b = simulated(*this);
    return b ? toGlm(b->getLinearVelocity()) : mVelocity;
}

void Rigidbody::setVelocity(Vec3 v)
{
    if (!finite(v)) return;
    mVelocity = v;
    if (btRigidBody* b = simulated(*this); b && !mKinematic) {
        // The factor takes out the axes Bullet holds fixed, which setLinearVelocity does not do by
        // itself. A zero velocity does not wake a sleeping body.
        b->setLinearVelocity(toBt(v) * b->getLinearFactor());
        if (glm::dot(v, v) > 0.0f) b->activate(true);
    }
}

Vec3 Rigidbody::angularVelocity() const
{
    const btRigidBody* b = simulated(*this);
    return b ? toGlm(b->getAngularVelocity()) : mAngularVelocity;
}

void Rigidbody::setAngularVelocity(Vec3 w)
{
    if (!finite(w)) return;
    mAngularVelocity = w;
    if (btRigidBody* b = simulated(*this); b && !mKinematic) {
        b->setAngularVelocity(toBt(w) * b->getAngularFactor());
        if (glm::dot(w, w) > 0.0f) b->activate(true);
    }
}

Vec3 Rigidbody::centerOfMass() const
{
    // A value set by hand wins; otherwise the flush brings the one in use up to date.
    if (mComSet) return mCom;
    if (!mRec) return Vec3(0.0f);
    mRec->world->flush();
    return mRec->com;
}

void Rigidbody::setCenterOfMass(Vec3 local)
{
    if (!finite(local)) return;
    mCom = local;
    mComSet = true;
    if (mRec) mRec->world->centerOfMassChanged(*this);
}

void Rigidbody::resetCenterOfMass()
{
    mComSet = false;
    if (mRec) mRec->world->centerOfMassChanged(*this);
}

Vec3 Rigidbody::worldCenterOfMass() const { return position() + rotation() * centerOfMass(); }

// The transform is the pose: written back after each step, and a teleport until the next.
Vec3 Rigidbody::position() const { return transform().position(); }

Quat Rigidbody::rotation() const { return transform().rotation(); }

void Rigidbody::movePosition(Vec3 p)
{
    if (!finite(p)) return;
    if (!mRec || !mKinematic) {
        transform().setPosition(p);
        return;
    }
    // The first request takes the other half from the current pose, so movePosition and
    // moveRotation before the same step add up to one move. The version lets the step notice a
    // later teleport.
    if (!mRec->hasMoveTarget) mRec->moveRot = rotation();
    mRec->movePos = p;
    mRec->hasMoveTarget = true;
    mRec->moveVersion = transform().version();
}

void Rigidbody::moveRotation(Quat q)
{
    if (!std::isfinite(q.w) || !std::isfinite(q.x) || !std::isfinite(q.y) || !std::isfinite(q.z)) return;
    if (!mRec || !mKinematic) {
        transform().setRotation(q);
        return;
    }
    if (!mRec->hasMoveTarget) mRec->movePos = position();
    mRec->moveRot = glm::normalize(q);
    mRec->hasMoveTarget = true;
    mRec->moveVersion = transform().version();
}

void Rigidbody::addForce(Vec3 force, ForceMode mode)
{
    btRigidBody* b = simulated(*this);
    if (!b || mKinematic || !finite(force)) return;
    // Bullet does not integrate a sleeping body, so it has to wake for the force to act.
    b->activate(true);
    switch (mode) {
    case ForceMode::Force: b->applyCentralForce(toBt(force)); break;
    // Force is mass times acceleration: a mass of 1200 and an acceleration of 2 give 2400. Forces
    // add up until the step, while the impulse modes change the velocity at once.
    case ForceMode::Acceleration: b->applyCentralForce(toBt(force * mMass)); break;
    case ForceMode::Impulse: b->applyCentralImpulse(toBt(force)); break;
    case ForceMode::VelocityChange:
        b->setLinearVelocity(b->getLinearVelocity() + toBt(force) * b->getLinearFactor());
        break;
    }
}

void Rigidbody::addRelativeForce(Vec3 localForce, ForceMode mode) { addForce(rotation() * localForce, mode); }

void Rigidbody::addForceAtPosition(Vec3 force, Vec3 worldPoint, ForceMode mode)
{
    btRigidBody* b = simulated(*this);
    if (!b || mKinematic || !finite(force) || !finite(worldPoint)) return;
    b->activate(true);
    const btVector3 rel = toBt(worldPoint) - b->getCenterOfMassPosition();
    switch (mode) {
    case ForceMode::Force: b->applyForce(toBt(force), rel); break;
    case ForceMode::Acceleration: b->applyForce(toBt(force * mMass), rel); break;
    case ForceMode::Impulse: b->applyImpulse(toBt(force), rel); break;
    // With a mass of 10 and a change of 3 the impulse is 30, and the centre of mass gains 3; the
    // spin follows from the inertia.
    case ForceMode::VelocityChange: b->applyImpulse(toBt(force * mMass), rel); break;
    }
}

void Rigidbody::addTorque(Vec3 torque, ForceMode mode)
{
    btRigidBody* b = simulated(*this);
    if (!b || mKinematic || !finite(torque)) return;
    b->activate(true);
    switch (mode) {
    case ForceMode::Force: b->applyTorque(toBt(torque)); break;
    case ForceMode::Acceleration: b->applyTorque(toBt(applyInertia(*b, torque))); break;
    case ForceMode::Impulse: b->applyTorqueImpulse(toBt(torque)); break;
    case ForceMode::VelocityChange:
        // Set directly, so the angular factor must be applied here; Bullet's torque calls do that
        // themselves.
        b->setAngularVelocity(b->getAngularVelocity() + toBt(torque) * b->getAngularFactor());
        break;
    }
}

void Rigidbody::addRelativeTorque(Vec3 localTorque, ForceMode mode) { addTorque(rotation() * localTorque, mode); }

Vec3 Rigidbody::getPointVelocity(Vec3 worldPoint) const
{
    const btRigidBody* b = simulated(*this);
    // Without a Bullet body the stored values serve: a spin of (0, 2, 0) at an arm of (1, 0, 0)
    // adds (0, 0, -2).
    if (!b) return mVelocity + glm::cross(mAngularVelocity, worldPoint - worldCenterOfMass());
    return toGlm(b->getVelocityInLocalPoint(toBt(worldPoint) - b->getCenterOfMassPosition()));
}

Vec3 Rigidbody::getRelativePointVelocity(Vec3 localPoint) const
{
    return getPointVelocity(position() + rotation() * localPoint);
}

bool Rigidbody::freezeRotation() const
{
    // True only when all the bits of FreezeRotation are set; a part of them is not enough.
    return (mConstraints & RigidbodyConstraints::FreezeRotation) == RigidbodyConstraints::FreezeRotation;
}

void Rigidbody::setFreezeRotation(bool freeze)
{
    // Masking with FreezePosition drops the rotation bits and leaves frozen positions as they
    // were.
    setConstraints(freeze ? (mConstraints | RigidbodyConstraints::FreezeRotation)
                          : (mConstraints & RigidbodyConstraints::FreezePosition));
}

void Rigidbody::setConstraints(RigidbodyConstraints constraints)
{
    mConstraints = constraints;
    if (mRec) mRec->world->bodySettingsChanged(*this);
}

bool Rigidbody::isSleeping() const
{
    const btRigidBody* b = simulated(*this);
    return b && mRec->inWorld && !mKinematic && b->getActivationState() == ISLAND_SLEEPING;
}

void Rigidbody::sleep()
{
    btRigidBody* b = simulated(*this);
    if (!b || mKinematic) return;
    // Cleared first, or the body would go on with its old motion once woken.
    b->setLinearVelocity(btVector3(0, 0, 0));
    b->setAngularVelocity(btVector3(0, 0, 0));
    b->setActivationState(ISLAND_SLEEPING);
}

void Rigidbody::wakeUp()
{
    if (btRigidBody* b = simulated(*this); b && !mKinematic) b->activate(true);
}

void Rigidbody::onEnable() { physics().world().addBody(*this); }

void Rigidbody::onDisable()
{
    // removeBody clears mRec, so the destructor after a disable finds nothing left to do.
    if (mRec) mRec->world->removeBody(*this);
}

} // namespace platform
