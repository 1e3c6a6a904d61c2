#include "scenes/garage_scenes.h"

#include <algorithm>
#include <cmath>

#include "game/saved_keys.h"
#include "menus/car_rings.h"
#include "menus/car_select.h"
#include "menus/coin_shop.h"
#include "menus/color_loader.h"
#include "menus/color_picker.h"
#include "menus/dontstretch.h"
#include "menus/garage_camera.h"
#include "menus/garage_card.h"
#include "menus/image_loader.h"
#include "menus/level_select.h"
#include "menus/level_start.h"
#include "menus/main_menu.h"
#include "menus/plate_loader.h"
#include "menus/ring_sport.h"
#include "platform/engine.h"
#include "platform/physics/terrain_collider.h"
#include "platform/render/camera.h"
#include "platform/render/light.h"
#include "platform/render/mesh_renderer.h"
#include "platform/store/saved_store.h"
#include "progress/parking_manager.h"
#include "scenes/ads_object.h"
#include "scenes/level_data.h"
#include "scenes/menu_scenes.h"
#include "scenes/vehicle_model.h"
#include "scenes/vehicle_prefab.h"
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
    std::string error;
    const auto levels = loadLevelSet(levelFile(contentDir, kind), kind, error);
    if (!levels || levels->levels.empty()) return kDefaultLevelCount;
    return static_cast<int>(levels->levels.size());
}

std::vector<game::CoinShop::LevelAward> levelAwards(const std::filesystem::path& contentDir, VehicleType kind)
{
    std::vector<game::CoinShop::LevelAward> out;
    std::string error;
    const auto levels = loadLevelSet(levelFile(contentDir, kind), kind, error);
    if (!levels) return out;
    const game::ParkingManager defaults;
    for (const LevelData& l : levels->levels) out.push_back({l.name, l.coins ? (*l.coins)[0] : defaults.CollisionScore0});
    return out;
}

// ---------------------------------------------------------------------------------------------
// Vehicle models

namespace {

MaterialPtr paint(const std::string& name, Color color) { return platform::makeMaterial(name, color); }


} // namespace

void addPlates(Scene& scene, GameObject& root, const VehicleSpec& entry)
{
    const auto plateMesh = platform::makeBox({0.52f, 0.13f, 0.02f});
    const float y = entry.clearance + 0.3f;
    const float z = entry.length * 0.5f + 0.03f;
    auto& front = solid(scene, "PlateFront", plateMesh, paint("Plate", Color::white()), {0, y, z}, &root);
    auto& back = solid(scene, "PlateBack", plateMesh, paint("Plate", Color::white()), {0, y, -z}, &root);
    auto& plates = root.addComponent<game::PlateLoader>();
    plates.target1 = front;
    plates.target2 = back;
}

platform::Prefab garageVehicleModel(const VehicleSpec& entry, int index)
{
    const platform::Prefab drivable = vehiclePrefab(entry, index);
    return {entry.name, [drivable, entry](Scene& scene) -> GameObject& {
                GameObject& root = drivable.build(scene);
                addPlates(scene, root, entry);
                return root;
            }};
}

void showcaseVehicles(Scene& scene, const std::vector<Vec3>& places)
{
    const VehicleType kinds[] = {VehicleType::Car, VehicleType::Bus, VehicleType::Truck};
    const VehicleMaterials materials = makeVehicleMaterials();
    for (std::size_t i = 0; i < places.size() && i < 3; ++i) {
        VehicleCatalog catalog;
        try {
            catalog = loadVehicles(scene.engine().config().contentDir, kinds[i]);
        } catch (const VehicleDataError& e) {
            scene.engine().log().error(e.what());
            continue;
        }
        if (catalog.vehicles.empty()) continue;
        // Only the looks: a backdrop has nothing to drive.
        const VehicleSpec& entry = catalog.vehicles.front();
        const VehicleModel model = buildVehicleModel(entry);
        GameObject& root = buildVehicleLooks(scene, "Showcase " + entry.name, entry, model, materials, entry.palette[0]);
        root.transform().setPosition(places[i]);
        root.transform().setEulerAngles({0, 200, 0});
    }
}

