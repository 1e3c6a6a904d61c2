#include "progress/trigger_front_back.h"

#include "platform/physics/collider.h"
#include "progress/detector_support.h"

namespace game {

void TriggerFrontBack::onTriggerEnter(platform::Collider& other) { mark(other, true); }
void TriggerFrontBack::onTriggerExit(platform::Collider& other) { mark(other, false); }

void TriggerFrontBack::mark(platform::Collider& other, bool inside)
{
    if (controllerRemoved(manager)) return;
    const platform::GameObject& marker = other.gameObject();
    if (triggerType == TriggerType::Front) {
        if (marker.compareTag("Front")) manager->tFront = inside;
    } else if (marker.compareTag("Back")) {
        manager->tBack = inside;
    }
}

} // namespace game
