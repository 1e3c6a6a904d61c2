#pragma once

#include <map>
#include <vector>

#include "platform/math.h"
#include "platform/ref.h"

namespace platform {

class Canvas;
class Component;
class Engine;
class GameObject;
class Input;
class RectTransform;
class Scene;
class Screen;

/// A rectangle in screen pixels, origin bottom-left.
struct ScreenRect {
    float x = 0, y = 0, width = 0, height = 0;
    bool contains(Vec2 p) const { return p.x >= x && p.x <= x + width && p.y >= y && p.y <= y + height; }
    Vec2 center() const { return {x + width * 0.5f, y + height * 0.5f}; }
};

/// One widget to draw, in order, with its rectangle.
struct UiDrawItem {
    GameObject* object;
    ScreenRect rect;
    float scale; // screen pixels per reference pixel
};

/// Lays out canvases and hands pointers to the widget under them.
class UiSystem {
public:
    explicit UiSystem(Engine& engine) : mEngine(engine) {}

    /// Screen pixels per reference pixel of `canvas`: the largest scale at which the whole
    /// reference size fits the safe area.
    float scaleOf(const Canvas& canvas) const;
    /// The whole screen, and the part of it no notch or system bar covers: canvases lay their
    /// widgets out in the safe area; what fills it is drawn to the screen's edges, and a picture
    /// (not a control, not words) that reaches one of its edges is drawn on to the screen's edge.
    ScreenRect screenRect() const;
    ScreenRect safeRect() const;
    /// Rectangle of a UI object in screen pixels; zero when it has no RectTransform.
    ScreenRect rectOf(const GameObject& object) const;
    Vec2 centerOf(const GameObject& object) const { return rectOf(object).center(); }
    /// Every active UI object under the canvases, in drawing order (last is on top).
    std::vector<UiDrawItem> drawList() const;
    /// Topmost raycast target under `point`, or null.
    GameObject* hitTest(Vec2 point) const;
    /// A finger on the middle of `widget` would press it now: the widget is active, visible, on
    /// the screen, an interactable control, and nothing lies on top of it. Keys that stand for an
    /// on-screen control ask this, so they never act where the control could not.
    bool canPress(const GameObject& widget) const;

    // Engine internals: dispatches this frame's touches to buttons, toggles, sliders, triggers.
    void dispatch(Input& input);

private:
    struct Pressed {
        Ref<GameObject> target;
        Vec2 pressPosition;
    };
    void pointerDown(int id, Vec2 p);
    void pointerMove(int id, Vec2 p, Vec2 delta);
    void pointerUp(int id, Vec2 p);
    /// The safe area and the whole screen, for one pass over the canvases.
    struct Bounds {
        ScreenRect safe, screen;
    };
    void collect(GameObject& go, float scale, ScreenRect parent, const Bounds& bounds, bool parentFills,
                 std::vector<UiDrawItem>& out) const;

    Engine& mEngine;
    std::map<int, Pressed> mPressed;
};

} // namespace platform