// ---------------------------------------------------------------------------------------------
// The garage scene

namespace {

constexpr float kTurntableTop = 0.02f;

struct Showroom {
    GameObject* point;
    GameObject* cameraTarget;
};

Showroom showroom(Scene& scene, float size)
{
    const auto floor = paint("Showroom Floor", {0.32f, 0.33f, 0.36f, 1});
    solid(scene, "Floor", platform::makePlane({40 * size, 40 * size}, {10, 10}), floor, {0, 0, 0});
    solid(scene, "Turntable", platform::makeCylinder(3.2f * size, 0.04f, 40, true),
          paint("Turntable", {0.55f, 0.57f, 0.62f, 1}), {0, 0, 0});
    // The shown model stands on its wheels.
    GameObject& ground = scene.createObject("Ground");
    ground.transform().setPosition({0, kTurntableTop, 0});
    ground.addComponent<platform::TerrainCollider>();
    const auto wall = paint("Showroom Wall", {0.82f, 0.84f, 0.88f, 1});
    const float half = 16.0f * size;
    const float height = 9.0f * size;
    const auto wallX = platform::makeBox({2 * half, height, 0.4f});
    const auto wallZ = platform::makeBox({0.4f, height, 2 * half});
    solid(scene, "Back Wall", wallX, wall, {0, height * 0.5f, -half});
    solid(scene, "Front Wall", wallX, wall, {0, height * 0.5f, half});
    solid(scene, "Left Wall", wallZ, wall, {-half, height * 0.5f, 0});
    solid(scene, "Right Wall", wallZ, paint("Showroom Accent", {0.20f, 0.36f, 0.62f, 1}), {half, height * 0.5f, 0});
    for (int i = 0; i < 3; ++i) {
        GameObject& lamp = scene.createObject("Showroom Lamp");
        lamp.transform().setPosition({-6.0f + 6.0f * static_cast<float>(i), 7.5f * size, 2.0f});
        auto& light = lamp.addComponent<platform::Light>();
        light.type = platform::LightType::Point;
        light.range = 16.0f * size;
        light.intensity = 1.2f;
    }
    GameObject& point = scene.createObject("Point");
    point.transform().setPosition({0, kTurntableTop, 0});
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

// The tool panels sit at the top, clear of the ad banner, the arrows, the coins and the model.
void placeAboveTheModel(GameObject& panel)
{
    auto& rt = *panel.getComponent<platform::RectTransform>();
    rt.anchorMin = rt.anchorMax = {0.5f, 1.0f};
    rt.pivot = {0.5f, 1.0f};
    rt.anchoredPosition = {0, -62};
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
    // A garage is a start scene too: it brings the ad manager when none survives from before.
    makeAdsObject(scene);
    dayLook(scene);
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
    ui::coin(coinsBox.gameObject(), "Coin", ui::pinned({0, 0.5f}, {16, 0}, {40, 40}));
    auto& coinsText = ui::text(coinsBox.gameObject(), "TotalScore", "0", {{0, 0}, {1, 1}, {0.5f, 0.5f}, {28, 0}, {-56, 0}}, 32);
    coinsText.bold = true;
    auto& prev = ui::button(vehiclePanel, "PrevButton", "<", ui::at({0, 0.5f}, {70, 0}, {90, 110}), pal::kQuiet, 56);
    auto& next = ui::button(vehiclePanel, "NextButton", ">", ui::at({1, 0.5f}, {-70, 0}, {90, 110}), pal::kQuiet, 56);
    // The card of the vehicle on show: name and place in the list, the price by a coin, and a
    // line saying whether it is the player's or what it takes.
    auto& card = ui::panel(vehiclePanel, "VehicleCard", ui::pinned({0.5f, 0}, {0, 18}, {320, 132}));
    card.raycastTarget = false;
    auto& cardName = ui::text(card.gameObject(), "Name", "", {{0, 1}, {1, 1}, {0.5f, 1}, {0, -6}, {-84, 40}}, 28);
    cardName.bold = true;
    auto& cardPlace = ui::text(card.gameObject(), "Place", "", ui::pinned({1, 1}, {-12, -6}, {60, 40}), 18,
                               platform::TextAnchor::MiddleRight);
    cardPlace.color = {0.72f, 0.76f, 0.84f, 1};
    GameObject& priceRow = ui::group(card.gameObject(), "PriceRow", ui::at({0.5f, 0.5f}, {0, -4}, {220, 44}));
    ui::coin(priceRow, "Coin", ui::pinned({0, 0.5f}, {10, 0}, {36, 36}));
    auto& priceText = ui::text(priceRow, "CarValue", "0", {{0, 0}, {1, 1}, {0.5f, 0.5f}, {26, 0}, {-52, 0}}, 34);
    priceText.bold = true;
    priceText.color = pal::kGold;
    auto& cardNote = ui::text(card.gameObject(), "Note", "", {{0, 0}, {1, 0}, {0.5f, 0}, {0, 8}, {-20, 30}}, 20);
    // Above the card: LOCKED while the vehicle is not the player's, OWNED once it is.
    auto& lockMarker = ui::panel(vehiclePanel, "Lock", ui::pinned({0.5f, 0}, {0, 138}, {200, 44}), pal::kDanger, 22);
    lockMarker.raycastTarget = false;
    ui::text(lockMarker.gameObject(), "Text", "\uE897 LOCKED", ui::fill(), 24).bold = true;
    auto& ownedMarker = ui::panel(vehiclePanel, "Owned", ui::pinned({0.5f, 0}, {0, 138}, {200, 44}), pal::kAccept, 22);
    ownedMarker.raycastTarget = false;
    ui::text(ownedMarker.gameObject(), "Text", "\uE5CA OWNED", ui::fill(), 24).bold = true;
    ownedMarker.gameObject().setActive(false);
    auto& buyButton = ui::button(vehiclePanel, "BuyButton", "BUY", ui::at({0.5f, 0}, {260, 60}, {180, 76}), pal::kWarn, 34);
    auto& confirmButton =
        ui::button(vehiclePanel, "ConfirmButton", "DRIVE", ui::at({1, 0}, {-130, 60}, {210, 86}), pal::kAccept, 38);
    auto& backToLevels =
        ui::button(vehiclePanel, "BackToLevels", "LEVELS", ui::at({0, 1}, {100, -46}, {170, 64}), pal::kQuiet, 26);
    // Tools in the bottom-left corner, clear of the arrows and the price.
    auto tool = [&](const char* name, const char* label, int slot) -> platform::Button& {
        const Vec2 place{90.0f + 150.0f * static_cast<float>(slot % 2), 130.0f - 70.0f * static_cast<float>(slot / 2)};
        return ui::button(vehiclePanel, name, label, ui::at({0, 0}, place, {140, 60}), pal::kButton, 26);
    };
    auto& viewButton = tool("ViewButton", "VIEW", 0);
    viewButton.onClick.add(camera, &game::GarageCamera::NextTarget);
    auto& paintButton = tool("PaintButton", "PAINT", 1);
    auto& plateButton = tool("PlateButton", "PLATE", kind == VehicleType::Car ? 3 : 2);

    // Coin shop, opened when the coins do not cover a price: above every panel, and it keeps
    // the pointer from what lies under it until it is closed.
    GameObject& shopCanvas = ui::canvas(scene, "ShopCanvas", 50);
    auto& shopCover = ui::panel(shopCanvas, "ShopPanel", ui::fill(), pal::kDim, 0.0f);
    GameObject& shop = shopCover.gameObject();
    GameObject& shopBox = ui::panel(shop, "Box", ui::at({0.5f, 0.5f}, {0, 0}, {620, 320})).gameObject();
    ui::text(shopBox, "Title", "COIN SHOP", {{0, 1}, {1, 1}, {0.5f, 1}, {0, -14}, {0, 56}}, 36).bold = true;
    auto& shopMessage = ui::text(shopBox, "Message", "Not enough coins.\nPark well in the levels to earn more.",
                                 ui::at({0.5f, 0.5f}, {0, 4}, {580, 170}), 24);
    bindHide(ui::button(shopBox, "ShopClose", "OK", ui::at({0.5f, 0}, {0, 44}, {200, 60}), pal::kAccept, 28), shop);
    auto& coinShop = shop.addComponent<game::CoinShop>();
    coinShop.vehicleType = kind;
    coinShop.message = shopMessage;
    coinShop.levels = levelAwards(scene.engine().config().contentDir, kind);
    shop.setActive(false);

    // Paint.
    const VehicleSpec& first = vehicles.front();
    GameObject& paintPanel = dialog(canvas, "PaintPanel", "PAINT", {560, 330});
    placeAboveTheModel(paintPanel);
    auto& pickerComponent = scene.createObject("ColorPicker").addComponent<game::ColorPicker>();
    pickerComponent.Colors.assign(first.palette.begin(), first.palette.end());
    pickerComponent.vehicleType = kind;
    Ref<game::ColorPicker> picker(pickerComponent);
    std::vector<GameObject*> swatches;
    for (int i = 0; i < 8; ++i) {
        const float x = -195.0f + 130.0f * static_cast<float>(i % 4);
        const float y = i < 4 ? 45.0f : -40.0f;
        auto& swatch = ui::button(paintPanel, "Swatch" + std::to_string(i), "", ui::at({0.5f, 0.5f}, {x, y}, {100, 70}),
                                  first.palette[static_cast<std::size_t>(i)]);
        swatch.onClick.add([picker, i] { picker->SetColor(i); });
        swatches.push_back(&swatch.gameObject());
    }
    const platform::SavedStore* store = &scene.engine().store();
    // Paint and rims are saved per vehicle: the marks follow the vehicle on show.
    auto shownVehicle = [store, kind] { return game::readInt(*store, game::keys::chosenVehicle(kind)); };
    ui::markChoice(scene, "PaintMarks", swatches,
                   [store, kind, shownVehicle] { return game::readInt(*store, game::keys::paint(kind, shownVehicle())); });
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
        auto& rimsButton = tool("RimsButton", "RIMS", 2);
        GameObject& rimsPanel = dialog(canvas, "RimsPanel", "RIMS", {620, 300});
        placeAboveTheModel(rimsPanel);
        auto& sport = scene.createObject("RingSport").addComponent<game::RingSport>();
        sport.ringPrice.assign(std::begin(kRimPrices), std::end(kRimPrices));
        sport.ScoreText = coinsText;
        rimShop = sport;
        std::vector<GameObject*> rims;
        for (int i = 0; i < 4; ++i) {
            auto& rim = ui::button(rimsPanel, "Rim" + std::to_string(i), "", 
                                   ui::at({0.5f, 0.5f}, {-210.0f + 140.0f * static_cast<float>(i), 10}, {120, 120}),
                                   kRimColors[i]);
            auto& price = ui::text(rim.gameObject(), "Price", std::to_string(kRimPrices[i]), {{0, 0}, {1, 0}, {0.5f, 0}, {12, 6}, {-24, 30}}, 22);
            // Dark figures on the light faces (silver, gold), light ones on the dark.
            const platform::Color face = kRimColors[static_cast<std::size_t>(i)];
            if (0.2126f * face.r + 0.7152f * face.g + 0.0722f * face.b > 0.5f) price.color = {0.06f, 0.08f, 0.12f, 1.0f};
            ui::coin(rim.gameObject(), "Coin", ui::pinned({0, 0}, {14, 9}, {24, 24}));
            auto& lock = ui::panel(rim.gameObject(), "Lock", ui::fill(), {0, 0, 0, 0.55f}, 12);
            lock.raycastTarget = false;
            ui::text(lock.gameObject(), "Text", "LOCKED", ui::at({0.5f, 0.5f}, {0, 14}, {120, 30}), 20);
            sport.ringLocks.push_back(lock.gameObject());
            rim.onClick.add([rimShop, i] { rimShop->SelectRing(i); });
            rims.push_back(&rim.gameObject());
        }
        ui::markChoice(scene, "RimMarks", rims, [store, shownVehicle] { return store->getInt(game::keys::rimFitted(shownVehicle())); });
        sport.Shop = shop;
        sport.coinShop = coinShop;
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
    selectComponent.coinShop = coinShop;
    selectComponent.Buy = buyButton.gameObject();
    selectComponent.TotalScore = coinsText;
    selectComponent.CarValue = priceText;
    selectComponent.Loading = loading;
    selectComponent.LevelNameDay = info.levelScene;
    selectComponent.LevelNameNight = info.levelScene;
    selectComponent.vType = kind;
    selectComponent.ringSport = rimShop;
    Ref<game::CarSelect> select(selectComponent);
    auto& cardComponent = card.gameObject().addComponent<game::GarageCard>();
    cardComponent.carSelect = select;
    for (const VehicleSpec& v : vehicles) cardComponent.names.push_back(v.name);
    cardComponent.name = cardName;
    cardComponent.place = cardPlace;
    cardComponent.note = cardNote;
    cardComponent.price = priceText;
    cardComponent.ownedMark = ownedMarker.gameObject();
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
    // Two rows of up to ten: the panel stays clear of the banner whatever the kind's count.
    const int columns = std::clamp((levels + 1) / 2, 5, 10);
    const int rows = (levels + columns - 1) / columns;
    const float cell = std::min(112.0f, 430.0f / static_cast<float>(rows));
    const float pitch = 800.0f / static_cast<float>(columns);
    auto& levelPanel = ui::panel(canvas, "LevelSelectMenu", ui::at({0.5f, 0.5f}, {0, -10}, {900, 150 + cell * static_cast<float>(rows) + 90}));
    ui::text(levelPanel.gameObject(), "Title", "SELECT LEVEL - " + info.title,
             {{0, 1}, {1, 1}, {0.5f, 1}, {0, -16}, {0, 60}}, 40).bold = true;
    auto& levelSelect = scene.createObject("LevelSelect").addComponent<game::LevelSelect>();
    levelSelect.vehicleType = kind;
    levelSelect.LevelSelectMenu = levelPanel.gameObject();
    levelSelect.CarSelectMenu = vehiclePanel;
    Ref<game::LevelSelect> levelRef(levelSelect);
    std::vector<GameObject*> levelButtons;
    for (int i = 0; i < levels; ++i) {
        const float x = (static_cast<float>(i % columns) - 0.5f * static_cast<float>(columns - 1)) * pitch;
        const float y = -100.0f - cell * 0.5f - cell * static_cast<float>(i / columns);
        auto& levelButton = ui::button(levelPanel.gameObject(), "Level" + std::to_string(i), "",
                                       ui::at({0.5f, 1}, {x, y}, {pitch - 12, cell - 12}), pal::kButton);
        ui::text(levelButton.gameObject(), "Number", std::to_string(i + 1), {{0, 0.4f}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0}},
                 cell * 0.36f).bold = true;
        // Small print fits the button's width: five or six characters.
        const float small = std::min(cell * 0.2f, (pitch - 12) * 0.22f);
        auto& best = ui::text(levelButton.gameObject(), "BestTime", "00:00", {{0, 0}, {1, 0.4f}, {0.5f, 0.5f}, {0, 0}, {0, 0}},
                              small);
        best.color = pal::kGold;
        levelSelect.bestTime.push_back(best);
        // Over the best time only (a locked level has none), so the number stays readable; opaque,
        // so the "00:00" under it does not show through.
        auto& lock = ui::panel(levelButton.gameObject(), "Lock", {{0, 0}, {1, 0.42f}, {0.5f, 0.5f}, {0, 0}, {0, 0}},
                               {0.02f, 0.02f, 0.04f, 1.0f}, 12);
        lock.raycastTarget = false;
        ui::text(lock.gameObject(), "Text", "\uE897 LOCKED", ui::fill(), small).color = {0.8f, 0.8f, 0.85f, 1};
        levelSelect.Locks.push_back(lock.gameObject());
        levelButton.onClick.add([levelRef, i] { levelRef->LoadLevel(i); });
        levelButtons.push_back(&levelButton.gameObject());
    }
    ui::markChoice(scene, "LevelMarks", levelButtons, [store, kind] { return game::readInt(*store, game::keys::chosenLevel(kind)); });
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
