#include <gtest/gtest.h>

#include "platform/render/camera.h"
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

namespace {

// The saved resolution asks for 1920 x 1080 full screen; a display of another shape keeps its
// own mode, and the level's picture must take that shape rather than be squashed to 16:9.
TEST(LevelFrame, ThePictureTakesTheShapeOfTheScreen)
{
    render_test::OffscreenEngine e;
    OPEN_OR_SKIP(e, 320, 180);
    scenes::registerScenes(e.engine());
    e.store().setInt("Resolution", 1080);
    e.store().setInt("Loaded", 3); // the second pass of the level's double load
    e->scenes().loadScene("CarLevel");
    e.step(2);
    const struct {
        const char* shape;
        int width, height;
    } screens[] = {{"4:3", 400, 300}, {"16:9", 480, 270}, {"19.5:9", 520, 240}, {"21:9", 560, 240}};
    for (const auto& s : screens) {
        SCOPED_TRACE(s.shape);
        e->screen().setResolution(s.width, s.height, true);
        e.step();
        const auto* camera = e.scene().findWithTag("MainCamera")->getComponent<platform::Camera>();
        const platform::Mat4 projection = camera->projectionMatrix();
        EXPECT_NEAR(projection[1][1] / projection[0][0], static_cast<float>(s.width) / static_cast<float>(s.height), 0.01f)
            << "a circle on screen must stay round";
    }
}

// A camera that insists on an aspect of its own is letterboxed, not stretched.
TEST(LevelFrame, AForcedAspectIsLetterboxed)
{
    render_test::OffscreenEngine e;
    OPEN_OR_SKIP(e, 400, 300);
    e->scenes().registerScene("View", [](platform::Scene& scene) {
        auto& camera = scene.createObject("Camera").addComponent<platform::Camera>();
        camera.setAspect(16.0f / 9.0f);
    });
    e->scenes().loadScene("View");
    e.step(2);
    const auto p = e.picture("letterbox");
    ASSERT_EQ(p.height, 300);
    // 400 / (16 / 9) = 225 rows of picture, 37 dark rows above and below.
    const auto lum = [&](int y) { const auto* px = p.at(200, y); return px[0] + px[1] + px[2]; };
    EXPECT_LT(lum(10), 60) << "the bar above";
    EXPECT_LT(lum(290), 60) << "the bar below";
    EXPECT_NE(lum(100), lum(10)) << "the picture between";
    const auto* camera = e.scene().findObjectOfType<platform::Camera>();
    const platform::Mat4 projection = camera->projectionMatrix();
    EXPECT_NEAR(projection[1][1] / projection[0][0], 16.0f / 9.0f, 0.01f);
}

} // namespace
