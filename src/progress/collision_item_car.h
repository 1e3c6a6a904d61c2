#pragma once

#include <vector>

#include "platform/render/light.h"
#include "platform/scene/component.h"
#include "progress/parking_manager.h"

namespace game {

/// A parked car: a contact with the vehicle counts one collision and sets off its alarm (its
/// own sound and blinking lights). Unlike an obstacle it does not freeze the vehicle on the
/// fourth collision.
class CollisionItemCar final : public platform::Component {
public:
    static constexpr double kPauseSeconds = 3.0;

    platform::Ref<ParkingManager> triggerManager;
    bool CanCollid = false;
    std::vector<platform::Ref<platform::Light>> AlarmLights;
    float AlarmDelay = 1.0f;

    void start() override;
    void onCollisionEnter(const platform::Collision& collision) override;

private:
    platform::Routine alarm();
    platform::Routine pauseCollisions();
};

} // namespace game
