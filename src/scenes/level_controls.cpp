#include "scenes/level_controls.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <string>

#include "menus/cover_lift.h"
#include "scenes/ui_builders.h"

namespace scenes {

using platform::Color;
using platform::GameObject;
using platform::Vec2;
using ui::fill;
using ui::pinned;

namespace {

// Anchors of the reference canvas (1280 × 720), origin bottom-left.
constexpr Vec2 kBottomLeft{0, 0};
constexpr Vec2 kBottomRight{1, 0};
constexpr Vec2 kTopLeft{0, 1};
constexpr Vec2 kTopRight{1, 1};
constexpr Vec2 kTop{0.5f, 1};
constexpr Vec2 kCentre{0.5f, 0.5f};

constexpr Color kPanel{0.05f, 0.07f, 0.1f, 0.82f};
constexpr Color kButton{0.12f, 0.16f, 0.22f, 0.75f};
constexpr Color kPedal{0.15f, 0.55f, 0.25f, 0.8f};
constexpr Color kStop{0.7f, 0.15f, 0.12f, 0.8f};
constexpr Color kAccent{0.95f, 0.7f, 0.15f, 1.0f};

// Icons of the icon face (Debian's material design icon font), as UTF-8.
constexpr const char* kIconPause = "\uE034";
constexpr const char* kIconCamera = "\uE04B";   // videocam
constexpr const char* kIconGuidance = "\uE55D"; // navigation
constexpr const char* kIconHorn = "\uEF49";     // campaign
constexpr const char* kIconLights = "\uE0F0";   // lightbulb
constexpr const char* kIconLeft = "\uE5CB";     // chevron_left
constexpr const char* kIconRight = "\uE5CC";    // chevron_right
constexpr const char* kIconStar = "\uE838";
constexpr const char* kIconStarEmpty = "\uE83A";

// The level's text is plain white, brighter than the menus'.
platform::Text& hudText(GameObject& parent, const std::string& name, const std::string& value, const ui::Place& place,
                     float fontSize)
{
    auto& t = ui::text(parent, name, value, place, fontSize);
    t.color = Color::white();
    return t;
}

/// Bold text over the whole of `parent`, named after it.
platform::Text& caption(GameObject& parent, const std::string& value, float fontSize, Color color = Color::white())
{
    auto& t = hudText(parent, parent.name() + " Label", value, fill(), fontSize);
    t.color = color;
    t.bold = true;
    return t;
}

// Thumb-sized: rounder than the menus' buttons, the caption larger on the tall ones.
platform::Button& padButton(GameObject& parent, const std::string& name, const ui::Place& place,
                         const std::string& label, Color color = kButton)
{
    auto& b = ui::button(parent, name, "", place, color);
    b.gameObject().getComponent<platform::Image>()->cornerRadius = 18.0f;
    if (!label.empty()) caption(b.gameObject(), label, place.size.y > 120 ? 34.0f : 26.0f);
    return b;
}

/// A round-cornered button showing an icon; `hint` names it in small text under the icon.
platform::Button& iconButton(GameObject& parent, const std::string& name, const ui::Place& place, const char* icon,
                             const std::string& hint = "", Color color = kButton)
{
    auto& b = padButton(parent, name, place, "", color);
    const float iconSize = std::min(place.size.x, place.size.y) * (hint.empty() ? 0.62f : 0.5f);
    auto& glyph = hudText(b.gameObject(), name + " Icon", icon, hint.empty() ? fill() : pinned({0.5f, 1}, {0, -6}, {place.size.x, place.size.y * 0.62f}),
                          iconSize);
    glyph.shadow = false;
    if (!hint.empty()) hudText(b.gameObject(), name + " Label", hint, pinned({0.5f, 0}, {0, 6}, {place.size.x, 26}), 18.0f).bold = true;
    return b;
}

/// Pedal look: lighter ribs across the face and a dark hinge bar at the foot. Not touch
/// targets: the pedal under them takes the press.
void pedalRibs(platform::Button& pedal, const ui::Place& place)
{
    constexpr float kRibHeight = 8.0f, kRibGap = 34.0f;
    constexpr Color kRib{1.0f, 1.0f, 1.0f, 0.18f}, kHinge{0.0f, 0.0f, 0.0f, 0.35f};
    GameObject& go = pedal.gameObject();
    for (int i = 0; i < 3; ++i) {
        auto& rib = ui::panel(go, "Rib" + std::to_string(i), pinned({0.5f, 1}, {0, -22 - kRibGap * static_cast<float>(i)},
                                                                     {place.size.x * 0.7f, kRibHeight}), kRib, 4.0f);
        rib.raycastTarget = false;
    }
    ui::panel(go, "Hinge", pinned({0.5f, 0}, {0, 8}, {place.size.x * 0.8f, 12}), kHinge, 6.0f).raycastTarget = false;
}

/// A solid card under a title bar, centred below the banner's band over the dimmed level.
struct Dialog {
    GameObject* root;
    GameObject* box;
};

constexpr Vec2 kCardSize{720, 440};
constexpr Color kRed{0.86f, 0.12f, 0.10f, 1.0f};

/// A failed run's card (`failed`) has a red rim and a red frame round the screen's edge.
Dialog dialog(GameObject& canvas, const std::string& name, const std::string& title, Color bar, bool failed = false)
{
    GameObject& root = ui::image(canvas, name, fill(), Color{0, 0, 0, 0.5f}).gameObject();
    const ui::Place place = pinned(kCentre, {0, ui::belowBanner(kCardSize.y)}, kCardSize);
    if (failed) {
        // Bars along the outside of the card's edges and along the screen's.
        constexpr float kRim = 6.0f, kEdge = 10.0f;
        auto edges = [](GameObject& parent, const std::string& label, float width, Color color) {
            const ui::Place sides[] = {{{0, 1}, {1, 1}, kTop, {0, 0}, {0, width}},
                                       {{0, 0}, {1, 0}, {0.5f, 0}, {0, 0}, {0, width}},
                                       {{0, 0}, {0, 1}, {0, 0.5f}, {0, 0}, {width, 0}},
                                       {{1, 0}, {1, 1}, {1, 0.5f}, {0, 0}, {width, 0}}};
            for (int i = 0; i < 4; ++i) ui::image(parent, label + " " + std::to_string(i), sides[i], color).raycastTarget = false;
        };
        GameObject& rim = ui::group(root, "Rim", {place.anchorMin, place.anchorMax, place.pivot, place.position, place.size + Vec2(2 * kRim)});
        edges(rim, "Rim", kRim, kRed);
        edges(root, "Red Frame", kEdge, Color{kRed.r, kRed.g, kRed.b, 0.85f});
    }
    GameObject& box = ui::card(root, "Box", title, place, bar);
    root.setActive(false);
    return {&root, &box};
}

// 5 × 7 pixel capitals for the gear indicator.
constexpr std::array<std::uint8_t, 7> glyph(char c)
{
    switch (c) {
    // A square "D" reads as "0" in segments: the bowl narrows to a point at its corners.
    case 'D': return {0b11100, 0b10010, 0b10001, 0b10001, 0b10001, 0b10010, 0b11100};
    case 'R': return {0b11110, 0b10001, 0b10001, 0b11110, 0b10100, 0b10010, 0b10001};
    default: return {0b11111, 0b10001, 0b10001, 0b10001, 0b10001, 0b10001, 0b11111};
    }
}

} // namespace

platform::TexturePtr makeLetterSprite(char letter, Color color)
{
    constexpr int kScale = 4, kPad = 2;
    constexpr int w = (5 + 2 * kPad) * kScale, h = (7 + 2 * kPad) * kScale;
    auto tex = std::make_shared<platform::Texture>();
    tex->name = std::string("Gear ") + letter;
    tex->width = w;
    tex->height = h;
    tex->pixels.assign(static_cast<std::size_t>(w * h * 4), 0);
    const auto rows = glyph(letter);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            const int gx = x / kScale - kPad, gy = y / kScale - kPad;
            const bool on = gx >= 0 && gx < 5 && gy >= 0 && gy < 7 && (rows[static_cast<std::size_t>(gy)] >> (4 - gx)) & 1;
            std::uint8_t* p = &tex->pixels[static_cast<std::size_t>((y * w + x) * 4)];
            const Color c = on ? color : Color{0.1f, 0.1f, 0.12f, 0.85f};
            p[0] = static_cast<std::uint8_t>(c.r * 255);
            p[1] = static_cast<std::uint8_t>(c.g * 255);
            p[2] = static_cast<std::uint8_t>(c.b * 255);
            p[3] = static_cast<std::uint8_t>(c.a * 255);
        }
    return tex;
}

