#pragma once

#include "platform/ui/widgets.h"

namespace game {

/// The on-screen steering wheel: turns with the finger around its centre, springs back to the
/// centre when released and reports −1 (full left) to +1 (full right).
class SteeringWheel final : public platform::Component {
public:
    static constexpr float kDeadZonePixels = 20.0f;

    platform::Ref<platform::Graphic> UI_Element;
    platform::Ref<platform::RectTransform> rectT;
    platform::Vec2 centerPoint{0.0f};
    float maximumSteeringAngle = 200.0f;
    float wheelReleasedSpeed = 200.0f;
    float wheelAngle = 0.0f;
    float wheelPrevAngle = 0.0f;
    bool wheelBeingHeld = false;

    void start() override;
    void update() override;

    float GetClampedValue() const { return wheelAngle / maximumSteeringAngle; }
    float GetAngle() const { return wheelAngle; }

    void PressEvent(const platform::PointerEventData& eventData);
    void DragEvent(const platform::PointerEventData& eventData);
    void ReleaseEvent(const platform::PointerEventData& eventData);

private:
    void InitEventsSystem();
    void UpdateRect();
    /// Unsigned angle in degrees between the screen's up and the pointer seen from the centre.
    float pointerAngle(platform::Vec2 p) const;
};

} // namespace game
