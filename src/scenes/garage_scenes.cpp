/*
 * Assembles the garage for one vehicle kind, and supplies the level counts, level awards and
 * vehicle models that go with it. buildGarage makes the showroom, the camera and the UI first; the
 * bind helpers then create the menu components, hand them their widgets and attach the button
 * handlers. The components meet through Refs passed from one helper to the next, so the coin shop
 * is bound before the rims, and both before the vehicle panel. The choice marks read the saved
 * store through small functions instead of holding a copy of the choice.
 */
#include "scenes/garage_scenes.h"

#include "game/saved_keys.h"
#include "menus/car_select.h"
#include "menus/coin_shop.h"
#include "menus/front_panel.h"
#include "menus/color_picker.h"
#include "menus/dontstretch.h"
#include "menus/garage_camera.h"
#include "menus/garage_card.h"
#include "menus/image_loader.h"
#include "menus/level_pages.h"
#include "menus/level_select.h"
#include "menus/level_start.h"
#include "menus/main_menu.h"
#include "menus/plate_loader.h"
#include "menus/ring_sport.h"
#include "platform/engine.h"
#include "platform/store/saved_store.h"
#include "progress/parking_manager.h"
#include "scenes/ads_object.h"
#include "scenes/garage_showroom.h"
#include "scenes/shown_palette.h"
#include "scenes/turntable.h"
#include "scenes/garage_ui.h"
#include "scenes/level_data.h"
#include "scenes/menu_scenes.h"
#include "scenes/vehicle_model.h"
#include "scenes/ui_builders.h"
#include "scenes/vehicle_prefab.h"

