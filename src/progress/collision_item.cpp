/*
 * Reports the player's contacts with this object to the ParkingManager found in start(), using
 * CanCollid as a gate between one counted contact and the next.
 */
#include "progress/collision_item.h"

#include "platform/engine.h"
#include "progress/detector_support.h"

namespace game {

void CollisionItem::start()
{
    triggerManager = platform::Ref<platform::GameObject>(scene().findWithTag("Manager"))->getComponent<ParkingManager>();
}

void CollisionItem::onCollisionEnter(const platform::Collision& collision)
{
    // Read the flag by its use: true means contacts are ignored.
    if (CanCollid) return;
    if (!collision.gameObject || !collision.gameObject->compareTag("Player")) return;
    // After the fourth collision there is no level left to count for.
    if (controllerRemoved(triggerManager)) return;

    // With countOnce no routine starts, so nothing here reopens the gate.
    CanCollid = true;
    if (!countOnce) startRoutine(pauseCollisions());
    triggerManager->countCollision(CollisionSource::Obstacle);
}

platform::Routine CollisionItem::pauseCollisions()
{
    co_await platform::wait(kPauseSeconds);
    CanCollid = false;
}

} // namespace game
