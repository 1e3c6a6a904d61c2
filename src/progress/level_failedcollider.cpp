#include "progress/level_failedcollider.h"

#include "platform/engine.h"
#include "progress/detector_support.h"

namespace game {

void LevelFailedcollider::start()
{
    AdsM = scene().findWithTag("Ads");
    if (!manager)
        if (platform::GameObject* m = scene().findWithTag("Manager")) manager = m->getComponent<ParkingManager>();
}

void LevelFailedcollider::onTriggerEnter(platform::Collider&)
{
    // Removed by the fourth collision: that failure is what the player sees.
    if (controllerRemoved(manager) || !manager->leftCourse()) return;
    Outofterrain->setActive(true);
    pause->setActive(false);
    freezePlayerVehicle(scene());
    showBanner(AdsM);
    TimerCountMen->setActive(false);
    AlarmSound->clip = clipLost;
    AlarmSound->play();
}

} // namespace game
