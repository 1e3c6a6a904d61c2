/*
 * Checks where widgets and text end up, and which widget a pointer reaches. The UiLayout tests
 * build a small canvas by hand, report a screen size, and compare the UI's rectangles with figures
 * worked out from anchors and scale, or send taps and mouse input through frames and count the
 * button's callbacks. The TextLayout tests need no engine: they call the text layout directly and
 * reduce its glyph quads to one bounding box. In both, y grows upwards from the bottom of the
 * screen.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "platform/render/gl/font_cache.h"
#include "platform/ui/widgets.h"
#include "support/test_engine.h"

namespace {

using platform::GameObject;
using platform::Vec2;

// Plain pointers to objects of the scene given to makeHud, so a Hud must not be used after the
// engine that holds that scene.
struct Hud {
    GameObject* canvas;
    GameObject* corner;  // 160x160 at the bottom-right, 40 in from both edges
    GameObject* panel;   // stretched over the whole screen, inactive unless shown
    GameObject* topBar;  // centred at the top, 520x64, 16 down
};

// Both anchors sit on one point, so the rect keeps its own size however large the parent is. The
// pivot is the point of the rect that lands on anchor plus position: for the corner button at 1280
// x 720 that is (1240, 40), giving x 1080..1240 and y 40..200.
GameObject& rect(platform::Scene& s, const char* name, GameObject& parent, Vec2 anchor, Vec2 pivot, Vec2 pos, Vec2 size)
{
    auto& go = s.createObject(name, &parent);
    auto& rt = go.addComponent<platform::RectTransform>();
    rt.anchorMin = rt.anchorMax = anchor;
    rt.pivot = pivot;
    rt.anchoredPosition = pos;
    rt.sizeDelta = size;
    return go;
}

Hud makeHud(platform::Scene& s)
{
    Hud h{};
    h.canvas = &s.createObject("Canvas");
    h.canvas->addComponent<platform::RectTransform>().stretch();
    h.canvas->addComponent<platform::Canvas>();
    h.corner = &rect(s, "Gas", *h.canvas, {1, 0}, {1, 0}, {-40, 40}, {160, 160});
    h.corner->addComponent<platform::Image>();
    h.corner->addComponent<platform::Button>();
    h.topBar = &rect(s, "Top", *h.canvas, {0.5f, 1}, {0.5f, 1}, {0, -16}, {520, 64});
    h.topBar->addComponent<platform::Image>();
    // Created after the corner button, so that it lies over it and takes its taps once shown.
    h.panel = &s.createObject("Panel", h.canvas);
    h.panel->addComponent<platform::RectTransform>().stretch();
    h.panel->addComponent<platform::Image>();
    h.panel->setActive(false);
    return h;
}

TEST(UiLayout, AnchoredRectsFollowTheWindowAtAnySize)
{
    const struct {
        int w, h;
    } sizes[] = {{1280, 720}, {1920, 1080}, {900, 506}, {800, 600}, {2560, 1080}, {640, 360}};
    for (const auto& size : sizes) {
        // A new engine for each size: the panel shown at the end of one round must not carry over
        // into the next.
        testing_support::TestEngine e;
        const Hud hud = makeHud(e.scene());
        // No frame runs between this report and the rectOf calls, so the new size has to count at
        // once.
        e->screen().reportSize(size.w, size.h);
        // The whole 1280 x 720 reference fits: a narrow screen scales by its width.
        const float s = std::min(static_cast<float>(size.w) / 1280.0f, static_cast<float>(size.h) / 720.0f);
        const float w = static_cast<float>(size.w), h = static_cast<float>(size.h);
        const auto corner = e->ui().rectOf(*hud.corner);
        // 200 is the 160 of width plus the 40 of inset. At 1920 x 1080 s is 1.5 and x is 1620; at
        // 800 x 600 the width decides, s is 0.625 and x is 675.
        EXPECT_NEAR(corner.x, w - 200 * s, 0.01f) << size.w << "x" << size.h;
        EXPECT_NEAR(corner.y, 40 * s, 0.01f);
        EXPECT_NEAR(corner.width, 160 * s, 0.01f);
        EXPECT_NEAR(corner.height, 160 * s, 0.01f);
        const auto top = e->ui().rectOf(*hud.topBar);
        EXPECT_NEAR(top.x + top.width / 2, w / 2, 0.01f);
        EXPECT_NEAR(top.y + top.height, h - 16 * s, 0.01f);
        hud.panel->setActive(true);
        const auto panel = e->ui().rectOf(*hud.panel);
        EXPECT_NEAR(panel.width, w, 0.01f);
        EXPECT_NEAR(panel.height, h, 0.01f);
    }
}

// A phone's notch on the left and its home bar below: the widgets keep out of both, scaled to
// the room left, while a full-screen panel still covers the whole glass (and takes taps there).
TEST(UiLayout, WidgetsKeepOutOfTheNotchAndBackdropsReachTheEdges)
{
    testing_support::TestEngine e;
    const Hud hud = makeHud(e.scene());
    e->screen().reportSize(2340, 1080);
    e->screen().setSafeInsets({110, 0, 0, 50});
    // What is left after the insets is 2230 x 1030. The height is the tighter side: 1030 / 720 is
    // about 1.43, against 1.74 for the width.
    const float s = std::min(2230.0f / 1280.0f, 1030.0f / 720.0f);
    EXPECT_NEAR(e->ui().scaleOf(*hud.canvas->getComponent<platform::Canvas>()), s, 1e-4f);
    const auto corner = e->ui().rectOf(*hud.corner);
    // The right side has no inset, so the button's margin there is counted from the glass itself;
    // at the bottom it starts above the 50 of the home bar.
    EXPECT_NEAR(corner.x + corner.width, 2340 - 40 * s, 0.01f);
    EXPECT_NEAR(corner.y, 50 + 40 * s, 0.01f);
    const auto top = e->ui().rectOf(*hud.topBar);
    // Centred in the room left, at 1225, and not at the middle of the glass, 1170.
    EXPECT_NEAR(top.center().x, 110 + 2230 / 2.0f, 0.01f);
    hud.panel->setActive(true);
    const auto panel = e->ui().rectOf(*hud.panel);
    EXPECT_NEAR(panel.x, 0, 0.01f);
    EXPECT_NEAR(panel.y, 0, 0.01f);
    EXPECT_NEAR(panel.width, 2340, 0.01f);
    EXPECT_NEAR(panel.height, 1080, 0.01f);
    // This point is inside both the notch's strip (x below 110) and the home bar's (y below 50).
    EXPECT_EQ(e->ui().hitTest({40, 20}), hud.panel);
    // A band across the safe area is drawn on under the notch; a button at its edge is not.
    auto& band = rect(e.scene(), "Band", *hud.canvas, {0, 0.5f}, {0, 0.5f}, {0, 0}, {0, 80});
    // rect() put both anchors on the left edge; moving this one to the right edge makes the band
    // stretch, and its width of 0 then adds nothing to the span.
    band.getComponent<platform::RectTransform>()->anchorMax = {1, 0.5f};
    band.addComponent<platform::Image>().raycastTarget = false;
    auto& edgeButton = rect(e.scene(), "Edge", *hud.canvas, {0, 1}, {0, 1}, {0, 0}, {100, 60});
    edgeButton.addComponent<platform::Image>();
    edgeButton.addComponent<platform::Button>();
    EXPECT_NEAR(e->ui().rectOf(band).x, 0, 0.01f);
    EXPECT_NEAR(e->ui().rectOf(band).width, 2340, 0.01f);
    EXPECT_NEAR(e->ui().rectOf(edgeButton).x, 110, 0.01f);

    // A report past all reason (a quarter of a side at most) leaves the UI room to lay out.
    e->screen().setSafeInsets({5000, -30, 0, 0});
    // The 5000 is cut to a quarter of the width, 585, and the negative inset counts as none, so
    // the height stays whole.
    EXPECT_NEAR(e->ui().safeRect().x, 2340 / 4, 0.01f);
    EXPECT_NEAR(e->ui().safeRect().height, 1080, 0.01f);
}

TEST(UiLayout, TheButtonUnderAClickReceivesIt)
{
    testing_support::TestEngine e;
    const Hud hud = makeHud(e.scene());
    e->screen().reportSize(1920, 1080);
    int clicks = 0;
    hud.corner->getComponent<platform::Button>()->onClick.add([&] { ++clicks; });
    // The corner button spans x 1620..1860, y 60..300 at 1.5x.
    e.tap({1700, 100});
    EXPECT_EQ(clicks, 1);
    e.tap({1600, 100}); // just left of it
    e.tap({1700, 320}); // just above it
    EXPECT_EQ(clicks, 1);
    // A full-screen panel on top takes the pointer.
    hud.panel->setActive(true);
    e.tap({1700, 100});
    EXPECT_EQ(clicks, 1);
    // The panel is still shown, but the pointer now passes through it to the button below.
    hud.panel->getComponent<platform::Image>()->raycastTarget = false;
    e.tap({1700, 100});
    EXPECT_EQ(clicks, 2);
}

TEST(UiLayout, MouseIsOneFingerForTheUi)
{
    testing_support::TestEngine e;
    const Hud hud = makeHud(e.scene());
    auto* button = hud.corner->getComponent<platform::Button>();
    int presses = 0, clicks = 0;
    button->onPress.add([&] { ++presses; });
    button->onClick.add([&] { ++clicks; });
    // No size is reported here, so the point relies on the engine's default screen; at 1280 x 720
    // it falls inside the button.
    e->input().setMousePosition({1180, 100});
    e->input().setMouseButton(0, true);
    e.step();
    EXPECT_TRUE(button->isPressed());
    // Dragging off the button and letting go there is no click.
    e->input().setMousePosition({600, 400});
    // A frame of its own for the move, so that the UI sees the held pointer off the button before
    // the release comes.
    e.step();
    e->input().setMouseButton(0, false);
    e.step();
    EXPECT_EQ(presses, 1);
    EXPECT_EQ(clicks, 0);
    EXPECT_FALSE(button->isPressed());
}

class TextLayout : public ::testing::Test {
protected:
    // Skipping here keeps the test body from running, so a machine without these font files
    // reports a skip and not a failure.
    void SetUp() override
    {
        if (!fonts.load("/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf", "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf", log))
            GTEST_SKIP() << "DejaVu fonts not installed";
    }
    platform::Log log;
    platform::gl::FontCache fonts;

    // The smallest box around all the quads. The limits start inside out, so the first glyph sets
    // all four; an empty list would leave a width of -2e9, so callers must pass text that yields
    // glyphs.
    static platform::ScreenRect bounds(const std::vector<platform::gl::GlyphQuad>& q)
    {
        platform::ScreenRect r{1e9f, 1e9f, 0, 0};
        float x1 = -1e9f, y1 = -1e9f;
        for (const auto& g : q) {
            r.x = std::min(r.x, g.x0);
            r.y = std::min(r.y, g.y0);
            x1 = std::max(x1, g.x1);
            y1 = std::max(y1, g.y1);
        }
        r.width = x1 - r.x;
        r.height = y1 - r.y;
        return r;
    }
};

TEST_F(TextLayout, AlignmentPlacesTheTextInItsRect)
{
    // Spans x 100..500 and y 100..300, so its top edge is 300 and its centre (300, 200).
    const platform::ScreenRect box{100, 100, 400, 200};
    using platform::TextAnchor;
    const auto left = bounds(platform::gl::layoutText(fonts, "Level 3", true, 32, box, TextAnchor::UpperLeft));
    const auto centre = bounds(platform::gl::layoutText(fonts, "Level 3", true, 32, box, TextAnchor::MiddleCenter));
    const auto right = bounds(platform::gl::layoutText(fonts, "Level 3", true, 32, box, TextAnchor::LowerRight));
    EXPECT_NEAR(left.x, 100, 4);
    EXPECT_NEAR(left.y + left.height, 300, 10);
    EXPECT_NEAR(centre.x + centre.width / 2, 300, 3);
    EXPECT_NEAR(centre.y + centre.height / 2, 200, 6);
    EXPECT_NEAR(right.x + right.width, 500, 4);
    EXPECT_NEAR(right.y, 100, 10);
}

TEST_F(TextLayout, LongTextWrapsInsideItsWidthAndNewlinesBreak)
{
    const platform::ScreenRect box{0, 0, 220, 400};
    const auto quads = platform::gl::layoutText(fonts, "Park the bus between the cones before the clock runs out", false, 24, box,
                                                platform::TextAnchor::UpperLeft);
    const auto b = bounds(quads);
    // One pixel of slack over the box's width of 220.
    EXPECT_LE(b.x + b.width, 221.0f);
    EXPECT_GT(b.height, 24.0f * 3) << "several lines";
    // Both letters would fit side by side in the 220 of width, so only the newline can make this
    // taller than one line of size 24.
    const auto two = bounds(platform::gl::layoutText(fonts, "A\nB", false, 24, box, platform::TextAnchor::UpperLeft));
    EXPECT_GT(two.height, 40.0f);
    // Bigger text is bigger.
    EXPECT_GT(platform::gl::measureText(fonts, "00:45", true, 60).x, 2.0f * platform::gl::measureText(fonts, "00:45", true, 28).x);
}

TEST_F(TextLayout, BrokenUtf8StillLaysOut)
{
    // In order: a two-byte character, a three-byte one, a byte that can never occur in UTF-8, and
    // a three-byte sequence cut off after two. With "ok " in front and the spaces between, they
    // start at positions 3, 5, 7 and 9.
    const auto cps = platform::gl::decodeUtf8("ok \xC3\xA9 \xE2\x9C\x93 \xFF \xE2\x9C");
    // Stops the test here if the list is short, as the reads up to cps[7] would run past its end.
    // The exact count is left open, so the cut-off tail may give one replacement character or
    // more.
    ASSERT_GE(cps.size(), 8u);
    EXPECT_EQ(cps[3], U'\u00E9');
    EXPECT_EQ(cps[5], U'\u2713');
    EXPECT_EQ(cps[7], U'\uFFFD');
    EXPECT_EQ(cps.back(), U'\uFFFD');
    // Text made of nothing but bad bytes must still show something instead of vanishing.
    EXPECT_FALSE(platform::gl::layoutText(fonts, "\xFF\xFE", false, 20, {0, 0, 100, 40}, platform::TextAnchor::MiddleCenter).empty());
}

} // namespace
