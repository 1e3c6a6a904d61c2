#pragma once

#include "platform/math.h"
#include "platform/physics/character_controller.h"
#include "platform/scene/component.h"
#include "platform/scene/game_object.h"
#include "platform/ui/widgets.h"

namespace game {

/// Two floating on-screen pads that walk a character body: a finger on the left half of the
/// screen moves it, one on the right half turns its head camera. Sits on a full-screen UI
/// object with an EventTrigger and the pads as children "AnalogLeft" and "LookDirection".
class MobileControl final : public platform::Component {
public:
    static constexpr float kPitchRange = 60.0f; // degrees of camera pitch at full deflection
    static constexpr float kYawRange = 180.0f;  // degrees of body yaw at full deflection

    bool toqueAnalogic = false;
    bool toqueLook = false;
    platform::Ref<platform::GameObject> analogLeft;
    platform::Ref<platform::GameObject> lookDirection;
    platform::Ref<platform::GameObject> player;
    platform::Ref<platform::GameObject> camLook;
    platform::Ref<platform::Image> imgAnalog;
    platform::Ref<platform::Image> imgLook;
    platform::Ref<platform::Image> joystickImgAnalog;
    platform::Ref<platform::Image> joystickImgLook;
    platform::Vec3 inputVectorAnalogic{0.0f};
    platform::Vec3 inputVectorLook{0.0f};
    float speed = 0.0f;
    platform::Vec2 xyBase{0.0f};

    void start() override;
    void update() override;

    void OnPointerDown(const platform::PointerEventData& eventData);
    void OnDrag(const platform::PointerEventData& eventData);
    void OnPointerUp(const platform::PointerEventData& eventData);

private:
    static constexpr int kNoFinger = -1;

    float uiScale() const;
    void placePad(platform::Image& pad, platform::Vec2 screenPoint);
    platform::Vec3 dragPad(platform::Image& pad, platform::Image& knob, platform::Vec2 screenPoint);
    void captureLookBase();

    platform::Ref<platform::CharacterController> mBody;
    // Each pad follows the finger that took it, wherever that finger goes.
    int mAnalogFinger = kNoFinger;
    int mLookFinger = kNoFinger;
};

} // namespace game
