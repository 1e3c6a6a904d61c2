/*
 * Builds widget trees for menus out of a few small helpers. child() makes an object and gives it
 * its rectangle, the basic builders add an image or text to it, and the larger ones, such as
 * card(), dialog() and toggle(), nest those. The returned reference lets the caller adjust or hook
 * up the widget afterwards. Decorative layers turn raycastTarget off so they do not take presses
 * meant for what lies beneath, and parts shown on demand are built complete and then set inactive.
 */
#include "scenes/ui_builders.h"

#include <algorithm>

#include "menus/choice_marks.h"
#include "menus/scene_fade.h"
#include "platform/scene/game_object.h"
#include "platform/scene/scene.h"

namespace scenes::ui {

using platform::GameObject;
using platform::Vec2;

namespace {
constexpr platform::Color kInk{0.078f, 0.102f, 0.133f, 1.0f}; // dark text on the gold, 9.8:1

platform::RectTransform& placeRect(GameObject& go, const Place& place)
{
    auto& rt = go.addComponent<platform::RectTransform>();
    rt.anchorMin = place.anchorMin;
    rt.anchorMax = place.anchorMax;
    rt.pivot = place.pivot;
    rt.anchoredPosition = place.position;
    rt.sizeDelta = place.size;
    return rt;
}

// The rectangle goes on before any graphic; selectedMark() later reads an option's size back from
// it.
GameObject& child(GameObject& parent, const std::string& name, const Place& place)
{
    GameObject& go = parent.scene().createObject(name, &parent);
    placeRect(go, place);
    return go;
}
} // namespace

// Both anchors are the same point, so nothing stretches with the parent and `size` is the widget's
// whole size.
Place at(Vec2 anchor, Vec2 position, Vec2 size) { return {anchor, anchor, {0.5f, 0.5f}, position, size}; }

// With anchors at opposite corners, the size is a difference from the parent's: an inset of 4
// gives -8, which the centred pivot splits into 4 on each side.
Place fill(float inset) { return {{0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {-2.0f * inset, -2.0f * inset}}; }

Place pinned(Vec2 anchor, Vec2 position, Vec2 size) { return {anchor, anchor, anchor, position, size}; }

GameObject& group(GameObject& parent, const std::string& name, const Place& place)
{
    return child(parent, name, place);
}

GameObject& canvas(platform::Scene& scene, const std::string& name, int sortingOrder)
{
    GameObject& go = scene.createObject(name);
    go.addComponent<platform::Canvas>().sortingOrder = sortingOrder;
    return go;
}

platform::Image& panel(GameObject& parent, const std::string& name, const Place& place, platform::Color color,
                       float cornerRadius)
{
    GameObject& go = child(parent, name, place);
    auto& img = go.addComponent<platform::Image>();
    img.color = color;
    img.cornerRadius = cornerRadius;
    return img;
}

platform::Text& text(GameObject& parent, const std::string& name, const std::string& content, const Place& place,
                     float fontSize, platform::TextAnchor alignment)
{
    GameObject& go = child(parent, name, place);
    auto& t = go.addComponent<platform::Text>();
    t.text = content;
    t.fontSize = fontSize;
    t.alignment = alignment;
    t.color = palette::kText;
    return t;
}

// The returned text is a child of the plate, so hiding or moving the text's object alone leaves
// the plate where it is.
platform::Text& title(GameObject& parent, const std::string& name, const std::string& content, const Place& place, float fontSize)
{
    // At 80 % the plate keeps white text above 9:1 over the brightest sky colour.
    constexpr platform::Color kPlate{0.078f, 0.102f, 0.133f, 0.8f};
    platform::Image& plate = panel(parent, name + "Plate", place, kPlate, 16.0f);
    plate.raycastTarget = false;
    platform::Text& t = text(plate.gameObject(), name, content, fill(), fontSize);
    t.bold = true;
    return t;
}

platform::Button& button(GameObject& parent, const std::string& name, const std::string& label, const Place& place,
                         platform::Color color, float fontSize)
{
    GameObject& go = child(parent, name, place);
    auto& img = go.addComponent<platform::Image>();
    img.color = color;
    img.cornerRadius = 12.0f;
    auto& b = go.addComponent<platform::Button>();
    // An empty label creates no "Label" child, so code that looks one up has to allow for that.
    if (!label.empty()) {
        auto& t = text(go, "Label", label, fill(), fontSize);
        t.bold = true;
    }
    return b;
}

platform::Toggle& toggle(GameObject& parent, const std::string& name, const std::string& label, const Place& place, float fontSize)
{
    GameObject& go = child(parent, name, place);
    // An invisible image over the whole rectangle takes the presses, so the area beside the box
    // works as well as the box itself.
    auto& hit = go.addComponent<platform::Image>();
    hit.color = platform::Color::clear();
    // A square at the left edge, as wide as the toggle is high.
    auto& box = panel(go, "Background", {{0, 0.5f}, {0, 0.5f}, {0, 0.5f}, {0, 0}, {place.size.y, place.size.y}},
                      palette::kQuiet, 8.0f);
    box.raycastTarget = false;
    auto& check = panel(box.gameObject(), "Checkmark", fill(4.0f), palette::kAccept, 6.0f);
    check.raycastTarget = false;
    text(check.gameObject(), "Tick", "\uE5CA", fill(), place.size.y * 0.7f).bold = true;
    check.gameObject().setActive(false);
    // The label starts 12 past the box and gives up the same width, so its right edge stays on the
    // toggle's. For a height of 40 it is moved by 52 and narrowed by 52, with a default font size
    // of 24.
    text(go, "Label", label, {{0, 0}, {1, 1}, {0, 0.5f}, {place.size.y + 12.0f, 0}, {-(place.size.y + 12.0f), 0}},
         fontSize > 0.0f ? fontSize : place.size.y * 0.6f, platform::TextAnchor::MiddleLeft);
    auto& t = go.addComponent<platform::Toggle>();
    platform::Ref<GameObject> mark(check.gameObject());
    // The mark starts hidden and follows the event, so a value changed without raising it would
    // leave the mark as it was.
    t.onValueChanged.add([mark](bool on) { mark->setActive(on); });
    return t;
}

// A panel 400 high has 152 to spare and moves down by the full 25; one 700 high moves by only 2,
// and from 704 up the offset is 0. The result is negative because y points up.
float belowBanner(float height)
{
    // Centred in what the band leaves, or as high as the screen lets a tall panel go.
    return -std::min(kBannerBand * 0.5f, std::max(0.0f, (kReferenceHeight - height) * 0.5f - 8.0f));
}

GameObject& card(GameObject& parent, const std::string& name, const std::string& title, const Place& place, platform::Color bar)
{
    GameObject& box = panel(parent, name, place, palette::kCard, 18.0f).gameObject();
    // Anchored to both top corners with no extra width, the strip spans a card of any width and
    // hangs down from its top edge.
    auto& strip = panel(box, "TitleBar", {{0, 1}, {1, 1}, {0.5f, 1}, {0, 0}, {0, kTitleBarHeight}}, bar, 18.0f);
    strip.raycastTarget = false;
    text(strip.gameObject(), "Title", title, fill(), 36).bold = true;
    return box;
}

GameObject& dialog(GameObject& canvas, const std::string& name, const std::string& title, platform::Vec2 size)
{
    // The box is a child of the dim layer, so a single setActive on the returned object opens or
    // closes both.
    auto& dim = panel(canvas, name, fill(), palette::kDim, 0.0f);
    card(dim.gameObject(), "Box", title, at({0.5f, 0.5f}, {0, belowBanner(size.y)}, size));
    dim.gameObject().setActive(false);
    return dim.gameObject();
}

platform::Slider& slider(GameObject& parent, const std::string& name, const Place& place)
{
    auto& track = panel(parent, name, place, {0.2f, 0.23f, 0.3f, 1.0f}, 8.0f);
    auto& fillBar = panel(track.gameObject(), "Fill", fill(4.0f), palette::kButton, 6.0f);
    fillBar.fillMethod = platform::FillMethod::Horizontal;
    fillBar.fillAmount = 0.0f;
    fillBar.raycastTarget = false;
    auto& s = track.gameObject().addComponent<platform::Slider>();
    platform::Ref<platform::Image> shown(fillBar);
    platform::Ref<platform::Slider> self(s);
    // The event's argument is ignored: fillAmount is a fraction, while the slider's value may run
    // over another range, so the normalized value is read instead. The bar stays empty until the
    // first event.
    s.onValueChanged.add([shown, self](float) {
        if (shown && self) shown->fillAmount = self->normalizedValue();
    });
    return s;
}

platform::Image& image(GameObject& parent, const std::string& name, const Place& place, platform::Color color)
{
    GameObject& go = child(parent, name, place);
    auto& img = go.addComponent<platform::Image>();
    img.color = color;
    return img;
}

GameObject& coin(GameObject& parent, const std::string& name, const Place& place)
{
    constexpr platform::Color kRim{0.78f, 0.52f, 0.06f, 1.0f};
    constexpr platform::Color kEmboss{0.62f, 0.40f, 0.04f, 1.0f};
    const float side = std::min(place.size.x, place.size.y);
    auto& disc = panel(parent, name, place, kRim, side * 0.5f);
    disc.raycastTarget = false;
    // A rim of an eighth of the coin reads as an edge down to icon size.
    const float rim = side / 8.0f;
    // Taking the rim off the radius as well keeps the two circles concentric: a coin of 64 has a
    // rim of 8 and radii of 32 and 24.
    panel(disc.gameObject(), "Face", fill(rim), palette::kGold, side * 0.5f - rim).raycastTarget = false;
    auto& letter = text(disc.gameObject(), "Mark", "V", fill(), side * 0.55f);
    letter.bold = true;
    letter.shadow = false;
    letter.color = kEmboss;
    return disc.gameObject();
}

GameObject& selectedMark(GameObject& option, platform::Color face, float cornerRadius)
{
    // Wide enough to read at arm's length on a phone, narrow enough to leave the face its colour.
    constexpr float kRingPixels = 5.0f;
    // A third of the option's short side, so it never crowds a small option's label.
    constexpr float kMaxBadgePixels = 28.0f;
    const auto* rt = option.getComponent<platform::RectTransform>();
    // An option of 120 by 60 gets a badge of 20, one of 200 by 100 the full 28. This expects an
    // option of fixed size, because on stretched anchors sizeDelta is a difference from the
    // parent's size.
    const float badgePixels = rt ? std::min(kMaxBadgePixels, std::min(rt->sizeDelta.x, rt->sizeDelta.y) / 3.0f) : kMaxBadgePixels;
    GameObject& mark = group(option, "Selected", fill());
    panel(mark, "Ring", fill(), palette::kGold, cornerRadius).raycastTarget = false;
    // The ring is a full gold rectangle; this smaller face covers its middle and leaves a 5 unit
    // border. The radius shrinks by the same amount, stopping at 0 for nearly square corners.
    panel(mark, "Face", fill(kRingPixels), face, std::max(0.0f, cornerRadius - kRingPixels)).raycastTarget = false;
    auto& badge = panel(mark, "Badge", pinned({1, 1}, {-2, -2}, {badgePixels, badgePixels}), palette::kGold, badgePixels * 0.5f);
    badge.raycastTarget = false;
    auto& check = text(badge.gameObject(), "Check", "\uE5CA", fill(), badgePixels * 0.8f);
    check.color = kInk;
    check.shadow = false;
    // The label and anything else the option shows stays on top of the mark.
    std::vector<platform::Transform*> others;
    // Collected first, because the next loop changes the list of children being walked here.
    for (platform::Transform* c : option.transform().children())
        if (c != &mark.transform()) others.push_back(c);
    // Detaching and attaching again puts each child after the mark, in the order they had among
    // themselves.
    for (platform::Transform* c : others) {
        c->setParent(nullptr, false);
        c->setParent(&option.transform(), false);
    }
    mark.setActive(false);
    return mark;
}

// Marks are stored in the order of `options`, which is what ties the index from `current` to the
// right one. The pointers must not be null.
void markChoice(platform::Scene& scene, const std::string& name, const std::vector<GameObject*>& options,
                std::function<int()> current)
{
    auto& marks = scene.createObject(name).addComponent<game::ChoiceMarks>();
    for (GameObject* option : options) {
        const auto* face = option->getComponent<platform::Image>();
        const float radius = face ? face->cornerRadius : 12.0f;
        // The colour and radius are copied now, so give an option its final look before this call.
        marks.marks.emplace_back(selectedMark(*option, face ? face->color : palette::kButton, radius));
    }
    // Stored here, not called, so whatever the function captures has to outlive this call.
    marks.current = std::move(current);
}

void sceneFade(platform::Scene& scene)
{
    // Above every other canvas, the loading cover too.
    constexpr int kTopmost = 1000;
    // The page's own background on the web: the game starts out of the same dark.
    constexpr platform::Color kDark{0.051f, 0.055f, 0.071f, 1.0f};
    GameObject& top = canvas(scene, "SceneFadeCanvas", kTopmost);
    auto& cover = panel(top, "SceneFade", fill(), kDark, 0.0f);
    // Presses pass through the cover, so the widgets below can be used during the fade.
    cover.raycastTarget = false;
    top.addComponent<game::SceneFade>().cover = cover;
}

GameObject& loadingPanel(platform::Scene& scene)
{
    GameObject& top = canvas(scene, "LoadingCanvas", 100);
    // Only this panel is switched off; its canvas stays active, so showing the returned object is
    // enough.
    auto& cover = panel(top, "Loading", fill(), {0.02f, 0.03f, 0.05f, 0.96f}, 0.0f);
    text(cover.gameObject(), "Text", "LOADING...", at({0.5f, 0.5f}, {0, 0}, {600, 80}), 46.0f).bold = true;
    cover.gameObject().setActive(false);
    return cover.gameObject();
}

} // namespace scenes::ui
