#include "progress/hold_gauge.h"

#include <algorithm>
#include <cmath>

#include "platform/engine.h"
#include "progress/parking_manager.h"

namespace game {

void HoldGauge::update()
{
    const bool holding = report && report->running() && report->result().parked;
    mDone = holding ? std::clamp(1.0f - report->result().holdLeft / ParkingManager::kHoldSeconds, 0.0f, 1.0f) : 0.0f;
    if (bar) {
        bar->gameObject().setActive(holding);
        if (holding) {
            platform::Vec3 scale = bar->localScale();
            scale.x = 1.0f - mDone;
            bar->setLocalScale(scale);
        }
    }
    const auto lit = static_cast<std::size_t>(std::ceil(mDone * static_cast<float>(ring.size()) - 1e-4f));
    for (std::size_t i = 0; i < ring.size(); ++i)
        if (ring[i]) ring[i]->setActive(holding && i < std::max<std::size_t>(1, lit));
    const float pulse = 0.5f + 0.5f * std::sin(6.2831853f * kPulseRate * static_cast<float>(time().time()));
    for (auto& line : outline) {
        if (!line) continue;
        line->gameObject().setActive(holding);
        line->ownMaterial().color = platform::Color{0.1f + 0.8f * pulse, 0.75f + 0.25f * pulse, 0.2f + 0.7f * pulse, 1.0f};
    }
    if (fill) {
        fill->gameObject().setActive(holding);
        platform::Vec3 scale = fill->localScale();
        scale.z = std::max(0.01f, mDone);
        fill->setLocalScale(scale);
    }
}

} // namespace game
