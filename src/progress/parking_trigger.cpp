/*
 * Turns trigger contacts of the vehicle or its trailer into one of four controller flags, picked
 * by tNum. Stay sets the flag and exit clears it.
 */
#include "progress/parking_trigger.h"

#include "platform/physics/collider.h"
#include "progress/detector_support.h"

namespace game {

void ParkingTrigger::onTriggerStay(platform::Collider& other) { mark(other, true); }
void ParkingTrigger::onTriggerExit(platform::Collider& other) { mark(other, false); }

void ParkingTrigger::mark(platform::Collider& other, bool inside)
{
    const platform::GameObject& go = other.gameObject();
    if (!go.compareTag("Player") && !go.compareTag("Trailer")) return;
    // The fourth collision destroys the controller, while this volume can still report contacts.
    if (controllerRemoved(tManager)) return;
    switch (tNum) {
    case 1: tManager->t0 = inside; break;
    case 2: tManager->t1 = inside; break;
    case 3: tManager->t2 = inside; break;
    case 4: tManager->t3 = inside; break;
    default: break;
    }
}

} // namespace game
