/*
 * Forwards the public physics calls to one PhysicsWorld, which holds the Bullet objects, and keeps
 * gravity and the step count on its own side.
 */
#include "platform/physics/physics.h"

#include <btBulletDynamicsCommon.h>

#include "platform/physics/physics_world.h"
#include "platform/physics/rigidbody.h"

namespace platform {

// PhysicsWorld reads gravity() while it is being built, so mGravity must stay declared before
// mWorld.
Physics::Physics(Engine& engine) : mEngine(engine), mWorld(std::make_unique<detail::PhysicsWorld>(*this)) {}

// Defaulted here, where PhysicsWorld is a complete type, because unique_ptr has to see it to
// delete it.
Physics::~Physics() = default;

int Physics::collisionObjectCount() const { return mWorld->bt().getNumCollisionObjects(); }

void Physics::setGravity(Vec3 g)
{
    mGravity = g;
    mWorld->setGravity(g);
}

void Physics::step(float dt)
{
    ++mStepCount;
    mWorld->step(dt);
}

bool Physics::raycast(Vec3 origin, Vec3 direction, float maxDistance, RaycastHit& hit) const
{
    return mWorld->raycast(origin, direction, maxDistance, hit);
}

std::vector<RaycastHit> Physics::raycastAll(Vec3 origin, Vec3 direction, float maxDistance, const Rigidbody* ignore) const
{
    return mWorld->raycastAll(origin, direction, maxDistance, ignore ? ignore->rec() : nullptr);
}

std::vector<Collider*> Physics::overlapSphere(Vec3 center, float radius) const
{
    return mWorld->overlapSphere(center, radius);
}

void Physics::configureVehicleSubsteps(float speedThreshold, int below, int above)
{
    mWorld->configureVehicleSubsteps(speedThreshold, below, above);
}

} // namespace platform
