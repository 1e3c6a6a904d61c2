/*
 * Builds the splash, the main menu and the vehicle choice, and holds the scenery helpers that
 * other scene builders share. Each scene sets its look first, because that resets the engine's
 * render settings, and then adds camera, scenery, canvas and components. Buttons call the
 * components through Ref handles. Choices live in the saved store, and the marks on the buttons
 * read them back from there rather than from the buttons. Scenes are joined by name: the splash
 * names the main menu, and the vehicle buttons name the garages.
 */
#include "scenes/menu_scenes.h"

#include <algorithm>

#include "ads/mediation_manager.h"
#include "game/saved_keys.h"
#include "game/saved_values.h"
#include "menus/backbtn.h"
#include "menus/camerafar.h"
#include "menus/choice_marks.h"
#include "menus/choosemap.h"
#include "menus/daynightcycle.h"
#include "menus/front_panel.h"
#include "menus/loading_timer.h"
#include "menus/main_menu.h"
#include "menus/rateus.h"
#include "menus/settings.h"
#include "scenes/assist_menus.h"
#include "scenes/device_conventions.h"
#include "menus/splashloader.h"
#include "menus/terrainsettings.h"
#include "menus/youtube.h"
#include "platform/engine.h"
#include "platform/render/camera.h"
#include "platform/render/light.h"
#include "platform/render/mesh_renderer.h"
#include "platform/render/terrain.h"
#include "platform/scene/scene.h"
#include "platform/store/saved_store.h"
#include "progress/main_utility.h"
#include "scenes/ads_object.h"
#include "scenes/art/marks.h"
#include "scenes/art/menu_scenery.h"
#include "scenes/vehicle_data.h"
#include "scenes/vehicle_model.h"
#include "scenes/garage_scenes.h"
#include "scenes/ui_builders.h"
#include "vehicle/controll_selection.h"


