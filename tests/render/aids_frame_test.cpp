#include <gtest/gtest.h>

#include <cstdlib>

#include "render/offscreen_engine.h"
#include "scenes/registry.h"

namespace {

/// Mean colour change between two pictures inside a screen-fraction rectangle (origin bottom-left).
double changeInside(const render_test::OffscreenEngine::Picture& a, const render_test::OffscreenEngine::Picture& b,
                    float x0, float y0, float x1, float y1)
{
    double sum = 0;
    int n = 0;
    for (int y = static_cast<int>((1 - y1) * a.height); y < static_cast<int>((1 - y0) * a.height); ++y)
        for (int x = static_cast<int>(x0 * a.width); x < static_cast<int>(x1 * a.width); ++x, ++n)
            for (int c = 0; c < 3; ++c) sum += std::abs(a.at(x, y)[c] - b.at(x, y)[c]);
    return n ? sum / n : 0.0;
}

// Reverse engaged in the first car level: the rear-view inset appears top centre with its
// picture (and the guide lines in it); out of reverse it is gone again.
TEST(AidsFrame, RearViewInsetAppearsInReverse)
{
    render_test::OffscreenEngine e;
    OPEN_OR_SKIP(e, 640, 360);
    scenes::registerScenes(e.engine());
    e->scenes().loadScene("CarLevel");
    e.step(90);
    const auto forward = e.picture("aids_forward");
    e.pressKey(platform::Key::R);
    e.step(3);
    const auto reverse = e.picture("aids_reverse");
    EXPECT_GT(changeInside(forward, reverse, 0.38f, 0.60f, 0.62f, 0.80f), 20.0) << "the inset shows a picture of its own";
    EXPECT_LT(changeInside(forward, reverse, 0.0f, 0.0f, 0.3f, 0.3f), 5.0) << "the rest of the screen stays put";
}

} // namespace
