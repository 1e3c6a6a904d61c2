#pragma once

#include "game/vehicle_type.h"
#include "platform/scene/scene.h"

namespace scenes {

/// The room round the garage's vehicle: what the scene's components need of it.
struct GarageShowroom {
    /// Where the shown model stands (on the turntable's top).
    platform::GameObject* point;
    /// What the garage camera looks at.
    platform::GameObject* cameraTarget;
    /// Turns the shown vehicle slowly while the camera stands at its first station.
    platform::GameObject* turntable;
};

/// A showroom, scaled by `size` (1 for cars, larger for buses and trucks): its light by day or
/// by the saved night mode, a dark sheen floor, dark walls with light bars and the game's mark,
/// a turntable ringed in the kind's accent under a soft spotlight and a rim light, props that
/// say car, bus or truck, and the ground the model stands on.
GarageShowroom buildShowroom(platform::Scene& scene, game::VehicleType kind, float size);

} // namespace scenes
