#pragma once

#include <functional>
#include <string>
#include <vector>

#include "platform/math.h"
#include "platform/ui/widgets.h"

namespace platform {
class GameObject;
class Scene;
} // namespace platform

namespace scenes::ui {

/// Where a widget sits in its parent: anchors and pivot as fractions, offset and size in
/// reference pixels (1280x720).
struct Place {
    platform::Vec2 anchorMin{0.5f, 0.5f};
    platform::Vec2 anchorMax{0.5f, 0.5f};
    platform::Vec2 pivot{0.5f, 0.5f};
    platform::Vec2 position{0.0f};
    platform::Vec2 size{100.0f, 100.0f};
};

/// Centred on `anchor` of the parent, moved by `position`.
Place at(platform::Vec2 anchor, platform::Vec2 position, platform::Vec2 size);
/// Fills the parent, less `inset` on every side.
Place fill(float inset = 0.0f);
/// Pinned by its own `anchor` point to the same point of the parent (pivot = anchor), so
/// `position` is the gap from that corner or edge.
Place pinned(platform::Vec2 anchor, platform::Vec2 position, platform::Vec2 size);

namespace palette {
inline constexpr platform::Color kPanel{0.06f, 0.08f, 0.12f, 0.86f};
inline constexpr platform::Color kDim{0.0f, 0.0f, 0.0f, 0.6f};
inline constexpr platform::Color kButton{0.16f, 0.45f, 0.85f, 1.0f};
inline constexpr platform::Color kAccept{0.18f, 0.68f, 0.32f, 1.0f};
inline constexpr platform::Color kWarn{0.92f, 0.55f, 0.12f, 1.0f};
inline constexpr platform::Color kDanger{0.80f, 0.20f, 0.20f, 1.0f};
inline constexpr platform::Color kQuiet{0.28f, 0.31f, 0.38f, 1.0f};
inline constexpr platform::Color kGold{1.0f, 0.80f, 0.20f, 1.0f};
inline constexpr platform::Color kText{0.96f, 0.97f, 1.0f, 1.0f};
/// A card's face (solid: nothing of the screen under it shows through) and its title bars.
inline constexpr platform::Color kCard{0.07f, 0.09f, 0.13f, 1.0f};
inline constexpr platform::Color kTitleBar{0.16f, 0.22f, 0.34f, 1.0f};
inline constexpr platform::Color kTitleWin{0.16f, 0.50f, 0.28f, 1.0f};
inline constexpr platform::Color kTitleFail{0.72f, 0.14f, 0.14f, 1.0f};
} // namespace palette

/// The reference canvas's height, and the band along its top that an ad banner may cover:
/// panels lay out below it.
inline constexpr float kReferenceHeight = 720.0f;
inline constexpr float kBannerBand = 50.0f;
inline constexpr float kTitleBarHeight = 64.0f;
/// The vertical offset that centres a panel `height` tall below the banner's band (less for a
/// panel too tall to clear it).
float belowBanner(float height);
/// A solid card with a title bar of colour `bar` along its top (child "TitleBar", its text
/// "Title"); its content lays out below kTitleBarHeight.
platform::GameObject& card(platform::GameObject& parent, const std::string& name, const std::string& title,
                           const Place& place, platform::Color bar = palette::kTitleBar);

/// A screen-space canvas at the 1280x720 reference.
platform::GameObject& canvas(platform::Scene& scene, const std::string& name, int sortingOrder = 0);
/// A placed, empty object that only groups its children.
platform::GameObject& group(platform::GameObject& parent, const std::string& name, const Place& place);
/// A coloured, rounded rectangle (a panel; also the parent of what it groups).
platform::Image& panel(platform::GameObject& parent, const std::string& name, const Place& place,
                       platform::Color color = palette::kPanel, float cornerRadius = 14.0f);
platform::Text& text(platform::GameObject& parent, const std::string& name, const std::string& content,
                     const Place& place, float fontSize = 28.0f,
                     platform::TextAnchor alignment = platform::TextAnchor::MiddleCenter);
/// A screen title over the 3D view: bold light text on a dark translucent plate (child "Plate"
/// is the plate, the text its child `name`), so it reads over a bright day sky and a night sky.
platform::Text& title(platform::GameObject& parent, const std::string& name, const std::string& content, const Place& place,
                      float fontSize);
/// A rounded button with a centred label (child "Label").
platform::Button& button(platform::GameObject& parent, const std::string& name, const std::string& label,
                         const Place& place, platform::Color color = palette::kButton, float fontSize = 28.0f);
/// A toggle drawn as a box with a check mark (child "Checkmark") and a label on its right.
/// The label's size is 0.6 of the height unless `fontSize` says.
platform::Toggle& toggle(platform::GameObject& parent, const std::string& name, const std::string& label,
                         const Place& place, float fontSize = 0.0f);
/// A panel over a dimmed screen with its title along the top (the panel is child "Box" of the
/// returned dimmed object); inactive until opened.
platform::GameObject& dialog(platform::GameObject& canvas, const std::string& name, const std::string& title,
                             platform::Vec2 size);
/// A horizontal slider: a rounded track whose fill (child "Fill") follows the value.
platform::Slider& slider(platform::GameObject& parent, const std::string& name, const Place& place);
/// A plain image (colour or picture).
platform::Image& image(platform::GameObject& parent, const std::string& name, const Place& place,
                       platform::Color color = platform::Color::white());
/// A drawn coin: a gold disc with a darker rim and an embossed "V".
platform::GameObject& coin(platform::GameObject& parent, const std::string& name, const Place& place);
/// The mark of a chosen option (child "Selected" of `option`, inactive): a gold ring just inside
/// its edge round a face of `face` (the option's own colour) and a check badge in its top-right
/// corner, under the option's label.
platform::GameObject& selectedMark(platform::GameObject& option, platform::Color face, float cornerRadius = 12.0f);
/// Marks the chosen one of `options` (each given a selectedMark in its own colour) by `current`,
/// the index of the choice now, through a `game::ChoiceMarks` object `name`.
void markChoice(platform::Scene& scene, const std::string& name, const std::vector<platform::GameObject*>& options,
                std::function<int()> current);
/// The fade-in from the palette's dark over everything, added to every scene of a player's run
/// (a picture or a test run shows each scene as it is).
void sceneFade(platform::Scene& scene);
/// A full-screen "Loading..." panel on its own canvas above every other, inactive until a
/// load shows it.
platform::GameObject& loadingPanel(platform::Scene& scene);

} // namespace scenes::ui
