#include "platform/physics/physics.h"

namespace platform {

Physics::Physics(Engine& engine) : mEngine(engine) {}
Physics::~Physics() = default;

void Physics::step(float) {}

bool Physics::raycast(Vec3, Vec3, float, RaycastHit&) const { return false; }

} // namespace platform
