#include <set>

#include <gtest/gtest.h>

#include "platform/render/camera.h"
#include "platform/render/light.h"
#include "platform/render/mesh_renderer.h"
#include "platform/ui/widgets.h"
#include "render/offscreen_engine.h"
#include "scenes/demo_scene.h"
#include "scenes/failure_screen.h"
#include "scenes/registry.h"

namespace {

using platform::Color;
using platform::Vec3;
using render_test::OffscreenEngine;

platform::Camera& camera(platform::Scene& scene, Vec3 pos, Vec3 target, const char* name = "Camera")
{
    auto& go = scene.createObject(name);
    go.transform().setPosition(pos);
    go.transform().lookAt(target);
    return go.addComponent<platform::Camera>();
}

platform::MeshRenderer& box(platform::Scene& scene, Vec3 pos, Vec3 size, const platform::MaterialPtr& mat,
                            const platform::MeshPtr& mesh = nullptr)
{
    auto& go = scene.createObject("Box");
    go.transform().setPosition(pos);
    auto& r = go.addComponent<platform::MeshRenderer>();
    r.mesh = mesh ? mesh : platform::makeBox(size);
    r.material = mat;
    return r;
}

/// A flat colour the lights leave as it is.
platform::MaterialPtr unlit(const char* name, Color color)
{
    auto m = platform::makeMaterial(name, color);
    m->unlit = true;
    return m;
}

void sun(platform::Scene& scene)
{
    auto& go = scene.createObject("Sun");
    go.transform().setEulerAngles({50, 30, 0});
    go.addComponent<platform::Light>().type = platform::LightType::Directional;
}

/// Share of the picture's pixels whose colour is clearly `channel`-dominant (0 red, 1 green, 2 blue).
double share(const OffscreenEngine::Picture& p, int channel, int x0, int x1)
{
    int hits = 0, total = 0;
    for (int y = 0; y < p.height; ++y)
        for (int x = x0; x < x1; ++x) {
            const auto* c = p.at(x, y);
            const int v = c[channel], o1 = c[(channel + 1) % 3], o2 = c[(channel + 2) % 3];
            hits += (v > 90 && v > o1 * 2 && v > o2 * 2) ? 1 : 0;
            ++total;
        }
    return total ? static_cast<double>(hits) / total : 0.0;
}

TEST(Renderer, DemoSceneFrameHasDetailAndTheHud)
{
    OffscreenEngine e;
    OPEN_OR_SKIP(e, 640, 360);
    scenes::registerScenes(e.engine());
    e->scenes().loadScene("RenderDemo");
    e.step(3);
    const auto p = e.picture();
    ASSERT_EQ(p.width, 640);
    ASSERT_EQ(p.height, 360);
    std::set<std::uint32_t> colours;
    for (std::size_t i = 0; i < p.rgba.size(); i += 4)
        colours.insert((p.rgba[i] >> 3) << 10 | (p.rgba[i + 1] >> 3) << 5 | (p.rgba[i + 2] >> 3));
    EXPECT_GT(colours.size(), 200u) << "a lit scene is not a handful of flat colours";
    const auto& stats = e.window->stats();
    EXPECT_GT(stats.instances, 100);
    EXPECT_LT(stats.drawCalls, 150) << "identical meshes and materials must share draw calls";
    EXPECT_GT(stats.uiDrawCalls, 0);
}

TEST(Renderer, NightIsDarkerThanDay)
{
    OffscreenEngine e;
    OPEN_OR_SKIP(e);
    scenes::registerScenes(e.engine());
    e->scenes().loadScene("RenderDemo");
    e.step(2);
    const double day = e.picture("day").meanLuminance();
    scenes::setDemoNight(e.engine(), true);
    e.step(2);
    const double night = e.picture("night").meanLuminance();
    EXPECT_LT(night, day * 0.5) << "day " << day << ", night " << night;
    EXPECT_GT(night, 2.0) << "lamps, headlights and the HUD still show";
}

TEST(Renderer, MaterialColourChangeShowsOnEveryRendererSharingIt)
{
    OffscreenEngine e;
    OPEN_OR_SKIP(e, 200, 100);
    auto& s = e.scene();
    sun(s);
    camera(s, {0, 0, -6}, {0, 0, 0});
    auto mat = unlit("Shared", Color::white());
    box(s, {-1.2f, 0, 0}, {2, 2, 2}, mat);
    box(s, {1.2f, 0, 0}, {2, 2, 2}, mat);
    e.step();
    EXPECT_LT(share(e.picture(), 0, 0, 200), 0.01);
    mat->color = {0.9f, 0.05f, 0.05f, 1};
    e.step();
    const auto p = e.picture("material");
    EXPECT_GT(share(p, 0, 0, 100), 0.06);
    EXPECT_GT(share(p, 0, 100, 200), 0.06);
}

TEST(Renderer, PositiveXIsOnTheRightOfTheScreen)
{
    OffscreenEngine e;
    OPEN_OR_SKIP(e, 200, 100);
    auto& s = e.scene();
    camera(s, {0, 0, -8}, {0, 0, 0});
    auto red = unlit("Red", {1, 0, 0, 1});
    auto blue = unlit("Blue", {0, 0, 1, 1});
    box(s, {2.5f, 0, 0}, {1.5f, 1.5f, 1.5f}, red);
    box(s, {-2.5f, 0, 0}, {1.5f, 1.5f, 1.5f}, blue);
    e.step();
    const auto p = e.picture("right");
    EXPECT_GT(share(p, 0, 100, 200), 0.02);
    EXPECT_LT(share(p, 0, 0, 100), 0.001);
    EXPECT_GT(share(p, 2, 0, 100), 0.02);
    EXPECT_LT(share(p, 2, 100, 200), 0.001);
}

TEST(Renderer, CamerasDrawInDepthOrderAndOnlyWhenEnabled)
{
    OffscreenEngine e;
    OPEN_OR_SKIP(e, 200, 100);
    auto& s = e.scene();
    auto red = unlit("Red", {1, 0, 0, 1});
    auto green = unlit("Green", {0, 1, 0, 1});
    box(s, {0, 0, 0}, {20, 20, 0.2f}, red);
    box(s, {0, 0, 50}, {200, 200, 0.2f}, green);
    // Looks at the red wall from the front, fills the screen.
    auto& front = camera(s, {0, 0, -3}, {0, 0, 0}, "Front");
    front.depth = 0;
    // Drawn later, in the right half only, from behind the red wall towards the green one.
    auto& back = camera(s, {0, 0, 10}, {0, 0, 50}, "Back");
    back.depth = 1;
    back.rect = {0.5f, 0, 0.5f, 1};
    e.step();
    auto p = e.picture("cameras");
    EXPECT_GT(share(p, 0, 0, 100), 0.9);
    EXPECT_GT(share(p, 1, 100, 200), 0.9);
    back.depth = -1; // now drawn first, so the full-screen red one covers it
    e.step();
    p = e.picture();
    EXPECT_GT(share(p, 0, 100, 200), 0.9);
    front.setEnabled(false);
    back.rect = {0, 0, 1, 1};
    e.step();
    EXPECT_GT(share(e.picture(), 1, 0, 200), 0.9);
    EXPECT_EQ(e.window->stats().cameras, 1);
}

TEST(Renderer, AnInsetCameraSharesTheFramesShadowMap)
{
    OffscreenEngine e;
    OPEN_OR_SKIP(e, 200, 100);
    auto& s = e.scene();
    sun(s);
    auto white = platform::makeMaterial("Ground", {0.9f, 0.9f, 0.9f, 1});
    box(s, {0, 0, 0}, {40, 0.02f, 40}, white);
    box(s, {0, 2, 0}, {2, 4, 2}, platform::makeMaterial("Post", {0.5f, 0.5f, 0.5f, 1}));
    camera(s, {0, 12, -14}, {0, 0, 0}, "Main");
    // The inset looks straight down on the post and the ground round it.
    auto& inset = camera(s, {0, 25, 0.01f}, {0, 0, 0}, "Inset");
    inset.depth = 1;
    inset.rect = {0.5f, 0, 0.5f, 1};
    auto insetLuminance = [&] {
        const auto p = e.picture();
        double sum = 0;
        for (int y = 0; y < p.height; ++y)
            for (int x = p.width / 2; x < p.width; ++x) sum += p.at(x, y)[0] + p.at(x, y)[1] + p.at(x, y)[2];
        return sum / (p.height * p.width / 2);
    };
    e->quality().setLevel(3);
    e.step();
    EXPECT_EQ(e.window->stats().shadowDrawCalls, 1) << "one shadow pass a frame, not one per camera";
    const double shadowed = insetLuminance();
    e->quality().setLevel(0); // no shadow map
    e.step();
    EXPECT_LT(shadowed, insetLuminance() - 2.0) << "the inset shows the post's shadow from the shared map";
}

TEST(Renderer, TheShadowMapIsKeptUntilACasterOrTheSquareMoves)
{
    OffscreenEngine e;
    OPEN_OR_SKIP(e, 200, 100);
    auto& s = e.scene();
    sun(s);
    box(s, {0, 0, 0}, {40, 0.02f, 40}, platform::makeMaterial("Ground", {0.9f, 0.9f, 0.9f, 1}));
    auto& post = box(s, {0, 2, 0}, {2, 4, 2}, platform::makeMaterial("Post", {0.5f, 0.5f, 0.5f, 1}));
    auto& cam = camera(s, {0, 25, 0.01f}, {0, 0, 0}, "Above"); // the post's shadow in full view
    e->quality().setLevel(3);
    auto redrawn = [&] {
        e.step();
        return e.window->stats().shadowRedraws;
    };
    EXPECT_EQ(redrawn(), 1);
    const double shadowed = e.picture().meanLuminance();
    EXPECT_EQ(redrawn(), 0) << "nothing moved";
    EXPECT_DOUBLE_EQ(e.picture().meanLuminance(), shadowed) << "the kept map draws the same picture";
    post.castShadows = false;
    EXPECT_EQ(redrawn(), 1) << "a caster fewer";
    EXPECT_NE(e.picture().meanLuminance(), shadowed) << "its shadow is gone, not kept from the old map";
    post.castShadows = true;
    post.transform().setPosition({1, 2, 0});
    EXPECT_EQ(redrawn(), 1) << "a caster moved";
    post.transform().setPosition({1.0005f, 2, 0});
    EXPECT_EQ(redrawn(), 0) << "half a millimetre is a vehicle trembling at rest";
    cam.transform().setPosition({6, 25, 0.01f});
    EXPECT_EQ(redrawn(), 1) << "the shadowed square follows the camera";
}

TEST(Renderer, AnInsetThatMayLagShowsItsOwnPictureBetweenRedraws)
{
    OffscreenEngine e;
    OPEN_OR_SKIP(e, 200, 100);
    auto& s = e.scene();
    auto red = unlit("Red", {1, 0, 0, 1});
    auto far = unlit("Far", {0, 1, 0, 1});
    box(s, {0, 0, 0}, {20, 20, 0.2f}, red);
    box(s, {0, 0, 50}, {200, 200, 0.2f}, far);
    camera(s, {0, 0, -3}, {0, 0, 0}, "Front");
    auto& inset = camera(s, {0, 0, 10}, {0, 0, 50}, "Inset");
    inset.depth = 1;
    inset.rect = {0.5f, 0, 0.5f, 1};
    inset.redrawEvery = 3;
    // Per frame: the far wall's colour before it, whether the inset is on, the channel the
    // right half must show and whether the inset was drawn anew.
    struct Frame {
        Color wall;
        bool on;
        int rightChannel;
        int redraws;
    };
    const Color green{0, 1, 0, 1}, blue{0, 0, 1, 1};
    const Frame frames[] = {
        {green, true, 1, 1}, // first sight: drawn
        {blue, true, 1, 0},  // the kept picture, not the main view beneath it
        {blue, true, 1, 0},
        {blue, true, 2, 1},  // third frame: drawn anew
        {green, false, 0, 0}, // off: the main view shows through
        {green, true, 1, 1},  // back on: a picture from before is stale, drawn at once
    };
    for (std::size_t i = 0; i < std::size(frames); ++i) {
        const Frame& f = frames[i];
        far->color = f.wall;
        inset.setEnabled(f.on);
        e.step();
        const auto p = e.picture();
        EXPECT_GT(share(p, f.rightChannel, 100, 200), 0.9) << "frame " << i;
        EXPECT_GT(share(p, 0, 0, 100), 0.9) << "frame " << i << ": the main view is drawn every frame";
        EXPECT_EQ(e.window->stats().insetRedraws, f.redraws) << "frame " << i;
    }
}

TEST(Renderer, FarClipHidesWhatLiesBeyondIt)
{
    OffscreenEngine e;
    OPEN_OR_SKIP(e, 100, 100);
    auto& s = e.scene();
    auto& cam = camera(s, {0, 0, 0}, {0, 0, 1});
    e->renderSettings().fog = false; // the clip, not the haze before it
    auto red = unlit("Red", {1, 0, 0, 1});
    box(s, {0, 0, 120}, {400, 400, 1}, red);
    e.step();
    EXPECT_GT(share(e.picture("far"), 0, 0, 100), 0.9);
    cam.farClipPlane = 100;
    e.step();
    EXPECT_LT(share(e.picture(), 0, 0, 100), 0.01);
}

// Batches the fog or the shadowed square cannot reach are drawn without them; these are the
// batches that only partly reach them.
TEST(Renderer, FogReachesABatchWhoseFarthestInstanceLiesInIt)
{
    OffscreenEngine e;
    OPEN_OR_SKIP(e, 200, 100);
    auto& s = e.scene();
    camera(s, {0, 0, 0}, {0, 0, 1});
    auto& rs = e->renderSettings();
    rs.fog = true;
    rs.fogStart = 20.0f;
    rs.fogEnd = 60.0f;
    rs.fogColor = {0, 0, 1, 1};
    auto red = unlit("Red", {1, 0, 0, 1});
    auto mesh = platform::makeBox({1, 1, 1});
    // One mesh and one material: one batch, its near instance wholly before the fog.
    box(s, {-2.5f, 0, 8}, {}, red, mesh).transform().setLocalScale({1.5f, 1.5f, 1.5f});
    box(s, {16, 0, 50}, {}, red, mesh).transform().setLocalScale({12, 12, 12});
    e.step();
    const auto p = e.picture("fog");
    EXPECT_GT(share(p, 0, 0, 100), 0.02) << "the near box is red";
    EXPECT_LT(share(p, 0, 100, 200), 0.001) << "the far box is hazed";
    EXPECT_GT(share(p, 2, 100, 200), 0.02);
}

TEST(Renderer, AShadowFallsOnAReceiverReachingIntoTheSquareFromFarOff)
{
    OffscreenEngine e;
    OPEN_OR_SKIP(e, 200, 100);
    auto& s = e.scene();
    sun(s);
    e->quality().setLevel(3);
    // A strip whose middle lies 45 m off the camera's look point, well outside the shadowed
    // square, with a post casting on its near end.
    box(s, {45, 0, 0}, {100, 0.02f, 12}, platform::makeMaterial("Strip", {0.9f, 0.9f, 0.9f, 1}));
    auto& post = box(s, {0, 3, 0}, {1.5f, 6, 1.5f}, platform::makeMaterial("Post", {0.5f, 0.5f, 0.5f, 1}));
    camera(s, {0, 14, 0.01f}, {0, 0, 0});
    auto darkPixels = [](const OffscreenEngine::Picture& p) {
        int n = 0;
        for (int y = 0; y < p.height; ++y)
            for (int x = 0; x < p.width; ++x) n += p.at(x, y)[0] < 140 ? 1 : 0;
        return n;
    };
    e.step();
    const int withShadow = darkPixels(e.picture("strip"));
    post.castShadows = false;
    e.step();
    EXPECT_GT(withShadow, darkPixels(e.picture("strip-unshadowed")) + 50) << "the strip took the post's shadow";
}

TEST(Renderer, IdenticalMeshAndMaterialDrawInOneCall)
{
    OffscreenEngine e;
    OPEN_OR_SKIP(e, 160, 90);
    auto& s = e.scene();
    e->quality().setLevel(0); // no shadow pass
    camera(s, {0, 30, -30}, {0, 0, 0});
    auto mesh = platform::makeBox({0.5f, 0.5f, 0.5f});
    auto mat = platform::makeMaterial("Crate", {0.7f, 0.5f, 0.3f, 1});
    for (int x = 0; x < 20; ++x)
        for (int z = 0; z < 20; ++z) box(s, {x - 10.0f, 0, z - 10.0f}, {}, mat, mesh);
    e.step();
    const auto& st = e.window->stats();
    EXPECT_EQ(st.instances, 400);
    EXPECT_EQ(st.sceneDrawCalls, 2) << "one for the crates, one for the sky";
}

TEST(Renderer, IntensityMakesALightMaterialGlow)
{
    OffscreenEngine e;
    OPEN_OR_SKIP(e, 100, 100);
    auto& s = e.scene();
    camera(s, {0, 0, -3}, {0, 0, 0});
    auto brake = platform::makeMaterial("BrakeLight", {0.8f, 0.05f, 0.05f, 1});
    brake->setFloat("_Intensity", 0.1f);
    box(s, {0, 0, 0}, {4, 4, 0.2f}, brake);
    e->renderSettings().ambientLight = {0.2f, 0.2f, 0.2f, 1};
    e.step();
    const int dim = e.picture().at(50, 50)[0];
    brake->setFloat("_Intensity", 0.4343f);
    e.step();
    const int bright = e.picture().at(50, 50)[0];
    EXPECT_GT(bright, dim + 40) << dim << " -> " << bright;
}

TEST(Renderer, ClickedButtonIsTheOneDrawnThere)
{
    OffscreenEngine e;
    OPEN_OR_SKIP(e, 640, 360);
    auto& s = e.scene();
    auto& canvas = s.createObject("Canvas");
    canvas.addComponent<platform::RectTransform>().stretch();
    canvas.addComponent<platform::Canvas>();
    auto& btn = s.createObject("Go", &canvas);
    auto& rt = btn.addComponent<platform::RectTransform>();
    rt.anchorMin = rt.anchorMax = {1, 0};
    rt.pivot = {1, 0};
    rt.anchoredPosition = {-40, 40};
    rt.sizeDelta = {200, 120};
    btn.addComponent<platform::Image>().color = {0.1f, 0.8f, 0.2f, 1};
    auto& button = btn.addComponent<platform::Button>();
    int clicks = 0;
    button.onClick.add([&] { ++clicks; });
    e.step();
    // Reference 1280x720 at 640x360: scale 0.5, so the button spans x 520..620, y 20..80 from the bottom.
    auto p = e.picture();
    const auto* c = p.at(570, 360 - 50);
    EXPECT_GT(c[1], 150);
    EXPECT_LT(c[0], 80);
    e->input().fingerDown(3, {570, 50});
    e.step();
    const int pressedGreen = e.picture().at(570, 360 - 50)[1];
    EXPECT_LT(pressedGreen, c[1] - 20) << "a pressed button darkens";
    e->input().fingerUp(3);
    e.step();
    EXPECT_EQ(clicks, 1);
    e.tap({100, 300}); // nothing there
    EXPECT_EQ(clicks, 1);
}

} // namespace

