#pragma once

#include "platform/render/material.h"
#include "platform/render/mesh.h"
#include "platform/scene/component.h"

namespace platform {

/// Draws a shared mesh with a shared material at its object's transform.
class MeshRenderer final : public Component {
public:
    MeshPtr mesh;
    MaterialPtr material;
    bool castShadows = true;

    /// Gives this renderer its own copy of the material (so a tint changes it alone).
    Material& ownMaterial()
    {
        if (!mOwnsMaterial) {
            material = std::make_shared<Material>(material ? *material : Material{});
            mOwnsMaterial = true;
        }
        return *material;
    }

private:
    bool mOwnsMaterial = false;
};

} // namespace platform
