#include "progress/hold_gauge.h"

#include <algorithm>

#include "platform/time.h"
#include "progress/detector_support.h"

namespace game {

void HoldGauge::update()
{
    if (!bar) return;
    const bool holding = !controllerRemoved(manager) && manager && manager->isFinish && !manager->FinisheD;
    bar->gameObject().setActive(holding);
    if (!holding) return;
    const float left = (manager->endTime - static_cast<float>(time().time())) / ParkingManager::kHoldSeconds;
    platform::Vec3 scale = bar->localScale();
    scale.x = std::clamp(left, 0.0f, 1.0f);
    bar->setLocalScale(scale);
}

} // namespace game
