/*
 * Builds a playable parking level for one vehicle kind out of the kind's level file, its vehicle
 * catalogue and the player's saved choices. One build function runs top to bottom: data first,
 * then lighting and UI, a course for each level, the vehicle spawner, the camera and the input
 * components. Buttons, keys and panels are wired last, because they need references to what was
 * made before. The parts meet through shared references: one intro object holds back the course
 * clocks, one input component serves both the screen controls and the keyboard, and the chosen
 * level index picks spawn point, surroundings, camera target and report.
 */
#include "scenes/level_scene.h"

#include <stdexcept>
#include <string>

#include "aids/aid_settings.h"
#include "cameras/camera_manager.h"
#include "cameras/chase_framing.h"
#include "cameras/drag_camera.h"
#include "cameras/level_sweep.h"
#include "cameras/reverse_look.h"
#include "cameras/smooth_follow.h"
#include "game/saved_keys.h"
#include "game/saved_values.h"
#include "menus/front_panel.h"
#include "platform/audio/sound_bank.h"
#include "platform/engine.h"
#include "platform/render/camera.h"
#include "platform/render/light.h"
#include "progress/car_loader.h"
#include "progress/level_intro.h"
#include "progress/level_loader.h"
#include "progress/parking_manager.h"
#include "progress/pause_men.h"
#include "progress/success.h"
#include "progress/vehicle_spawner.h"
#include "scenes/ads_object.h"
#include "scenes/art/course_look.h"
#include "scenes/art/surroundings.h"
#include "scenes/control_fit.h"
#include "scenes/level_aids.h"
#include "scenes/level_controls.h"
#include "scenes/level_course.h"
#include "scenes/level_data.h"
#include "scenes/menu_scenes.h"
#include "scenes/trailer_prefab.h"
#include "scenes/ui_builders.h"
#include "scenes/vehicle_data.h"
#include "scenes/vehicle_prefab.h"
#include "vehicle/car_input.h"
#include "vehicle/desktop_controls.h"
#include "vehicle/lights_on.h"
#include "vehicle/trucklight.h"
#include "vehicle/steering_wheel.h"
#include "vehicle/vehicle_horn.h"

