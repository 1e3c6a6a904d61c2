#pragma once

#include "platform/scene/component.h"
#include "progress/parking_fit.h"
#include "progress/parking_manager.h"

namespace game {

/// The two halves of a parking place.
enum class TriggerType { Front = 0, Back = 1 };

/// One half of the marked parking place: tells the level controller whether the vehicle's
/// front marker (front half) or rear marker (back half) is inside, and, with a `fit`, only
/// while the whole vehicle stands within the lines.
class TriggerFrontBack final : public platform::Component {
public:
    platform::Ref<ParkingManager> manager;
    TriggerType triggerType = TriggerType::Front;
    /// The place's alignment check; none: the marker alone sets the flag.
    platform::Ref<ParkingFit> fit;

    void onTriggerEnter(platform::Collider& other) override;
    void onTriggerStay(platform::Collider& other) override;
    void onTriggerExit(platform::Collider& other) override;

private:
    void mark(platform::Collider& other, bool inside);
};

} // namespace game
