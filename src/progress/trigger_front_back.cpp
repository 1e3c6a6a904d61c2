#include "progress/trigger_front_back.h"

#include "platform/physics/collider.h"
#include "progress/detector_support.h"

namespace game {

void TriggerFrontBack::onTriggerEnter(platform::Collider& other) { mark(other, true); }
// The marker stays in its half while the vehicle settles or turns: the fit is asked again on
// every physics step.
void TriggerFrontBack::onTriggerStay(platform::Collider& other) { mark(other, true); }
void TriggerFrontBack::onTriggerExit(platform::Collider& other) { mark(other, false); }

void TriggerFrontBack::mark(platform::Collider& other, bool inside)
{
    if (controllerRemoved(manager)) return;
    const platform::GameObject& marker = other.gameObject();
    const bool front = triggerType == TriggerType::Front;
    if (!marker.compareTag(front ? "Front" : "Back")) return;
    const bool parked = inside && (!fit || fit->holds());
    (front ? manager->tFront : manager->tBack) = parked;
}

} // namespace game
