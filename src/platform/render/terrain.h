#pragma once

#include "platform/scene/component.h"

namespace platform {

/// Terrain detail settings (the ground itself is a mesh and a TerrainCollider).
class Terrain final : public Component {
public:
    float heightmapPixelError = 5.0f;
    float basemapDistance = 1000.0f;
    float treeDistance = 2000.0f;
    float detailObjectDistance = 80.0f;
};

} // namespace platform