namespace {

// The UI is drawn into a picture of its own and laid over later frames: it must follow every
// change (a moved panel leaves nothing behind, a new colour shows at once) and a frame drawn
// from the kept picture must be the frame a fresh draw would give.
TEST(Renderer, KeptUiPictureFollowsEveryChange)
{
    OffscreenEngine e;
    OPEN_OR_SKIP(e, 640, 360);
    auto& s = e.scene();
    camera(s, {0, 1, -5}, {0, 1, 0});
    auto& canvas = s.createObject("Canvas");
    canvas.addComponent<platform::RectTransform>().stretch();
    canvas.addComponent<platform::Canvas>();
    auto& panel = s.createObject("Panel", &canvas);
    auto& rt = panel.addComponent<platform::RectTransform>();
    rt.anchorMin = rt.anchorMax = rt.pivot = {0, 0};
    rt.anchoredPosition = {40, 40};
    rt.sizeDelta = {300, 200};
    auto& image = panel.addComponent<platform::Image>();
    image.color = {0.9f, 0.1f, 0.1f, 1};
    // At 640x360 the reference is halved: the panel covers x 20..170, y 20..120 from the bottom.
    auto red = [](const OffscreenEngine::Picture& p, int x, int y) {
        const auto* c = p.at(x, 360 - y);
        return c[0] > 150 && c[1] < 80;
    };
    e.step();
    const auto first = e.picture();
    e.step();
    const auto kept = e.picture();
    EXPECT_EQ(first.rgba, kept.rgba) << "an unchanged UI looks the same from the kept picture";
    EXPECT_TRUE(red(kept, 60, 60));

    rt.anchoredPosition = {400, 40}; // now x 200..350
    e.step();
    auto moved = e.picture();
    EXPECT_FALSE(red(moved, 60, 60)) << "the old place shows no trace of the panel";
    EXPECT_TRUE(red(moved, 260, 60));

    image.color = {0.1f, 0.1f, 0.9f, 1};
    e.step();
    const auto recoloured = e.picture();
    EXPECT_GT(recoloured.at(260, 360 - 60)[2], 150) << "a new colour shows in the next frame";
}

// A data fault quoting megabytes (a level's name) took the failure screen 9.5 GB and no frame ever
// finished: the screen quotes a few lines and lays its texts out once, not every frame.
TEST(Renderer, AFailureScreenQuotesAFewLinesAndLaysThemOutOnce)
{
    OffscreenEngine e;
    OPEN_OR_SKIP(e, 640, 360);
    const std::string message = "levels/car.json: level 0 (\"" + std::string(1'000'000, 'n') + "\"): field 'course': missing";
    e->scenes().registerScene("Broken", [&](platform::Scene& s) { scenes::buildFailureScreen(s, "Broken", message); });
    e->scenes().loadScene("Broken");
    e.step(2);
    const platform::GameObject* detail = e.scene().find("FailureCanvas/Failure/Detail");
    ASSERT_NE(detail, nullptr);
    EXPECT_LT(detail->getComponent<platform::Text>()->text.size(), 500u);
    e.step();
    EXPECT_EQ(e.window->stats().textLayouts, 0) << "the texts did not change";
    EXPECT_FALSE(e.window->stats().uiRedrawn);
}

} // namespace
