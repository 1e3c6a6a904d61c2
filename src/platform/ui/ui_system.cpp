/*
 * Turns the scene's canvases into one ordered list of pixel rectangles and uses that same list to
 * turn touches into widget events. drawList walks each canvas through collect and layout; rectOf
 * and hitTest rebuild the list on every call, so they answer for the layout of that moment.
 * dispatch passes touches to pointerDown, pointerMove and pointerUp, which share mPressed: the
 * widget a finger came down on keeps that finger until it lifts, wherever it moves.
 */
#include "platform/ui/ui_system.h"

#include <algorithm>
#include <cmath>

#include "platform/engine.h"
#include "platform/ui/widgets.h"

namespace platform {

namespace {

/// Raises `widget`'s `event`, each handler on its own: one that throws skips none of the others.
template <typename... Args>
void raise(Component& widget, const char* name, const Event<Args...>& event, Args... args)
{
    Engine& engine = widget.engine();
    event.invokeGuarded([&](Component* owner, auto&& call) { engine.invokeHandler(widget, name, owner, call); },
                        args...);
}

} // namespace

void Toggle::setIsOn(bool on)
{
    if (mIsOn == on) return;
    // Stored before the handlers run, so a handler that reads isOn() sees the new value, and one
    // that sets the same value again returns early.
    mIsOn = on;
    raise(*this, "onValueChanged", onValueChanged, on);
}

void Slider::setValue(float v)
{
    // The limits are put in order first because std::clamp is undefined when the low one exceeds
    // the high one; a slider may run from 10 down to 0.
    v = std::clamp(v, std::min(minValue, maxValue), std::max(minValue, maxValue));
    if (wholeNumbers) v = std::round(v);
    // Compared after rounding: with wholeNumbers, a drag from 2.1 to 2.4 stays at 2 and raises
    // nothing.
    if (v == mValue) return;
    mValue = v;
    raise(*this, "onValueChanged", onValueChanged, v);
}

namespace {
// Places one rectangle inside its parent. Anchors are fractions of a parent already in screen
// pixels, while sizeDelta and anchoredPosition are in reference pixels, so only those two are
// multiplied by scale.
ScreenRect layout(const RectTransform& rt, ScreenRect parent, float scale)
{
    const Vec2 pMin{parent.x, parent.y};
    const Vec2 pSize{parent.width, parent.height};
    const Vec2 aMin = pMin + pSize * rt.anchorMin;
    const Vec2 aMax = pMin + pSize * rt.anchorMax;
    // With both anchors on one point sizeDelta is the whole size; with anchors apart it is added
    // to the distance between them.
    const Vec2 size = (aMax - aMin) + rt.sizeDelta * scale;
    const Vec2 anchorRef = aMin + (aMax - aMin) * rt.pivot;
    const Vec2 pivotPos = anchorRef + rt.anchoredPosition * scale;
    // Steps back from the pivot to the bottom left corner. In a 1000 by 500 parent at 0,0, with
    // default anchors, pivot and size and scale 2, the size is 200 by 200, the pivot sits at
    // 500,250 and the origin at 400,150.
    const Vec2 origin = pivotPos - size * rt.pivot;
    return {origin.x, origin.y, size.x, size.y};
}
} // namespace

float UiSystem::scaleOf(const Canvas& canvas) const
{
    // The whole reference size fits on any shape of screen and the spare room goes to the
    // longer side: a layout made for 16:9 keeps its gaps from 4:3 to 21:9.
    const Vec2 ref = canvas.referenceResolution;
    // Without a usable reference size, one reference pixel is one screen pixel, and the divisions
    // below are avoided.
    if (ref.x <= 0 || ref.y <= 0) return 1.0f;
    const ScreenRect safe = safeRect();
    // A safe area of 2400 by 1080 and a reference of 1280 by 720 give min(1.875, 1.5) = 1.5, so
    // the canvas becomes 1600 reference pixels wide.
    return std::min(safe.width / ref.x, safe.height / ref.y);
}

ScreenRect UiSystem::screenRect() const
{
    return {0, 0, static_cast<float>(mEngine.screen().width()), static_cast<float>(mEngine.screen().height())};
}

ScreenRect UiSystem::safeRect() const
{
    const SafeInsets in = mEngine.screen().safeInsets();
    const ScreenRect screen = screenRect();
    // The origin is at the bottom, so the bottom inset moves y and the top inset only shortens the
    // height.
    return {static_cast<float>(in.left), static_cast<float>(in.bottom), screen.width - static_cast<float>(in.left + in.right),
            screen.height - static_cast<float>(in.top + in.bottom)};
}

namespace {
// Layouts round: under half a pixel off is on the same line.
constexpr float kSamePixels = 0.5f;

bool same(float a, float b) { return std::abs(a - b) < kSamePixels; }

bool sameRect(const ScreenRect& a, const ScreenRect& b)
{
    return same(a.x, b.x) && same(a.y, b.y) && same(a.width, b.width) && same(a.height, b.height);
}

/// `rect` with each of its edges that lies on an edge of `safe` moved out to `screen`'s.
ScreenRect bledToScreen(const ScreenRect& rect, const ScreenRect& safe, const ScreenRect& screen)
{
    // Working with edges instead of sizes lets each side move alone: with a safe area from x 50 to
    // 950 on a screen 1000 wide, a picture from 50 to 300 becomes 0 to 300.
    float x0 = rect.x, y0 = rect.y, x1 = rect.x + rect.width, y1 = rect.y + rect.height;
    if (same(x0, safe.x)) x0 = screen.x;
    if (same(y0, safe.y)) y0 = screen.y;
    if (same(x1, safe.x + safe.width)) x1 = screen.x + screen.width;
    if (same(y1, safe.y + safe.height)) y1 = screen.y + screen.height;
    return {x0, y0, x1 - x0, y1 - y0};
}

/// A picture only: no control, no words, nothing that takes a pointer.
bool isDecoration(const GameObject& go)
{
    const auto* image = go.getComponent<Image>();
    return image && !image->raycastTarget && !go.getComponent<Selectable>() && !go.getComponent<EventTrigger>() &&
           !go.getComponent<Text>();
}
} // namespace

// Appends go and then its subtree, parents before children, which is what makes later items lie on
// top. An inactive object, or one about to be destroyed, takes its whole subtree out of the list.
void UiSystem::collect(GameObject& go, float scale, ScreenRect parent, const Bounds& bounds, bool parentFills,
                       std::vector<UiDrawItem>& out) const
{
    if (!go.activeInHierarchy() || go.isDestroyPending()) return;
    ScreenRect rect = parent;
    // An object without a RectTransform takes over its parent's rectangle.
    if (const auto* rt = go.getComponent<RectTransform>()) rect = layout(*rt, parent, scale);
    // What fills the safe area (a backdrop, a dialog's dimming, the loading cover) is drawn to
    // the screen's edges, and so is a picture's side that reaches the safe area's edge (a band
    // across the screen); what they hold stays laid out in the safe area.
    const bool fills = parentFills && sameRect(rect, parent);
    // fills needs an unbroken chain from the canvas down: a child that fills a small panel stays
    // in the panel, because the panel itself did not fill the safe area.
    const ScreenRect drawn = fills ? bounds.screen : isDecoration(go) ? bledToScreen(rect, bounds.safe, bounds.screen) : rect;
    out.push_back({&go, drawn, scale});
    for (Transform* child : go.transform().children()) collect(child->gameObject(), scale, rect, bounds, fills, out);
}

std::vector<UiDrawItem> UiSystem::drawList() const
{
    std::vector<const Canvas*> canvases;
    for (const auto& go : mEngine.scene().objects()) {
        if (!go->activeInHierarchy() || go->isDestroyPending()) continue;
        const Canvas* c = go->getComponent<Canvas>();
        // Nested canvases draw with their parent tree.
        if (c && !(go->transform().parent() && go->transform().parent()->gameObject().getComponentInParent<Canvas>()))
            canvases.push_back(c);
    }
    // Stable, so canvases with equal sortingOrder keep their order in the scene.
    std::stable_sort(canvases.begin(), canvases.end(),
                     [](const Canvas* a, const Canvas* b) { return a->sortingOrder < b->sortingOrder; });
    std::vector<UiDrawItem> out;
    const Bounds bounds{safeRect(), screenRect()};
    for (const Canvas* c : canvases) {
        GameObject& root = c->gameObject();
        const float scale = scaleOf(*c);
        // The canvas's own item covers the screen without going through layout. Its children start
        // from the safe area, with parentFills true to begin the chain collect follows.
        out.push_back({&root, bounds.screen, scale});
        for (Transform* child : root.transform().children())
            collect(child->gameObject(), scale, bounds.safe, bounds, true, out);
    }
    return out;
}

ScreenRect UiSystem::rectOf(const GameObject& object) const
{
    // Gives the rectangle as drawn, including any extension to the screen's edges. An object
    // missing from the list, such as an inactive one, gets a zero rectangle.
    for (const UiDrawItem& item : drawList())
        if (item.object == &object) return item.rect;
    return {};
}

namespace {
// The widget that handles a pointer is the hit object or its nearest ancestor with a handler.
GameObject* handlerOf(GameObject* go)
{
    // A hit on a picture inside a button climbs to the button. The climb ends at the nearest
    // canvas, after that canvas's own object has been checked.
    for (GameObject* g = go; g; g = g->transform().parent() ? &g->transform().parent()->gameObject() : nullptr) {
        if (g->getComponent<Selectable>() || g->getComponent<EventTrigger>()) return g;
        if (g->getComponent<Canvas>()) break;
    }
    return nullptr;
}
} // namespace

GameObject* UiSystem::hitTest(Vec2 point) const
{
    const auto items = drawList();
    // Backwards through the drawing order, so the topmost item is tried first.
    for (auto it = items.rbegin(); it != items.rend(); ++it) {
        GameObject* go = it->object;
        if (!it->rect.contains(point)) continue;
        const Graphic* g = go->getComponent<Graphic>();
        // A graphic needs no handler to be a target: a plain panel is returned here and so blocks
        // what lies under it. Controls and triggers are targets even without a graphic.
        const bool target = (g && g->raycastTarget && g->enabled()) || go->getComponent<Selectable>() ||
                            go->getComponent<EventTrigger>();
        if (target) return go;
    }
    return nullptr;
}

bool UiSystem::canPress(const GameObject& widget) const
{
    const auto* selectable = widget.getComponent<Selectable>();
    if (!selectable || !selectable->interactable || !selectable->enabled() || !widget.activeInHierarchy()) return false;
    // A control the player cannot see is not one they would press.
    if (const auto* face = widget.getComponent<Graphic>(); face && (!face->enabled() || face->color.a <= 0.0f)) return false;
    const ScreenRect r = rectOf(widget);
    const Vec2 middle = r.center();
    if (r.width <= 0 || r.height <= 0 || !screenRect().contains(middle)) return false;
    // Follows the path of a real touch: anything on top makes this false, while a child of the
    // widget that takes the hit still leads back to it.
    return handlerOf(hitTest(middle)) == &widget;
}

void UiSystem::dispatch(Input& input)
{
    for (const Touch& t : input.touches()) {
        switch (t.phase) {
        case TouchPhase::Began: pointerDown(t.fingerId, t.position); break;
        case TouchPhase::Moved: pointerMove(t.fingerId, t.position, t.deltaPosition); break;
        case TouchPhase::Ended:
        case TouchPhase::Canceled: pointerUp(t.fingerId, t.position); break;
        case TouchPhase::Stationary: break;
        }
    }
}

namespace {
void setSliderFromPointer(UiSystem& ui, Slider& s, Vec2 p)
{
    const ScreenRect r = ui.rectOf(s.gameObject());
    // A slider that is not in the draw list has zero width; it keeps its value and nothing is
    // divided by zero.
    if (r.width <= 0) return;
    // On a slider 200 wide starting at x 100, a finger at 150 gives 0.25, which is 2.5 on a range
    // of 0 to 10. Past either end the value stays at that limit.
    const float t = std::clamp((p.x - r.x) / r.width, 0.0f, 1.0f);
    s.setValue(s.minValue + t * (s.maxValue - s.minValue));
}
} // namespace

void UiSystem::pointerDown(int id, Vec2 p)
{
    GameObject* go = handlerOf(hitTest(p));
    // Recorded even when nothing was hit: the null target makes the rest of this touch do nothing,
    // even if it later slides onto a widget.
    mPressed[id] = {Ref<GameObject>(go), p};
    if (!go) return;
    const PointerEventData data{id, p, {0, 0}, p};
    // A control that is not interactable is not pressed, yet an EventTrigger on the same object
    // still hears the touch.
    if (auto* s = go->getComponent<Selectable>(); s && s->interactable) {
        s->setPressed(true);
        if (auto* b = dynamic_cast<Button*>(s)) raise(*b, "onPress", b->onPress);
        if (auto* sl = dynamic_cast<Slider*>(s)) setSliderFromPointer(*this, *sl, p);
    }
    if (auto* e = go->getComponent<EventTrigger>()) raise<const PointerEventData&>(*e, "onPointerDown", e->onPointerDown, data);
}

void UiSystem::pointerMove(int id, Vec2 p, Vec2 delta)
{
    auto it = mPressed.find(id);
    if (it == mPressed.end()) return;
    GameObject* go = it->second.target.get();
    if (!go) return;
    const PointerEventData data{id, p, delta, it->second.pressPosition};
    // No hit test here, so a drag that leaves the slider's rectangle still moves it.
    if (auto* sl = go->getComponent<Slider>(); sl && sl->interactable)
        setSliderFromPointer(*this, *sl, p);
    if (auto* e = go->getComponent<EventTrigger>()) raise<const PointerEventData&>(*e, "onDrag", e->onDrag, data);
}

void UiSystem::pointerUp(int id, Vec2 p)
{
    auto it = mPressed.find(id);
    if (it == mPressed.end()) return;
    // Copied because erase invalidates the iterator. The entry is gone before any handler runs, so
    // the finger no longer counts as pressing.
    const Pressed pressed = it->second;
    mPressed.erase(it);
    GameObject* go = pressed.target.get();
    if (!go) return;
    const PointerEventData data{id, p, {0, 0}, pressed.pressPosition};
    // Decided before the handlers run, so an onRelease that moves or hides the widget does not
    // change whether this was a click.
    const bool stillOver = handlerOf(hitTest(p)) == go;
    if (auto* s = go->getComponent<Selectable>()) {
        // A control that was not interactable when the finger came down was not marked here by
        // that press, so enabling it before the lift gives no click. With two fingers on one
        // button, the first lift clears the mark and the second raises no button event.
        const bool wasPressed = s->isPressed();
        s->setPressed(false);
        if (wasPressed && s->interactable && go->activeInHierarchy()) {
            if (auto* b = dynamic_cast<Button*>(s)) {
                raise(*b, "onRelease", b->onRelease);
                // onRelease also comes when the finger slid off; onClick needs the lift to be over
                // the same widget.
                if (stillOver) raise(*b, "onClick", b->onClick);
            }
            if (auto* t = dynamic_cast<Toggle*>(s); t && stillOver) t->setIsOn(!t->isOn());
        }
    }
    if (auto* e = go->getComponent<EventTrigger>()) raise<const PointerEventData&>(*e, "onPointerUp", e->onPointerUp, data);
}

} // namespace platform
