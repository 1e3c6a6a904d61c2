#pragma once

#include "platform/scene/component.h"
#include "progress/parking_manager.h"

namespace game {

/// A numbered occupancy volume (1 to 4): sets the controller's t0..t3 while the vehicle or its
/// trailer is inside.
class ParkingTrigger final : public platform::Component {
public:
    int tNum = 0;
    platform::Ref<ParkingManager> tManager;

    void onTriggerStay(platform::Collider& other) override;
    void onTriggerExit(platform::Collider& other) override;

private:
    void mark(platform::Collider& other, bool inside);
};

} // namespace game
