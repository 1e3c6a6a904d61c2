#pragma once

#include "platform/math.h"
#include "platform/scene/component.h"

namespace platform {

enum class LightType { Directional, Point, Spot };

/// A light; directional lights shine along their object's forward.
class Light final : public Component {
public:
    LightType type = LightType::Point;
    Color color = Color::white();
    float intensity = 1.0f;
    float range = 10.0f;
    float spotAngle = 30.0f; // full cone angle, degrees
    bool shadows = false;
};

} // namespace platform
