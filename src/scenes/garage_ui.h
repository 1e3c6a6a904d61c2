#pragma once

#include <array>
#include <string>
#include <vector>

#include "game/vehicle_type.h"
#include "platform/scene/scene.h"
#include "platform/ui/widgets.h"

namespace scenes {

/// What the garage's screen shows, known before its components exist.
struct GarageUiPlan {
    game::VehicleType kind = game::VehicleType::Car;
    std::string title;                          // "CARS", ...
    int levels = 1;                             // tiles of the level panel
    std::array<platform::Color, 8> palette{};   // the paint swatches' faces
    std::vector<int> rimPrices;                 // one a rim set; none: no rims (buses, trucks)
};

/// The garage's screen: the level panel (shown first), the vehicle panel with its card and tools,
/// the paint and rim panels at the side (the vehicle stays in view), the plate panel, and the
/// coin shop on its own canvas above all. Every touch target is a thumb's size on a phone (at
/// least 84 reference pixels: 44 CSS pixels on a 390-pixel-tall screen). Built before the components that point at its widgets (scenes/garage_scenes.cpp binds
/// them one line a link). Only widgets: no component of the game lives here.
struct GarageUi {
    platform::Ref<platform::GameObject> canvas;

    // Level panel.
    platform::Ref<platform::GameObject> levelPanel;
    std::vector<platform::Ref<platform::Button>> levelButtons;
    std::vector<platform::Ref<platform::Text>> bestTimes;
    std::vector<platform::Ref<platform::GameObject>> levelLocks;
    platform::Ref<platform::Toggle> nightToggle;
    /// Pages of kLevelsPerPage tiles, turned by the two arrows; the label says which ("1 / 2").
    static constexpr int kLevelsPerPage = 10;
    platform::Ref<platform::Button> levelPagePrev, levelPageNext;
    platform::Ref<platform::Text> levelPageLabel;
    /// Top-left; the foot's right part, beside the night toggle, is free for more level actions.
    platform::Ref<platform::Button> levelBack;

    // Vehicle panel.
    platform::Ref<platform::GameObject> vehiclePanel;
    platform::Ref<platform::Text> coinsText;
    platform::Ref<platform::Button> prev, next, buy, drive, backToLevels;
    platform::Ref<platform::Button> view, paint, plate, rims; // rims: cars only
    platform::Ref<platform::GameObject> card;
    platform::Ref<platform::Text> cardName, cardPlace, cardNote, priceText;
    platform::Ref<platform::GameObject> lockMarker, ownedMarker;

    // Tool panels.
    platform::Ref<platform::GameObject> paintPanel;
    std::vector<platform::Ref<platform::Button>> swatches;
    platform::Ref<platform::Button> paintClose;
    platform::Ref<platform::GameObject> platePanel;
    platform::Ref<platform::Image> plateImage;
    platform::Ref<platform::Button> plateClose;
    platform::Ref<platform::GameObject> rimsPanel; // cars only
    std::vector<platform::Ref<platform::Button>> rimButtons;
    std::vector<platform::Ref<platform::GameObject>> rimLocks;
    platform::Ref<platform::Button> rimsClose;

    // Coin shop.
    platform::Ref<platform::GameObject> shop;
    platform::Ref<platform::Text> shopMessage;
    platform::Ref<platform::Button> shopClose;
};

GarageUi buildGarageUi(platform::Scene& scene, const GarageUiPlan& plan);

/// Every object of a list of widgets, as the selection marks take them.
template <typename T>
std::vector<platform::GameObject*> objectsOf(const std::vector<platform::Ref<T>>& widgets)
{
    std::vector<platform::GameObject*> out;
    for (const auto& w : widgets) out.push_back(&w->gameObject());
    return out;
}

} // namespace scenes
