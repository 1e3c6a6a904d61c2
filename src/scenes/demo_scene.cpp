/*
 * Builds a parking-lot scene from generated meshes and plain-coloured materials, and gives it a
 * day look and a night look. The builder lays down ground, cars, props, lamp posts and HUD through
 * small helpers, then attaches one component that animates the HUD and connects the toggle to the
 * day and night switch. That switch finds the objects it turns on and off by name, so the names
 * given while building must match the ones it looks for. The build ends by applying the day look,
 * once those objects exist.
 */
#include "scenes/demo_scene.h"

#include <cmath>
#include <string>

#include "platform/engine.h"
#include "platform/render/camera.h"
#include "platform/render/light.h"
#include "platform/render/mesh_renderer.h"
#include "platform/scene/scene.h"
#include "platform/strings.h"
#include "platform/ui/widgets.h"

namespace scenes {

using platform::Color;
using platform::GameObject;
using platform::MaterialPtr;
using platform::MeshPtr;
using platform::Vec2;
using platform::Vec3;
using platform::makeMaterial;

namespace {

// Position, angles and scale are local to the parent; with a null parent they are world values.
// Mesh and material come from the caller, so repeated parts can share them.
GameObject& part(platform::Scene& scene, const std::string& name, GameObject* parent, const MeshPtr& mesh, const MaterialPtr& mat,
                 Vec3 position, Vec3 euler = {0, 0, 0}, Vec3 scale = {1, 1, 1})
{
    GameObject& go = scene.createObject(name, parent);
    go.transform().setLocalPosition(position);
    go.transform().setLocalEulerAngles(euler);
    go.transform().setLocalScale(scale);
    auto& r = go.addComponent<platform::MeshRenderer>();
    r.mesh = mesh;
    r.material = mat;
    return go;
}

/// Meshes and materials every car shares, so a lot of cars stays a handful of draw calls.
struct CarKit {
    MeshPtr body = platform::makeRoundedBox({1.8f, 0.62f, 4.2f}, 0.12f);
    MeshPtr cabin = platform::makeRoundedBox({1.56f, 0.58f, 2.1f}, 0.1f);
    // Slightly wider and longer than the cabin but lower. At the same centre it stands out 0.02 on
    // each side, and 0.07 of painted cabin remains visible above and below it as roof and sill.
    MeshPtr glass = platform::makeBox({1.6f, 0.44f, 2.14f});
    MeshPtr wheel = platform::makeCylinder(0.36f, 0.26f, 14);
    MeshPtr hub = platform::makeCylinder(0.2f, 0.28f, 10);
    MeshPtr lamp = platform::makeBox({0.36f, 0.14f, 0.06f});
    MeshPtr bumper = platform::makeBox({1.84f, 0.2f, 0.16f});
    MaterialPtr tyre = makeMaterial("Tyre", {0.08f, 0.08f, 0.09f, 1});
    MaterialPtr rim = makeMaterial("Rim", {0.75f, 0.76f, 0.78f, 1});
    MaterialPtr window = makeMaterial("Glass", {0.16f, 0.22f, 0.3f, 1});
    MaterialPtr head = makeMaterial("HeadLight", {1.0f, 0.97f, 0.86f, 1});
    MaterialPtr brake = makeMaterial("BrakeLight", {0.9f, 0.08f, 0.06f, 1});
    MaterialPtr trim = makeMaterial("Trim", {0.18f, 0.18f, 0.2f, 1});
    // The material is shared, so this one setting covers the brake lamps of every car built from
    // the kit.
    CarKit() { brake->setFloat("_Intensity", 0.1f); }
};

// The car's origin is on the ground at its centre, and its front points along +z before the
// heading turns it. The parts are children of the root, so moving the root moves the whole car.
GameObject& car(platform::Scene& scene, const CarKit& kit, const std::string& name, const MaterialPtr& paint, Vec3 pos, float heading)
{
    GameObject& root = scene.createObject(name);
    root.transform().setPosition(pos);
    root.transform().setEulerAngles({0, heading, 0});
    part(scene, "Body", &root, kit.body, paint, {0, 0.62f, 0});
    // The cabin spans 0.91 to 1.49 in height and the body ends at 0.93, so they overlap by 0.02
    // and no gap shows between them.
    part(scene, "Cabin", &root, kit.cabin, paint, {0, 1.2f, -0.25f});
    part(scene, "Glass", &root, kit.glass, kit.window, {0, 1.2f, -0.25f}, {0, 0, 0}, {1.0f, 1.0f, 1.0f});
    part(scene, "FrontBumper", &root, kit.bumper, kit.trim, {0, 0.42f, 2.12f});
    part(scene, "RearBumper", &root, kit.bumper, kit.trim, {0, 0.42f, -2.12f});
    // Steps from -1 straight to 1, so x is mirrored for the left and right side and zero is never
    // used.
    for (int side = -1; side <= 1; side += 2) {
        const float x = 0.62f * static_cast<float>(side);
        part(scene, "HeadLight", &root, kit.lamp, kit.head, {x, 0.72f, 2.1f});
        part(scene, "BrakeLight", &root, kit.lamp, kit.brake, {x, 0.74f, -2.1f});
        for (float z : {1.35f, -1.35f}) {
            // The height equals the wheel's radius, 0.36, so the tyre just touches the ground at y
            // = 0.
            auto& w = part(scene, "Wheel", &root, kit.wheel, kit.tyre, {0.82f * static_cast<float>(side), 0.36f, z});
            // Pushed outwards by 0.02 on either side, so the rim shows on the outer face of the
            // tyre.
            part(scene, "Hub", &w, kit.hub, kit.rim, {0.02f * static_cast<float>(side), 0, 0});
        }
    }
    return root;
}

// Both anchors are the same point, so the widget does not stretch with its parent and size is its
// real size. The position is the distance from that anchor to the pivot.
GameObject& uiObject(platform::Scene& scene, const std::string& name, GameObject& parent, Vec2 anchor, Vec2 pivot, Vec2 pos, Vec2 size)
{
    GameObject& go = scene.createObject(name, &parent);
    auto& rt = go.addComponent<platform::RectTransform>();
    rt.anchorMin = rt.anchorMax = anchor;
    rt.pivot = pivot;
    rt.anchoredPosition = pos;
    rt.sizeDelta = size;
    return go;
}

platform::Text& label(platform::Scene& scene, GameObject& parent, const std::string& text, float size, bool bold = true)
{
    GameObject& go = scene.createObject(parent.name() + " Label", &parent);
    go.addComponent<platform::RectTransform>().stretch();
    auto& t = go.addComponent<platform::Text>();
    t.text = text;
    t.fontSize = size;
    t.bold = bold;
    return t;
}

/// Spins the wheels and counts the demo clock, so a few frames differ.
class DemoMotion final : public platform::Component {
public:
    platform::Ref<platform::Text> clock;
    platform::Ref<platform::Image> ring;
    // Both references are used unchecked, so they must be set before the first frame. Everything
    // is computed from the absolute time, so uneven frame lengths do not add up to an error.
    void update() override
    {
        const double t = time().time();
        const int seconds = 95 - static_cast<int>(t);
        // Counts down from 95 seconds: 01:35 at the start, 00:59 after 36 seconds. The clamp to
        // zero holds it at 00:00 afterwards instead of printing negative parts.
        clock->text = platform::format("%02d:%02d", std::max(0, seconds) / 60, std::max(0, seconds) % 60);
        // One full sweep takes four seconds and then starts again: at 5 seconds, 5 / 4 leaves a
        // fraction of 0.25.
        ring->fillAmount = static_cast<float>(std::fmod(t / 4.0, 1.0));
    }
};

platform::MaterialPtr sky(bool night)
{
    auto m = makeMaterial(night ? "NightSky" : "DaySky", night ? Color{0.03f, 0.04f, 0.08f, 1} : Color{0.86f, 0.95f, 1.0f, 1});
    m->setVector("_Top", night ? platform::Vec4{0.01f, 0.015f, 0.05f, 1} : platform::Vec4{0.3f, 0.55f, 0.92f, 1});
    return m;
}

} // namespace

// Works on the engine's current scene rather than on one passed in. Sky, night flag and fog are
// replaced together with the lights, so calling it twice with the same value gives the same look.
void setDemoNight(platform::Engine& engine, bool night)
{
    auto& rs = engine.renderSettings();
    rs.skybox = sky(night);
    rs.night = night;
    rs.fogColor = night ? Color{5 / 255.0f, 5 / 255.0f, 5 / 255.0f, 1} : Color{223 / 255.0f, 247 / 255.0f, 254 / 255.0f, 1};
    platform::Scene& scene = engine.scene();
    // The whole list is walked without stopping at a match, so several objects of the same name
    // would all be switched.
    for (const auto& go : scene.objects()) {
        if (go->name() == "Sun") go->setActive(!night);
        if (go->name() == "NightLights") go->setActive(night);
    }
}

void buildRenderDemo(platform::Scene& scene)
{
    platform::Engine& engine = scene.engine();

    auto& camObj = scene.createObject("Main Camera");
    camObj.setTag("MainCamera");
    camObj.transform().setPosition({-7.5f, 6.5f, -13.0f});
    camObj.transform().lookAt({1.0f, 0.5f, 4.0f});
    auto& cam = camObj.addComponent<platform::Camera>();
    cam.farClipPlane = 300.0f;
    cam.fieldOfView = 55.0f;

    auto& sun = scene.createObject("Sun");
    sun.transform().setEulerAngles({48.0f, -35.0f, 0.0f});
    auto& sunLight = sun.addComponent<platform::Light>();
    sunLight.type = platform::LightType::Directional;
    sunLight.color = {1.0f, 0.96f, 0.88f, 1};
    sunLight.intensity = 1.15f;
    sunLight.shadows = true;

    // Ground: grass all round, asphalt lot, painted bays, kerbs.
    part(scene, "Grass", nullptr, platform::makePlane({400, 400}), makeMaterial("Grass", {0.36f, 0.56f, 0.27f, 1}), {0, -0.02f, 0});
    part(scene, "Asphalt", nullptr, platform::makePlane({44, 34}), makeMaterial("Asphalt", {0.29f, 0.3f, 0.32f, 1}), {0, 0, 4});
    auto lineMesh = platform::makeBox({0.12f, 0.02f, 5.0f});
    auto paint = makeMaterial("Paint", {0.95f, 0.95f, 0.92f, 1});
    // Nine lines, 3 apart from x = -12 to 12, mark eight bays per row with centres from -10.5 to
    // 10.5. The rows are centred at z = 12.5 and z = -2.5.
    for (int row = 0; row < 2; ++row)
        for (int i = 0; i <= 8; ++i)
            part(scene, "Line", nullptr, lineMesh, paint, {-12.0f + 3.0f * static_cast<float>(i), 0.01f, row == 0 ? 12.5f : -2.5f});
    auto kerbMesh = platform::makeBox({44.0f, 0.18f, 0.35f});
    auto kerb = makeMaterial("Kerb", {0.72f, 0.72f, 0.7f, 1});
    // The asphalt is 34 deep around z = 4, so its edges are at 21 and -13, where the two kerbs
    // stand.
    part(scene, "Kerb", nullptr, kerbMesh, kerb, {0, 0.09f, 21.0f});
    part(scene, "Kerb", nullptr, kerbMesh, kerb, {0, 0.09f, -13.0f});

    // The target bay, tinted like the level's parking place.
    auto marker = makeMaterial("ParkMarker", {0.1f, 0.85f, 0.25f, 0.45f});
    marker->transparent = true;
    // Its top is at 0.05, above the painted lines, which end at 0.02. It fills the bay centred at
    // x = 4.5.
    part(scene, "ParkPlace", nullptr, platform::makeBox({2.8f, 0.04f, 5.0f}), marker, {4.5f, 0.03f, 12.5f});

    CarKit kit;
    const Color colours[] = {{0.85f, 0.12f, 0.1f, 1}, {0.12f, 0.35f, 0.8f, 1}, {0.95f, 0.78f, 0.15f, 1}, {0.92f, 0.92f, 0.94f, 1},
                             {0.15f, 0.6f, 0.35f, 1}, {0.2f, 0.2f, 0.22f, 1}};
    std::vector<MaterialPtr> paints;
    for (int i = 0; i < 6; ++i) paints.push_back(makeMaterial("Paint" + std::to_string(i), colours[i]));
    auto& player = car(scene, kit, "Player", paints[0], {0.5f, 0, 5.0f}, 20.0f);
    player.setTag("Player");
    // Centres of the bays that may hold a parked car. 4.5 is left out because the target bay is
    // there.
    const float bays[] = {-10.5f, -7.5f, -4.5f, -1.5f, 1.5f, 7.5f, 10.5f};
    for (int i = 0; i < 7; ++i)
        if (i != 3) car(scene, kit, "Parked", paints[static_cast<std::size_t>(1 + i % 5)], {bays[i], 0, 12.5f}, 180.0f);
    // Every second entry is used, at x = -10.5, -4.5, 1.5 and 7.5 + 3 = 10.5, with paints 2, 4, 0
    // and 2. These cars face +z and the other row faces -z, so both look onto the lane between
    // them.
    for (int i = 0; i < 7; i += 2) car(scene, kit, "Parked", paints[static_cast<std::size_t>((i + 2) % 6)], {bays[i], 0, -2.5f}, 0.0f);

    // Cones and barriers.
    auto cone = platform::makeCone(0.28f, 0.75f, 12);
    auto coneMat = makeMaterial("Cone", {1.0f, 0.45f, 0.08f, 1});
    auto band = platform::makeCylinder(0.19f, 0.1f, 12, true);
    auto white = makeMaterial("White", {0.95f, 0.95f, 0.95f, 1});
    for (int i = 0; i < 5; ++i) {
        auto& c = part(scene, "Cone", nullptr, cone, coneMat, {-4.0f + 1.6f * static_cast<float>(i), 0, 7.2f});
        part(scene, "Band", &c, band, white, {0, 0.38f, 0});
    }
    auto barrier = platform::makeBox({3.0f, 0.5f, 0.3f});
    auto stripes = makeMaterial("Barrier", {0.9f, 0.15f, 0.12f, 1});
    // Turned by 90 degrees, so its 3-unit length runs along z.
    part(scene, "Barrier", nullptr, barrier, stripes, {13.0f, 0.25f, 4.0f}, {0, 90, 0});

    // Trees and buildings at the edge.
    auto trunk = platform::makeCylinder(0.18f, 1.6f, 8, true);
    auto crown = platform::makeCone(1.3f, 3.2f, 9);
    auto bark = makeMaterial("Bark", {0.4f, 0.28f, 0.18f, 1});
    auto leaves = makeMaterial("Leaves", {0.2f, 0.45f, 0.2f, 1});
    for (int i = 0; i < 14; ++i) {
        const float x = -26.0f + 4.0f * static_cast<float>(i);
        // The sine gives an uneven tree line, between z = 23 and 27, that is the same on every
        // run, so frames stay comparable.
        const float z = 25.0f + 2.0f * std::sin(static_cast<float>(i) * 1.7f);
        auto& t = part(scene, "Tree", nullptr, trunk, bark, {x, 0.8f, z});
        // The height is relative to the trunk's centre at 0.8, so the crown's origin is at 1.4, a
        // little below the trunk's top at 1.6.
        part(scene, "Crown", &t, crown, leaves, {0, 0.6f, 0}, {0, static_cast<float>(i) * 23.0f, 0});
    }
    auto block = platform::makeBox({1, 1, 1});
    const Color walls[] = {{0.82f, 0.74f, 0.62f, 1}, {0.62f, 0.68f, 0.74f, 1}, {0.78f, 0.58f, 0.5f, 1}};
    for (int i = 0; i < 6; ++i) {
        // Heights repeat as 6, 9 and 12. The block is a unit cube, so the scale is the building's
        // size, and a centre at half the height puts its foot on the ground.
        const float h = 6.0f + 3.0f * static_cast<float>(i % 3);
        part(scene, "Building", nullptr, block, makeMaterial("Wall" + std::to_string(i % 3), walls[i % 3]),
             {-30.0f + 12.0f * static_cast<float>(i), h * 0.5f, 40.0f}, {0, 0, 0}, {9.0f, h, 8.0f});
    }

    // Lamp posts and headlights, lit at night.
    auto& night = scene.createObject("NightLights");
    auto pole = platform::makeCylinder(0.08f, 5.0f, 8, true);
    auto metal = makeMaterial("Pole", {0.3f, 0.32f, 0.35f, 1});
    auto bulb = makeMaterial("Bulb", {1.0f, 0.9f, 0.7f, 1});
    bulb->emission = {1.0f, 0.88f, 0.6f, 1};
    for (float x : {-14.0f, 14.0f}) {
        // Pole and bulb have no parent, so they stay in place by day; only the lamp's light hangs
        // under NightLights and is switched with it.
        part(scene, "Pole", nullptr, pole, metal, {x, 2.5f, 5.0f});
        part(scene, "Bulb", nullptr, platform::makeSphere(0.25f, 10, 6), bulb, {x, 5.1f, 5.0f});
        auto& l = scene.createObject("Lamp", &night);
        l.transform().setPosition({x, 5.0f, 5.0f});
        auto& light = l.addComponent<platform::Light>();
        light.type = platform::LightType::Point;
        light.color = {1.0f, 0.85f, 0.6f, 1};
        light.intensity = 1.6f;
        light.range = 16.0f;
    }
    for (int side = -1; side <= 1; side += 2) {
        auto& h = scene.createObject("Headlight", &night);
        h.transform().setParent(&player.transform(), false);
        h.transform().setLocalPosition({0.6f * static_cast<float>(side), 0.75f, 2.2f});
        h.transform().setLocalEulerAngles({8.0f, 0, 0});
        auto& light = h.addComponent<platform::Light>();
        light.type = platform::LightType::Spot;
        light.color = {1.0f, 0.96f, 0.85f, 1};
        light.intensity = 2.2f;
        light.range = 24.0f;
        light.spotAngle = 50.0f;
    }
    night.setActive(false);

    // HUD.
    auto& canvasObj = scene.createObject("Canvas");
    canvasObj.addComponent<platform::RectTransform>().stretch();
    canvasObj.addComponent<platform::Canvas>();

    auto& top = uiObject(scene, "TopBar", canvasObj, {0.5f, 1}, {0.5f, 1}, {0, -16}, {520, 64});
    auto& topImg = top.addComponent<platform::Image>();
    topImg.color = {0.05f, 0.07f, 0.1f, 0.62f};
    topImg.cornerRadius = 18.0f;
    // The same text DemoMotion produces at time zero, so the first update causes no jump.
    auto& clock = label(scene, top, "01:35", 40);
    auto& title = uiObject(scene, "Title", canvasObj, {0, 1}, {0, 1}, {24, -20}, {420, 40});
    auto& titleText = title.addComponent<platform::Text>();
    titleText.text = "Render demo";
    titleText.fontSize = 30;
    titleText.bold = true;
    titleText.alignment = platform::TextAnchor::UpperLeft;

    auto& ringBack = uiObject(scene, "HoldBack", canvasObj, {1, 1}, {1, 1}, {-28, -20}, {96, 96});
    auto& rb = ringBack.addComponent<platform::Image>();
    rb.color = {0, 0, 0, 0.45f};
    rb.cornerRadius = 48;
    auto& ringObj = uiObject(scene, "Hold", ringBack, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {84, 84});
    auto& ring = ringObj.addComponent<platform::Image>();
    ring.color = {0.2f, 0.9f, 0.35f, 1};
    // Half of the 84-unit side, which rounds the square into a circle; the backing does the same
    // with 48 of 96.
    ring.cornerRadius = 42;
    ring.fillMethod = platform::FillMethod::Radial360;
    ring.fillAmount = 0.6f;

    const char* buttons[] = {"BRAKE", "GAS"};
    for (int i = 0; i < 2; ++i) {
        // Offsets count from the bottom right corner: BRAKE is at -220 and GAS at -40. With a
        // width of 160, 20 units remain between them.
        auto& b = uiObject(scene, buttons[i], canvasObj, {1, 0}, {1, 0}, {-40.0f - 180.0f * static_cast<float>(1 - i), 40}, {160, 160});
        auto& img = b.addComponent<platform::Image>();
        img.color = i == 0 ? Color{0.85f, 0.2f, 0.18f, 0.9f} : Color{0.2f, 0.7f, 0.3f, 0.9f};
        img.cornerRadius = 34;
        b.addComponent<platform::Button>();
        label(scene, b, buttons[i], 32);
    }
    auto& toggleObj = uiObject(scene, "NightToggle", canvasObj, {0, 0}, {0, 0}, {40, 150}, {240, 56});
    toggleObj.addComponent<platform::Toggle>();
    auto& tl = uiObject(scene, "ToggleLabel", toggleObj, {0, 0.5f}, {0, 0.5f}, {64, 0}, {170, 50});
    auto& tlt = tl.addComponent<platform::Text>();
    tlt.text = "Night";
    tlt.fontSize = 28;
    tlt.alignment = platform::TextAnchor::MiddleLeft;
    // Lets a press on the word pass through to the toggle beneath it.
    tlt.raycastTarget = false;
    auto& sliderObj = uiObject(scene, "Volume", canvasObj, {0, 0}, {0, 0}, {40, 60}, {300, 40});
    auto& slider = sliderObj.addComponent<platform::Slider>();
    slider.setValue(0.65f);

    // Sits on the camera object, which the day and night switch does not deactivate, so the
    // animation runs in both looks.
    auto& motion = camObj.addComponent<DemoMotion>();
    motion.clock = platform::Ref<platform::Text>(&clock);
    motion.ring = platform::Ref<platform::Image>(&ring);

    platform::Engine* eng = &engine;
    // The callback keeps a plain pointer, so the engine must outlive the toggle.
    toggleObj.getComponent<platform::Toggle>()->onValueChanged.add([eng](bool on) { setDemoNight(*eng, on); });

    // Must come after Sun and NightLights are created, since they are looked up by name; it also
    // sets the first sky and fog.
    setDemoNight(engine, false);
}

} // namespace scenes
