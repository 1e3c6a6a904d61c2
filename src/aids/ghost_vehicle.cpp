/*
 * Replays a recorded list of poses on a see-through copy of the player's vehicle. Both update()
 * and fixedUpdate() try to build the copy, which succeeds once an object tagged Player exists and
 * the recording holds at least one pose. After that each fixed step moves the body to the next
 * pose, and the body is switched off when the poses run out.
 */
#include "aids/ghost_vehicle.h"

#include "platform/render/mesh_renderer.h"
#include "platform/scene/scene.h"
#include "platform/scene/transform.h"

namespace game::aids {

namespace {
constexpr platform::Color kGhostColour{0.62f, 0.84f, 1.0f, 0.35f};
}

bool GhostVehicle::ensureBuilt()
{
    if (mBuilt) return true;
    const platform::GameObject* found = scene().findWithTag("Player");
    if (!found || ghost.poses.empty()) return false;
    // Set only after both conditions hold, so a failed attempt is simply repeated on the next
    // call.
    mBuilt = true;
    const platform::GameObject& vehicle = *found;
    platform::GameObject& root = scene().createObject("Ghost");
    auto material = platform::makeMaterial("Ghost", kGhostColour);
    material->transparent = true;
    const platform::Transform& from = vehicle.transform();
    // Every visible part of the vehicle, placed as it sits on the vehicle now.
    for (const auto* r : vehicle.getComponentsInChildren<platform::MeshRenderer>()) {
        if (!r->mesh || !r->gameObject().activeInHierarchy()) continue;
        platform::GameObject& part = scene().createObject(r->gameObject().name(), &root);
        const platform::Transform& t = r->transform();
        part.transform().setLocalPosition(from.inverseTransformPoint(t.position()));
        // Removing the vehicle's own rotation leaves the part's rotation relative to it, whichever
        // way the vehicle faces during the build.
        part.transform().setLocalRotation(glm::inverse(from.rotation()) * t.rotation());
        part.transform().setLocalScale(t.lossyScale() / from.lossyScale());
        auto& copy = part.addComponent<platform::MeshRenderer>();
        copy.mesh = r->mesh;
        copy.material = material;
        copy.castShadows = false;
    }
    mBody = root;
    root.transform().setPositionAndRotation(ghost.poses[0].position(), ghost.poses[0].rotation());
    return true;
}

void GhostVehicle::update() { ensureBuilt(); }

void GhostVehicle::fixedUpdate()
{
    if (!ensureBuilt() || !mBody) return;
    if (mFrame >= ghost.poses.size()) {
        mBody->setActive(false); // parked and done: out of the player's way
        return;
    }
    // The index is read and then advanced, so the first step shows pose 0 and mFrame equals the
    // number of poses played.
    const PackedPose& p = ghost.poses[mFrame++];
    mBody->transform().setPositionAndRotation(p.position(), p.rotation());
}

} // namespace game::aids
