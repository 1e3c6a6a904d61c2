/*
 * Checks a laid-out screen by geometry and returns one line per fault. Each check takes the UI's
 * draw list, finds where the top layer starts, and judges only what is drawn from there on.
 * faultsNow sorts that layer into controls and free-standing pictures and compares their
 * rectangles; layoutFaults runs it once, and layoutFaultsAtEveryShape once per shape.
 * phoneSizeFaults measures sizes instead. The two that resize the screen save its size and insets
 * first and put them back at the end.
 */
#include "support/screen_layout.h"

#include <algorithm>

#include "platform/engine.h"
#include "platform/log.h"
#include "platform/render/gl/font_cache.h"
#include "platform/ui/widgets.h"

namespace testing_support {

namespace {

using platform::GameObject;
using platform::ScreenRect;

// Rounding of anchored layouts: less than a pixel apart is touching, not overlapping.
constexpr float kSlackPixels = 0.5f;

// Prepends each parent's name up to the root, giving paths such as "Canvas/Panel/Button". The
// exemptions below match on these paths, so renaming an object can switch one on or off.
std::string pathOf(const GameObject& go)
{
    std::string path = go.name();
    for (const platform::Transform* t = go.transform().parent(); t; t = t->parent()) path = t->gameObject().name() + "/" + path;
    return path;
}

// Strict: an object is not its own ancestor.
bool isAncestor(const GameObject& ancestor, const GameObject& go)
{
    for (const platform::Transform* t = go.transform().parent(); t; t = t->parent())
        if (&t->gameObject() == &ancestor) return true;
    return false;
}

// The shared width or height is negative when the rectangles are apart. Spans 0 to 100 and 99.7 to
// 150 share 0.3 pixels, which counts as touching; both axes must exceed the slack.
bool overlap(const ScreenRect& a, const ScreenRect& b)
{
    const float w = std::min(a.x + a.width, b.x + b.width) - std::max(a.x, b.x);
    const float h = std::min(a.y + a.height, b.y + b.height) - std::max(a.y, b.y);
    return w > kSlackPixels && h > kSlackPixels;
}

bool inside(const ScreenRect& r, const ScreenRect& screen)
{
    return r.x >= screen.x - kSlackPixels && r.y >= screen.y - kSlackPixels &&
           r.x + r.width <= screen.x + screen.width + kSlackPixels && r.y + r.height <= screen.y + screen.height + kSlackPixels;
}

// The slack works the other way from inside: here each edge may fall short of the screen's by half
// a pixel.
bool coversScreen(const ScreenRect& r, const ScreenRect& screen)
{
    return r.x <= screen.x + kSlackPixels && r.y <= screen.y + kSlackPixels &&
           r.x + r.width >= screen.x + screen.width - kSlackPixels && r.y + r.height >= screen.y + screen.height - kSlackPixels;
}

bool isControl(const GameObject& go)
{
    return go.getComponent<platform::Selectable>() || go.getComponent<platform::EventTrigger>();
}

// A control counts even when it has no graphic of its own that takes pointers.
bool blocksPointers(const GameObject& go)
{
    const auto* g = go.getComponent<platform::Graphic>();
    return (g && g->enabled() && g->raycastTarget) || isControl(go);
}

// Nearly transparent graphics and labels with empty text leave nothing to see, so they can't be
// overlapped.
bool isDrawn(const GameObject& go)
{
    const auto* g = go.getComponent<platform::Graphic>();
    if (!g || !g->enabled() || g->color.a <= 0.01f) return false;
    if (const auto* text = dynamic_cast<const platform::Text*>(g)) return !text->text.empty();
    return true;
}

// The control that takes a pointer over `go`: itself or its nearest ancestor with a handler.
const GameObject* handlerOf(const GameObject* go)
{
    // A null start is allowed and gives null, which lets a hit test's result be passed straight
    // in. The climb ends at the first canvas, after testing the canvas itself.
    for (; go; go = go->transform().parent() ? &go->transform().parent()->gameObject() : nullptr) {
        if (isControl(*go)) return go;
        if (go->getComponent<platform::Canvas>()) break;
    }
    return nullptr;
}

// A slider's knob, drawn round its end, hangs half its width past the slider's own rectangle.
ScreenRect reachOf(const GameObject& go, ScreenRect r)
{
    if (!go.getComponent<platform::Slider>()) return r;
    // A slider 40 high reaches 19 further on each side; one 8 high hits the minimum of 10 and
    // reaches 5.
    const float knob = std::max(10.0f, r.height * 0.95f) * 0.5f;
    return {r.x - knob, r.y, r.width + 2 * knob, r.height};
}

// The rectangle is already adjusted: widened by reachOf for a control, shrunk to the letters by
// inkOf for a label.
struct Item {
    const GameObject* object;
    ScreenRect rect;
};

/// The faces the game draws its text with, so that a label counts where its letters are.
struct Fonts {
    // If loading fails, loaded stays false and inkOf falls back to whole rectangles, so labels may
    // then be reported as overlapping where their letters don't.
    Fonts() { loaded = cache.load(kRegular, kBold, quiet); }
    static constexpr const char* kRegular = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
    static constexpr const char* kBold = "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf";
    platform::Log quiet;
    platform::gl::FontCache cache;
    bool loaded = false;
};

/// Where a label's letters lie, laid out as the renderer lays them out; its whole rectangle
/// for any other picture (or without the fonts).
ScreenRect inkOf(Fonts& fonts, const platform::UiDrawItem& item)
{
    const auto* text = item.object->getComponent<platform::Text>();
    if (!text || !fonts.loaded) return item.rect;
    const auto quads = platform::gl::layoutText(fonts.cache, text->text, text->bold, text->fontSize * item.scale, item.rect, text->alignment);
    // Text that yields no quads has no extent to measure, and quads[0] below needs at least one.
    if (quads.empty()) return item.rect;
    // Starts from the first letter and grows to take in the rest: quads spanning x 10 to 18 and 20
    // to 30 give a width of 20.
    float x0 = quads[0].x0, y0 = quads[0].y0, x1 = quads[0].x1, y1 = quads[0].y1;
    for (const auto& q : quads) {
        x0 = std::min(x0, q.x0);
        y0 = std::min(y0, q.y0);
        x1 = std::max(x1, q.x1);
        y1 = std::max(y1, q.y1);
    }
    return {x0, y0, x1 - x0, y1 - y0};
}

std::vector<std::string> faultsNow(platform::Engine& engine, Fonts& fonts)
{
    const ScreenRect screen = engine.ui().screenRect();
    const ScreenRect safe = engine.ui().safeRect();
    const auto drawn = engine.ui().drawList();
    // The top layer begins after the last full-screen panel that takes pointers and is seen (a
    // dialog's backdrop, the loading cover): an unseen one (the drag area under the driving
    // controls) hides nothing drawn under it.
    std::size_t layer = 0;
    // The last match wins, and the panel itself is left out: a backdrop at index 3 sets layer to
    // 4. With no such panel, layer stays 0 and the whole list is judged.
    for (std::size_t i = 0; i < drawn.size(); ++i)
        if (!drawn[i].object->getComponent<platform::Canvas>() && blocksPointers(*drawn[i].object) &&
            isDrawn(*drawn[i].object) && coversScreen(drawn[i].rect, screen))
            layer = i + 1;

    std::vector<Item> controls, pictures;
    for (std::size_t i = layer; i < drawn.size(); ++i) {
        const GameObject& go = *drawn[i].object;
        if (go.getComponent<platform::Canvas>() || coversScreen(drawn[i].rect, screen)) continue;
        // A drawn object with a handler above it, such as a button's label, is part of that
        // control and goes in neither list; otherwise each button would overlap its own caption.
        if (isControl(go)) controls.push_back({&go, reachOf(go, drawn[i].rect)});
        else if (isDrawn(go) && !handlerOf(&go)) pictures.push_back({&go, inkOf(fonts, drawn[i])});
    }

    std::vector<std::string> faults;
    for (std::size_t i = 0; i < controls.size(); ++i) {
        const Item& c = controls[i];
        const std::string name = pathOf(*c.object);
        if (c.rect.width <= kSlackPixels || c.rect.height <= kSlackPixels) faults.push_back(name + " has no size");
        if (!inside(c.rect, screen)) faults.push_back(name + " runs off the screen");
        else if (!inside(c.rect, safe)) faults.push_back(name + " leaves the safe area");
        // Starting at i + 1 reports each pair once. Nested controls are skipped both ways, since a
        // child is expected to lie over its parent.
        for (std::size_t j = i + 1; j < controls.size(); ++j)
            if (!isAncestor(*controls[j].object, *c.object) && !isAncestor(*c.object, *controls[j].object) &&
                overlap(c.rect, controls[j].rect))
                faults.push_back(name + " overlaps " + pathOf(*controls[j].object));
        // Only ancestors are exempt, so a control may lie on the panel that holds it but not on a
        // neighbouring one.
        for (const Item& p : pictures)
            if (!isAncestor(*p.object, *c.object) && overlap(c.rect, p.rect)) faults.push_back(name + " overlaps " + pathOf(*p.object));
        // Hitting a button's own label still leads back to the button through handlerOf. A null
        // taker means that the point led to no control at all.
        const GameObject* taker = handlerOf(engine.ui().hitTest(c.rect.center()));
        if (taker != c.object) faults.push_back(name + " is covered by " + (taker ? pathOf(*taker) : std::string("something drawn")));
    }
    // Decoration may bleed off the edges and under a notch; words may not, nor run into each other.
    for (std::size_t i = 0; i < pictures.size(); ++i) {
        const Item& p = pictures[i];
        if (!p.object->getComponent<platform::Text>()) continue;
        if (!inside(p.rect, safe))
            faults.push_back(pathOf(*p.object) + (inside(p.rect, screen) ? " leaves the safe area" : " runs off the screen"));
        // A choice's mark lies across its option's corner on purpose.
        if (pathOf(*p.object).find("/Selected/") != std::string::npos) continue;
        // As above, each pair is tested once, and the mark is exempt on this side too, so the
        // order of drawing doesn't matter. The slashes in "/Selected/" mean that only objects
        // below one of that name are exempt.
        for (std::size_t j = i + 1; j < pictures.size(); ++j)
            if (pictures[j].object->getComponent<platform::Text>() && overlap(p.rect, pictures[j].rect) &&
                pathOf(*pictures[j].object).find("/Selected/") == std::string::npos)
                faults.push_back(pathOf(*p.object) + " overlaps " + pathOf(*pictures[j].object));
    }
    return faults;
}

} // namespace

std::vector<std::string> layoutFaults(platform::Engine& engine)
{
    Fonts fonts;
    return faultsNow(engine, fonts);
}

std::vector<std::string> phoneSizeFaults(platform::Engine& engine)
{
    constexpr float kTarget = 44.0f, kLetters = 11.0f;
    const int width = engine.screen().width(), height = engine.screen().height();
    const platform::SafeInsets insets = engine.screen().safeInsets();
    // The new size must be reported before the draw list is fetched, so that the rectangles are
    // those of the small phone. The insets are cleared so that a notch set earlier doesn't affect
    // the measurements.
    engine.screen().reportSize(kSmallPhone.width, kSmallPhone.height);
    engine.screen().setSafeInsets({});
    std::vector<std::string> faults;
    const ScreenRect screen = engine.ui().screenRect();
    const auto drawn = engine.ui().drawList();
    // Must stay in step with the layer search in faultsNow, or the two checks would judge
    // different widgets.
    std::size_t layer = 0;
    for (std::size_t i = 0; i < drawn.size(); ++i)
        if (!drawn[i].object->getComponent<platform::Canvas>() && blocksPointers(*drawn[i].object) && isDrawn(*drawn[i].object) &&
            coversScreen(drawn[i].rect, screen))
            layer = i + 1;
    for (std::size_t i = layer; i < drawn.size(); ++i) {
        const GameObject& go = *drawn[i].object;
        if (go.getComponent<platform::Canvas>() || coversScreen(drawn[i].rect, screen)) continue;
        // An ad banner comes in the ad standard's size, not the game's; a coin's letter is its emblem.
        const std::string path = pathOf(go);
        // The first test matches the start of the path, so everything under the banner is skipped
        // with it; the second matches the end, wherever the coin sits.
        if (path.rfind("HouseBanner", 0) == 0 || path.ends_with("Coin/Mark")) continue;
        const ScreenRect& r = drawn[i].rect;
        // The shorter side decides: 60x40 fails because 40 is below 43.5, while 43.6 passes within
        // the slack. The message cuts off fractions, so 43.4 is shown as 43.
        if (isControl(go) && std::min(r.width, r.height) < kTarget - kSlackPixels)
            faults.push_back(path + " is " + std::to_string(static_cast<int>(r.width)) + "x" + std::to_string(static_cast<int>(r.height)) +
                             " px, under a fingertip");
        // Letters are measured after scaling: size 24 at a scale of 0.4 is 9.6 pixels and is
        // reported, while 28 gives 11.2 and passes.
        const auto* text = go.getComponent<platform::Text>();
        if (text && text->enabled() && !text->text.empty() && text->fontSize * drawn[i].scale < kLetters - 0.05f)
            faults.push_back(path + " has letters of " + std::to_string(text->fontSize * drawn[i].scale) + " px");
    }
    engine.screen().reportSize(width, height);
    engine.screen().setSafeInsets(insets);
    return faults;
}

std::vector<std::string> layoutFaultsAtEveryShape(platform::Engine& engine)
{
    const int width = engine.screen().width(), height = engine.screen().height();
    const platform::SafeInsets insets = engine.screen().safeInsets();
    // Loaded once and shared, so the font files aren't read again for each shape.
    Fonts fonts;
    std::vector<std::string> faults;
    // Both size and notch are set on every pass; a shape listed without a notch has empty insets,
    // which clears those of the shape before it.
    for (const ScreenShape& shape : kScreenShapes) {
        engine.screen().reportSize(shape.width, shape.height);
        engine.screen().setSafeInsets(shape.notch);
        for (const std::string& f : faultsNow(engine, fonts)) faults.push_back(std::string(shape.name) + ": " + f);
    }
    engine.screen().reportSize(width, height);
    engine.screen().setSafeInsets(insets);
    return faults;
}

} // namespace testing_support
