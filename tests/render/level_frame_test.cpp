#include <gtest/gtest.h>

#include "platform/render/mesh_renderer.h"
#include "progress/parking_manager.h"
#include "render/offscreen_engine.h"
#include "autopilot/autoplay.h"
#include "scenes/registry.h"

namespace {

int greenPixels(const render_test::OffscreenEngine::Picture& p)
{
    int n = 0;
    for (std::size_t i = 0; i + 3 < p.rgba.size(); i += 4) {
        const int r = p.rgba[i], g = p.rgba[i + 1], b = p.rgba[i + 2];
        n += (g > 150 && r < 45 && b < 45) ? 1 : 0; // the marker's pure green, not a green button
    }
    return n;
}

// Drives the first car level headless with the autopilot until the car holds the parking
// place, then draws that moment: the marker's green must be on screen.
TEST(LevelFrame, ParkingMarkerShowsGreenWhileHeld)
{
    render_test::OffscreenEngine e;
    scenes::registerScenes(e.engine());
    const auto session = autopilot::startAutoplay(e.engine(), {}, true);
    ASSERT_TRUE(session.error.empty()) << session.error;
    bool held = false;
    for (int frame = 0; frame < 60 * 90 && !held; ++frame) {
        e.step();
        // Looked up each frame: the level scene loads twice at its start.
        const auto* manager = e.scene().findObjectOfType<game::ParkingManager>();
        held = manager && manager->ParkRenderer && manager->ParkRenderer->material &&
               manager->ParkRenderer->material->color == platform::Color{0, 1, 0, 1};
    }
    ASSERT_TRUE(held) << "the autopilot never held the place";
    OPEN_OR_SKIP(e, 640, 360);
    e.step();
    const auto p = e.picture("held");
    EXPECT_GT(greenPixels(p), 300) << "the held marker is green on screen";
}

TEST(LevelFrame, CarLevelFrameIsNotOneFlatColour)
{
    render_test::OffscreenEngine e;
    OPEN_OR_SKIP(e, 320, 180);
    scenes::registerScenes(e.engine());
    e->scenes().loadScene("CarLevel");
    e.step(30);
    const auto p = e.picture("carlevel");
    int differing = 0;
    for (std::size_t i = 4; i + 3 < p.rgba.size(); i += 4)
        differing += (std::abs(p.rgba[i] - p.rgba[0]) + std::abs(p.rgba[i + 1] - p.rgba[1]) + std::abs(p.rgba[i + 2] - p.rgba[2])) > 30;
    EXPECT_GT(differing, p.width * p.height / 4);
    EXPECT_LT(e.window->stats().drawCalls, 150);
}

} // namespace
