/*
 * Builds the old town scene: the ground, sea, street, houses and trees, then a walking and a
 * flying camera, then the touch, keyboard and flying controls with their buttons. The town helper
 * returns the leaf materials, which are handed to the wind object. One lambda switches between the
 * three ways of moving, and the button marks read the very objects it turns on and off, so no
 * separate mode value is kept. The scene starts in touch mode through the states set while
 * building, not through a call to that lambda.
 */
#include "scenes/map_old_scene.h"

#include <cmath>
#include <memory>
#include <vector>

#include "menus/backbtn.h"
#include "menus/camerafar.h"
#include "menus/settings_loader1.h"
#include "menus/terrainsettings.h"
#include "platform/audio/audio_source.h"
#include "platform/engine.h"
#include "platform/physics/box_collider.h"
#include "platform/physics/character_controller.h"
#include "platform/physics/terrain_collider.h"
#include "platform/render/camera.h"
#include "platform/render/mesh_renderer.h"
#include "platform/render/terrain.h"
#include "platform/scene/scene.h"
#include "scenes/art/palette.h"
#include "scenes/art/shapes.h"
#include "scenes/art/textures.h"
#include "scenes/menu_scenes.h"
#include "scenes/ui_builders.h"
#include "vehicle/character_control.h"
#include "vehicle/mobile_control.h"
#include "vehicle/player.h"
#include "vehicle/wind.h"

