#pragma once

#include "platform/scene/scene.h"

namespace scenes {

/// "VehicleGallery": every vehicle of the three kinds side by side in daylight, seen from the
/// side, so their silhouettes can be told apart at a glance (the art's own check).
void buildVehicleGallery(platform::Scene& scene);

} // namespace scenes
