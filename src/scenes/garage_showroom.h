#pragma once

#include "platform/scene/scene.h"

namespace scenes {

/// The room round the garage's vehicle: what the scene's components need of it.
struct GarageShowroom {
    /// Where the shown model stands (on the turntable's top).
    platform::GameObject* point;
    /// What the garage camera looks at.
    platform::GameObject* cameraTarget;
};

/// Floor, turntable, walls and lamps, scaled by `size` (1 for cars, larger for buses and trucks),
/// with the ground the model stands on.
GarageShowroom buildShowroom(platform::Scene& scene, float size);

} // namespace scenes