namespace scenes {

using platform::Color;
using platform::GameObject;
using platform::MaterialPtr;
using platform::Ref;
using platform::Scene;
using platform::Vec3;
namespace pal = ui::palette;

namespace {

// Shared by the keyboard and the touch control, so both walk at the same pace.
constexpr float kWalkSpeed = 4.0f;
constexpr Vec3 kStart{0.0f, 1.0f, -24.0f};

constexpr float kFacadeRepeat = 12.0f; // metres one facade picture covers: 4 bays of 3 m

/// Walls whose facade picture starts at the ground, so storeys and windows line up.
platform::MeshPtr walls(Vec3 size)
{
    // The mesh comes through a shared pointer, so it is copied before its vertices are changed.
    // Editing it in place would alter it for any other holder.
    auto m = std::make_shared<platform::Mesh>(*scenes::art::chamferedBox(size, 0.0f));
    for (platform::Vertex& v : m->vertices) {
        v.uv /= kFacadeRepeat;
        // Only upright faces (normal mostly sideways) get a height-based v; the top and bottom
        // keep their scaled one. The position is measured from the box's centre, so on a 6 m wall
        // the top edge gets (3 - 3) / 12 = 0 and the foot gets (3 + 3) / 12 = 0.5.
        if (std::fabs(v.normal.y) < 0.5f) v.uv.y = (size.y * 0.5f - v.position.y) / kFacadeRepeat;
    }
    return m;
}

// A house with a gabled roof over its eaves and a collider the walker cannot pass.
void house(Scene& scene, Vec3 at, Vec3 size, const MaterialPtr& wall, const MaterialPtr& roof)
{
    // The mesh is centred on its object, so half the height puts the foot on the ground. The y of
    // the given place is not used.
    GameObject& go = solid(scene, "House", walls(size), wall, {at.x, size.y * 0.5f, at.z});
    go.addComponent<platform::BoxCollider>(size);
    // The roof's height follows the house's width: 8 m wide gives 3.04 m.
    const float pitch = size.x * 0.38f;
    // The top narrows to 0.1 m across but keeps its full length, which makes a ridge along z. The
    // roof is a child of the house, so its place counts from the house's centre: for a 6 m house 3
    // + 1.52 = 4.52, which sets its underside on top of the walls. It overhangs by 0.35 m at each
    // side and 0.25 m at each end.
    solid(scene, "Roof", scenes::art::taperedBox({size.x + 0.7f, size.z + 0.5f}, {0.1f, size.z + 0.5f}, pitch), roof,
          {0, size.y * 0.5f + pitch * 0.5f, 0}, &go);
}

/// A flat piece of ground whose texture keeps its world scale.
platform::MeshPtr groundPatch(platform::Vec2 size, scenes::art::GroundKind kind, platform::Vec2 centre)
{
    auto m = std::make_shared<platform::Mesh>(*scenes::art::decal(size));
    const float tile = scenes::art::groundTile(kind);
    // The centre has to be the patch's own x and z in the world. Adding it turns local positions
    // into world ones, so patches of one kind continue the same pattern wherever they lie.
    for (platform::Vertex& v : m->vertices) v.uv = (platform::Vec2(v.position.x, v.position.z) + centre) / tile;
    return m;
}

MaterialPtr textured(const std::string& name, Color tint, platform::TexturePtr texture, bool night)
{
    auto m = platform::makeMaterial(name, tint);
    m->mainTexture = std::move(texture);
    namespace pal = scenes::art::palette;
    // The window glow is set only at night. The look is fixed when the scene is built, so a change
    // of day and night shows here at the next build.
    if (night) m->setVector("_MaskGlow", {pal::kLitWindow.r, pal::kLitWindow.g, pal::kLitWindow.b, 1.3f});
    return m;
}

// Returns one leaf material for each tree, so that the caller can pass them to the wind.
std::vector<MaterialPtr> town(Scene& scene, bool night)
{
    namespace pal = scenes::art::palette;
    const auto facade = scenes::art::facade(scene.engine());
    // The walls share a single facade texture; only the tint differs.
    const MaterialPtr walls[] = {textured("Limewash", scenes::art::hex(0xE6DCC4), facade, night),
                                 textured("Ochre", pal::kSand, facade, night), textured("Brick", pal::kBrick, facade, night)};
    const MaterialPtr roofs[] = {platform::makeMaterial("Tiles", pal::kTerracotta), platform::makeMaterial("Slate", pal::kSlate)};
    // Two rows of houses along the main street, and a square with a tower.
    for (int i = 0; i < 7; ++i) {
        // Seven houses stand 9 m apart, from z = -28 to z = 26. Each is 7.5 m deep, which leaves
        // gaps of 1.5 m.
        const float z = -28.0f + 9.0f * static_cast<float>(i);
        // The remainder runs 0, 1, 2, 3, 0, 1, 2, so the heights are 6, 7.5, 9, 10.5, 6, 7.5 and 9
        // m.
        const float h = 6.0f + static_cast<float>((i * 5) % 4) * 1.5f;
        house(scene, {-11, 0, z}, {8, h, 7.5f}, walls[i % 3], roofs[i % 2]);
        // The right row is shifted by 2 m, stands 1 m higher and takes the next wall and roof in
        // turn, so a house never matches the one opposite.
        house(scene, {11, 0, z + 2}, {8, h + 1.0f, 7.5f}, walls[(i + 1) % 3], roofs[(i + 1) % 2]);
    }
    GameObject& tower = solid(scene, "Tower", scenes::art::chamferedBox({6, 22, 6}, 0.0f), walls[0], {0, 11, 44});
    tower.addComponent<platform::BoxCollider>(Vec3{6, 22, 6});
    // Its place counts from the tower's centre: 11 m up to the tower's top plus half of the
    // spire's 9 m gives 15.5.
    solid(scene, "Spire", scenes::art::taperedBox({6.6f, 6.6f}, {0.1f, 0.1f}, 9.0f), roofs[1], {0, 15.5f, 0}, &tower);
    GameObject& fountain = solid(scene, "Fountain", platform::makeCylinder(2.4f, 0.8f, 24, true),
                                 platform::makeMaterial("Stone", {0.7f, 0.7f, 0.68f, 1}), {0, 0.4f, 30});
    fountain.addComponent<platform::BoxCollider>(Vec3{4.4f, 0.8f, 4.4f});
    auto setts = platform::makeMaterial("Cobbles", Color::white());
    setts->mainTexture = scenes::art::ground(scene.engine(), scenes::art::GroundKind::Paving);
    // Raised 2 cm above the meadow, as two surfaces at the same height would flicker. The centre
    // passed for the texture, (0, 8), must match the x and z of the place. The street runs from z
    // = -37 to z = 53 and ends 1 m short of the house fronts at x = -7 and x = 7.
    solid(scene, "Street", groundPatch({12, 90}, scenes::art::GroundKind::Paving, {0, 8}), setts, {0, 0.02f, 8});

    // Trees along the shore; their leaves sway with the wind.
    std::vector<MaterialPtr> leaves;
    const auto bark = platform::makeMaterial("Bark", {0.36f, 0.25f, 0.16f, 1});
    for (int i = 0; i < 8; ++i) {
        // A new material for each tree, in one of three greens (0.46, 0.49 or 0.52), while the
        // trunks share one bark.
        auto leaf = platform::makeMaterial("Leaves", {0.22f, 0.46f + 0.03f * static_cast<float>(i % 3), 0.2f, 1});
        leaves.push_back(leaf);
        // The trees run from x = -28 to x = 28 at z = 58, 6 m short of the water's edge.
        const Vec3 at{-28.0f + 8.0f * static_cast<float>(i), 0, 58};
        GameObject& trunk = solid(scene, "Tree", platform::makeCylinder(0.25f, 3, 8, true), bark, {at.x, 1.5f, at.z});
        solid(scene, "Crown", platform::makeCone(1.8f, 4, 10), leaf, {0, 1.2f, 0}, &trunk);
    }
    return leaves;
}

} // namespace

void buildMapOld(Scene& scene)
{
    // Comes first because it resets the engine's render settings. The result also picks the sun's
    // strength and whether the windows glow.
    const bool night = menuLook(scene);
    // The sun square to the streets: shadow edges run along the shadow map's texels, straight.
    sun(scene, {38, 90, 0}, night ? 0.12f : 1.1f);
    Scene& s = scene;
    // A pointer, so the lambda below can copy it by value and still reach the engine after this
    // function has returned.
    platform::Engine* engine = &scene.engine();

    auto meadow = platform::makeMaterial("Meadow", Color::white());
    meadow->mainTexture = scenes::art::ground(scene.engine(), scenes::art::GroundKind::Grass);
    GameObject& ground = solid(s, "Terrain", groundPatch({240, 240}, scenes::art::GroundKind::Grass, {0, 0}), meadow, {0, 0, 0});
    ground.addComponent<platform::TerrainCollider>();
    auto& terrain = ground.addComponent<platform::Terrain>();
    s.createObject("terrainsettings").addComponent<game::terrainsettings>().mainterrain = terrain;
    // The water starts at z = 104 - 40 = 64 and lies 5 cm above the meadow, which runs on beneath
    // it to z = 120.
    GameObject& sea = solid(s, "Sea", platform::makePlane({240, 80}, {8, 4}),
                            platform::makeMaterial("Sea", {0.12f, 0.36f, 0.56f, 1}), {0, 0.05f, 104});

    const std::vector<MaterialPtr> leaves = town(s, night);
    GameObject& windObject = s.createObject("Wind");
    windObject.transform().setEulerAngles({0, 30, 0});
    // These are the same material objects the tree crowns use, so a change made through the wind
    // shows on the trees.
    windObject.addComponent<game::Wind>().animatedMaterials = leaves;

    // On foot: a capsule with its head camera.
    GameObject& walker = s.createObject("Walker");
    walker.transform().setPosition(kStart);
    auto& capsule = walker.addComponent<platform::CharacterController>();
    capsule.setHeight(1.8f);
    capsule.setRadius(0.35f);
    GameObject& head = s.createObject("Camera", &walker);
    // The camera is a child of the walker and moves with it. At the start the eyes are at 1.0 +
    // 0.7 = 1.7 m.
    head.transform().setLocalPosition({0, 0.7f, 0});
    head.setTag("MainCamera");
    auto& headCamera = head.addComponent<platform::Camera>();
    headCamera.fieldOfView = 65.0f;
    auto& keyboardWalk = walker.addComponent<game::CharacterControl>();
    keyboardWalk.speed = kWalkSpeed;
    // The keyboard starts off, the viewer inactive and the pads active, which together make touch
    // mode. Keep these in step with the first entry of the mode table, because nothing applies
    // that entry at the start.
    keyboardWalk.setEnabled(false);

    // Flying viewer.
    GameObject& viewer = s.createObject("Viewer");
    viewer.transform().setPosition({0, 18, -40});
    viewer.transform().setEulerAngles({25, 0, 0});
    auto& viewerCamera = viewer.addComponent<platform::Camera>();
    viewer.addComponent<game::Player>().moveSpeed = 8.0f;
    viewer.setActive(false);

    auto& far = s.createObject("camerafar").addComponent<game::camerafar>();
    far.maincamera = headCamera;
    far.animcamera = viewerCamera;

    GameObject& ambience = s.createObject("Ambience");
    auto& ambientSound = ambience.addComponent<platform::AudioSource>();
    ambientSound.playOnAwake = false;
    ambientSound.loop = true;
    auto& loader = s.createObject("SettingsLoader1").addComponent<game::SettingsLoader1>();
    loader.AmbiantSound = ambientSound;
    // Relies on solid() having given the sea its MeshRenderer.
    loader.Sea = sea.getComponent<platform::MeshRenderer>();
    loader.mainCamera = headCamera;

    // Touch pads over the whole screen: left half walks, right half looks.
    GameObject& canvas = ui::canvas(s, "OldTownCanvas");
    GameObject& pads = s.createObject("TouchPads", &canvas);
    pads.addComponent<platform::RectTransform>().stretch();
    // Drawn fully clear, so the touch area covers the screen without hiding the town.
    pads.addComponent<platform::Image>().color = Color::clear();
    pads.addComponent<platform::EventTrigger>();
    auto& touch = pads.addComponent<game::MobileControl>();
    touch.player = walker;
    touch.speed = kWalkSpeed;
    for (auto [name, x] : {std::pair{"AnalogLeft", 200.0f}, std::pair{"LookDirection", 1080.0f}}) {
        auto& pad = ui::panel(pads, name, {{0, 0}, {0, 0}, {0.5f, 0.5f}, {x, 190}, {220, 220}}, {1, 1, 1, 0.18f}, 110);
        // The pad and its knob are only pictures. They give up touches so that these reach the
        // full-screen area behind, where the touch control sits.
        pad.raycastTarget = false;
        auto& knob = ui::panel(pad.gameObject(), "Knob", ui::at({0.5f, 0.5f}, {0, 0}, {90, 90}), {1, 1, 1, 0.55f}, 45);
        knob.raycastTarget = false;
    }
    // On a plate, so it reads over the sky and the walls alike.
    auto& hintText = ui::title(canvas, "Hint", "Left side: walk   -   Right side: look around", ui::at({0.5f, 1}, {0, -92}, {640, 48}), 24);
    // The text sits on a plate, so the plate is what gets hidden, and the text goes with it.
    GameObject& hint = hintText.transform().parent()->gameObject();

    // Ways to see the town.
    Ref<GameObject> padsRef(pads), viewerRef(viewer), headRef(head), hintRef(hint);
    Ref<game::CharacterControl> keys(keyboardWalk);
    // Sets every part on each call, so any mode can follow any other. The head and the viewer get
    // opposite values, which keeps exactly one of the two cameras active.
    auto mode = [=](bool touchPads, bool keyboard, bool fly) {
        padsRef->setActive(touchPads);
        hintRef->setActive(touchPads);
        keys->setEnabled(keyboard);
        engine->app().setCursorLocked(keyboard);
        engine->app().setCursorVisible(!fly);
        headRef->setActive(!fly);
        viewerRef->setActive(fly);
    };
    const std::tuple<const char*, const char*, bool, bool, bool> modes[] = {
        {"TouchMode", "TOUCH", true, false, false},
        {"KeysMode", "KEYS", false, true, false},
        {"FlyMode", "FLY", false, false, true},
    };
    std::vector<GameObject*> modeButtons;
    for (int i = 0; i < 3; ++i) {
        const auto& [name, label, touchPads, keyboard, fly] = modes[i];
        // Plain copies: lambdas cannot capture structured bindings on every compiler we build with.
        const bool usePads = touchPads, useKeys = keyboard, flying = fly;
        // The buttons go down the right edge 70 apart, at -50, -120 and -190.
        auto& b = ui::button(canvas, name, label, ui::at({1, 1}, {-100, -50.0f - 70.0f * static_cast<float>(i)}, {160, 56}),
                             pal::kButton, 24);
        b.onClick.add([mode, usePads, useKeys, flying] { mode(usePads, useKeys, flying); });
        modeButtons.push_back(&b.gameObject());
    }
    // The numbers returned are positions in the button list. Flying is asked first, then the
    // keyboard, then the pads; -1 means that none of them is on. Each reference is tested first,
    // as the object behind it may be gone.
    ui::markChoice(s, "ModeMarks", modeButtons, [viewerRef, keys, padsRef] {
        if (viewerRef && viewerRef->activeSelf()) return 2;
        if (keys && keys->enabled()) return 1;
        return padsRef && padsRef->activeSelf() ? 0 : -1;
    });

    auto& fade = ui::panel(canvas, "StartFade", ui::at({0.5f, 0.5f}, {0, 0}, {620, 80}), pal::kDim);
    fade.raycastTarget = false;
    ui::text(fade.gameObject(), "Title", "THE OLD TOWN", ui::fill(), 40).bold = true;
    // Starts hidden; the back button's component holds a reference to it.
    fade.gameObject().setActive(false);
    GameObject& backObject =
        ui::button(canvas, "BackButton", "BACK", ui::at({0, 1}, {90, -50}, {150, 60}), pal::kQuiet, 26).gameObject();
    auto& back = backObject.addComponent<game::backbtn>();
    back.startFade = fade.gameObject();
    backObject.getComponent<platform::Button>()->onClick.add(Ref<game::backbtn>(back), &game::backbtn::Loadmainmenu);
}

} // namespace scenes