namespace scenes {

using game::VehicleType;
using platform::Color;
using platform::GameObject;
using platform::MaterialPtr;
using platform::Ref;
using platform::Scene;
using platform::Vec3;

const GarageKind& garageKind(VehicleType kind)
{
    // The kind's numeric value is the index, so the rows have to stand in the order of the enum's
    // values; the kind stored in a row is not compared with the one asked for.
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
    // The loader's message is dropped here: a level set that fails to load and one that lists no
    // levels both end in kDefaultLevelCount, so the garage still has tiles to show.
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
    // A level without coins of its own takes the CollisionScore0 of a default-constructed
    // ParkingManager; one that has them gives the first entry. When the file does not load, the
    // list stays empty although levelCount answers 10 for the same file, so the two sizes need not
    // agree.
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
    // Plates sit 0.3 above the vehicle's clearance and 0.03 beyond each end, which keeps them
    // clear of the bodywork. A vehicle 4 long with a clearance of 0.2 gets them at y = 0.5 and z =
    // 2.03 and -2.03.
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
    // The builder holds its own copies of the drivable prefab and the entry, because it runs when
    // the model is put on show, by which time the caller's vehicle list may be gone. The plates
    // are added to each model after the drivable part is built, since they hang on its root.
    return {entry.name, [drivable, entry](Scene& scene) -> GameObject& {
                GameObject& root = drivable.build(scene);
                addPlates(scene, root, entry);
                return root;
            }};
}

void showcaseVehicles(Scene& scene, const std::vector<Vec3>& places)
{
    // places[i] belongs to kinds[i]: the first place is the car's, the second the bus's, the third
    // the truck's. Fewer places show fewer kinds, and places after the third are ignored.
    const VehicleType kinds[] = {VehicleType::Car, VehicleType::Bus, VehicleType::Truck};
    const VehicleMaterials materials = makeVehicleMaterials();
    for (std::size_t i = 0; i < places.size() && i < 3; ++i) {
        VehicleCatalog catalog;
        try {
            catalog = loadVehicles(scene.engine().config().contentDir, kinds[i]);
        } catch (const VehicleDataError& e) {
            // A faulty data file costs only that kind's model. The loop goes on with the next
            // index, so the remaining kinds keep their own places and the skipped one stays empty.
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

// The factor by which the showroom and the camera stations grow to suit the kind, with the car as
// the unit. The first station, {4.6, 2.0, 5.6} for a car, becomes {10.58, 4.6, 12.88} for a bus.
float viewScale(VehicleType kind)
{
    switch (kind) {
    case VehicleType::Bus: return 2.3f;
    case VehicleType::Truck: return 2.0f;
    case VehicleType::Car: break;
    }
    return 1.0f;
}

// The list returned has at least one vehicle, whether the file is good, empty or faulty.
// buildGarage and bindPaint rely on that when they call front() without a check.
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

void bindShow(platform::Button& button, GameObject& show, GameObject* hide = nullptr)
{
    // The handler outlives this call, so it keeps Refs and not the parameters. Whether there is
    // something to hide is settled now and kept as a flag, and the empty Ref is then not
    // dereferenced.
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

/// A tool panel opened by its button with the camera at the side station, closed by its DONE
/// with the camera back where the player left it.
void bindToolPanel(platform::Button& open, platform::Button& done, GameObject& panel, Ref<game::GarageCamera> camera)
{
    bindHide(done, panel);
    done.onClick.add(camera, &game::GarageCamera::DeActivateTarget);
    bindShow(open, panel);
    // Station 1 is the second entry of the list in garageCamera, the side view. Reordering that
    // list would open the paint and rims panels on another view.
    open.onClick.add([camera] { camera->GoTarget(1); });
}

/// The camera's stations round the showroom: front three-quarter, side (paint and rims), rear.
Ref<game::GarageCamera> garageCamera(Scene& scene, const GarageShowroom& room, float size)
{
    // All three stations are scaled by the same size as the room, so each keeps its angle to the
    // vehicle while the distance grows with the kind. The camera starts at the first one, already
    // facing the target.
    const std::vector<Vec3> stations = {Vec3{4.6f, 2.0f, 5.6f} * size, Vec3{5.6f, 1.3f, 0.4f} * size,
                                        Vec3{-4.0f, 3.0f, -6.0f} * size};
    GameObject& cameraObject = mainCamera(scene, stations[0], room.cameraTarget->transform().position());
    auto& camera = cameraObject.addComponent<game::GarageCamera>();
    camera.camPosition = stations;
    camera.SetTarget(room.cameraTarget->transform());
    return camera;
}

// Paint and rims are saved per vehicle: the marks follow the vehicle on show.
int shownVehicle(const platform::SavedStore& store, VehicleType kind)
{
    return game::readInt(store, game::keys::chosenVehicle(kind));
}

Ref<game::CoinShop> bindCoinShop(Scene& scene, const GarageUi& ui, VehicleType kind)
{
    bindHide(*ui.shopClose, *ui.shop);
    // The component sits on the shop panel's own object. The Ref returned goes on to the rims and
    // the vehicle panel, so that both use this one shop.
    auto& coinShop = ui.shop->addComponent<game::CoinShop>();
    coinShop.vehicleType = kind;
    coinShop.message = ui.shopMessage;
    coinShop.levels = levelAwards(scene.engine().config().contentDir, kind);
    return coinShop;
}

void bindPaint(Scene& scene, const GarageUi& ui, const std::vector<VehicleSpec>& vehicles, VehicleType kind, Ref<game::GarageCamera> camera)
{
    auto& pickerComponent = scene.createObject("ColorPicker").addComponent<game::ColorPicker>();
    // The first vehicle's colours are only the starting set; ShownPalette below is given the
    // palettes of the whole catalogue, together with the picker and the swatch images it works on.
    pickerComponent.Colors.assign(vehicles.front().palette.begin(), vehicles.front().palette.end());
    pickerComponent.vehicleType = kind;
    Ref<game::ColorPicker> picker(pickerComponent);
    for (std::size_t i = 0; i < ui.swatches.size(); ++i)
        ui.swatches[i]->onClick.add([picker, i] { picker->SetColor(static_cast<int>(i)); });
    // The handlers and marks below keep this pointer, so the store has to live as long as they do;
    // it belongs to the engine, not to the scene.
    const platform::SavedStore* store = &scene.engine().store();
    auto& follow = pickerComponent.gameObject().addComponent<ShownPalette>();
    // Palettes go in catalogue order, the same order in which bindVehiclePanel lists the cars, so
    // one vehicle number serves both.
    for (const VehicleSpec& v : vehicles) follow.palettes.push_back(v.palette);
    follow.picker = picker;
    for (const auto& swatch : ui.swatches) follow.swatches.emplace_back(*swatch->gameObject().getComponent<platform::Image>());
    follow.shown = [store, kind] { return shownVehicle(*store, kind); };
    // Two lookups make the mark: first which vehicle is on show, then the paint saved for that
    // vehicle. With vehicle 2 on show the paint key of vehicle 2 is read, and another vehicle
    // brings its own mark without rebinding.
    ui::markChoice(scene, "PaintMarks", objectsOf(ui.swatches),
                   [store, kind] { return game::readInt(*store, game::keys::paint(kind, shownVehicle(*store, kind))); });
    bindToolPanel(*ui.paint, *ui.paintClose, *ui.paintPanel, camera);
}

void bindPlate(Scene& scene, const GarageUi& ui)
{
    // The plate panel opens and closes with plain show and hide handlers; unlike the paint and
    // rims panels it leaves the camera where it is.
    bindHide(*ui.plateClose, *ui.platePanel);
    bindShow(*ui.plate, *ui.platePanel);
    scene.createObject("ImageLoader").addComponent<game::ImageLoader>().Plate = ui.plateImage;
}

Ref<game::RingSport> bindRims(Scene& scene, const GarageUi& ui, Ref<game::CoinShop> coinShop, Ref<game::GarageCamera> camera)
{
    // A UI without a rims panel gets no RingSport at all. The empty Ref returned is what CarSelect
    // then receives as its ringSport.
    if (!ui.rimsPanel) return {};
    auto& sport = scene.createObject("RingSport").addComponent<game::RingSport>();
    sport.ringPrice.assign(std::begin(kRimPrices), std::end(kRimPrices));
    sport.ScoreText = ui.coinsText;
    sport.ringLocks = ui.rimLocks;
    sport.Shop = ui.shop;
    sport.coinShop = coinShop;
    Ref<game::RingSport> rimShop(sport);
    // The button's position is the number of the rim set, the same index that picks its price in
    // ringPrice: the third button selects set 2, priced 500.
    for (std::size_t i = 0; i < ui.rimButtons.size(); ++i)
        ui.rimButtons[i]->onClick.add([rimShop, i] { rimShop->SelectRing(static_cast<int>(i)); });
    const platform::SavedStore* store = &scene.engine().store();
    // The kind is fixed to Car here because buildGarage plans rim prices for the car garage alone.
    ui::markChoice(scene, "RimMarks", objectsOf(ui.rimButtons),
                   [store] { return store->getInt(game::keys::rimFitted(shownVehicle(*store, VehicleType::Car))); });
    bindToolPanel(*ui.rims, *ui.rimsClose, *ui.rimsPanel, camera);
    return rimShop;
}

// What buildGarage hands to bindVehiclePanel. The three plain pointers are for use during that
// call only, as vehicles and room are locals of buildGarage; no handler may capture them. The Refs
// are copied into the components.
struct VehiclePanelLinks {
    const std::vector<VehicleSpec>* vehicles;
    const GarageKind* info;
    const GarageShowroom* room;
    Ref<game::CoinShop> coinShop;
    Ref<game::RingSport> rimShop;
    Ref<GameObject> loading;
};

void bindVehiclePanel(Scene& scene, const GarageUi& ui, const VehiclePanelLinks& links)
{
    const VehicleType kind = links.info->kind;
    auto& selectComponent = scene.createObject("CarSelect").addComponent<game::CarSelect>();
    // cars and Values are filled in step and must stay so: the price at an index belongs to the
    // model at that index. The card's names further down follow the same order.
    for (std::size_t i = 0; i < links.vehicles->size(); ++i) {
        selectComponent.cars.push_back(garageVehicleModel((*links.vehicles)[i], static_cast<int>(i)));
        selectComponent.Values.push_back((*links.vehicles)[i].price);
    }
    selectComponent.point = links.room->point->transform();
    selectComponent.Lock = ui.lockMarker;
    selectComponent.Shop = ui.shop;
    selectComponent.coinShop = links.coinShop;
    selectComponent.Buy = ui.buy->gameObject();
    selectComponent.TotalScore = ui.coinsText;
    selectComponent.CarValue = ui.priceText;
    selectComponent.Loading = links.loading;
    // Day and night lead to the same scene, so the kind has one level scene for both.
    selectComponent.LevelNameDay = links.info->levelScene;
    selectComponent.LevelNameNight = links.info->levelScene;
    selectComponent.vType = kind;
    selectComponent.ringSport = links.rimShop;
    Ref<game::CarSelect> select(selectComponent);
    auto& card = ui.card->addComponent<game::GarageCard>();
    card.carSelect = select;
    for (const VehicleSpec& v : *links.vehicles) card.names.push_back(v.name);
    card.name = ui.cardName;
    card.place = ui.cardPlace;
    card.note = ui.cardNote;
    card.price = ui.priceText;
    card.ownedMark = ui.ownedMarker;
    ui.prev->onClick.add(select, &game::CarSelect::PrevCar);
    ui.next->onClick.add(select, &game::CarSelect::NextCar);
    ui.buy->onClick.add(select, &game::CarSelect::BuyCar);
    ui.drive->onClick.add(select, &game::CarSelect::SelectCar);
    // In the car and bus garages DRIVE has a second handler, LevelStart::Confirm, added after
    // SelectCar. The truck garage has SelectCar alone.
    if (kind != VehicleType::Truck) {
        auto& start = scene.createObject("LevelStart").addComponent<game::LevelStart>();
        start.carSelect = select;
        ui.drive->onClick.add(Ref<game::LevelStart>(start), &game::LevelStart::Confirm);
    }
}

void bindLevelPanel(Scene& scene, const GarageUi& ui, VehicleType kind, Ref<game::MainMenu> menu)
{
    auto& levelSelect = scene.createObject("LevelSelect").addComponent<game::LevelSelect>();
    levelSelect.vehicleType = kind;
    levelSelect.LevelSelectMenu = ui.levelPanel;
    levelSelect.CarSelectMenu = ui.vehiclePanel;
    levelSelect.bestTime = ui.bestTimes;
    levelSelect.Locks = ui.levelLocks;
    levelSelect.nightMode = ui.nightToggle;
    Ref<game::LevelSelect> levels(levelSelect);
    // Tiles are numbered from 0 across all pages, so the tile's position in levelButtons is the
    // level number passed on, whichever page it is shown on.
    for (std::size_t i = 0; i < ui.levelButtons.size(); ++i)
        ui.levelButtons[i]->onClick.add([levels, i] { levels->LoadLevel(static_cast<int>(i)); });
    const platform::SavedStore* store = &scene.engine().store();
    // One reader of the saved level serves both the mark on the tiles and the page component, so
    // the two cannot disagree about which level is chosen.
    const auto chosenLevel = [store, kind] { return game::readInt(*store, game::keys::chosenLevel(kind)); };
    ui::markChoice(scene, "LevelMarks", objectsOf(ui.levelButtons), chosenLevel);
    // SetNightMode takes no argument, so the toggle's new value is dropped on the way; the
    // component has the toggle itself in nightMode.
    ui.nightToggle->onValueChanged.addIgnoringArgs(levels, &game::LevelSelect::SetNightMode);
    auto& pagesComponent = scene.createObject("LevelPages").addComponent<game::LevelPages>();
    for (const auto& tile : ui.levelButtons) pagesComponent.tiles.emplace_back(tile->gameObject());
    // The page size comes from GarageUi, so that the paging and the layout of the tiles count the
    // same number to a page.
    pagesComponent.perPage = GarageUi::kLevelsPerPage;
    pagesComponent.chosen = chosenLevel;
    pagesComponent.previous = ui.levelPagePrev->gameObject();
    pagesComponent.next = ui.levelPageNext->gameObject();
    pagesComponent.label = ui.levelPageLabel;
    Ref<game::LevelPages> pages(pagesComponent);
    ui.levelPagePrev->onClick.add(pages, &game::LevelPages::PreviousPage);
    ui.levelPageNext->onClick.add(pages, &game::LevelPages::NextPage);
    // Back to the vehicle kinds from the level panel, back to the levels from the vehicle panel.
    ui.levelBack->onClick.add([menu] { menu->LoadLevel("MapNew"); });
    bindShow(*ui.backToLevels, *ui.levelPanel, ui.vehiclePanel.get());
}

/// One tool panel at a time, and none round the coin shop (the vehicle panel stays under its
/// dimming: what the shop is about).
void frontPanels(Scene& scene, const GarageUi& ui)
{
    auto& tools = scene.createObject("FrontPanel").addComponent<game::FrontPanel>();
    // Only the car garage has a rims panel, so it joins the lists here and below when it exists;
    // the paint and plate panels are listed for every kind.
    tools.panels = {ui.paintPanel, ui.platePanel};
    if (ui.rimsPanel) tools.panels.push_back(ui.rimsPanel);
    auto& shop = scene.createObject("ShopFront").addComponent<game::FrontPanel>();
    shop.panels = {ui.shop};
    shop.covered = {ui.paintPanel, ui.platePanel};
    if (ui.rimsPanel) shop.covered.push_back(ui.rimsPanel);
}

} // namespace

void buildGarage(Scene& scene, VehicleType kind)
{
    const GarageKind& info = garageKind(kind);
    const float size = viewScale(kind);
    // A garage is a start scene too: it brings the ad manager when none survives from before.
    makeAdsObject(scene);
    const GarageShowroom room = buildShowroom(scene, kind, size);
    const std::vector<VehicleSpec> vehicles = garageVehicles(scene, kind);
    const Ref<game::GarageCamera> camera = garageCamera(scene, room, size);
    // The turntable is made with the room, before there is a camera, so it gets its camera here.
    // buildShowroom has already added the Turntable component that this line looks up.
    room.turntable->getComponent<Turntable>()->camera = camera;
    scene.createObject("dontstretch").addComponent<game::dontstretch>();

    GarageUiPlan plan;
    plan.kind = kind;
    plan.title = info.title;
    plan.levels = levelCount(scene.engine().config().contentDir, kind);
    plan.palette = vehicles.front().palette;
    // These prices make the car garage's plan differ from the others: trucks and buses leave the
    // list empty.
    if (kind == VehicleType::Car) plan.rimPrices.assign(std::begin(kRimPrices), std::end(kRimPrices));
    GameObject& loading = ui::loadingPanel(scene);
    const GarageUi ui = buildGarageUi(scene, plan);

    Ref<game::MainMenu> menu(scene.createObject("MainMenu").addComponent<game::MainMenu>());
    menu->Loading = loading;
    ui.view->onClick.add(camera, &game::GarageCamera::NextTarget);
    // The order of the calls from here follows the Refs: the rims need the coin shop, and the
    // vehicle panel needs both. Each helper also expects the finished ui, and none of them builds
    // widgets of its own.
    const Ref<game::CoinShop> coinShop = bindCoinShop(scene, ui, kind);
    bindPaint(scene, ui, vehicles, kind, camera);
    bindPlate(scene, ui);
    const Ref<game::RingSport> rimShop = bindRims(scene, ui, coinShop, camera);
    bindVehiclePanel(scene, ui, {&vehicles, &info, &room, coinShop, rimShop, loading});
    bindLevelPanel(scene, ui, kind, menu);
    frontPanels(scene, ui);
}

} // namespace scenes
