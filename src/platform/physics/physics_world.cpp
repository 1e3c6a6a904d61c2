#include "platform/physics/physics_world.h"

#include <btBulletDynamicsCommon.h>

#include "platform/physics/collider.h"
#include "platform/physics/rigidbody.h"
#include "platform/physics/wheel_collider.h"

namespace platform::detail {

struct PhysicsWorld::Impl {
    std::vector<std::unique_ptr<BodyRec>> bodies;
    std::vector<std::unique_ptr<ColliderRec>> colliders;
};

ColliderRec::ColliderRec(PhysicsWorld& w, Collider& c) : ObjRec(Kind::Collider), world(&w), collider(&c) {}
ColliderRec::~ColliderRec() = default;
BodyRec::BodyRec(PhysicsWorld& w, Rigidbody& r) : ObjRec(Kind::Body), world(&w), rb(&r) { ownerBody = this; }
BodyRec::~BodyRec() = default;

PhysicsWorld::PhysicsWorld(Physics& physics) : mPhysics(physics), mImpl(std::make_unique<Impl>()) {}
PhysicsWorld::~PhysicsWorld() = default;

void PhysicsWorld::addBody(Rigidbody&) {}
void PhysicsWorld::removeBody(Rigidbody&) {}
void PhysicsWorld::bodySettingsChanged(Rigidbody&) {}
void PhysicsWorld::centerOfMassChanged(Rigidbody&) {}
void PhysicsWorld::addCollider(Collider&) {}
void PhysicsWorld::removeCollider(Collider&) {}
void PhysicsWorld::colliderChanged(Collider&) {}
void PhysicsWorld::materialChanged(Collider&) {}
void PhysicsWorld::addWheel(WheelCollider&) {}
void PhysicsWorld::removeWheel(WheelCollider&) {}
void PhysicsWorld::flush() {}
void PhysicsWorld::step(float) {}
void PhysicsWorld::setGravity(Vec3) {}
void PhysicsWorld::configureVehicleSubsteps(float, int, int) {}
bool PhysicsWorld::raycast(Vec3, Vec3, float, RaycastHit&, const BodyRec*) { return false; }
std::vector<RaycastHit> PhysicsWorld::raycastAll(Vec3, Vec3, float) { return {}; }
std::vector<Collider*> PhysicsWorld::overlapSphere(Vec3, float) { return {}; }
CollisionFlags PhysicsWorld::moveCharacter(CharacterController&, Vec3, bool& grounded)
{
    grounded = false;
    return CollisionFlags::None;
}
void PhysicsWorld::bodyPose(const BodyRec&, Vec3& pos, Quat& rot) const
{
    pos = Vec3(0.0f);
    rot = Quat(1, 0, 0, 0);
}

} // namespace platform::detail
