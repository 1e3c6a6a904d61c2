#include "scenes/garage_ui.h"

#include <algorithm>

#include "scenes/ui_builders.h"
#include "scenes/vehicle_model.h"

namespace scenes {

using game::VehicleType;
using platform::Color;
using platform::GameObject;
using platform::Vec2;
using ui::at;
using ui::fill;
using ui::pinned;
namespace pal = ui::palette;

namespace {

constexpr Vec2 kCentre{0.5f, 0.5f};
constexpr Vec2 kBottom{0.5f, 0};
constexpr Vec2 kTop{0.5f, 1};

/// A title along the top of a panel.
platform::Text& panelTitle(GameObject& panel, const std::string& title, float fontSize)
{
    auto& t = ui::text(panel, "Title", title, {{0, 1}, {1, 1}, kTop, {0, -14}, {0, 56}}, fontSize);
    t.bold = true;
    return t;
}

// A dark dialog box centred on the screen with a title; inactive.
GameObject& dialog(GameObject& canvas, const std::string& name, const std::string& title, Vec2 size)
{
    auto& box = ui::panel(canvas, name, at(kCentre, {0, 0}, size));
    panelTitle(box.gameObject(), title, 36);
    box.gameObject().setActive(false);
    return box.gameObject();
}

// The tool panels sit at the top, clear of the ad banner, the arrows, the coins and the model.
void placeAboveTheModel(GameObject& panel)
{
    auto& rt = *panel.getComponent<platform::RectTransform>();
    rt.anchorMin = rt.anchorMax = kTop;
    rt.pivot = kTop;
    rt.anchoredPosition = {0, -62};
}

platform::Button& doneButton(GameObject& panel, const std::string& name, float lift)
{
    return ui::button(panel, name, "DONE", at(kBottom, {0, lift}, {180, 56}), pal::kAccept, 26);
}

/// Bold text naming a state over a coloured plate, not a touch target.
GameObject& marker(GameObject& parent, const std::string& name, const std::string& label, Color color, const ui::Place& place)
{
    auto& plate = ui::panel(parent, name, place, color, 22);
    plate.raycastTarget = false;
    ui::text(plate.gameObject(), "Text", label, fill(), 24).bold = true;
    return plate.gameObject();
}

// The card of the vehicle on show: name and place in the list, the price by a coin, and a line
// saying whether it is the player's or what it takes; LOCKED or OWNED above it.
void buildVehicleCard(GarageUi& ui, GameObject& panel)
{
    auto& card = ui::panel(panel, "VehicleCard", pinned(kBottom, {0, 18}, {320, 132}));
    card.raycastTarget = false;
    ui.card = card.gameObject();
    ui.cardName = ui::text(card.gameObject(), "Name", "", {{0, 1}, {1, 1}, kTop, {0, -6}, {-84, 40}}, 28);
    ui.cardName->bold = true;
    ui.cardPlace = ui::text(card.gameObject(), "Place", "", pinned({1, 1}, {-12, -6}, {60, 40}), 18,
                            platform::TextAnchor::MiddleRight);
    ui.cardPlace->color = {0.72f, 0.76f, 0.84f, 1};
    GameObject& priceRow = ui::group(card.gameObject(), "PriceRow", at(kCentre, {0, -4}, {220, 44}));
    ui::coin(priceRow, "Coin", pinned({0, 0.5f}, {10, 0}, {36, 36}));
    ui.priceText = ui::text(priceRow, "CarValue", "0", {{0, 0}, {1, 1}, kCentre, {26, 0}, {-52, 0}}, 34);
    ui.priceText->bold = true;
    ui.priceText->color = pal::kGold;
    ui.cardNote = ui::text(card.gameObject(), "Note", "", {{0, 0}, {1, 0}, kBottom, {0, 8}, {-20, 30}}, 20);
    const ui::Place above = pinned(kBottom, {0, 138}, {200, 44});
    ui.lockMarker = marker(panel, "Lock", "\uE897 LOCKED", pal::kDanger, above);
    ui.ownedMarker = marker(panel, "Owned", "\uE5CA OWNED", pal::kAccept, above);
    ui.ownedMarker->setActive(false);
}

void buildVehiclePanel(GarageUi& ui, GameObject& canvas, VehicleType kind)
{
    GameObject& panel = ui::group(canvas, "CarSelectMenu", fill());
    ui.vehiclePanel = panel;
    auto& coinsBox = ui::panel(panel, "CoinsBox", at({1, 1}, {-150, -46}, {260, 64}));
    ui::coin(coinsBox.gameObject(), "Coin", pinned({0, 0.5f}, {16, 0}, {40, 40}));
    ui.coinsText = ui::text(coinsBox.gameObject(), "TotalScore", "0", {{0, 0}, {1, 1}, kCentre, {28, 0}, {-56, 0}}, 32);
    ui.coinsText->bold = true;
    ui.prev = ui::button(panel, "PrevButton", "<", at({0, 0.5f}, {70, 0}, {90, 110}), pal::kQuiet, 56);
    ui.next = ui::button(panel, "NextButton", ">", at({1, 0.5f}, {-70, 0}, {90, 110}), pal::kQuiet, 56);
    buildVehicleCard(ui, panel);
    ui.buy = ui::button(panel, "BuyButton", "BUY", at(kBottom, {260, 60}, {180, 76}), pal::kWarn, 34);
    ui.drive = ui::button(panel, "ConfirmButton", "DRIVE", at({1, 0}, {-130, 60}, {210, 86}), pal::kAccept, 38);
    ui.backToLevels = ui::button(panel, "BackToLevels", "LEVELS", at({0, 1}, {100, -46}, {170, 64}), pal::kQuiet, 26);
    // Tools in the bottom-left corner, two a row, clear of the arrows and the price.
    auto tool = [&](const char* name, const char* label, int slot) -> platform::Button& {
        const Vec2 place{90.0f + 150.0f * static_cast<float>(slot % 2), 130.0f - 70.0f * static_cast<float>(slot / 2)};
        return ui::button(panel, name, label, at({0, 0}, place, {140, 60}), pal::kButton, 26);
    };
    const bool rims = kind == VehicleType::Car;
    ui.view = tool("ViewButton", "VIEW", 0);
    ui.paint = tool("PaintButton", "PAINT", 1);
    ui.plate = tool("PlateButton", "PLATE", rims ? 3 : 2);
    if (rims) ui.rims = tool("RimsButton", "RIMS", 2);
}

// Above every panel, and it keeps the pointer from what lies under it until it is closed.
void buildCoinShop(GarageUi& ui, platform::Scene& scene)
{
    GameObject& shopCanvas = ui::canvas(scene, "ShopCanvas", 50);
    GameObject& shop = ui::panel(shopCanvas, "ShopPanel", fill(), pal::kDim, 0.0f).gameObject();
    GameObject& box = ui::panel(shop, "Box", at(kCentre, {0, 0}, {620, 320})).gameObject();
    panelTitle(box, "COIN SHOP", 36);
    ui.shopMessage = ui::text(box, "Message", "Not enough coins.\nPark well in the levels to earn more.",
                              at(kCentre, {0, 4}, {580, 170}), 24);
    ui.shopClose = ui::button(box, "ShopClose", "OK", at(kBottom, {0, 44}, {200, 60}), pal::kAccept, 28);
    shop.setActive(false);
    ui.shop = shop;
}

void buildPaintPanel(GarageUi& ui, GameObject& canvas, const std::array<Color, 8>& palette)
{
    GameObject& panel = dialog(canvas, "PaintPanel", "PAINT", {560, 330});
    placeAboveTheModel(panel);
    ui.paintPanel = panel;
    for (std::size_t i = 0; i < palette.size(); ++i) {
        const float x = -195.0f + 130.0f * static_cast<float>(i % 4);
        const float y = i < 4 ? 45.0f : -40.0f;
        ui.swatches.emplace_back(
            ui::button(panel, "Swatch" + std::to_string(i), "", at(kCentre, {x, y}, {100, 70}), palette[i]));
    }
    ui.paintClose = doneButton(panel, "PaintClose", 36);
}

// The first picture of the plate folder, and where to put more.
void buildPlatePanel(GarageUi& ui, GameObject& canvas)
{
    GameObject& panel = dialog(canvas, "PlatePanel", "NUMBER PLATE", {640, 360});
    ui.platePanel = panel;
    ui.plateImage = ui::image(panel, "Plate", at(kCentre, {0, 40}, {320, 90}), Color::white());
    ui.plateImage->preserveAspect = true;
    ui::text(panel, "Hint", "Put PNG or JPEG pictures in the game's sdcard/Velmora/Plate folder",
             at(kCentre, {0, -50}, {600, 60}), 22);
    ui.plateClose = doneButton(panel, "PlateClose", 40);
}

void buildRimsPanel(GarageUi& ui, GameObject& canvas, const std::vector<int>& prices)
{
    GameObject& panel = dialog(canvas, "RimsPanel", "RIMS", {620, 300});
    placeAboveTheModel(panel);
    ui.rimsPanel = panel;
    for (std::size_t i = 0; i < prices.size() && i < kRimColors.size(); ++i) {
        const Color face = kRimColors[i];
        auto& rim = ui::button(panel, "Rim" + std::to_string(i), "",
                               at(kCentre, {-210.0f + 140.0f * static_cast<float>(i), 10}, {120, 120}), face);
        auto& price = ui::text(rim.gameObject(), "Price", std::to_string(prices[i]), {{0, 0}, {1, 0}, kBottom, {12, 6}, {-24, 30}}, 22);
        // Dark figures on the light faces (silver, gold), light ones on the dark.
        if (0.2126f * face.r + 0.7152f * face.g + 0.0722f * face.b > 0.5f) price.color = {0.06f, 0.08f, 0.12f, 1.0f};
        ui::coin(rim.gameObject(), "Coin", pinned({0, 0}, {14, 9}, {24, 24}));
        auto& lock = ui::panel(rim.gameObject(), "Lock", fill(), {0, 0, 0, 0.55f}, 12);
        lock.raycastTarget = false;
        ui::text(lock.gameObject(), "Text", "LOCKED", at(kCentre, {0, 14}, {120, 30}), 20);
        ui.rimButtons.emplace_back(rim);
        ui.rimLocks.emplace_back(lock.gameObject());
    }
    ui.rimsClose = doneButton(panel, "RimsClose", 36);
}

/// The level tiles' grid: two rows of up to ten, so the panel stays clear of the banner whatever
/// the kind's count.
struct LevelGrid {
    int columns, rows;
    float cell, pitch;
};

LevelGrid levelGrid(int levels)
{
    const int columns = std::clamp((levels + 1) / 2, 5, 10);
    const int rows = (levels + columns - 1) / columns;
    return {columns, rows, std::min(112.0f, 430.0f / static_cast<float>(rows)), 800.0f / static_cast<float>(columns)};
}

void buildLevelTile(GarageUi& ui, GameObject& panel, const LevelGrid& grid, int i)
{
    const float x = (static_cast<float>(i % grid.columns) - 0.5f * static_cast<float>(grid.columns - 1)) * grid.pitch;
    const float y = -100.0f - grid.cell * 0.5f - grid.cell * static_cast<float>(i / grid.columns);
    auto& tile = ui::button(panel, "Level" + std::to_string(i), "", at(kTop, {x, y}, {grid.pitch - 12, grid.cell - 12}),
                            pal::kButton);
    ui::text(tile.gameObject(), "Number", std::to_string(i + 1), {{0, 0.4f}, {1, 1}, kCentre, {0, 0}, {0, 0}},
             grid.cell * 0.36f)
        .bold = true;
    // Small print fits the button's width: five or six characters.
    const float small = std::min(grid.cell * 0.2f, (grid.pitch - 12) * 0.22f);
    auto& best = ui::text(tile.gameObject(), "BestTime", "00:00", {{0, 0}, {1, 0.4f}, kCentre, {0, 0}, {0, 0}}, small);
    best.color = pal::kGold;
    // Over the best time only (a locked level has none), so the number stays readable; opaque,
    // so the "00:00" under it does not show through.
    auto& lock = ui::panel(tile.gameObject(), "Lock", {{0, 0}, {1, 0.42f}, kCentre, {0, 0}, {0, 0}},
                           {0.02f, 0.02f, 0.04f, 1.0f}, 12);
    lock.raycastTarget = false;
    ui::text(lock.gameObject(), "Text", "\uE897 LOCKED", fill(), small).color = {0.8f, 0.8f, 0.85f, 1};
    ui.levelButtons.emplace_back(tile);
    ui.bestTimes.emplace_back(best);
    ui.levelLocks.emplace_back(lock.gameObject());
}

void buildLevelPanel(GarageUi& ui, GameObject& canvas, const GarageUiSpec& spec)
{
    const int levels = std::max(1, spec.levels);
    const LevelGrid grid = levelGrid(levels);
    auto& panel = ui::panel(canvas, "LevelSelectMenu",
                            at(kCentre, {0, -10}, {900, 150 + grid.cell * static_cast<float>(grid.rows) + 90}));
    GameObject& go = panel.gameObject();
    ui.levelPanel = go;
    ui::text(go, "Title", "SELECT LEVEL - " + spec.title, {{0, 1}, {1, 1}, kTop, {0, -16}, {0, 60}}, 40).bold = true;
    for (int i = 0; i < levels; ++i) buildLevelTile(ui, go, grid, i);
    ui.nightToggle = ui::toggle(go, "NightToggle", "NIGHT MODE", at(kBottom, {-40, 50}, {260, 48}));
    ui.levelBack = ui::button(go, "BackButton", "BACK", at({0, 1}, {90, -46}, {140, 56}), pal::kQuiet, 26);
}

} // namespace

GarageUi buildGarageUi(platform::Scene& scene, const GarageUiSpec& spec)
{
    GarageUi ui;
    GameObject& canvas = ui::canvas(scene, "GarageCanvas");
    ui.canvas = canvas;
    buildVehiclePanel(ui, canvas, spec.kind);
    buildCoinShop(ui, scene);
    buildPaintPanel(ui, canvas, spec.palette);
    buildPlatePanel(ui, canvas);
    if (!spec.rimPrices.empty()) buildRimsPanel(ui, canvas, spec.rimPrices);
    buildLevelPanel(ui, canvas, spec);
    // The level panel shows first.
    ui.vehiclePanel->setActive(false);
    return ui;
}

} // namespace scenes
