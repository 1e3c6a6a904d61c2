/*
 * Converts finger movement around a fixed centre into a wheel angle. A press records the starting
 * angle, each drag adds the change since the previous event, and update turns the graphic and
 * winds the angle back to zero once the finger is gone. The centre is measured once, in start.
 */
#include "vehicle/steering_wheel.h"

#include <algorithm>
#include <cmath>

#include "platform/engine.h"

namespace game {

using platform::PointerEventData;
using platform::Vec2;

void SteeringWheel::start()
{
    rectT = UI_Element->gameObject().getComponent<platform::RectTransform>();
    InitEventsSystem();
    UpdateRect();
}

// Reuses an existing EventTrigger, or adds one, so the graphic needs no prepared trigger.
void SteeringWheel::InitEventsSystem()
{
    platform::GameObject& wheel = UI_Element->gameObject();
    auto* trigger = wheel.getComponent<platform::EventTrigger>();
    if (!trigger) trigger = &wheel.addComponent<platform::EventTrigger>();
    const platform::Ref<SteeringWheel> self(this);
    trigger->onPointerDown.add(self, &SteeringWheel::PressEvent);
    trigger->onDrag.add(self, &SteeringWheel::DragEvent);
    trigger->onPointerUp.add(self, &SteeringWheel::ReleaseEvent);
}

void SteeringWheel::UpdateRect()
{
    // Corner 0 is bottom-left and corner 2 top-right, in screen pixels.
    const platform::ScreenRect r = ui().rectOf(UI_Element->gameObject());
    const Vec2 c0{r.x, r.y};
    const Vec2 c2{r.x + r.width, r.y + r.height};
    centerPoint = {c0.x + (c2.x - c0.x) / 2.0f, c2.y - (c2.y - c0.y) / 2.0f};
}

// The result runs from 0 straight up to 180 straight down and is the same on both sides, so the
// caller must work out the side itself. The clamp keeps rounding from handing acos a value outside
// its domain.
float SteeringWheel::pointerAngle(Vec2 p) const
{
    const Vec2 d = p - centerPoint;
    const float length = glm::length(d);
    if (length <= 0.0f) return 0.0f;
    const float cosine = std::clamp(d.y / length, -1.0f, 1.0f);
    return std::acos(cosine) * platform::kRadToDeg;
}

void SteeringWheel::PressEvent(const PointerEventData& eventData)
{
    wheelBeingHeld = true;
    wheelPrevAngle = pointerAngle(eventData.position);
}

void SteeringWheel::DragEvent(const PointerEventData& eventData)
{
    const Vec2 p = eventData.position;
    const float angle = pointerAngle(p);
    // Near the centre the angle swings wildly with tiny moves: the finger there steers nothing.
    if (glm::length(p - centerPoint) > kDeadZonePixels) {
        // Clockwise raises the angle on the right and lowers it on the left, hence the opposite
        // signs: 30 to 50 on the right and 50 to 30 on the left both add 20.
        if (p.x > centerPoint.x) wheelAngle += angle - wheelPrevAngle;
        else wheelAngle -= angle - wheelPrevAngle;
    }
    wheelAngle = std::clamp(wheelAngle, -maximumSteeringAngle, maximumSteeringAngle);
    // Updated even inside the dead zone, so leaving it causes no jump.
    wheelPrevAngle = angle;
}

void SteeringWheel::ReleaseEvent(const PointerEventData& eventData)
{
    DragEvent(eventData);
    wheelBeingHeld = false;
}

void SteeringWheel::update()
{
    if (!wheelBeingHeld && wheelAngle != 0.0f) {
        const float d = wheelReleasedSpeed * time().deltaTime();
        // Stops at zero instead of overshooting: with 2 degrees left and a step of 3.3, the wheel
        // lands on the centre.
        if (std::fabs(d) > std::fabs(wheelAngle)) wheelAngle = 0.0f;
        else wheelAngle += wheelAngle > 0.0f ? -d : d;
    }
    UI_Element->transform().setLocalEulerAngles({0.0f, 0.0f, -wheelAngle});
}

} // namespace game
