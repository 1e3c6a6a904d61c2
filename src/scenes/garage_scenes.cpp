#include "scenes/garage_scenes.h"

#include <algorithm>
#include <cmath>
#include <fstream>

#include <nlohmann/json.hpp>

#include "menus/car_rings.h"
#include "menus/car_select.h"
#include "menus/color_loader.h"
#include "menus/color_picker.h"
#include "menus/dontstretch.h"
#include "menus/garage_camera.h"
#include "menus/image_loader.h"
#include "menus/level_select.h"
#include "menus/level_start.h"
#include "menus/main_menu.h"
#include "menus/plate_loader.h"
#include "menus/ring_sport.h"
#include "platform/engine.h"
#include "platform/render/camera.h"
#include "platform/render/light.h"
#include "platform/render/mesh_renderer.h"
#include "scenes/menu_scenes.h"
#include "scenes/ui_builders.h"

namespace scenes {

using game::VehicleType;
using platform::Color;
using platform::GameObject;
using platform::MaterialPtr;
using platform::Ref;
using platform::Scene;
using platform::Vec2;
using platform::Vec3;
namespace pal = ui::palette;

const GarageKind& garageKind(VehicleType kind)
{
    static const GarageKind kKinds[] = {
        {VehicleType::Car, "Garage Car", "CarLevel", "CARS"},
        {VehicleType::Bus, "Garage Bus", "BusLevel", "BUSES"},
        {VehicleType::Truck, "Garage_Truck 1", "MainLevel", "TRUCKS"},
    };
    return kKinds[static_cast<int>(kind)];
}

void buildGarageCar(Scene& scene) { buildGarage(scene, VehicleType::Car); }
void buildGarageBus(Scene& scene) { buildGarage(scene, VehicleType::Bus); }
void buildGarageTruck(Scene& scene) { buildGarage(scene, VehicleType::Truck); }

int levelCount(const std::filesystem::path& contentDir, VehicleType kind)
{
    std::string file = std::string(game::kindPrefix(kind));
    std::transform(file.begin(), file.end(), file.begin(), [](unsigned char c) { return std::tolower(c); });
    std::ifstream in(contentDir / "levels" / (file + ".json"));
    if (!in) return kDefaultLevelCount;
    const nlohmann::json doc = nlohmann::json::parse(in, nullptr, false);
    const nlohmann::json* levels = &doc;
    if (doc.is_object() && doc.contains("levels")) levels = &doc["levels"];
    if (!levels->is_array() || levels->empty()) return kDefaultLevelCount;
    return static_cast<int>(levels->size());
}

// ---------------------------------------------------------------------------------------------
// Vehicle models

namespace {

MaterialPtr paint(const std::string& name, Color color) { return platform::makeMaterial(name, color); }

const Color kRimColors[4] = {
    {0.78f, 0.80f, 0.83f, 1}, // silver
    {0.85f, 0.68f, 0.22f, 1}, // gold
    {0.08f, 0.08f, 0.09f, 1}, // black
    {0.80f, 0.12f, 0.12f, 1}, // red sport
};

struct ModelParts {
    GameObject* root;
    MaterialPtr body;
    std::vector<GameObject*> wheels;
};

// Boxes and cylinders in the vehicle's outline; stands in for the drivable model in the garage.
ModelParts placeholderModel(Scene& scene, const VehicleSpec& spec, const std::string& name)
{
    ModelParts parts;
    GameObject& root = scene.createObject(name);
    parts.root = &root;
    parts.body = paint("Body", spec.palette[0]);
    const bool tall = spec.style == BodyStyle::Bus || spec.style == BodyStyle::Truck;
    const float bodyHeight = (spec.height - spec.clearance) * (tall ? 0.85f : 0.5f);
    solid(scene, "Body", platform::makeRoundedBox({spec.width, bodyHeight, spec.length}, 0.12f), parts.body,
          {0, spec.clearance + bodyHeight * 0.5f, 0}, &root);
    const auto glass = paint("Glass", {0.10f, 0.14f, 0.20f, 1});
    if (tall) {
        const float windowHeight = bodyHeight * 0.3f;
        const float front = spec.style == BodyStyle::Truck ? spec.length * 0.5f - 1.2f : 0.0f;
        solid(scene, "Windows", platform::makeBox({spec.width + 0.02f, windowHeight, spec.style == BodyStyle::Truck ? 2.2f : spec.length - 0.6f}),
              glass, {0, spec.clearance + bodyHeight * 0.72f, front}, &root);
    } else {
        const float cabinHeight = (spec.height - spec.clearance) - bodyHeight;
        solid(scene, "Cabin", platform::makeRoundedBox({spec.width * 0.86f, cabinHeight, spec.length * 0.5f}, 0.15f),
              glass, {0, spec.clearance + bodyHeight + cabinHeight * 0.5f, -spec.length * 0.05f}, &root);
    }
    const auto tyre = paint("Tyre", {0.06f, 0.06f, 0.07f, 1});
    const auto tyreMesh = platform::makeCylinder(spec.wheelRadius, spec.wheelWidth, 18);
    const float xs[4] = {spec.frontX, -spec.frontX, spec.rearX, -spec.rearX};
    const float zs[4] = {spec.frontZ, spec.frontZ, spec.rearZ, spec.rearZ};
    for (int w = 0; w < 4; ++w)
        parts.wheels.push_back(
            &solid(scene, "Wheel" + std::to_string(w), tyreMesh, tyre, {xs[w], spec.wheelRadius, zs[w]}, &root));
    return parts;
}

void addPlates(Scene& scene, GameObject& root, const VehicleSpec& spec)
{
    const auto plateMesh = platform::makeBox({0.52f, 0.13f, 0.02f});
    const float y = spec.clearance + 0.28f;
    auto& front = solid(scene, "PlateFront", plateMesh, paint("Plate", Color::white()), {0, y, spec.length * 0.5f + 0.02f}, &root);
    auto& back = solid(scene, "PlateBack", plateMesh, paint("Plate", Color::white()), {0, y, -spec.length * 0.5f - 0.02f}, &root);
    auto& plates = root.addComponent<game::PlateLoader>();
    plates.target1 = front;
    plates.target2 = back;
}

// Four rim sets: one rim per wheel in each set, all four lists the same length.
void addRims(Scene& scene, GameObject& root, const VehicleSpec& spec, const std::vector<GameObject*>& wheels)
{
    auto& rings = root.addComponent<game::CarRings>();
    std::vector<Ref<GameObject>>* lists[4] = {&rings.rings_0, &rings.rings_1, &rings.rings_2, &rings.rings_3};
    for (int set = 0; set < 4; ++set) {
        const float radius = spec.wheelRadius * (set == 3 ? 0.72f : 0.6f);
        const auto mesh = platform::makeCylinder(radius, spec.wheelWidth * 1.06f, set == 3 ? 6 : 12);
        const auto material = paint("Rim", kRimColors[set]);
        for (GameObject* wheel : wheels) {
            GameObject& rim = solid(scene, "Rim" + std::to_string(set), mesh, material, {0, 0, 0}, wheel);
            rim.setActive(set == 0);
            lists[set]->push_back(rim);
        }
    }
}

GameObject& buildGarageModel(Scene& scene, const VehicleSpec& spec, int index)
{
    ModelParts parts = placeholderModel(scene, spec, spec.name);
    GameObject& root = *parts.root;
    root.setTag("Player");
    auto& colors = root.addComponent<game::ColorLoader>();
    colors.Colors.assign(spec.palette.begin(), spec.palette.end());
    colors.mat = parts.body;
    colors.CarID = std::to_string(index);
    colors.vehicleType = spec.kind;
    addPlates(scene, root, spec);
    if (spec.kind == VehicleType::Car) addRims(scene, root, spec, parts.wheels);
    return root;
}

} // namespace

platform::Prefab garageVehicleModel(const VehicleSpec& spec, int index)
{
    return {spec.name, [spec, index](Scene& scene) -> GameObject& { return buildGarageModel(scene, spec, index); }};
}

void showcaseVehicles(Scene& scene, const std::vector<Vec3>& places)
{
    const VehicleType kinds[] = {VehicleType::Car, VehicleType::Bus, VehicleType::Truck};
    for (std::size_t i = 0; i < places.size() && i < 3; ++i) {
        try {
            const VehicleCatalog catalog = loadVehicles(scene.engine().config().contentDir, kinds[i]);
            if (catalog.vehicles.empty()) continue;
            ModelParts parts = placeholderModel(scene, catalog.vehicles.front(), "Showcase " + catalog.vehicles.front().name);
            parts.root->transform().setPosition(places[i]);
            parts.root->transform().setEulerAngles({0, 200, 0});
        } catch (const VehicleDataError& e) {
            scene.engine().log().error(e.what());
        }
    }
}

// ---------------------------------------------------------------------------------------------
// The garage scene

namespace {

struct Showroom {
    GameObject* point;
    GameObject* cameraTarget;
};

Showroom showroom(Scene& scene, float size)
{
    const auto floor = paint("Showroom Floor", {0.32f, 0.33f, 0.36f, 1});
    solid(scene, "Floor", platform::makePlane({60, 60}, {12, 12}), floor, {0, 0, 0});
    solid(scene, "Turntable", platform::makeCylinder(3.2f * size, 0.08f, 40, true),
          paint("Turntable", {0.55f, 0.57f, 0.62f, 1}), {0, 0.04f, 0});
    const auto wall = paint("Showroom Wall", {0.82f, 0.84f, 0.88f, 1});
    solid(scene, "Back Wall", platform::makeBox({60, 14, 0.4f}), wall, {0, 7, -14 * size});
    solid(scene, "Left Wall", platform::makeBox({0.4f, 14, 60}), wall, {-16 * size, 7, 0});
    for (int i = 0; i < 3; ++i) {
        GameObject& lamp = scene.createObject("Showroom Lamp");
        lamp.transform().setPosition({-6.0f + 6.0f * static_cast<float>(i), 7.5f * size, 2.0f});
        auto& light = lamp.addComponent<platform::Light>();
        light.type = platform::LightType::Point;
        light.range = 16.0f * size;
        light.intensity = 1.2f;
    }
    GameObject& point = scene.createObject("Point");
    point.transform().setPosition({0, 0.08f, 0});
    GameObject& target = scene.createObject("CameraTarget");
    target.transform().setPosition({0, 0.9f * size, 0});
    return {&point, &target};
}

float viewScale(VehicleType kind)
{
    switch (kind) {
    case VehicleType::Bus: return 2.3f;
    case VehicleType::Truck: return 2.0f;
    case VehicleType::Car: break;
    }
    return 1.0f;
}

std::vector<VehicleSpec> garageVehicles(Scene& scene, VehicleType kind)
{
    try {
        VehicleCatalog catalog = loadVehicles(scene.engine().config().contentDir, kind);
        if (!catalog.vehicles.empty()) return std::move(catalog.vehicles);
        scene.engine().log().error("garage: " + vehicleFileName(kind) + " lists no vehicles");
    } catch (const VehicleDataError& e) {
        scene.engine().log().error(std::string("garage: ") + e.what());
    }
    // The garage stays usable with one free vehicle.
    VehicleSpec fallback;
    fallback.name = std::string(game::kindPrefix(kind));
    fallback.kind = kind;
    fallback.palette.fill(Color{0.8f, 0.1f, 0.1f, 1});
    return {fallback};
}

// A dark dialog box centred on the screen with a title; inactive.
GameObject& dialog(GameObject& canvas, const std::string& name, const std::string& title, Vec2 size)
{
    auto& box = ui::panel(canvas, name, ui::at({0.5f, 0.5f}, {0, 0}, size));
    ui::text(box.gameObject(), "Title", title, {{0, 1}, {1, 1}, {0.5f, 1}, {0, -14}, {0, 56}}, 36).bold = true;
    box.gameObject().setActive(false);
    return box.gameObject();
}

// The tool panels sit at the top, clear of the arrows, the coins and the model.
void placeAboveTheModel(GameObject& panel)
{
    auto& rt = *panel.getComponent<platform::RectTransform>();
    rt.anchorMin = rt.anchorMax = {0.5f, 1.0f};
    rt.pivot = {0.5f, 1.0f};
    rt.anchoredPosition = {0, -20};
}

void bindShow(platform::Button& button, GameObject& show, GameObject* hide = nullptr)
{
    Ref<GameObject> shown(show);
    Ref<GameObject> hidden(hide);
    button.onClick.add([shown, hidden, hasHide = hide != nullptr] {
        shown->setActive(true);
        if (hasHide) hidden->setActive(false);
    });
}

void bindHide(platform::Button& button, GameObject& hide)
{
    Ref<GameObject> hidden(hide);
    button.onClick.add([hidden] { hidden->setActive(false); });
}

} // namespace

void buildGarage(Scene& scene, VehicleType kind)
{
    const GarageKind& info = garageKind(kind);
    const float size = viewScale(kind);
    dayLook(scene);
    scene.engine().renderSettings().fog = false;
    sun(scene, {55, -35, 0}, 0.8f);
    const Showroom room = showroom(scene, size);
    const std::vector<VehicleSpec> vehicles = garageVehicles(scene, kind);

    // Camera stations: front three-quarter, side (paint and rims), rear.
    const std::vector<Vec3> stations = {Vec3{4.6f, 2.0f, 5.6f} * size, Vec3{5.6f, 1.3f, 0.4f} * size,
                                        Vec3{-4.0f, 3.0f, -6.0f} * size};
    GameObject& cameraObject = mainCamera(scene, stations[0], room.cameraTarget->transform().position());
    auto& garageCamera = cameraObject.addComponent<game::GarageCamera>();
    garageCamera.camPosition = stations;
    garageCamera.SetTarget(room.cameraTarget->transform());
    Ref<game::GarageCamera> camera(garageCamera);
    scene.createObject("dontstretch").addComponent<game::dontstretch>();

    GameObject& canvas = ui::canvas(scene, "GarageCanvas");
    GameObject& loading = ui::loadingPanel(scene);
    Ref<game::MainMenu> menu(scene.createObject("MainMenu").addComponent<game::MainMenu>());
    menu->Loading = loading;

    // ---- Vehicle panel (opened by the level panel).
    GameObject& vehiclePanel = scene.createObject("CarSelectMenu", &canvas);
    vehiclePanel.addComponent<platform::RectTransform>().stretch();
    auto& coinsBox = ui::panel(vehiclePanel, "CoinsBox", ui::at({1, 1}, {-150, -46}, {260, 64}));
    ui::text(coinsBox.gameObject(), "Caption", "COINS", {{0, 0}, {0.45f, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0}}, 24)
        .color = pal::kGold;
    auto& coinsText = ui::text(coinsBox.gameObject(), "TotalScore", "0", {{0.45f, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0}}, 32);
    coinsText.bold = true;
    auto& prev = ui::button(vehiclePanel, "PrevButton", "<", ui::at({0, 0.5f}, {70, 0}, {90, 110}), pal::kQuiet, 56);
    auto& next = ui::button(vehiclePanel, "NextButton", ">", ui::at({1, 0.5f}, {-70, 0}, {90, 110}), pal::kQuiet, 56);
    auto& priceBox = ui::panel(vehiclePanel, "PriceBox", ui::at({0.5f, 0}, {0, 60}, {300, 76}));
    ui::text(priceBox.gameObject(), "Caption", "PRICE", {{0, 0}, {0.42f, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0}}, 24)
        .color = pal::kGold;
    auto& priceText = ui::text(priceBox.gameObject(), "CarValue", "0", {{0.42f, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0}}, 34);
    priceText.bold = true;
    auto& lockMarker = ui::panel(vehiclePanel, "Lock", ui::at({0.5f, 0}, {0, 150}, {220, 60}), pal::kDanger, 30);
    lockMarker.raycastTarget = false;
    ui::text(lockMarker.gameObject(), "Text", "LOCKED", ui::fill(), 30).bold = true;
    auto& buyButton = ui::button(vehiclePanel, "BuyButton", "BUY", ui::at({0.5f, 0}, {260, 60}, {180, 76}), pal::kWarn, 34);
    auto& confirmButton =
        ui::button(vehiclePanel, "ConfirmButton", "DRIVE", ui::at({1, 0}, {-130, 60}, {210, 86}), pal::kAccept, 38);
    auto& backToLevels =
        ui::button(vehiclePanel, "BackToLevels", "LEVELS", ui::at({0, 1}, {100, -46}, {170, 64}), pal::kQuiet, 26);
    auto& viewButton = ui::button(vehiclePanel, "ViewButton", "VIEW", ui::at({0, 0.5f}, {90, 210}, {150, 60}), pal::kButton, 26);
    viewButton.onClick.add(camera, &game::GarageCamera::NextTarget);
    auto& paintButton = ui::button(vehiclePanel, "PaintButton", "PAINT", ui::at({0, 0.5f}, {90, 140}, {150, 60}), pal::kButton, 26);
    auto& plateButton = ui::button(vehiclePanel, "PlateButton", "PLATE", ui::at({0, 0.5f}, {90, -140}, {150, 60}), pal::kButton, 26);

    // Coin shop, opened when the coins do not cover a price.
    GameObject& shop = dialog(canvas, "ShopPanel", "COIN SHOP", {620, 320});
    ui::text(shop, "Message", "Not enough coins.\nPark well in the levels to earn more.",
             ui::at({0.5f, 0.5f}, {0, 10}, {560, 120}), 28);
    bindHide(ui::button(shop, "ShopClose", "OK", ui::at({0.5f, 0}, {0, 50}, {200, 64}), pal::kAccept, 28), shop);

    // Paint.
    const VehicleSpec& first = vehicles.front();
    GameObject& paintPanel = dialog(canvas, "PaintPanel", "PAINT", {560, 300});
    placeAboveTheModel(paintPanel);
    auto& pickerComponent = scene.createObject("ColorPicker").addComponent<game::ColorPicker>();
    pickerComponent.Colors.assign(first.palette.begin(), first.palette.end());
    pickerComponent.vehicleType = kind;
    Ref<game::ColorPicker> picker(pickerComponent);
    for (int i = 0; i < 8; ++i) {
        const float x = -195.0f + 130.0f * static_cast<float>(i % 4);
        const float y = i < 4 ? 30.0f : -60.0f;
        auto& swatch = ui::button(paintPanel, "Swatch" + std::to_string(i), "", ui::at({0.5f, 0.5f}, {x, y}, {100, 70}),
                                  first.palette[static_cast<std::size_t>(i)]);
        swatch.onClick.add([picker, i] { picker->SetColor(i); });
    }
    auto& paintClose = ui::button(paintPanel, "PaintClose", "DONE", ui::at({0.5f, 0}, {0, 36}, {180, 56}), pal::kAccept, 26);
    bindHide(paintClose, paintPanel);
    paintClose.onClick.add(camera, &game::GarageCamera::DeActivateTarget);
    bindShow(paintButton, paintPanel);
    paintButton.onClick.add([camera] { camera->GoTarget(1); });

    // Plates: the first picture of the plate folder, and where to put more.
    GameObject& platePanel = dialog(canvas, "PlatePanel", "NUMBER PLATE", {640, 360});
    auto& plateImage = ui::image(platePanel, "Plate", ui::at({0.5f, 0.5f}, {0, 40}, {320, 90}), Color::white());
    plateImage.preserveAspect = true;
    ui::text(platePanel, "Hint", "Put PNG or JPEG pictures in the game's sdcard/Velmora/Plate folder",
             ui::at({0.5f, 0.5f}, {0, -50}, {600, 60}), 22);
    bindHide(ui::button(platePanel, "PlateClose", "DONE", ui::at({0.5f, 0}, {0, 40}, {180, 56}), pal::kAccept, 26),
             platePanel);
    bindShow(plateButton, platePanel);
    scene.createObject("ImageLoader").addComponent<game::ImageLoader>().Plate = plateImage;

    // Rims, for cars.
    Ref<game::RingSport> rimShop;
    if (kind == VehicleType::Car) {
        auto& rimsButton = ui::button(vehiclePanel, "RimsButton", "RIMS", ui::at({0, 0.5f}, {90, 70}, {150, 60}), pal::kButton, 26);
        GameObject& rimsPanel = dialog(canvas, "RimsPanel", "RIMS", {620, 300});
        placeAboveTheModel(rimsPanel);
        auto& sport = scene.createObject("RingSport").addComponent<game::RingSport>();
        sport.ringPrice.assign(std::begin(kRimPrices), std::end(kRimPrices));
        sport.ScoreText = coinsText;
        rimShop = sport;
        for (int i = 0; i < 4; ++i) {
            auto& rim = ui::button(rimsPanel, "Rim" + std::to_string(i), "", 
                                   ui::at({0.5f, 0.5f}, {-210.0f + 140.0f * static_cast<float>(i), 10}, {120, 120}),
                                   kRimColors[i]);
            ui::text(rim.gameObject(), "Price", std::to_string(kRimPrices[i]), {{0, 0}, {1, 0}, {0.5f, 0}, {0, 6}, {0, 30}}, 22);
            auto& lock = ui::panel(rim.gameObject(), "Lock", ui::fill(), {0, 0, 0, 0.55f}, 12);
            lock.raycastTarget = false;
            ui::text(lock.gameObject(), "Text", "LOCKED", ui::at({0.5f, 0.5f}, {0, 14}, {120, 30}), 20);
            sport.ringLocks.push_back(lock.gameObject());
            rim.onClick.add([rimShop, i] { rimShop->SelectRing(i); });
        }
        sport.Shop = shop;
        auto& rimsClose = ui::button(rimsPanel, "RimsClose", "DONE", ui::at({0.5f, 0}, {0, 36}, {180, 56}), pal::kAccept, 26);
        bindHide(rimsClose, rimsPanel);
        rimsClose.onClick.add(camera, &game::GarageCamera::DeActivateTarget);
        bindShow(rimsButton, rimsPanel);
        rimsButton.onClick.add([camera] { camera->GoTarget(1); });
    }

    auto& selectComponent = scene.createObject("CarSelect").addComponent<game::CarSelect>();
    for (std::size_t i = 0; i < vehicles.size(); ++i) {
        selectComponent.cars.push_back(garageVehicleModel(vehicles[i], static_cast<int>(i)));
        selectComponent.Values.push_back(vehicles[i].price);
    }
    selectComponent.point = room.point->transform();
    selectComponent.Lock = lockMarker.gameObject();
    selectComponent.Shop = shop;
    selectComponent.Buy = buyButton.gameObject();
    selectComponent.TotalScore = coinsText;
    selectComponent.CarValue = priceText;
    selectComponent.Loading = loading;
    selectComponent.LevelNameDay = info.levelScene;
    selectComponent.LevelNameNight = info.levelScene;
    selectComponent.vType = kind;
    selectComponent.ringSport = rimShop;
    Ref<game::CarSelect> select(selectComponent);
    prev.onClick.add(select, &game::CarSelect::PrevCar);
    next.onClick.add(select, &game::CarSelect::NextCar);
    buyButton.onClick.add(select, &game::CarSelect::BuyCar);
    confirmButton.onClick.add(select, &game::CarSelect::SelectCar);
    if (kind != VehicleType::Truck) {
        auto& start = scene.createObject("LevelStart").addComponent<game::LevelStart>();
        start.carSelect = select;
        confirmButton.onClick.add(Ref<game::LevelStart>(start), &game::LevelStart::Confirm);
    }

    // ---- Level panel.
    const int levels = std::max(1, levelCount(scene.engine().config().contentDir, kind));
    const int columns = 5;
    const int rows = (levels + columns - 1) / columns;
    const float cell = std::min(112.0f, 430.0f / static_cast<float>(rows));
    auto& levelPanel = ui::panel(canvas, "LevelSelectMenu", ui::at({0.5f, 0.5f}, {0, -10}, {900, 150 + cell * static_cast<float>(rows) + 90}));
    ui::text(levelPanel.gameObject(), "Title", "SELECT LEVEL - " + info.title,
             {{0, 1}, {1, 1}, {0.5f, 1}, {0, -16}, {0, 60}}, 40).bold = true;
    auto& levelSelect = scene.createObject("LevelSelect").addComponent<game::LevelSelect>();
    levelSelect.vehicleType = kind;
    levelSelect.LevelSelectMenu = levelPanel.gameObject();
    levelSelect.CarSelectMenu = vehiclePanel;
    Ref<game::LevelSelect> levelRef(levelSelect);
    for (int i = 0; i < levels; ++i) {
        const float x = (static_cast<float>(i % columns) - 2.0f) * 160.0f;
        const float y = -100.0f - cell * 0.5f - cell * static_cast<float>(i / columns);
        auto& levelButton = ui::button(levelPanel.gameObject(), "Level" + std::to_string(i), "",
                                       ui::at({0.5f, 1}, {x, y}, {140, cell - 12}), pal::kButton);
        ui::text(levelButton.gameObject(), "Number", std::to_string(i + 1), {{0, 0.4f}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0}},
                 cell * 0.36f).bold = true;
        auto& best = ui::text(levelButton.gameObject(), "BestTime", "00:00", {{0, 0}, {1, 0.4f}, {0.5f, 0.5f}, {0, 0}, {0, 0}},
                              cell * 0.2f);
        best.color = pal::kGold;
        levelSelect.bestTime.push_back(best);
        auto& lock = ui::panel(levelButton.gameObject(), "Lock", ui::fill(), {0.02f, 0.02f, 0.04f, 0.78f}, 12);
        lock.raycastTarget = false;
        ui::text(lock.gameObject(), "Text", "LOCKED", ui::fill(), cell * 0.2f).color = {0.8f, 0.8f, 0.85f, 1};
        levelSelect.Locks.push_back(lock.gameObject());
        levelButton.onClick.add([levelRef, i] { levelRef->LoadLevel(i); });
    }
    auto& night = ui::toggle(levelPanel.gameObject(), "NightToggle", "NIGHT MODE", ui::at({0.5f, 0}, {-40, 50}, {260, 48}));
    levelSelect.nightMode = night;
    night.onValueChanged.addIgnoringArgs(levelRef, &game::LevelSelect::SetNightMode);
    // Back to the vehicle kinds from the level panel, back to the levels from the vehicle panel.
    auto& garageBack = ui::button(levelPanel.gameObject(), "BackButton", "BACK", ui::at({0, 1}, {90, -46}, {140, 56}),
                                  pal::kQuiet, 26);
    garageBack.onClick.add([menu] { menu->LoadLevel("MapNew"); });
    bindShow(backToLevels, levelPanel.gameObject(), &vehiclePanel);
    vehiclePanel.setActive(false);
}

} // namespace scenes
