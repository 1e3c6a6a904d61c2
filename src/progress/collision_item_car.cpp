#include "progress/collision_item_car.h"

#include "platform/engine.h"
#include "progress/detector_support.h"

namespace game {

void CollisionItemCar::start()
{
    triggerManager = platform::Ref<platform::GameObject>(scene().findWithTag("Manager"))->getComponent<ParkingManager>();
}

void CollisionItemCar::onCollisionEnter(const platform::Collision& collision)
{
    if (CanCollid) return;
    if (!collision.gameObject || !collision.gameObject->compareTag("Player")) return;
    // After the fourth collision there is no level left to count for.
    if (controllerRemoved(triggerManager)) return;

    CanCollid = true;
    startRoutine(pauseCollisions());
    triggerManager->countCollision(CollisionSource::ParkedCar);
    // The car's own alarm last: a car without a siren still counts.
    startRoutine(alarm());
    platform::Ref<platform::AudioSource>(gameObject().getComponent<platform::AudioSource>())->play();
}

platform::Routine CollisionItemCar::alarm()
{
    for (;;) {
        for (auto& light : AlarmLights) light->setEnabled(!light->enabled());
        co_await platform::wait(AlarmDelay);
    }
}

platform::Routine CollisionItemCar::pauseCollisions()
{
    co_await platform::wait(kPauseSeconds);
    CanCollid = false;
}

} // namespace game
