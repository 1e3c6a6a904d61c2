#pragma once

#include "platform/ref.h"
#include "platform/scene/game_object.h"
#include "progress/parking_manager.h"

namespace platform {
class Collider;
class Scene;
}

namespace game {

/// The level controller was removed (the fourth collision): detectors leave it alone from then
/// on. A controller that was never set is not "removed": using it still ends the step.
inline bool controllerRemoved(const platform::Ref<ParkingManager>& manager)
{
    return manager.expired() || (manager && manager->destroyPending());
}

/// Whether the collider belongs to the player's vehicle or its trailer (its own object's or its
/// body's tag is "Player" or "Trailer").
bool ofPlayerOrTrailer(const platform::Collider& collider);

/// Makes the rigid body of the object tagged "Player" kinematic; a missing one ends the step.
void freezePlayerVehicle(platform::Scene& scene);

/// ShowBannerAd on the ad manager of the object tagged "Ads"; a missing one ends the step.
void showBanner(const platform::Ref<platform::GameObject>& ads);

} // namespace game
