#pragma once

#include "platform/scene/component.h"
#include "progress/parking_manager.h"

namespace game {

/// An obstacle of the course: a contact with the vehicle counts one collision, then the
/// obstacle ignores contacts for 3 seconds. The fourth counted collision fails the level and
/// freezes the vehicle.
class CollisionItem final : public platform::Component {
public:
    static constexpr double kPauseSeconds = 3.0;

    platform::Ref<ParkingManager> triggerManager;
    bool CanCollid = false;
    /// Counts one collision in the whole run (a cone: knocked once, it stays knocked however
    /// long it is pushed or whatever runs over it).
    bool countOnce = false;

    void start() override;
    void onCollisionEnter(const platform::Collision& collision) override;

private:
    platform::Routine pauseCollisions();
};

} // namespace game
