/*
 * Merges the solid box colliders of one object into a single box in that object's own frame.
 */
#include "progress/footprint.h"

#include <algorithm>

#include "platform/physics/box_collider.h"
#include "platform/scene/game_object.h"

namespace game {

Footprint footprintOf(const platform::GameObject& vehicle)
{
    Footprint f;
    bool any = false;
    for (const platform::BoxCollider* box : vehicle.getComponents<platform::BoxCollider>()) {
        if (box->isTrigger()) continue;
        const platform::Vec3 lo = box->center() - box->size() * 0.5f;
        const platform::Vec3 hi = box->center() + box->size() * 0.5f;
        // The first solid box replaces the zero bounds, which would otherwise pull the origin into
        // the result.
        f.min = any ? glm::min(f.min, lo) : lo;
        f.max = any ? glm::max(f.max, hi) : hi;
        any = true;
    }
    return f;
}

} // namespace game