namespace scenes {

using platform::Color;
using platform::GameObject;
using platform::Ref;
using platform::Scene;
using platform::Vec2;
using platform::Vec3;
namespace pal = ui::palette;

// Titles start below the strip at the top centre where the ad banner shows.

// ---------------------------------------------------------------------------------------------
// Shared scenery

GameObject& solid(Scene& scene, const std::string& name, platform::MeshPtr mesh, platform::MaterialPtr material,
                  Vec3 position, GameObject* parent)
{
    // With a parent the position counts from that parent, otherwise from the world's origin.
    GameObject& go = scene.createObject(name, parent);
    go.transform().setLocalPosition(position);
    auto& r = go.addComponent<platform::MeshRenderer>();
    r.mesh = std::move(mesh);
    r.material = std::move(material);
    return go;
}

GameObject& mainCamera(Scene& scene, Vec3 position, Vec3 lookAt)
{
    GameObject& go = scene.createObject("Main Camera");
    go.setTag("MainCamera");
    go.transform().setPosition(position);
    // Must follow setPosition, since the direction is worked out from where the camera stands.
    go.transform().lookAt(lookAt);
    auto& cam = go.addComponent<platform::Camera>();
    cam.farClipPlane = 600.0f;
    return go;
}

GameObject& sun(Scene& scene, Vec3 eulerDegrees, float intensity)
{
    GameObject& go = scene.createObject("Directional Light");
    go.transform().setEulerAngles(eulerDegrees);
    auto& light = go.addComponent<platform::Light>();
    light.type = platform::LightType::Directional;
    light.color = {1.0f, 0.96f, 0.88f, 1.0f};
    light.intensity = intensity;
    light.shadows = true;
    return go;
}

// The material's base colour is the horizon. The top colour is stored twice, as one vector and as
// three single numbers, so a change has to go to both. Only the vector carries its alpha.
platform::MaterialPtr skyMaterial(const std::string& name, Color horizon, Color top)
{
    auto m = platform::makeMaterial(name, horizon);
    m->setVector("_Top", {top.r, top.g, top.b, top.a});
    m->setFloat("_TopR", top.r);
    m->setFloat("_TopG", top.g);
    m->setFloat("_TopB", top.b);
    m->unlit = true;
    return m;
}

void dayLook(Scene& scene)
{
    platform::RenderSettings& look = scene.engine().renderSettings();
    // The settings belong to the engine and outlast a scene. Starting from fresh defaults keeps
    // night fog and the night flag of an earlier scene from staying on.
    look = platform::RenderSettings{};
    look.skybox = skyMaterial("Day Sky", {0.80f, 0.91f, 0.98f, 1.0f}, {0.33f, 0.58f, 0.90f, 1.0f});
}

bool menuLook(Scene& scene)
{
    // Any value but 0 means night. Callers use the result to choose lamps and sun strength that
    // fit the look.
    const bool night = scene.engine().store().getInt(game::keys::kDayNight) != 0;
    if (night) nightLook(scene);
    else dayLook(scene);
    // Comes after the look, because both looks replace the whole settings object and would wipe
    // out any fog set before them.
    art::menuFog(scene);
    return night;
}

void nightLook(Scene& scene)
{
    platform::RenderSettings& look = scene.engine().renderSettings();
    // Replaces everything, so the night values below have to come after it.
    look = platform::RenderSettings{};
    look.night = true;
    look.fogColor = {5 / 255.0f, 5 / 255.0f, 5 / 255.0f, 1.0f};
    look.fogStart = 40.0f;
    look.fogEnd = 220.0f;
    look.ambientLight = {0.08f, 0.09f, 0.14f, 1.0f};
    look.skybox = skyMaterial("Night Sky", {0.05f, 0.06f, 0.10f, 1}, {0.01f, 0.01f, 0.03f, 1});
}

// ---------------------------------------------------------------------------------------------
// "Splash"

void buildSplash(Scene& scene)
{
    dayLook(scene);
    GameObject& camera = mainCamera(scene, {0, 1, -10}, {0, 1, 0});
    // Relies on mainCamera() having added the Camera component.
    camera.getComponent<platform::Camera>()->backgroundColor = {0.03f, 0.05f, 0.09f, 1.0f};

    makeAdsObject(scene);

    GameObject& canvas = ui::canvas(scene, "SplashCanvas");
    auto& backdrop = ui::panel(canvas, "Backdrop", ui::fill(), {0.04f, 0.07f, 0.13f, 1.0f}, 0.0f);
    // Backdrop, stripe, dashes, mark and track all give up taps, which leaves them to the
    // countdown ring.
    backdrop.raycastTarget = false;
    // Across the whole screen, under a notch too: a darker road with lane dashes under the name.
    auto& stripe = ui::panel(backdrop.gameObject(), "Stripe", {{0, 0.5f}, {1, 0.5f}, {0.5f, 0.5f}, {0, 30}, {0, 250}},
                             {0.07f, 0.11f, 0.19f, 1.0f}, 0.0f);
    stripe.raycastTarget = false;
    // Fifteen dashes, 110 apart and 56 wide, run from -770 to 770 about the centre with gaps of
    // 54.
    for (int i = -7; i <= 7; ++i) {
        auto& dash = ui::panel(stripe.gameObject(), "Dash", ui::at({0.5f, 0.5f}, {static_cast<float>(i) * 110.0f, -100}, {56, 8}),
                               {0.96f, 0.97f, 1.0f, 0.35f}, 3.0f);
        dash.raycastTarget = false;
    }
    // The mark and the wordmark beside it.
    auto& mark = ui::image(backdrop.gameObject(), "Mark", ui::at({0.5f, 0.5f}, {-300, 40}, {190, 190}));
    mark.sprite = art::makeGameMark(256);
    mark.preserveAspect = true;
    mark.raycastTarget = false;
    auto& title = ui::text(backdrop.gameObject(), "Title", "VELMORA", ui::at({0.5f, 0.5f}, {90, 72}, {520, 110}), 100,
                           platform::TextAnchor::MiddleLeft);
    title.bold = true;
    ui::text(backdrop.gameObject(), "Subtitle", "P A R K I N G", ui::at({0.5f, 0.5f}, {94, -8}, {520, 60}), 44,
             platform::TextAnchor::MiddleLeft)
        .color = pal::kGold;

    // A countdown ring while the splash waits, on a faint track; a tap on it pauses the ring.
    auto ringSprite = art::makeRing(128, 0.22f);
    auto& track = ui::image(backdrop.gameObject(), "CountdownTrack", ui::at({0.5f, 0.0f}, {0, 110}, {96, 96}), {1, 1, 1, 0.14f});
    // The track and the ring share one sprite, and the ring fills the track's area, so the gold
    // runs exactly over the faint circle.
    track.sprite = ringSprite;
    track.raycastTarget = false;
    auto& ring = ui::image(track.gameObject(), "Countdown", ui::fill(), pal::kGold);
    ring.sprite = ringSprite;
    // Radial filling lets the ring be drawn as part of a circle, which a countdown needs.
    ring.fillMethod = platform::FillMethod::Radial360;
    auto& ringText = ui::text(ring.gameObject(), "Seconds", "05", ui::fill(), 34);
    ringText.bold = true;
    auto& timer = ring.gameObject().addComponent<game::LoadingTimer>();
    // Taken from the loader's own constant, so the ring and the wait stay equal when that changes.
    // The cast cuts off any fraction: 5.5 would give 5.
    timer.Duration = static_cast<int>(game::Splashloader::kSplashSeconds);
    timer.uiFill = ring;
    timer.uiText = ringText;
    auto& tap = ring.gameObject().addComponent<platform::Button>();
    tap.onClick.add(Ref<game::LoadingTimer>(timer), &game::LoadingTimer::OnPointerClick);

    GameObject& loader = scene.createObject("Splashloader");
    // The name of the scene to go to next, which has to match the one the main menu is registered
    // under.
    loader.addComponent<game::Splashloader>().Garagename = "MapChoose";
}

// ---------------------------------------------------------------------------------------------
// "MapChoose"

namespace {


/// A few of the cars on show in the main menu's bays, each in a paint of its own.
void menuCars(Scene& scene)
{
    VehicleCatalog cars;
    try {
        // The cars are only decoration here. When their data is bad the error is logged and the
        // menu opens without them; other kinds of exception still pass through.
        cars = loadVehicles(scene.engine().config().contentDir, game::VehicleType::Car);
    } catch (const VehicleDataError& e) {
        scene.engine().log().error(e.what());
        return;
    }
    const VehicleMaterials materials = makeVehicleMaterials();
    const struct {
        float x;
        std::size_t vehicle, paint;
        float yaw;
    } bays[] = {{-7.5f, 1, 2, 178.0f}, {-4.5f, 0, 0, 183.0f}, {4.5f, 2, 5, 176.0f}, {10.5f, 3, 3, 181.0f}};
    for (const auto& bay : bays) {
        // A bay whose car is not in the catalogue stays empty. With three vehicles, the bay at x =
        // 10.5 asks for index 3 and is skipped.
        if (bay.vehicle >= cars.vehicles.size()) continue;
        const VehicleSpec& entry = cars.vehicles[bay.vehicle];
        const VehicleModel model = buildVehicleModel(entry);
        GameObject& car = buildVehicleLooks(scene, "Parked " + entry.name, entry, model, materials, entry.palette[bay.paint]);
        car.transform().setPosition({bay.x, 0.0f, 7.4f});
        car.transform().setEulerAngles({0.0f, bay.yaw, 0.0f});
    }
}

} // namespace

void buildMapChoose(Scene& scene)
{
    // Sets the look before anything is built and tells the sun and the car park which of the two
    // it is.
    const bool night = menuLook(scene);
    mainCamera(scene, {0, 4.5f, -6}, {0, 0.5f, 6});
    sun(scene, {50, -30, 0}, night ? 0.12f : 1.1f);
    art::buildMenuCarPark(scene, night);
    menuCars(scene);

    GameObject& canvas = ui::canvas(scene, "MenuCanvas");
    // One loading panel serves the whole scene; MainUtility, Choosemap and MainMenu all refer to
    // it.
    GameObject& loading = ui::loadingPanel(scene);

    GameObject& utilityObject = scene.createObject("MainUtility");
    auto& utility = utilityObject.addComponent<game::MainUtility>();
    utility.Loading = loading;
    // The button callbacks hold a Ref instead of a C++ reference to the component, since they run
    // long after this function has returned.
    Ref<game::MainUtility> util(utility);

    auto& choose = scene.createObject("Choosemap").addComponent<game::Choosemap>();
    choose.Loading = loading;
    Ref<game::Choosemap> chooser(choose);
    Ref<game::MainMenu> menu(scene.createObject("MainMenu").addComponent<game::MainMenu>());
    menu->Loading = loading;
    Ref<game::Rateus> rate(scene.createObject("Rateus").addComponent<game::Rateus>());
    Ref<game::youtube> channel(scene.createObject("youtube").addComponent<game::youtube>());

    ui::title(canvas, "Title", "VELMORA PARKING", ui::at({0.5f, 1}, {0, -105}, {760, 96}), 64);
    // Said once, where every run passes, when this run's progress is not being saved.
    if (const std::string& notice = scene.engine().store().notice(); !notice.empty()) {
        // This object exists only when there is a notice, so later code that looks for it by name
        // must accept its absence.
        auto& saveNotice = ui::text(canvas, "SaveNotice", notice, ui::at({0.5f, 0}, {0, 56}, {780, 60}), 24);
        saveNotice.color = pal::kGold;
    }

    auto& column = ui::panel(canvas, "MainMenu", ui::at({0.5f, 0.5f}, {0, -30}, {420, 410}));
    // The height y counts down from the top of the column. The buttons are 64 high and 76 apart,
    // so the last one, at -354, ends at 386 inside the 410 high panel. A sixth would need a taller
    // panel.
    auto add = [&](const std::string& name, const std::string& label, float y, Color color) -> platform::Button& {
        return ui::button(column.gameObject(), name, label, ui::at({0.5f, 1}, {0, y}, {360, 64}), color, 30);
    };
    auto& newMap = add("NewMapButton", "NEW MAP", -50, pal::kAccept);
    newMap.onClick.add(chooser, &game::Choosemap::LoadNewMap);
    auto& oldMap = add("OldMapButton", "OLD TOWN", -126, pal::kButton);
    oldMap.onClick.add(chooser, &game::Choosemap::LoadOldMap);
    auto& settingsButton = add("SettingsButton", "SETTINGS", -202, pal::kQuiet);
    auto& controlsButton = add("ControlsButton", "CONTROLS", -278, pal::kQuiet);
    add("ExitButton", "EXIT", -354, pal::kDanger).onClick.add(menu, &game::MainMenu::Exit);

    // Secondary: quiet, so the menu's own buttons lead.
    ui::button(canvas, "RateButton", "\uE838 RATE US", ui::at({1, 0}, {-110, 50}, {180, 52}), pal::kQuiet, 21)
        .onClick.add(rate, &game::Rateus::Rate);
    ui::button(canvas, "SubscribeButton", "\uE039 SUBSCRIBE", ui::at({0, 0}, {110, 50}, {180, 52}), pal::kQuiet, 21)
        .onClick.add(channel, &game::youtube::subscribe);

    // Graphics settings.
    GameObject& settingsPanel = ui::dialog(canvas, "SettingsPanel", "SETTINGS", {760, 470});
    // Relies on ui::dialog naming its inner plate "Box". The contents go on that plate, so their
    // places count from its edges and not from the screen's.
    GameObject& box = settingsPanel.transform().find("Box")->gameObject();
    ui::text(box, "QualityCaption", "QUALITY", ui::at({0.5f, 1}, {-220, -110}, {260, 40}), 28);
    auto& qualityState = ui::text(box, "QualityState", "", ui::at({0.5f, 1}, {120, -110}, {300, 40}), 30);
    qualityState.color = pal::kGold;
    ui::text(box, "ResolutionCaption", "RESOLUTION", ui::at({0.5f, 1}, {-220, -250}, {260, 40}), 28);
    auto& resolutionState = ui::text(box, "ResolutionState", "", ui::at({0.5f, 1}, {120, -250}, {300, 40}), 30);
    resolutionState.color = pal::kGold;

    auto& settingsComponent = scene.createObject("Settings").addComponent<game::Settings>();
    // The component gets the two empty state texts, so it can show the present quality and
    // resolution in them.
    settingsComponent.qualityState = qualityState;
    settingsComponent.resolutionState = resolutionState;
    Ref<game::Settings> graphics(settingsComponent);
    // A plain pointer, copied into the callbacks below. The store belongs to the engine, which has
    // to outlive this scene.
    const platform::SavedStore* store = &scene.engine().store();
    // The map played last.
    ui::markChoice(scene, "MapMarks", {&newMap.gameObject(), &oldMap.gameObject()},
                   [store] { return store->getInt(game::keys::kMapstyle); });
    // The saved value, found among the options' values: the index of the marked option.
    auto chosenAmong = [store](std::string_view key, std::vector<int> values) {
        // The list of values is copied into the callback, but the key is only a view. Pass keys
        // whose text lasts as long as the scene, such as the constants in game::keys, and not a
        // temporary string.
        return [store, key, values] {
            const auto at = std::find(values.begin(), values.end(), store->getInt(key));
            // Turns a saved value into a button's position. Among 0, 3 and 5 a saved 3 gives 1,
            // while a saved 4 is not found and gives -1, so no button counts as chosen.
            return at == values.end() ? -1 : static_cast<int>(at - values.begin());
        };
    };
    // The saved level and its label. The levels are not consecutive, so the position of a button
    // and the value it sets are different numbers.
    const std::pair<int, const char*> qualities[] = {{0, "FASTEST"}, {3, "GOOD"}, {5, "FANTASTIC"}};
    std::vector<GameObject*> qualityButtons;
    for (int i = 0; i < 3; ++i) {
        // A copy of its own for the callback, which runs after the loop and this table are gone.
        const int level = qualities[i].first;
        auto& b = ui::button(box, "Quality" + std::to_string(level), qualities[i].second,
                             ui::at({0.5f, 1}, {-230.0f + 230.0f * static_cast<float>(i), -170}, {210, 60}), pal::kButton, 26);
        b.onClick.add([graphics, level] { graphics->SetQualityLevel(level); });
        qualityButtons.push_back(&b.gameObject());
    }
    // The values repeat those of the quality table in the same order. A level added or moved there
    // must be changed here too, or the wrong button is marked.
    ui::markChoice(scene, "QualityMarks", qualityButtons, chosenAmong(game::keys::kQuality, {0, 3, 5}));
    std::vector<GameObject*> resolutionButtons;
    std::vector<int> heights;
    // Buttons come straight from the resolution table, and the heights are gathered in the same
    // order, so the two lists cannot drift apart. The layout has room for three, at x = -230, 0
    // and 230; a fourth would be centred at 460, outside the 760 wide box.
    for (std::size_t i = 0; i < game::kResolutions.size(); ++i) {
        const int height = game::kResolutions[i].height;
        auto& b = ui::button(box, "Resolution" + std::to_string(height), std::string(game::kResolutions[i].label),
                             ui::at({0.5f, 1}, {-230.0f + 230.0f * static_cast<float>(i), -310}, {210, 60}), pal::kButton, 26);
        b.onClick.add([graphics, height] { graphics->SetResolution(height); });
        resolutionButtons.push_back(&b.gameObject());
        heights.push_back(height);
    }
    ui::markChoice(scene, "ResolutionMarks", resolutionButtons, chosenAmong(game::keys::kResolution, heights));
    Ref<GameObject> settingsRef(settingsPanel);
    ui::button(box, "SettingsClose", "CLOSE", ui::at({0.5f, 0}, {0, 50}, {220, 60}), pal::kDanger, 26)
        .onClick.add([util, settingsRef] { util->SetFalse(settingsRef); });
    // Opening and closing go through the same MainUtility component and act on the whole dialog,
    // not just its box.
    settingsButton.onClick.add([util, settingsRef] { util->SetTrue(settingsRef); });

    // Steering control mode.
    GameObject& controlsPanel = ui::dialog(canvas, "ControlsPanel", "STEERING", {760, 380});
    GameObject& controlsBox = controlsPanel.transform().find("Box")->gameObject();
    Ref<GameObject> controlsRef(controlsPanel);
    const char* modes[] = {"ARROWS", "WHEEL", "TILT"};
    Ref<game::ControllSelection> selection(scene.createObject("ControllSelection").addComponent<game::ControllSelection>());
    std::vector<GameObject*> modeButtons;
    // Here the button's position is itself the mode passed to SelectControl. The marks below look
    // the saved mode up among 0, 1 and 2, so the order of the labels decides which mode each one
    // stands for.
    for (int i = 0; i < 3; ++i) {
        auto& modeButton = ui::button(controlsBox, std::string("Control") + std::to_string(i), modes[i],
                                      ui::at({0.5f, 0.5f}, {-230.0f + 230.0f * static_cast<float>(i), 10}, {210, 80}),
                                      pal::kButton, 28);
        modeButton.onClick.add([selection, i] { selection->SelectControl(i); });
        modeButtons.push_back(&modeButton.gameObject());
    }
    ui::markChoice(scene, "ControlMarks", modeButtons, chosenAmong(game::keys::kControll, {0, 1, 2}));
    // Closed through the selection component, though it is opened through MainUtility; both work
    // on the same panel.
    ui::button(controlsBox, "ControlsClose", "CLOSE", ui::at({0.5f, 0}, {0, 50}, {220, 60}), pal::kDanger, 26)
        .onClick.add([selection, controlsRef] { selection->SetFalse(controlsRef); });
    controlsButton.onClick.add([util, controlsRef] { util->SetTrue(controlsRef); });
    // These calls have to stay above the FrontPanel part, which searches the canvas by name and
    // passes over anything that has not been created by then.
    addAssistPanels(canvas, box, controlsBox, util);
    addDevicePanel(canvas, box, util);

    // One panel in front at a time: a sub-panel waits its parent out, and the menu's own
    // buttons do not poke out round either.
    auto& front = scene.createObject("FrontPanel").addComponent<game::FrontPanel>();
    // The two panels known here come first and replace whatever the list held. Those found by name
    // are added after them, so this assignment must stay above the loop.
    front.panels = {settingsPanel, controlsPanel};
    // A name that is not on the canvas gives null and is left out, so the menu still works without
    // that panel. The names must match those of the canvas's children exactly.
    for (const char* name : {"AidsPanel", "ControlFitPanel"})
        if (platform::Transform* t = canvas.transform().find(name)) front.panels.emplace_back(t->gameObject());
    front.covered = {column.gameObject()};
    // The save notice is the usual case of a missing name here, as it is made only when there is
    // something to say.
    for (const char* name : {"Title", "RateButton", "SubscribeButton", "SaveNotice"})
        if (platform::Transform* t = canvas.transform().find(name)) front.covered.emplace_back(t->gameObject());

}

// ---------------------------------------------------------------------------------------------
// "MapNew"

void buildMapNew(Scene& scene)
{
    // As in the main menu, this replaces the render settings, so it has to come before the day and
    // night part below reads the sky from them.
    const bool night = menuLook(scene);
    GameObject& cameraObject = mainCamera(scene, {0, 4.5f, -9}, {0, 1.2f, 7});
    GameObject& animObject = scene.createObject("Anim Camera");
    animObject.transform().setPosition({14, 10, -6});
    animObject.transform().lookAt({0, 0, 6});
    auto& animCamera = animObject.addComponent<platform::Camera>();
    // Starts disabled, so the main camera gives the view at first. The camerafar component gets
    // both cameras.
    animCamera.setEnabled(false);
    auto& far = scene.createObject("camerafar").addComponent<game::camerafar>();
    far.maincamera = cameraObject.getComponent<platform::Camera>();
    far.animcamera = animCamera;

    // Kept in a variable because the day and night component needs the light object later. Its
    // strength is not chosen from the saved look here.
    GameObject& light = sun(scene, {45, -40, 0});

    GameObject& ground = scene.createObject("Terrain");
    // The terrain component has no mesh beside it; it is here for the terrainsettings object to
    // refer to.
    auto& terrain = ground.addComponent<platform::Terrain>();
    scene.createObject("terrainsettings").addComponent<game::terrainsettings>().mainterrain = terrain;
    art::buildJunction(scene, night);
    // The three kinds on show.
    showcaseVehicles(scene, {{-7, 0, 6}, {0, 0, 9}, {7.5f, 0, 6}});

    GameObject& canvas = ui::canvas(scene, "HubCanvas");
    GameObject& loading = ui::loadingPanel(scene);
    Ref<game::MainMenu> menu(scene.createObject("MainMenu").addComponent<game::MainMenu>());
    // The garage buttons and this panel meet in MainMenu: each button calls LoadLevel on it.
    menu->Loading = loading;

    ui::title(canvas, "Title", "CHOOSE YOUR VEHICLE", ui::at({0.5f, 1}, {0, -100}, {760, 84}), 54);
    // One accent a kind, with its icon; dark letters on the light gold.
    const struct {
        const char* name;
        const char* label;
        Color fill, text;
    } kinds[] = {{"CarsButton", "\uE531 CARS", {0.79f, 0.21f, 0.23f, 1}, pal::kText},
                 {"BusesButton", "\uE530 BUSES", {1.0f, 0.71f, 0.0f, 1}, {0.08f, 0.10f, 0.13f, 1}},
                 {"TrucksButton", "\uE558 TRUCKS", {0.18f, 0.44f, 0.86f, 1}, pal::kText}};
    // Matched to the button table by position, so both lists must keep the order cars, buses,
    // trucks. The texts are scene names and have to be spelt exactly as the garages are
    // registered.
    const std::string garages[] = {"Garage Car", "Garage Bus", "Garage_Truck 1"};
    for (int i = 0; i < 3; ++i) {
        // The callback takes this string by value, since the table is gone by the time the button
        // is pressed.
        const std::string garage = garages[i];
        auto& kindButton = ui::button(canvas, kinds[i].name, kinds[i].label,
                                      ui::at({0.5f, 0}, {-330.0f + 330.0f * static_cast<float>(i), 90}, {290, 100}), kinds[i].fill, 40);
        kindButton.onClick.add([menu, garage] { menu->LoadLevel(garage); });
        // The button is made with its standard text colour, which is then replaced to suit the
        // fill. This needs a child called "Label"; without one the colour stays as it was.
        if (auto* label = kindButton.transform().find("Label")) label->gameObject().getComponent<platform::Text>()->color = kinds[i].text;
    }

    // Back to the main menu, with the scene's start-up cover.
    auto& fade = ui::panel(canvas, "StartFade", ui::at({0.5f, 0}, {0, 200}, {620, 70}), pal::kDim);
    fade.raycastTarget = false;
    ui::text(fade.gameObject(), "Hint", "Pick a kind to open its garage", ui::fill(), 30);
    // Hidden at first, so the hint does not show on opening. The back button's component holds a
    // reference to it.
    fade.gameObject().setActive(false);
    GameObject& backObject = ui::button(canvas, "BackButton", "BACK", ui::at({0, 1}, {90, -50}, {150, 60}),
                                        pal::kQuiet, 26).gameObject();
    auto& back = backObject.addComponent<game::backbtn>();
    back.startFade = fade.gameObject();
    backObject.getComponent<platform::Button>()->onClick.add(Ref<game::backbtn>(back), &game::backbtn::Loadmainmenu);

    // Day and night.
    auto& cycle = scene.createObject("daynightcycle").addComponent<game::daynightcycle>();
    // Both buttons below go through this one handle.
    Ref<game::daynightcycle> dayNight(cycle);
    // Two halves of one switch: the look now is the marked half, the other half is the button
    // that changes to it (only that one is shown, by the cycle).
    constexpr Color kNightBlue{0.2f, 0.22f, 0.45f, 1};
    // Places count from the top right corner. The halves are 118 wide with centres 122 apart, so a
    // gap of 4 is left between them, and the night half ends 8 from the edge.
    const ui::Place dayHalf = ui::at({1, 1}, {-189, -46}, {118, 60});
    const ui::Place nightHalf = ui::at({1, 1}, {-67, -46}, {118, 60});
    auto segment = [&](const char* name, const char* label, const ui::Place& place, Color color) -> GameObject& {
        auto& face = ui::panel(canvas, name, place, color, 12.0f);
        // The face only shows the present state, so it takes no taps.
        face.raycastTarget = false;
        ui::text(face.gameObject(), "Label", label, ui::fill(), 22).bold = true;
        // The mark is switched on for good, because the whole face is shown or hidden with it.
        ui::selectedMark(face.gameObject(), color).setActive(true);
        return face.gameObject();
    };
    GameObject& dayNow = segment("DayNow", "\uE430 DAY", dayHalf, pal::kGold);
    GameObject& nightNow = segment("NightNow", "\uE51C NIGHT", nightHalf, kNightBlue);
    // Each button lies exactly where the face of its half lies, so the two are meant to be seen in
    // turn and never together.
    auto& dayButton = ui::button(canvas, "DayButton", "\uE430 DAY", dayHalf, pal::kQuiet, 22);
    auto& nightButton = ui::button(canvas, "NightButton", "\uE51C NIGHT", nightHalf, pal::kQuiet, 22);
    // The day button brings back the day look ("daynight" 0), the night button the night look.
    dayButton.onClick.add(dayNight, &game::daynightcycle::StartNight);
    nightButton.onClick.add(dayNight, &game::daynightcycle::StartDay);
    cycle.daybtn = dayButton.gameObject();
    cycle.Nightbtn = nightButton.gameObject();
    cycle.daysky = scene.engine().renderSettings().skybox;
    // The same colours as in nightLook(). Change both together, or the night sky after a switch
    // differs from the one the scene opens with.
    cycle.nightsky = skyMaterial("Night Sky", {0.05f, 0.06f, 0.10f, 1}, {0.01f, 0.01f, 0.03f, 1});
    cycle.directionallight = light;
    const platform::SavedStore* store = &scene.engine().store();
    // Shown where the cycle hides the button of the same half.
    auto& nowShown = scene.createObject("DayNightMarks").addComponent<game::ChoiceMarks>();
    // The order matters: position 0 is day and position 1 is night, as returned by the function
    // below.
    nowShown.marks = {Ref<GameObject>(dayNow), Ref<GameObject>(nightNow)};
    // Uses the same test as menuLook(), where any value but 0 is night. The saved value is read on
    // each call, so the marked half follows the switch without being told.
    nowShown.current = [store] { return store->getInt(game::keys::kDayNight) != 0 ? 1 : 0; };
}

} // namespace scenes
