#pragma once

#include "platform/math.h"

namespace platform {
class GameObject;
}

namespace game {

/// The box a vehicle's solid colliders fill, in the vehicle's own frame (x right, z forward).
struct Footprint {
    platform::Vec3 min{0.0f};
    platform::Vec3 max{0.0f};

    bool empty() const { return max.x <= min.x || max.z <= min.z; }
    float length() const { return max.z - min.z; }
    float width() const { return max.x - min.x; }
};

/// Bounds of the solid box colliders on `vehicle` itself (triggers and children left out: the
/// hull boxes sit on the body's object, markers and wheels below it).
Footprint footprintOf(const platform::GameObject& vehicle);

} // namespace game
