// Text drawn early in a frame keeps its letters when a later text fills the glyph atlas and it
// starts over: one frame of garbled icons and vanished labels otherwise (seen on the level's
// HORN and LIGHTS the moment the place turned green).
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "platform/ui/widgets.h"
#include "render/offscreen_engine.h"

namespace {

using render_test::OffscreenEngine;

platform::Text& label(platform::Scene& scene, platform::GameObject& canvas, const char* name, platform::Vec2 at, platform::Vec2 size)
{
    auto& go = scene.createObject(name, &canvas);
    auto& rt = go.addComponent<platform::RectTransform>();
    rt.anchorMin = rt.anchorMax = rt.pivot = {0, 0};
    rt.anchoredPosition = at;
    rt.sizeDelta = size;
    auto& t = go.addComponent<platform::Text>();
    t.color = platform::Color::white();
    t.shadow = false;
    return t;
}

TEST(GlyphAtlas, EarlierTextSurvivesTheAtlasStartingOver)
{
    OffscreenEngine e;
    OPEN_OR_SKIP(e, 1280, 720); // scale 1: font sizes are pixels
    auto& s = e.scene();
    auto& canvas = s.createObject("Canvas");
    canvas.addComponent<platform::RectTransform>().stretch();
    canvas.addComponent<platform::Canvas>();
    auto& early = label(s, canvas, "Early", {20, 20}, {300, 80});
    early.text = "\uEF49 HORN";
    early.fontSize = 40;
    auto& late = label(s, canvas, "Late", {340, 0}, {940, 720});
    late.text = "W";
    e.step();
    const auto before = e.picture();
    auto earlyInk = [](const OffscreenEngine::Picture& p) {
        long sum = 0;
        for (int y = 720 - 100; y < 720 - 20; ++y)
            for (int x = 20; x < 320; ++x) sum += p.at(x, y)[0];
        return sum;
    };
    const long ink = earlyInk(before);
    ASSERT_GT(ink, 0);
    // Each new size of a large face fills a good part of the atlas: it starts over every few.
    for (int k = 0; k < 12; ++k) {
        SCOPED_TRACE(k);
        late.fontSize = 300.0f + 17.0f * static_cast<float>(k);
        e.step();
        EXPECT_EQ(earlyInk(e.picture()), ink) << "the early label drew the same";
    }
}

} // namespace
