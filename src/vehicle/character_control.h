#pragma once

#include "platform/physics/character_controller.h"
#include "platform/scene/component.h"
#include "platform/scene/transform.h"

namespace game {

/// Walks a character body with the keyboard axes and looks with the mouse (cursor locked).
/// The body carries a CharacterController and a child "Camera".
class CharacterControl final : public platform::Component {
public:
    static constexpr float kPitchLimit = 70.0f;
    static constexpr float kRunFactor = 1.6f;

    float speed = 10.0f;
    float sensitivity = 100.0f;
    float xRotation = 0.0f;
    platform::Ref<platform::Transform> cam;

    void start() override;
    void update() override;

private:
    platform::Ref<platform::CharacterController> mBody;
};

} // namespace game
