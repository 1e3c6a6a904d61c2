#pragma once

#include <string_view>
#include <vector>

#include "platform/math.h"
#include "platform/render/material.h"
#include "platform/scene/component.h"

namespace game {

/// Hands its object's heading to a list of materials as their wind direction, whenever the
/// object turns.
class Wind final : public platform::Component {
public:
    static constexpr std::string_view kWindDirection = "_WindDirection";

    std::vector<platform::MaterialPtr> animatedMaterials;
    platform::Quat prevRotation{0.0f, 0.0f, 0.0f, 0.0f};
    int windDirectionPropertyID = 0;
    float Factor = 1.0f;

    void start() override;
    void update() override;

    /// Stable identifier of a material property name.
    static int propertyId(std::string_view name);
};

} // namespace game
