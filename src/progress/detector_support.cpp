/*
 * Small steps shared by the level's detectors: telling the player's rig from other colliders,
 * making the tagged player's body kinematic and asking the ad manager for a banner.
 */
#include "progress/detector_support.h"

#include "ads/mediation_manager.h"
#include "platform/physics/collider.h"
#include "platform/physics/rigidbody.h"
#include "platform/scene/scene.h"

namespace game {

bool ofPlayerOrTrailer(const platform::Collider& collider)
{
    const auto rigs = [](const platform::GameObject& go) { return go.compareTag("Player") || go.compareTag("Trailer"); };
    const platform::Rigidbody* body = collider.attachedRigidbody();
    // An untagged child collider still counts through the tag of the body it is attached to;
    // without a body, only its own tag decides.
    return rigs(collider.gameObject()) || (body && rigs(body->gameObject()));
}

void freezePlayerVehicle(platform::Scene& scene)
{
    platform::Ref<platform::GameObject> player = scene.findWithTag("Player");
    platform::Ref<platform::Rigidbody> body = player->getComponent<platform::Rigidbody>();
    body->setIsKinematic(true);
}

void showBanner(const platform::Ref<platform::GameObject>& ads)
{
    platform::Ref<Mediation_Manager> manager = ads->getComponent<Mediation_Manager>();
    manager->ShowBannerAd();
}

} // namespace game
