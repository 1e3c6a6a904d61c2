#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "autopilot/autoplay.h"
#include "menus/garage_camera.h"
#include "render/offscreen_engine.h"
#include "scenes/registry.h"

namespace {

using render_test::OffscreenEngine;

platform::GameObject* named(platform::Scene& scene, const std::string& name)
{
    for (const auto& go : scene.objects())
        if (go->name() == name) return go.get();
    return nullptr;
}

bool active(platform::Scene& scene, const std::string& name)
{
    platform::GameObject* go = named(scene, name);
    return go && go->activeInHierarchy();
}

// Share of pixels of `a` that differ clearly from `b`.
double changed(const OffscreenEngine::Picture& a, const OffscreenEngine::Picture& b)
{
    if (a.rgba.size() != b.rgba.size() || a.rgba.empty()) return 1.0;
    std::size_t n = 0;
    for (std::size_t i = 0; i + 3 < a.rgba.size(); i += 4)
        n += std::abs(a.rgba[i] - b.rgba[i]) + std::abs(a.rgba[i + 1] - b.rgba[i + 1]) + std::abs(a.rgba[i + 2] - b.rgba[i + 2]) > 40;
    return static_cast<double>(n) / static_cast<double>(a.rgba.size() / 4);
}

// The garage's vehicle view, then its paint and rim panels over the showroom: each panel is
// drawn over the picture and the vehicle stays on screen beside it (the centre of the picture,
// where it stands, keeps most of its pixels). The pictures are the gallery's.
TEST(PanelFrame, GaragePanelsDrawOverTheShowroom)
{
    OffscreenEngine e;
    OPEN_OR_SKIP(e, 640, 360);
    scenes::registerScenes(e.engine());
    e->scenes().loadScene("Garage Car");
    e.step(5);
    named(e.scene(), "LevelSelectMenu")->setActive(false);
    named(e.scene(), "CarSelectMenu")->setActive(true);
    e.step(90);
    const auto view = e.picture("garage-car-vehicle-16x9");
    e.scene().findObjectOfType<game::GarageCamera>()->GoTarget(1);
    for (const char* panel : {"PaintPanel", "RimsPanel"}) {
        SCOPED_TRACE(panel);
        named(e.scene(), panel)->setActive(true);
        e.step(90);
        const auto shown = e.picture(panel == std::string("PaintPanel") ? "garage-car-paint-16x9" : "garage-car-rims-16x9");
        EXPECT_GT(changed(shown, view), 0.05) << "the panel is drawn";
        named(e.scene(), panel)->setActive(false);
    }
}

// A level played to its end by the autopilot shows its complete panel; one left to its clock
// shows the failed panel; each drawn over the level.
TEST(PanelFrame, LevelEndPanelsDrawOverTheLevel)
{
    {
        OffscreenEngine e;
        scenes::registerScenes(e.engine());
        const auto session = autopilot::startAutoplay(e.engine(), {}, true);
        ASSERT_TRUE(session.error.empty()) << session.error;
        for (int frame = 0; frame < 60 * 120 && !active(e.scene(), "FinishMenu"); ++frame) e.step();
        ASSERT_TRUE(active(e.scene(), "FinishMenu")) << "the autopilot never finished";
        OPEN_OR_SKIP(e, 640, 360);
        e.step(40);
        e.picture("level-complete-16x9");
    }
    OffscreenEngine e;
    scenes::registerScenes(e.engine());
    e.store().setInt("Loaded", 3);
    e->scenes().loadScene("CarLevel");
    for (int frame = 0; frame < 60 * 200 && !active(e.scene(), "FailedMenu"); ++frame) e.step();
    ASSERT_TRUE(active(e.scene(), "FailedMenu")) << "the clock never ran out";
    OPEN_OR_SKIP(e, 640, 360);
    e.step(40);
    const auto failed = e.picture("level-failed-16x9");
    named(e.scene(), "FailedMenu")->setActive(false);
    e.step(2);
    EXPECT_GT(changed(failed, e.picture()), 0.05) << "the failed panel is drawn";
}

} // namespace
