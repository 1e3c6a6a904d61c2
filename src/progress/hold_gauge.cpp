/*
 * Each frame shows or hides the hold bar from the published result and scales it to the time left.
 */
#include "progress/hold_gauge.h"

#include <algorithm>

#include "progress/parking_manager.h"

namespace game {

void HoldGauge::update()
{
    if (!bar) return;
    const bool holding = report && report->running() && report->result().parked;
    bar->gameObject().setActive(holding);
    if (!holding) return;
    platform::Vec3 scale = bar->localScale();
    // Half the hold left gives 0.5; the clamp keeps the bar between nothing and full length.
    scale.x = std::clamp(report->result().holdLeft / ParkingManager::kHoldSeconds, 0.0f, 1.0f);
    bar->setLocalScale(scale);
}

} // namespace game
