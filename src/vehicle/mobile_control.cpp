/*
 * Turns touches on two floating pads into walking and looking. A press claims the pad of its
 * screen half for that finger and moves the pad under it; drags from that finger become a
 * deflection vector of length at most one. The handlers only store these vectors, and update
 * applies them to the body and camera each frame. Looking is relative to xyBase, the pose captured
 * when the look pad is pressed, so player must be assigned before start.
 */
#include "vehicle/mobile_control.h"

#include <cmath>

#include "platform/application.h"
#include "platform/input/input.h"
#include "platform/screen.h"
#include "platform/ui/ui_system.h"

namespace game {

using platform::Ref;
using platform::Vec2;
using platform::Vec3;

namespace {
Ref<platform::GameObject> childNamed(const platform::Transform& parent, const char* name)
{
    Ref<platform::Transform> found = parent.find(name);
    return &found->gameObject();
}

Ref<platform::Image> firstChildImage(const platform::GameObject& go)
{
    Ref<platform::Transform> first = go.transform().childCount() ? &go.transform().child(0) : nullptr;
    return first->gameObject().getComponent<platform::Image>();
}

Vec3 clampLength(Vec3 v)
{
    const float length = glm::length(v);
    return length > 1.0f ? v / length : v;
}

// Maps 0..360 to -180..180, so a camera pitched slightly up and read as 350 becomes a base of -10.
float signedAngle(float degrees) { return degrees > 180.0f ? degrees - 360.0f : degrees; }
} // namespace

void MobileControl::start()
{
    app().setTargetFrameRate(60);
    analogLeft = childNamed(transform(), "AnalogLeft");
    lookDirection = childNamed(transform(), "LookDirection");
    imgAnalog = analogLeft->getComponent<platform::Image>();
    imgLook = lookDirection->getComponent<platform::Image>();
    joystickImgAnalog = firstChildImage(*analogLeft);
    joystickImgLook = firstChildImage(*lookDirection);
    mBody = player->getComponent<platform::CharacterController>();
    camLook = childNamed(player->transform(), "Camera");
    // Reads camLook, so it has to follow the lookup above.
    captureLookBase();

    Ref<platform::EventTrigger> trigger = gameObject().getComponent<platform::EventTrigger>();
    Ref<MobileControl> self(this);
    trigger->onPointerDown.add(self, &MobileControl::OnPointerDown);
    trigger->onDrag.add(self, &MobileControl::OnDrag);
    trigger->onPointerUp.add(self, &MobileControl::OnPointerUp);
}

void MobileControl::captureLookBase()
{
    xyBase = {signedAngle(camLook->transform().localEulerAngles().x), player->transform().localEulerAngles().y};
}

// Screen pixels per canvas unit; positions are divided by it before use as anchored positions.
// Without a parent canvas the two units count as equal.
float MobileControl::uiScale() const
{
    const auto* canvas = gameObject().getComponentInParent<platform::Canvas>();
    return canvas ? ui().scaleOf(*canvas) : 1.0f;
}

void MobileControl::placePad(platform::Image& pad, Vec2 screenPoint)
{
    const platform::ScreenRect own = ui().rectOf(gameObject());
    const Vec3 scale = transform().localScale();
    const Vec2 local = (screenPoint - Vec2(own.x, own.y)) / uiScale();
    Ref<platform::RectTransform> rect = pad.gameObject().getComponent<platform::RectTransform>();
    rect->anchoredPosition = {local.x * scale.x, local.y * scale.y};
}

// Half the pad's size away from its pivot is full deflection. On a 300 unit wide pad, a finger 75
// units right gives u = -0.25 and x = 0.5, and the knob moves 0.5 * 300 / 3 = 50 units. Beyond the
// rim the vector is shortened to length one, so the knob travels at most a third of the pad's
// size.
Vec3 MobileControl::dragPad(platform::Image& pad, platform::Image& knob, Vec2 screenPoint)
{
    Ref<platform::RectTransform> rect = pad.gameObject().getComponent<platform::RectTransform>();
    const Vec2 size = rect->sizeDelta;
    const platform::ScreenRect area = ui().rectOf(pad.gameObject());
    const Vec2 pivot{area.x + area.width * rect->pivot.x, area.y + area.height * rect->pivot.y};
    const Vec2 l = (screenPoint - pivot) / uiScale();
    const float u = (l.x - size.x / 2.0f) / size.x;
    const float v = (l.y + size.y / 2.0f) / size.y;
    const Vec3 deflection = clampLength({2.0f * u + 1.0f, 0.0f, 2.0f * v - 1.0f});
    Ref<platform::RectTransform> knobRect = knob.gameObject().getComponent<platform::RectTransform>();
    knobRect->anchoredPosition = {deflection.x * size.x / 3.0f, deflection.z * size.y / 3.0f};
    return deflection;
}

void MobileControl::OnPointerDown(const platform::PointerEventData& eventData)
{
    const int half = screen().width() / 2;
    // The middle column belongs to the left pad. A second finger on a half that is already taken
    // is ignored, so it cannot steal the pad.
    if (eventData.position.x <= static_cast<float>(half)) {
        if (toqueAnalogic) return;
        toqueAnalogic = true;
        mAnalogFinger = eventData.pointerId;
        placePad(*imgAnalog, eventData.position);
    } else {
        if (toqueLook) return;
        toqueLook = true;
        mLookFinger = eventData.pointerId;
        placePad(*imgLook, eventData.position);
        // The present view becomes the new zero. Without this, the next drag would turn the view
        // from the older base and make it jump.
        captureLookBase();
    }
    // Applies the press position at once, so the vector does not wait for the finger to move.
    OnDrag(eventData);
}

void MobileControl::OnDrag(const platform::PointerEventData& eventData)
{
    if (toqueAnalogic && eventData.pointerId == mAnalogFinger)
        inputVectorAnalogic = dragPad(*imgAnalog, *joystickImgAnalog, eventData.position);
    else if (toqueLook && eventData.pointerId == mLookFinger)
        inputVectorLook = dragPad(*imgLook, *joystickImgLook, eventData.position);
}

void MobileControl::OnPointerUp(const platform::PointerEventData& eventData)
{
    // Only the finger that owns a pad can release it. The look vector is kept because update keeps
    // rebuilding the view from it, while the move vector is cleared to stop the walk.
    if (toqueLook && eventData.pointerId == mLookFinger) {
        // The view stays where the finger left it.
        toqueLook = false;
        mLookFinger = kNoFinger;
    } else if (toqueAnalogic && eventData.pointerId == mAnalogFinger) {
        toqueAnalogic = false;
        mAnalogFinger = kNoFinger;
        inputVectorAnalogic = Vec3(0.0f);
        Ref<platform::RectTransform> knob = joystickImgAnalog->gameObject().getComponent<platform::RectTransform>();
        knob->anchoredPosition = {0.0f, 0.0f};
    }
}

void MobileControl::update()
{
    // Pushing the pad up lowers the pitch angle: from a base of 10, full deflection gives 10 - 60
    // = -50. Pitch goes to the camera and yaw to the body, so walking follows the view's heading
    // but not its tilt.
    camLook->transform().setLocalEulerAngles({xyBase.x - kPitchRange * inputVectorLook.z, 0.0f, 0.0f});
    platform::Transform& body = player->transform();
    body.setEulerAngles({0.0f, xyBase.y + kYawRange * inputVectorLook.x, 0.0f});
    Vec3 move = clampLength(body.forward() * inputVectorAnalogic.z + body.right() * inputVectorAnalogic.x);
    move *= speed * (input().getKey(platform::Key::LeftShift) ? 2.0f : 1.0f);
    mBody->simpleMove(move);
}

} // namespace game
