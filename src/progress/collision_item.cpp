#include "progress/collision_item.h"

#include "platform/engine.h"
#include "progress/detector_support.h"

namespace game {

void CollisionItem::start()
{
    triggerManager = platform::Ref<platform::GameObject>(scene().findWithTag("Manager"))->getComponent<ParkingManager>();
    AdsM = scene().findWithTag("Ads");
}

void CollisionItem::onCollisionEnter(const platform::Collision& collision)
{
    if (CanCollid) return;
    if (!collision.gameObject || !collision.gameObject->compareTag("Player")) return;
    // After the fourth collision there is no level left to count for.
    if (controllerRemoved(triggerManager)) return;

    ParkingManager& manager = *triggerManager;
    manager.CollisionCount += 1;
    manager.AlarmSound->play();
    CanCollid = true;
    startRoutine(pauseCollisions());
    manager.CollistionCountText->text = std::to_string(manager.CollisionCount);
    if (manager.CollisionCount >= 4) {
        manager.FailedMenu->setActive(true);
        freezePlayerVehicle(scene());
        showBanner(AdsM);
        scene().destroy(manager);
    }
}

platform::Routine CollisionItem::pauseCollisions()
{
    co_await platform::wait(kPauseSeconds);
    CanCollid = false;
}

} // namespace game
