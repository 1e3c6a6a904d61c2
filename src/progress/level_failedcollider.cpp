#include "progress/level_failedcollider.h"

#include "platform/engine.h"
#include "progress/detector_support.h"

namespace game {

void LevelFailedcollider::start() { AdsM = scene().findWithTag("Ads"); }

void LevelFailedcollider::onTriggerEnter(platform::Collider&)
{
    Outofterrain->setActive(true);
    pause->setActive(false);
    freezePlayerVehicle(scene());
    showBanner(AdsM);
    TimerCountMen->setActive(false);
    AlarmSound->clip = clipLost;
    AlarmSound->play();
}

} // namespace game