namespace scenes {

using game::VehicleType;
using platform::GameObject;
using platform::Ref;
using platform::Vec3;

// Scene name for each kind's level. The strings act as identifiers, so they must match exactly
// wherever a scene is opened by name; the truck's does not follow the pattern of the other two.
// The empty string is reached only by a value outside the three enumerators.
const char* levelSceneName(VehicleType kind)
{
    switch (kind) {
    case VehicleType::Car: return "CarLevel";
    case VehicleType::Bus: return "BusLevel";
    case VehicleType::Truck: return "MainLevel";
    }
    return "";
}

// Scene name of the kind's garage, handed to both the pause and the finish components below so
// that leaving from either panel leads to the same place. Spaces and the underscore are part of
// the names.
const char* garageSceneName(VehicleType kind)
{
    switch (kind) {
    case VehicleType::Car: return "Garage Car";
    case VehicleType::Bus: return "Garage Bus";
    case VehicleType::Truck: return "Garage_Truck 1";
    }
    return "";
}

namespace {

/// Chase camera set-up per kind: longer vehicles need the camera further back.
struct ChaseCamera {
    // Both values are copied unchanged into the SmoothFollow component on the main camera.
    float distance, height;
};
// A trailer overrides the kind: a truck level without one gets 13 and 5.5, the same truck with one
// gets 20 and 9.5.
ChaseCamera chaseCamera(VehicleType kind, bool trailer)
{
    // Back past the trailer and up, so it does not fill the lower half of the screen.
    if (trailer) return {20.0f, 9.5f};
    // Each enumerator returns on its own, so the pair after the switch is just a middle setting
    // for a value outside the enum.
    switch (kind) {
    case VehicleType::Car: return {7.5f, 3.2f};
    case VehicleType::Bus: return {15.0f, 6.0f};
    case VehicleType::Truck: return {13.0f, 5.5f};
    }
    return {10.0f, 5.0f};
}

/// Where a level stands: car levels alternate between a car park and a street.
art::Place placeOf(VehicleType kind, int level)
{
    // `level` is the index from zero, so for cars 0, 2 and 4 are car parks while 1 and 3 are
    // streets. Inserting a level in the car file therefore flips the place of every level after
    // it.
    switch (kind) {
    case VehicleType::Car: return level % 2 == 0 ? art::Place::CarPark : art::Place::Street;
    case VehicleType::Bus: return art::Place::BusStation;
    case VehicleType::Truck: return art::Place::FreightDepot;
    }
    return art::Place::CarPark;
}

/// Day or night from the level panel's choice; at night a faint moon replaces the sun.
void addSkyAndSun(platform::Scene& scene)
{
    // Read once, while the scene is being built. The surroundings read the same key further down,
    // so both must keep the same test or the sky and the scenery would disagree.
    const bool night = scene.engine().store().getInt(game::keys::kNightMode) == game::kYes;
    if (night) nightLook(scene);
    else dayLook(scene);
    GameObject& sun = scene.createObject("Directional Light");
    // The angle is shared by day and night; only strength, colour and shadows differ between them.
    sun.transform().setEulerAngles({50.0f, -30.0f, 0.0f});
    auto& light = sun.addComponent<platform::Light>();
    light.type = platform::LightType::Directional;
    // The moon has roughly a ninth of the sun's strength (0.12 against 1.1), and below it casts no
    // shadows.
    light.intensity = night ? 0.12f : 1.1f;
    light.color = night ? platform::Color{0.55f, 0.62f, 0.85f, 1.0f} : platform::Color::white();
    light.shadows = !night;
}

/// Press and release of a button call `press(true)` and `press(false)` on the component.
template <typename T>
void holdButton(platform::Button& button, Ref<T> target, void (T::*press)(bool))
{
    // The reference and the member pointer are captured by value, because these handlers run long
    // after this function has returned. The target is resolved again on each press through
    // require().
    button.onPress.add([target, press] { (target.require().*press)(true); });
    button.onRelease.add([target, press] { (target.require().*press)(false); });
}

// Connects the on-screen driving controls to their components. Held controls use a press and
// release pair, while gear, helper, camera and pause act once per click.
void bindDriving(const LevelUi& ui, Ref<game::CarInput> input, Ref<game::CameraManager> cameras, Ref<game::PauseMen> pause,
                 Ref<game::VehicleHorn> horn, Ref<game::LightsOn> lights)
{
    ui.accelerator->onPress.add(input, &game::CarInput::Throttle);
    ui.accelerator->onRelease.add(input, &game::CarInput::ThrottleRalease);
    holdButton(*ui.brake, input, &game::CarInput::Brake);
    holdButton(*ui.handbrake, input, &game::CarInput::HandBrake);
    ui.reverse->onClick.add(input, &game::CarInput::ToggleReverse);
    // Steer takes true for left and false for right. Both arrows end in the same SteerRelease,
    // which is not told which side was let go.
    ui.steerLeft->onPress.add([input] { input->Steer(true); });
    ui.steerLeft->onRelease.add(input, &game::CarInput::SteerRelease);
    ui.steerRight->onPress.add([input] { input->Steer(false); });
    ui.steerRight->onRelease.add(input, &game::CarInput::SteerRelease);
    ui.helper->onClick.add(input, &game::CarInput::ToggleHelper);
    ui.camera->onClick.add(cameras, &game::CameraManager::NextCam);
    ui.pause->onClick.add(pause, &game::PauseMen::Pause);
    ui.horn->onPress.add(horn, &game::VehicleHorn::HornOn);
    ui.horn->onRelease.add(horn, &game::VehicleHorn::HornOff);
    // The handler receives the switch's new state, so it sets the lamps to match instead of
    // flipping them.
    ui.lights->onValueChanged.add([lights](bool on) {
        if (on) lights->Lightson();
        else lights->Lightsoff();
    });
}

// The HUD's two switches are marked while on, however they were switched (a tap or a key).
void markSwitches(platform::Scene& scene, const LevelUi& hud, Ref<game::CarInput> input)
{
    // The list holds one button, so the function answers 0 to mark it and -1 for no mark. The
    // state is read from the arrow object itself, with each reference tested first.
    ui::markChoice(scene, "HelperMark", {&hud.helper->gameObject()},
                   [input] { return input && input->helperArrow && input->helperArrow->activeSelf() ? 0 : -1; });
    // A pointer is captured because the lambda outlives this function's parameters; the scene
    // itself must outlive the mark.
    const platform::Scene* level = &scene;
    ui::markChoice(scene, "LightsMark", {&hud.lights->gameObject()}, [level] {
        // Looked up by tag on each call, since the vehicle is created only when the scene wakes
        // and does not exist yet while this is wired. Until then, or if it has no lamps, the
        // answer is -1.
        const platform::GameObject* vehicle = level->findWithTag("Player");
        const auto* lamps = vehicle ? vehicle->getComponent<game::trucklight>() : nullptr;
        return lamps && lamps->nightLights && lamps->nightLights->activeSelf() ? 0 : -1;
    });
}

// Connects the buttons of the panels: the finish panel's go to Success, all others to PauseMen.
void bindPanels(const LevelUi& ui, Ref<game::Success> success, Ref<game::PauseMen> pause)
{
    ui.nextButton->onClick.add(success, &game::Success::Continue);
    ui.retryButton->onClick.add(success, &game::Success::Retry);
    ui.exitButton->onClick.add(success, &game::Success::Exit);
    ui.resumeButton->onClick.add(pause, &game::PauseMen::Resume);
    // Failed and out-of-terrain runs leave like the pause panel: retry or back to the garage.
    for (const auto& b : {ui.pauseRetry, ui.failedRetry, ui.terrainRetry}) b->onClick.add(pause, &game::PauseMen::Retry);
    for (const auto& b : {ui.pauseExit, ui.failedExit, ui.terrainExit}) b->onClick.add(pause, &game::PauseMen::Exit);
}

/// One panel in front at a time, over a screen cleared of the driving controls and the HUD
/// (a panel's edge would cut them, the banner cover the clock). The controls' own group stays
/// as the level's rules leave it: only what it holds is put away.
void frontPanels(platform::Scene& scene, const LevelUi& ui)
{
    // The panels and the covered objects are listed once here, so anything meant to be included
    // must exist before this call.
    auto& front = scene.createObject("FrontPanel").addComponent<game::FrontPanel>();
    front.panels = {ui.pauseMenu, ui.finishMenu, ui.failedMenu, ui.outOfTerrain};
    // Found by name even while inactive. Without such an object the list simply keeps its four
    // panels.
    if (GameObject* replay = scene.findIncludingInactive("Replay Bar")) front.panels.emplace_back(*replay);
    // The children are listed and not the parent, whose own active state belongs to the level's
    // rules. A control added to the parent later would not be covered.
    for (platform::Transform* control : ui.controller->transform().children()) front.covered.emplace_back(control->gameObject());
    front.covered.emplace_back(ui.timeDownMenu);
    front.covered.emplace_back(ui.collisionsPanel);
}

} // namespace

// Fills an empty scene with everything one kind's levels need. The level file and the catalogue
// are read before the first object is created, so a faulty level file ends in an exception
// carrying the loader's one-line message and leaves no half-built scene.
void buildLevelScene(platform::Scene& scene, VehicleType kind)
{
    platform::Engine& engine = scene.engine();
    const auto& contentDir = engine.config().contentDir;
    std::string error;
    const auto levels = loadLevelSet(levelFile(contentDir, kind), kind, error);
    if (!levels) throw std::runtime_error(error);
    const VehicleCatalog catalog = loadVehicles(contentDir, kind);
    const platform::SoundBank& sounds = engine.audio().sounds();

    makeAdsObject(scene);
    addSkyAndSun(scene);
    // Needed this early because each course is built with references into this UI.
    const LevelUi ui = buildLevelUi(scene);

    // Look and sounds shared by all the courses, so it must be filled completely before the loop
    // that builds them.
    CourseLook look;
    art::dressCourseLook(look, engine);
    look.success = sounds.success;
    look.lost = sounds.lost;
    look.collision = sounds.crash;
    look.carAlarm = sounds.carAlarm;
    GameObject& loaderObject = scene.createObject("LevelLoader");
    auto& loader = loaderObject.addComponent<game::LevelLoader>();
    loader.vehicleType = kind;
    // The clock of every course waits for what the level shows before play (the fade-in).
    Ref<game::LevelIntro> intro(scene.createObject("LevelIntro").addComponent<game::LevelIntro>());
    // Runs parallel to `levels->levels`: the same index names a level's data and its built course.
    std::vector<GameObject*> courses;
    // Captures the list by reference, so it sees courses as they are added. Index i must already
    // have been pushed, and the course must have a child named "Manager", as the result of find is
    // used without a test.
    auto managerOf = [&courses](std::size_t i) -> GameObject& { return courses[i]->transform().find("Manager")->gameObject(); };
    for (std::size_t i = 0; i < levels->levels.size(); ++i) {
        GameObject& course = buildCourse(scene, levels->levels[i], static_cast<int>(i), kind, ui, look);
        courses.push_back(&course);
        // Every course's manager gets the same intro object, so whatever holds the intro applies
        // to whichever course is shown.
        managerOf(i).getComponent<game::ParkingManager>()->intro = intro;
        loader.Levels.emplace_back(course);
    }

    // The vehicle of the chosen level, created as the scene wakes.
    const int chosen = game::clampToList(game::readInt(engine.store(), game::keys::chosenLevel(kind)), courses.size());
    // The saved level number was clamped to the list, so a stale choice from a longer level file
    // still lands on an existing course.
    GameObject& spawnPoint = courses[static_cast<std::size_t>(chosen)]->transform().find("SpawnPoint")->gameObject();
    {
        // The place round the chosen course (the others stay bare: only one is ever shown).
        const LevelData& level = levels->levels[static_cast<std::size_t>(chosen)];
        const bool night = engine.store().getInt(game::keys::kNightMode) == game::kYes;
        art::buildSurroundings(scene, *courses[static_cast<std::size_t>(chosen)], level.courseMin, level.courseMax,
                               placeOf(kind, chosen), night, static_cast<unsigned>(chosen));
    }
    // Cars and the larger vehicles are created by different components. The car loader's own
    // object is placed at the spawn pose, while the vehicle spawner is given a reference to the
    // spawn point.
    if (kind == VehicleType::Car) {
        GameObject& carLoader = scene.createObject("CarLoader");
        carLoader.transform().setPositionAndRotation(spawnPoint.transform().position(), spawnPoint.transform().rotation());
        carLoader.addComponent<game::CarLoader>().Car = vehiclePrefabs(catalog);
    } else {
        auto& spawner = scene.createObject("VehicleSpawner").addComponent<game::VehicleSpawner>();
        spawner.vehicles = vehiclePrefabs(catalog);
        spawner.spawnPoint = spawnPoint;
        spawner.vehicleType = kind;
    }
    // The saved vehicle choice is clamped in the same way as the level, and the trailer spawner
    // receives that truck's catalogue entry so that it knows what it is paired with.
    if (levels->levels[static_cast<std::size_t>(chosen)].trailer) {
        const int truck = game::clampToList(game::readInt(engine.store(), game::keys::chosenVehicle(kind)), catalog.vehicles.size());
        scene.createObject("TrailerSpawner").addComponent<TrailerSpawner>().truck =
            catalog.vehicles[static_cast<std::size_t>(truck)];
    }

    GameObject& mainCamera = scene.createObject("Main Camera");
    mainCamera.setTag("MainCamera");
    auto& camera = mainCamera.addComponent<platform::Camera>();
    camera.farClipPlane = 600.0f;
    // Uses the chosen level's data, not just the kind, since the trailer flag can differ from
    // level to level.
    const ChaseCamera chase = chaseCamera(kind, levels->levels[static_cast<std::size_t>(chosen)].trailer);
    Ref<game::SmoothFollow> follow(mainCamera.addComponent<game::SmoothFollow>());
    follow->distance = chase.distance;
    follow->height = chase.height;
    // The chosen course's parking place is the target of both the framing and the opening shot
    // below.
    platform::Transform* place = courses[static_cast<std::size_t>(chosen)]->transform().find("ParkPlace");
    // The component is added only when the aid is on at build time; otherwise the camera goes
    // without it.
    if (game::aids::isOn(engine.store(), game::aids::Aid::LookBack))
        mainCamera.addComponent<game::ReverseLook>().chase = follow;
    auto& framing = mainCamera.addComponent<game::ChaseFraming>();
    framing.chase = follow;
    framing.place = place;
    // The opening shot: from the parking place to the vehicle; the clock waits for it.
    auto& sweep = mainCamera.addComponent<game::LevelSweep>();
    sweep.chase = follow;
    sweep.place = place;
    sweep.spawnPoint = spawnPoint.transform();
    // Hold and release name the same part, so the sweep gives back only its own hold on the intro.
    // The reference is captured by value because the shot plays after this function ends.
    sweep.onSweeping = [intro](bool on) {
        if (on) intro->hold(game::LevelSweep::kIntroPart);
        else intro->release(game::LevelSweep::kIntroPart);
    };
    Ref<game::CameraManager> cameras(scene.createObject("CameraManager").addComponent<game::CameraManager>());

    auto& wheel = ui.steeringWheelControll->addComponent<game::SteeringWheel>();
    wheel.UI_Element = *ui.steeringWheelPicture;
    // Created before the controls are fitted and bound, because the sweep, the buttons, the marks
    // and the desktop controls all share this one component.
    Ref<game::CarInput> input(scene.createObject("CarInput").addComponent<game::CarInput>());
    input->SW = wheel;
    input->arrowControlls = ui.arrowControlls;
    input->steeringWheelControll = ui.steeringWheelControll;
    input->ReverseSprite_D = ui.driveSprite;
    input->ReverseSprite_R = ui.reverseSprite;
    input->ReverseTarget = ui.reverseIndicator;
    // Tells the sweep whether the player has touched a control. Pedals, handbrake and reverse gear
    // count in every control mode. With tilt selected, a SteerInput of 0.3 alone gives false; with
    // arrows selected the same value gives true.
    sweep.controlPressed = [input] {
        // Tilt steers through SteerInput too: only the arrows' steering counts as a press.
        const bool arrows = input->controllType == game::saved(game::ControlMode::Arrows);
        return input->ThrottleInput != 0.0f || input->BrakeInput != 0.0f || input->HandBrakeInput != 0.0f ||
               input->ReverseGear || (arrows && input->SteerInput != 0.0f);
    };

    GameObject& hornObject = scene.createObject("VehicleHorn");
    auto& hornSource = hornObject.addComponent<platform::AudioSource>();
    // The source must stay silent until a horn button or key asks for it.
    hornSource.playOnAwake = false;
    Ref<game::VehicleHorn> horn(hornObject.addComponent<game::VehicleHorn>());
    horn->hornSource = hornSource;
    horn->horn = sounds.horn;
    horn->airBrake = sounds.airBrake;
    horn->kangnatera = sounds.melodyHorn;
    horn->pepepe = sounds.tripleToot;
    Ref<game::LightsOn> lights(scene.createObject("LightsOn").addComponent<game::LightsOn>());

    Ref<game::PauseMen> pause(scene.createObject("PauseMen").addComponent<game::PauseMen>());
    pause->PauseMenu = ui.pauseMenu;
    pause->AllScore = ui.allScore;
    pause->LoadingScreen = ui.loadingScreen;
    pause->startFade = ui.startFade;
    // The pause component shares the intro object with the course clocks and the opening sweep.
    pause->intro = intro;
    pause->garageName = garageSceneName(kind);
    // Sits on the finish panel itself, unlike PauseMen, which has an object of its own.
    Ref<game::Success> success(ui.finishMenu->addComponent<game::Success>());
    success->garageName = garageSceneName(kind);
    success->vehicleType = kind;
    success->LoadingScreen = ui.loadingScreen;
    success->Timermen = ui.timermen;

    Ref<game::DragCamera> drag(ui.dragArea->addComponent<game::DragCamera>());
    // The drag area must already carry an EventTrigger, as the pointer is used without a test.
    auto* dragTrigger = ui.dragArea->getComponent<platform::EventTrigger>();
    dragTrigger->onPointerDown.add([drag](const platform::PointerEventData&) { drag->EnableDrag(true); });
    dragTrigger->onPointerUp.add([drag](const platform::PointerEventData&) { drag->EnableDrag(false); });

    fitControls(scene, ui, input);
    // Taken from the chosen course's manager only, since the other courses are not played in this
    // scene.
    const Ref<game::LevelReport> report(managerOf(static_cast<std::size_t>(chosen)).getComponent<game::LevelReport>());
    // The bundle carries the addresses of `ui` and of a level inside `levels`, both local to this
    // function. Whatever is needed after the build has to be copied during the call.
    addLevelAids(scene, {&ui, input, cameras, kind, chosen, &levels->levels[static_cast<std::size_t>(chosen)], report});
    bindDriving(ui, input, cameras, pause, horn, lights);
    markSwitches(scene, ui, input);
    bindPanels(ui, success, pause);
    // Runs after the controls are fitted and the aids added, because it lists the controller's
    // children as they stand at this moment.
    frontPanels(scene, ui);

    // Keyboard control is given the very components the screen buttons drive, so both ways of
    // playing change the same state and the HUD marks follow either one.
    auto& desktop = scene.createObject("DesktopControls").addComponent<game::DesktopControls>();
    desktop.carInput = input;
    desktop.cameraManager = cameras;
    desktop.pauseMen = pause;
    desktop.horn = horn;
    desktop.lights = lights;
    desktop.controls = ui.controller;
    desktop.pauseButton = ui.pause->gameObject();
    desktop.resumeButton = ui.resumeButton->gameObject();
}

// The three wrappers fix the kind, leaving a function that takes only the scene.
void buildCarLevel(platform::Scene& scene) { buildLevelScene(scene, VehicleType::Car); }
void buildBusLevel(platform::Scene& scene) { buildLevelScene(scene, VehicleType::Bus); }
void buildTruckLevel(platform::Scene& scene) { buildLevelScene(scene, VehicleType::Truck); }

} // namespace scenes
