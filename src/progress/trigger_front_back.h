#pragma once

#include "platform/scene/component.h"
#include "progress/parking_manager.h"

namespace game {

/// The two halves of a parking place.
enum class TriggerType { Front = 0, Back = 1 };

/// One half of the marked parking place: tells the level controller whether the vehicle's
/// front marker (front half) or rear marker (back half) is inside.
class TriggerFrontBack final : public platform::Component {
public:
    platform::Ref<ParkingManager> manager;
    TriggerType triggerType = TriggerType::Front;

    void onTriggerEnter(platform::Collider& other) override;
    void onTriggerExit(platform::Collider& other) override;

private:
    void mark(platform::Collider& other, bool inside);
};

} // namespace game