LevelUi buildLevelUi(platform::Scene& scene)
{
    LevelUi ui;
    GameObject& canvas = ui::canvas(scene, "Canvas");
    ui.canvas = canvas;

    // Behind everything else: the orbit camera's drag area.
    GameObject& drag = ui::image(canvas, "DragArea", fill(), Color::clear()).gameObject();
    drag.addComponent<platform::EventTrigger>();
    ui.dragArea = drag;

    // Driving controls, large and in the thumb corners.
    GameObject& controls = ui::group(canvas, "Controller", fill());
    ui.controller = controls;

    GameObject& arrows = ui::group(controls, "ArrowControlls", fill());
    ui.arrowControlls = arrows;
    ui.steerLeft = iconButton(arrows, "SteerLeft", pinned(kBottomLeft, {30, 40}, {170, 170}), kIconLeft);
    ui.steerRight = iconButton(arrows, "SteerRight", pinned(kBottomLeft, {230, 40}, {170, 170}), kIconRight);

    GameObject& wheelSet = ui::group(controls, "SteeringWheelControll", fill());
    auto& wheelImage = ui::panel(wheelSet, "SteeringWheelPicture", pinned(kBottomLeft, {40, 30}, {300, 300}),
                                 Color{0.85f, 0.85f, 0.9f, 0.8f}, 150.0f);
    caption(wheelImage.gameObject(), "|", 60.0f, Color{0.1f, 0.1f, 0.1f, 1});
    // Hidden unless the saved mode asks for it: a mode the game does not know steers with the
    // arrows, which the wheel would cover.
    wheelSet.setActive(false);
    ui.steeringWheelControll = wheelSet;
    ui.steeringWheelPicture = wheelImage;

    const ui::Place gas = pinned(kBottomRight, {-30, 40}, {170, 240}), brake = pinned(kBottomRight, {-220, 40}, {170, 170});
    ui.accelerator = padButton(controls, "Accelerator", gas, "GAS", kPedal);
    pedalRibs(*ui.accelerator, gas);
    ui.brake = padButton(controls, "Brake", brake, "BRAKE", kStop);
    pedalRibs(*ui.brake, brake);
    ui.handbrake = padButton(controls, "Handbrake", pinned(kBottomRight, {-220, 230}, {170, 100}), "HAND");
    ui.reverse = padButton(controls, "ReverseToggle", pinned(kBottomRight, {-30, 300}, {170, 120}), "");
    ui.driveSprite = makeLetterSprite('D', Color{0.3f, 0.95f, 0.4f, 1});
    ui.reverseSprite = makeLetterSprite('R', Color{1.0f, 0.35f, 0.3f, 1});
    ui.reverseIndicator = ui.reverse->gameObject().getComponent<platform::Image>();
    ui.reverseIndicator->color = Color::white(); // the gear picture shows as it is
    ui.reverseIndicator->preserveAspect = true;
    ui.reverseIndicator->sprite = ui.driveSprite;

    ui.horn = iconButton(controls, "Horn", pinned(kBottomLeft, {30, 350}, {130, 100}), kIconHorn, "HORN");
    GameObject& lights =
        ui::panel(controls, "Lights", pinned(kBottomLeft, {180, 350}, {130, 100}), kButton, 18.0f).gameObject();
    hudText(lights, "Lights Icon", kIconLights, pinned({0.5f, 1}, {0, -6}, {130, 62}), 50.0f).shadow = false;
    hudText(lights, "Lights Label", "LIGHTS", pinned({0.5f, 0}, {0, 6}, {130, 26}), 18.0f).bold = true;
    ui.lights = lights.addComponent<platform::Toggle>();
    ui.camera = iconButton(controls, "Camera", pinned(kTopRight, {-140, -24}, {110, 90}), kIconCamera, "CAMERA");
    ui.helper = iconButton(controls, "HelperToggle", pinned(kTopRight, {-260, -24}, {110, 90}), kIconGuidance, "ARROW");
    ui.pause = iconButton(canvas, "Pause", pinned(kTopRight, {-20, -24}, {100, 90}), kIconPause);

    // HUD.
    GameObject& clock = ui::panel(canvas, "TimeDownMenu", pinned(kTop, {0, -16}, {240, 80}), kPanel, 16.0f).gameObject();
    ui.timeDownMenu = clock;
    ui.clockText = caption(clock, "00:00", 48.0f, kAccent);

    GameObject& hits = ui::panel(canvas, "Collisions", pinned(kTopLeft, {20, -16}, {260, 80}), kPanel, 16.0f).gameObject();
    ui.collisionsPanel = hits;
    hudText(hits, "CollisionsTitle", "Collisions", pinned({0, 0.5f}, {16, 0}, {150, 60}), 26.0f).alignment =
        platform::TextAnchor::MiddleLeft;
    ui.collisionCountText = hudText(hits, "CollisionCount", "0", pinned({1, 0.5f}, {-20, 0}, {80, 60}), 44.0f);

    GameObject& hold = ui::panel(canvas, "TimerCountMen", pinned(kCentre, {0, 120}, {220, 180}), kPanel, 24.0f).gameObject();
    ui.countDownText = caption(hold, "3", 110.0f, kAccent);
    hold.setActive(false);
    ui.timerCountMen = hold;

    // Level complete: the stars, the coins won large, the time taken beside the saved time.
    Dialog done = dialog(canvas, "FinishMenu", "Level Complete", ui::palette::kTitleWin);
    ui.finishMenu = *done.root;
    for (int i = 0; i < 3; ++i) {
        GameObject& star = ui::group(*done.box, "star" + std::to_string(i + 1), pinned(kTop, {0, -80}, {300, 64}));
        // Three places, the earned ones filled: two stars read as "two of three". One glyph
        // each, so each can land on its own.
        for (int k = 0; k < 3; ++k) {
            const bool earned = k <= i;
            hudText(star, std::string(earned ? "Star Earned " : "Star Empty ") + std::to_string(k + 1), earned ? kIconStar : kIconStarEmpty,
                    pinned(kCentre, {80.0f * static_cast<float>(k - 1), 0}, {80, 64}), 60.0f)
                .color = kAccent;
        }
        star.setActive(false);
        (i == 0 ? ui.star1 : i == 1 ? ui.star2 : ui.star3) = star;
    }
    // The balance the coins count up into, at the end of the title bar.
    GameObject& chip = ui::group(done.box->transform().find("TitleBar")->gameObject(), "Balance", pinned({1, 0.5f}, {-10, 0}, {170, 48}));
    ui::coin(chip, "Coin", pinned({0, 0.5f}, {0, 0}, {36, 36}));
    ui.finishBalance = hudText(chip, "BalanceText", "", pinned({0, 0.5f}, {44, 0}, {126, 48}), 30.0f);
    ui.finishBalance->bold = true;
    ui.finishBalance->alignment = platform::TextAnchor::MiddleLeft;
    ui.finishBalance->color = kAccent;
    ui.finishScoreText = hudText(*done.box, "FinishScore", "", pinned(kTop, {0, -150}, {660, 46}), 36.0f);
    ui.finishScoreText->bold = true;
    ui.finishScoreText->color = kAccent;
    ui.currentTime = hudText(*done.box, "CurrentTime", "", pinned(kTop, {-172, -204}, {320, 36}), 24.0f);
    ui.bestTime = hudText(*done.box, "BestTime", "", pinned(kTop, {172, -204}, {320, 36}), 24.0f);
    ui.exitButton = padButton(*done.box, "Exit", pinned({0.5f, 0}, {-200, 24}, {180, 90}), "GARAGE");
    ui.retryButton = padButton(*done.box, "Retry", pinned({0.5f, 0}, {0, 24}, {180, 90}), "RETRY");
    ui.nextButton = padButton(*done.box, "Next", pinned({0.5f, 0}, {200, 24}, {180, 90}), "NEXT", kPedal);

    // Under the title of a failed run: the reason (large), then room for a tip.
    Dialog failed = dialog(canvas, "FailedMenu", "Level Failed", ui::palette::kTitleFail, true);
    ui.failedMenu = *failed.root;
    ui.failedExit = padButton(*failed.box, "Exit", pinned({0.5f, 0}, {-110, 24}, {200, 90}), "GARAGE");
    ui.failedRetry = padButton(*failed.box, "Retry", pinned({0.5f, 0}, {110, 24}, {200, 90}), "RETRY", kPedal);

    Dialog terrain = dialog(canvas, "Outofterrain", "Out of the Course", ui::palette::kTitleFail, true);
    ui.outOfTerrain = *terrain.root;
    ui.terrainExit = padButton(*terrain.box, "Exit", pinned({0.5f, 0}, {-110, 24}, {200, 90}), "GARAGE");
    ui.terrainRetry = padButton(*terrain.box, "Retry", pinned({0.5f, 0}, {110, 24}, {200, 90}), "RETRY", kPedal);

    Dialog paused = dialog(canvas, "PauseMenu", "Paused", ui::palette::kTitleBar);
    ui.pauseMenu = *paused.root;
    ui.allScore = hudText(*paused.box, "AllScore", "", pinned(kTop, {0, -130}, {660, 50}), 34.0f);
    ui.allScore->bold = true;
    ui.allScore->color = kAccent;
    ui.pauseExit = padButton(*paused.box, "Exit", pinned({0.5f, 0}, {-200, 24}, {180, 90}), "GARAGE");
    ui.pauseRetry = padButton(*paused.box, "Retry", pinned({0.5f, 0}, {0, 24}, {180, 90}), "RETRY");
    ui.resumeButton = padButton(*paused.box, "Resume", pinned({0.5f, 0}, {200, 24}, {180, 90}), "RESUME", kPedal);

    GameObject& waiting = ui::image(canvas, "Timermen", fill(), Color{0, 0, 0, 0.6f}).gameObject();
    caption(waiting, "Please wait...", 40.0f);
    waiting.setActive(false);
    ui.timermen = waiting;
    GameObject& loading = ui::image(canvas, "LoadingScreen", fill(), Color{0.02f, 0.03f, 0.05f, 1}).gameObject();
    caption(loading, "Loading...", 48.0f);
    loading.setActive(false);
    ui.loadingScreen = loading;
    auto& fade = ui::image(canvas, "StartFade", fill(), Color{0, 0, 0, 0.5f});
    fade.raycastTarget = false;
    fade.gameObject().setActive(false);
    fade.gameObject().addComponent<game::CoverLift>().cover = fade;
    ui.startFade = fade.gameObject();
    return ui;
}

} // namespace scenes
