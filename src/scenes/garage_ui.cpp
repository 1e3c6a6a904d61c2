#include "scenes/garage_ui.h"

#include <algorithm>

#include "scenes/ui_builders.h"
#include "scenes/rim_thumbnails.h"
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

/// A thumb's size on a phone: 44 CSS pixels where the screen is 390 tall.
constexpr float kTouch = 84.0f;
constexpr float kSideWidth = 360.0f, kSideHeight = 470.0f;

// Paint and rims: a card at the right, between the coins and the DRIVE button and left of the
// next-vehicle arrow, so the vehicle on show stays in view beside it.
GameObject& sidePanel(GameObject& canvas, const std::string& name, const std::string& title)
{
    GameObject& panel = ui::card(canvas, name, title, pinned({1, 1}, {-120, -110}, {kSideWidth, kSideHeight}));
    panel.setActive(false);
    return panel;
}

platform::Button& doneButton(GameObject& panel, const std::string& name, float lift)
{
    return ui::button(panel, name, "DONE", at(kBottom, {0, lift}, {200, kTouch}), pal::kAccept, 28);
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
    ui.cardPlace = ui::text(card.gameObject(), "Place", "", pinned({1, 1}, {-12, -6}, {60, 40}), 22,
                            platform::TextAnchor::MiddleRight);
    ui.cardPlace->color = {0.72f, 0.76f, 0.84f, 1};
    GameObject& priceRow = ui::group(card.gameObject(), "PriceRow", at(kCentre, {0, -4}, {220, 44}));
    ui::coin(priceRow, "Coin", pinned({0, 0.5f}, {6, 0}, {40, 40}));
    ui.priceText = ui::text(priceRow, "CarValue", "0", {{0, 0}, {1, 1}, kCentre, {26, 0}, {-52, 0}}, 34);
    ui.priceText->bold = true;
    ui.priceText->color = pal::kGold;
    ui.cardNote = ui::text(card.gameObject(), "Note", "", {{0, 0}, {1, 0}, kBottom, {0, 8}, {-20, 30}}, 22);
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
    ui.buy = ui::button(panel, "BuyButton", "BUY", at(kBottom, {270, 62}, {190, kTouch}), pal::kWarn, 34);
    ui.drive = ui::button(panel, "ConfirmButton", "DRIVE", at({1, 0}, {-130, 62}, {210, 90}), pal::kAccept, 38);
    ui.backToLevels = ui::button(panel, "BackToLevels", "LEVELS", at({0, 1}, {105, -56}, {180, kTouch}), pal::kQuiet, 28);
    // Tools in the bottom-left corner, two a row, clear of the arrows and the price.
    auto tool = [&](const char* name, const char* label, int slot) -> platform::Button& {
        const Vec2 place{92.0f + 162.0f * static_cast<float>(slot % 2), 176.0f - 94.0f * static_cast<float>(slot / 2)};
        return ui::button(panel, name, label, at({0, 0}, place, {152, kTouch}), pal::kButton, 28);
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
    GameObject& box = ui::card(shop, "Box", "COIN SHOP", at(kCentre, {0, ui::belowBanner(360)}, {640, 360}), pal::kWarn);
    ui.shopMessage = ui::text(box, "Message", "Not enough coins.\nPark well in the levels to earn more.",
                              at(kCentre, {0, 10}, {600, 170}), 24);
    ui.shopClose = ui::button(box, "ShopClose", "OK", at(kBottom, {0, 52}, {200, kTouch}), pal::kAccept, 30);
    shop.setActive(false);
    ui.shop = shop;
}

void buildPaintPanel(GarageUi& ui, GameObject& canvas, const std::array<Color, 8>& palette)
{
    GameObject& panel = sidePanel(canvas, "PaintPanel", "PAINT");
    ui.paintPanel = panel;
    // Three a row under the title bar.
    for (std::size_t i = 0; i < palette.size(); ++i) {
        const float x = -112.0f + 112.0f * static_cast<float>(i % 3);
        const float y = -ui::kTitleBarHeight - 16.0f - 0.5f * kTouch - 96.0f * static_cast<float>(i / 3);
        ui.swatches.emplace_back(ui::button(panel, "Swatch" + std::to_string(i), "", at(kTop, {x, y}, {100, kTouch}), palette[i]));
    }
    ui.paintClose = doneButton(panel, "PaintClose", 54);
}

// The first picture of the plate folder, and where to put more.
void buildPlatePanel(GarageUi& ui, GameObject& canvas)
{
    GameObject& panel = sidePanel(canvas, "PlatePanel", "NUMBER PLATE");
    ui.platePanel = panel;
    ui.plateImage = ui::image(panel, "Plate", at(kTop, {0, -140}, {320, 90}), Color::white());
    ui.plateImage->preserveAspect = true;
    ui::text(panel, "Hint", "Put PNG or JPEG pictures in the game's sdcard/Velmora/Plate folder",
             at(kTop, {0, -250}, {320, 110}), 22);
    ui.plateClose = doneButton(panel, "PlateClose", 54);
}

void buildRimsPanel(GarageUi& ui, GameObject& canvas, const std::vector<int>& prices)
{
    GameObject& panel = sidePanel(canvas, "RimsPanel", "RIMS");
    ui.rimsPanel = panel;
    constexpr float kRim = 132.0f;
    for (std::size_t i = 0; i < prices.size() && i < kRimColors.size(); ++i) {
        const float x = (i % 2 == 0 ? -1.0f : 1.0f) * (0.5f * kRim + 6.0f);
        const float y = -ui::kTitleBarHeight - 12.0f - 0.5f * kRim - (kRim + 12.0f) * static_cast<float>(i / 2);
        // The rim itself, drawn from its model, on a dark face.
        auto& rim = ui::button(panel, "Rim" + std::to_string(i), "", at(kTop, {x, y}, {kRim, kRim}), {0.16f, 0.18f, 0.22f, 1.0f});
        auto& picture = ui::image(rim.gameObject(), "Picture", pinned(kTop, {0, -6}, {kRim - 34, kRim - 34}));
        picture.sprite = rimThumbnail(static_cast<int>(i), 96);
        picture.preserveAspect = true;
        picture.raycastTarget = false;
        // The price on a dark bar of its own: readable whatever the rim's colour.
        ui::panel(rim.gameObject(), "PriceBar", {{0, 0}, {1, 0}, kBottom, {0, 0}, {0, 32}}, {0.03f, 0.04f, 0.06f, 0.92f}, 10)
            .raycastTarget = false;
        ui::text(rim.gameObject(), "Price", std::to_string(prices[i]), {{0, 0}, {1, 0}, kBottom, {14, 2}, {-28, 30}}, 22).color = pal::kGold;
        ui::coin(rim.gameObject(), "Coin", pinned({0, 0}, {10, 4}, {24, 24}));
        auto& lock = ui::panel(rim.gameObject(), "Lock", {{0, 0}, {1, 1}, kCentre, {0, 16}, {0, -32}}, {0, 0, 0, 0.55f}, 12);
        lock.raycastTarget = false;
        ui::text(lock.gameObject(), "Text", "\uE897 LOCKED", at(kCentre, {0, 0}, {kRim, 30}), 22).bold = true;
        ui.rimButtons.emplace_back(rim);
        ui.rimLocks.emplace_back(lock.gameObject());
    }
    ui.rimsClose = doneButton(panel, "RimsClose", 54);
}

/// The level tiles: pages of two rows of five, each tile a thumb's size on a phone.
constexpr int kColumns = 5;
constexpr float kPitch = 160.0f, kCell = 142.0f;
constexpr float kGridTop = -100.0f;

void buildLevelTile(GarageUi& ui, GameObject& panel, int i)
{
    const int onPage = i % GarageUi::kLevelsPerPage;
    const float x = (static_cast<float>(onPage % kColumns) - 0.5f * static_cast<float>(kColumns - 1)) * kPitch;
    const float y = kGridTop - kCell * 0.5f - kCell * static_cast<float>(onPage / kColumns);
    auto& tile = ui::button(panel, "Level" + std::to_string(i), "", at(kTop, {x, y}, {kPitch - 12, kCell - 12}), pal::kButton);
    ui::text(tile.gameObject(), "Number", std::to_string(i + 1), {{0, 0.4f}, {1, 1}, kCentre, {0, 0}, {0, 0}}, kCell * 0.36f).bold = true;
    const float small = 26.0f;
    auto& best = ui::text(tile.gameObject(), "BestTime", "00:00", {{0, 0}, {1, 0.4f}, kCentre, {0, 0}, {0, 0}}, small);
    best.color = pal::kGold;
    // Over the best time only (a locked level has none), so the number stays readable; opaque,
    // so the "00:00" under it does not show through.
    auto& lock = ui::panel(tile.gameObject(), "Lock", {{0, 0}, {1, 0.42f}, kCentre, {0, 0}, {0, 0}}, {0.02f, 0.02f, 0.04f, 1.0f}, 12);
    lock.raycastTarget = false;
    ui::text(lock.gameObject(), "Text", "\uE897 LOCKED", fill(), small - 4).color = {0.8f, 0.8f, 0.85f, 1};
    ui.levelButtons.emplace_back(tile);
    ui.bestTimes.emplace_back(best);
    ui.levelLocks.emplace_back(lock.gameObject());
}

void buildLevelPanel(GarageUi& ui, GameObject& canvas, const GarageUiPlan& plan)
{
    const int levels = std::max(1, plan.levels);
    const int rows = std::min(GarageUi::kLevelsPerPage, levels) > kColumns ? 2 : 1;
    const float height = -kGridTop + kCell * static_cast<float>(rows) + 110.0f;
    auto& panel = ui::panel(canvas, "LevelSelectMenu", at(kCentre, {0, ui::belowBanner(height)}, {1080, height}));
    GameObject& go = panel.gameObject();
    ui.levelPanel = go;
    ui::text(go, "Title", "SELECT LEVEL - " + plan.title, {{0, 1}, {1, 1}, kTop, {0, -16}, {0, 60}}, 40).bold = true;
    for (int i = 0; i < levels; ++i) buildLevelTile(ui, go, i);
    // Page arrows either side of the grid, and which page along the foot.
    const float middle = kGridTop - 0.5f * kCell * static_cast<float>(rows);
    ui.levelPagePrev = ui::button(go, "LevelPagePrev", "<", at(kTop, {-472, middle}, {kTouch, 130}), pal::kQuiet, 52);
    ui.levelPageNext = ui::button(go, "LevelPageNext", ">", at(kTop, {472, middle}, {kTouch, 130}), pal::kQuiet, 52);
    ui.levelPageLabel = ui::text(go, "LevelPage", "", at(kBottom, {300, 58}, {140, 40}), 26);
    ui.nightToggle = ui::toggle(go, "NightToggle", "NIGHT MODE", at(kBottom, {-40, 58}, {320, kTouch}), 30);
    ui.levelBack = ui::button(go, "BackButton", "BACK", at({0, 1}, {100, -52}, {160, kTouch}), pal::kQuiet, 28);
}

} // namespace

GarageUi buildGarageUi(platform::Scene& scene, const GarageUiPlan& plan)
{
    GarageUi ui;
    GameObject& canvas = ui::canvas(scene, "GarageCanvas");
    ui.canvas = canvas;
    buildVehiclePanel(ui, canvas, plan.kind);
    buildCoinShop(ui, scene);
    buildPaintPanel(ui, canvas, plan.palette);
    buildPlatePanel(ui, canvas);
    if (!plan.rimPrices.empty()) buildRimsPanel(ui, canvas, plan.rimPrices);
    buildLevelPanel(ui, canvas, plan);
    // The level panel shows first.
    ui.vehiclePanel->setActive(false);
    return ui;
}

} // namespace scenes
