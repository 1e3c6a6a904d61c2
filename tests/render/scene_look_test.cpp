#include <algorithm>
#include <cctype>
#include <cmath>
#include <tuple>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "cameras/level_sweep.h"
#include "game/saved_keys.h"
#include "game/saved_values.h"
#include "platform/render/camera.h"
#include "render/offscreen_engine.h"
#include "scenes/registry.h"
#include "support/contrast.h"

namespace {

using platform::Vec3;
using render_test::OffscreenEngine;

/// Relative luminance (WCAG) of an sRGB pixel.
double luminance(const std::uint8_t* c) { return support::relativeLuminance(c[0] / 255.0, c[1] / 255.0, c[2] / 255.0); }

/// WCAG contrast between the darkest and the brightest pixel of a region.
double contrastIn(const OffscreenEngine::Picture& p, int x0, int y0, int x1, int y1)
{
    double lo = 1.0, hi = 0.0;
    for (int y = y0; y < y1; ++y)
        for (int x = x0; x < x1; ++x) {
            const double l = luminance(p.at(x, y));
            lo = std::min(lo, l);
            hi = std::max(hi, l);
        }
    return support::contrastRatio(lo, hi);
}

void chooseNight(OffscreenEngine& e, bool night)
{
    e->store().setInt(std::string(game::keys::kNightMode), night ? game::kYes : 0);
    e->store().setInt(std::string(game::keys::kDayNight), night ? 1 : 0);
}

// No scene is one flat colour, by day or by night: the darkest and the brightest few per cent
// of the picture are apart (a picture of one colour, or a cover left on, has no spread).
class EveryScene : public testing::TestWithParam<std::tuple<std::string, bool>> {};

TEST_P(EveryScene, HasContrast)
{
    const auto& [name, night] = GetParam();
    OffscreenEngine e;
    OPEN_OR_SKIP(e, 128, 72);
    scenes::registerScenes(e.engine());
    chooseNight(e, night);
    e->scenes().loadScene(name);
    e.step(30);
    const auto p = e.picture();
    std::vector<double> l;
    for (std::size_t i = 0; i + 3 < p.rgba.size(); i += 4) l.push_back(luminance(&p.rgba[i]));
    std::sort(l.begin(), l.end());
    const double dark = l[l.size() / 50], bright = l[l.size() * 49 / 50];
    EXPECT_GT((bright + 0.05) / (dark + 0.05), 1.5);
}

INSTANTIATE_TEST_SUITE_P(SceneLook, EveryScene, testing::Combine(testing::ValuesIn(scenes::sceneNames()), testing::Bool()),
                         [](const testing::TestParamInfo<EveryScene::ParamType>& param) {
                             std::string n = std::get<0>(param.param) + (std::get<1>(param.param) ? "_night" : "_day");
                             for (char& c : n)
                                 if (!std::isalnum(static_cast<unsigned char>(c))) c = '_';
                             return n;
                         });

// The vehicle map's title sits over the sky; at night it was dark blue on near-black.
TEST(SceneLook, MapTitleReadsByDayAndNight)
{
    for (bool night : {false, true}) {
        OffscreenEngine e;
        OPEN_OR_SKIP(e, 640, 360);
        scenes::registerScenes(e.engine());
        chooseNight(e, night);
        e->scenes().loadScene("MapNew");
        e.step(30);
        // "CHOOSE YOUR VEHICLE": 100 reference pixels below the top centre, at half scale.
        const auto p = e.picture(night ? "map-night" : "map-day");
        EXPECT_GT(contrastIn(p, 180, 38, 460, 62), 4.5) << (night ? "night" : "day");
    }
}

/// Whether `point` is well inside the picture of the camera that draws the level full screen
/// (an inset, as the mini map's, draws over a corner of it).
::testing::AssertionResult inView(platform::Scene& scene, Vec3 point)
{
    const platform::Camera* shown = nullptr;
    for (platform::Camera* cam : scene.findObjectsOfType<platform::Camera>())
        if (cam->isActiveAndEnabled() && cam->rect == platform::Vec4(0, 0, 1, 1) && (!shown || cam->depth >= shown->depth)) shown = cam;
    if (!shown) return ::testing::AssertionFailure() << "no camera draws";
    const platform::Vec4 clip = shown->projectionMatrix() * shown->viewMatrix() * platform::Vec4(point, 1.0f);
    if (clip.w <= 0.0f) return ::testing::AssertionFailure() << "behind the camera";
    if (std::fabs(clip.x / clip.w) > 0.9f || std::fabs(clip.y / clip.w) > 0.9f)
        return ::testing::AssertionFailure() << "outside the picture at " << clip.x / clip.w << ", " << clip.y / clip.w;
    return ::testing::AssertionSuccess();
}

// A level opens on its parking place, in the first frame the vehicle exists, and the opening
// sweep ends with the vehicle in view.
TEST(SceneLook, ALevelOpensOnItsPlaceAndSettlesOnTheVehicle)
{
    for (const char* level : {"CarLevel", "BusLevel", "MainLevel"}) {
        OffscreenEngine e;
        OPEN_OR_SKIP(e, 320, 180);
        scenes::registerScenes(e.engine());
        e->store().setInt(std::string(game::keys::kLoaded), game::kYes); // the pass the player sees of the double load
        e->scenes().loadScene(level);
        platform::GameObject* vehicle = nullptr;
        for (int frame = 0; frame < 120 && !vehicle; ++frame) {
            e.step();
            vehicle = e.scene().findWithTag("Player");
        }
        ASSERT_NE(vehicle, nullptr) << level;
        platform::GameObject* place = e.scene().findWithTag("ParkPlace");
        ASSERT_NE(place, nullptr) << level;
        const auto* sweep = e.scene().findObjectOfType<game::LevelSweep>();
        EXPECT_TRUE(inView(e.scene(), place->transform().position())) << level << ": the parking place";
        ASSERT_NE(sweep, nullptr) << level;
        for (int frame = 0; frame < 600 && sweep->sweeping(); ++frame) e.step();
        e.step();
        EXPECT_TRUE(inView(e.scene(), vehicle->transform().position())) << level << ": the vehicle";
    }
}

} // namespace

namespace {

// The vehicle card names the vehicle on show readably, owned or locked, over the showroom.
TEST(SceneLook, GarageCardReadsOwnedAndLocked)
{
    OffscreenEngine e;
    OPEN_OR_SKIP(e, 640, 360);
    scenes::registerScenes(e.engine());
    e->scenes().loadScene("Garage Car");
    e.step(2);
    e.click(*e.scene().find("GarageCanvas/LevelSelectMenu/Level0"));
    for (const char* state : {"garage-card-owned", "garage-card-locked"}) {
        e.step(10);
        const auto p = e.picture(state);
        // The name: the card's top line, 132 reference pixels tall from 18 above the bottom.
        EXPECT_GT(contrastIn(p, 230, 290, 410, 306), 4.5) << state;
        e.click(*e.scene().find("GarageCanvas/CarSelectMenu/NextButton"));
    }
}

} // namespace
