#include "platform/physics/rigidbody.h"

#include "platform/engine.h"
#include "platform/physics/physics_world.h"

namespace platform {

Rigidbody::Rigidbody() = default;
Rigidbody::~Rigidbody() = default;

void Rigidbody::setMass(float kg) { mMass = kg > 1e-7f ? kg : 1e-7f; }
void Rigidbody::setDrag(float drag) { mDrag = std::max(0.0f, drag); }
void Rigidbody::setAngularDrag(float drag) { mAngularDrag = std::max(0.0f, drag); }
void Rigidbody::setUseGravity(bool use) { mUseGravity = use; }
void Rigidbody::setIsKinematic(bool kinematic) { mKinematic = kinematic; }
Vec3 Rigidbody::velocity() const { return mVelocity; }
void Rigidbody::setVelocity(Vec3 v) { mVelocity = v; }
Vec3 Rigidbody::angularVelocity() const { return mAngularVelocity; }
void Rigidbody::setAngularVelocity(Vec3 w) { mAngularVelocity = w; }
Vec3 Rigidbody::centerOfMass() const { return mCom; }
void Rigidbody::setCenterOfMass(Vec3 local)
{
    mCom = local;
    mComSet = true;
}
void Rigidbody::resetCenterOfMass() { mComSet = false; }
Vec3 Rigidbody::worldCenterOfMass() const { return transform().position() + transform().rotation() * mCom; }
Vec3 Rigidbody::position() const { return transform().position(); }
Quat Rigidbody::rotation() const { return transform().rotation(); }
void Rigidbody::movePosition(Vec3 p) { transform().setPosition(p); }
void Rigidbody::moveRotation(Quat q) { transform().setRotation(q); }
void Rigidbody::addForce(Vec3, ForceMode) {}
void Rigidbody::addRelativeForce(Vec3, ForceMode) {}
void Rigidbody::addForceAtPosition(Vec3, Vec3, ForceMode) {}
void Rigidbody::addTorque(Vec3, ForceMode) {}
void Rigidbody::addRelativeTorque(Vec3, ForceMode) {}
Vec3 Rigidbody::getPointVelocity(Vec3) const { return mVelocity; }
Vec3 Rigidbody::getRelativePointVelocity(Vec3) const { return mVelocity; }
bool Rigidbody::freezeRotation() const { return any(mConstraints & RigidbodyConstraints::FreezeRotation); }
void Rigidbody::setFreezeRotation(bool freeze)
{
    mConstraints = freeze ? (mConstraints | RigidbodyConstraints::FreezeRotation)
                          : (mConstraints & RigidbodyConstraints::FreezePosition);
}
void Rigidbody::setConstraints(RigidbodyConstraints constraints) { mConstraints = constraints; }
bool Rigidbody::isSleeping() const { return false; }
void Rigidbody::sleep() {}
void Rigidbody::wakeUp() {}
void Rigidbody::onEnable() { physics().world().addBody(*this); }
void Rigidbody::onDisable() { physics().world().removeBody(*this); }

} // namespace platform
