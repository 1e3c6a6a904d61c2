#pragma once

#include <string>

#include "platform/event.h"
#include "platform/math.h"
#include "platform/render/material.h"
#include "platform/scene/component.h"

namespace platform {

/// A rectangle in its parent's rectangle: anchors (fractions of the parent), pivot (fraction
/// of itself), offset of the pivot from the anchors and size, in reference pixels.
class RectTransform final : public Component {
public:
    Vec2 anchorMin{0.5f, 0.5f};
    Vec2 anchorMax{0.5f, 0.5f};
    Vec2 pivot{0.5f, 0.5f};
    Vec2 anchoredPosition{0.0f};
    Vec2 sizeDelta{100.0f, 100.0f};

    /// Fill the parent entirely.
    void stretch()
    {
        anchorMin = {0, 0};
        anchorMax = {1, 1};
        sizeDelta = {0, 0};
        anchoredPosition = {0, 0};
    }
};

/// Root of a screen-space UI tree, laid out at the reference size and scaled to fit the screen;
/// on a screen of another shape the canvas grows along the longer side.
class Canvas final : public Component {
public:
    int sortingOrder = 0;
    Vec2 referenceResolution{1280.0f, 720.0f};
};

/// Anything drawn on the canvas. A raycast target receives pointers and blocks what is below.
class Graphic : public Component {
public:
    Color color = Color::white();
    bool raycastTarget = true;
};

enum class FillMethod { None, Horizontal, Vertical, Radial360 };

class Image : public Graphic {
public:
    TexturePtr sprite;
    FillMethod fillMethod = FillMethod::None;
    float fillAmount = 1.0f;
    bool preserveAspect = false;
    float cornerRadius = 0.0f; // reference pixels; rounded panels and buttons
};

enum class TextAnchor { UpperLeft, UpperCenter, UpperRight, MiddleLeft, MiddleCenter, MiddleRight,
                        LowerLeft, LowerCenter, LowerRight };

class Text final : public Graphic {
public:
    Text() { raycastTarget = false; }
    std::string text;
    float fontSize = 28.0f; // reference pixels
    TextAnchor alignment = TextAnchor::MiddleCenter;
    bool bold = false;
    bool shadow = true;
};

/// Pointer data handed to EventTrigger handlers.
struct PointerEventData {
    int pointerId = 0;
    Vec2 position{0.0f}; // screen pixels, origin bottom-left
    Vec2 delta{0.0f};
    Vec2 pressPosition{0.0f};
};

/// Something a pointer can press. `interactable` false ignores pointers (still blocks them).
class Selectable : public Component {
public:
    bool interactable = true;
    bool isPressed() const { return mPressed; }
    void setPressed(bool p) { mPressed = p; }

private:
    bool mPressed = false;
};

class Button final : public Selectable {
public:
    Event<> onClick;
    Event<> onPress;
    Event<> onRelease;
};

class Toggle final : public Selectable {
public:
    Event<bool> onValueChanged;
    bool isOn() const { return mIsOn; }
    /// Sets the value; handlers run only when it changes.
    void setIsOn(bool on);
    void setIsOnWithoutNotify(bool on) { mIsOn = on; }

private:
    bool mIsOn = false;
};

class Slider final : public Selectable {
public:
    float minValue = 0.0f;
    float maxValue = 1.0f;
    bool wholeNumbers = false;
    Event<float> onValueChanged;
    float value() const { return mValue; }
    void setValue(float v);
    float normalizedValue() const { return maxValue > minValue ? (mValue - minValue) / (maxValue - minValue) : 0.0f; }

private:
    float mValue = 0.0f;
};

/// Raw pointer handlers on a widget (the steering wheel's down, drag and up).
class EventTrigger final : public Component {
public:
    Event<const PointerEventData&> onPointerDown;
    Event<const PointerEventData&> onDrag;
    Event<const PointerEventData&> onPointerUp;
};

} // namespace platform
