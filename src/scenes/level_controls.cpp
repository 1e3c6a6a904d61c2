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

/// A panel of buttons in a row under a title, centred on the screen.
struct Dialog {
    GameObject* root;
    GameObject* box;
};

Dialog dialog(GameObject& canvas, const std::string& name, const std::string& title)
{
    GameObject& root = ui::image(canvas, name, fill(), Color{0, 0, 0, 0.45f}).gameObject();
    GameObject& box = ui::panel(root, "Box", pinned(kCentre, {0, 0}, {640, 420}), kPanel, 24.0f).gameObject();
    hudText(box, "Title", title, pinned(kTop, {0, -30}, {600, 70}), 44.0f).bold = true;
    root.setActive(false);
    return {&root, &box};
}

// 5 × 7 pixel capitals for the gear indicator.
constexpr std::array<std::uint8_t, 7> glyph(char c)
{
    switch (c) {
    case 'D': return {0b11110, 0b10001, 0b10001, 0b10001, 0b10001, 0b10001, 0b11110};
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
    hudText(hits, "CollisionsTitle", "Collisions", pinned({0, 0.5f}, {16, 0}, {150, 60}), 26.0f).alignment =
        platform::TextAnchor::MiddleLeft;
    ui.collisionCountText = hudText(hits, "CollisionCount", "0", pinned({1, 0.5f}, {-20, 0}, {80, 60}), 44.0f);

    // Beside the clock, where it hides neither the vehicle nor the place (the ring at the place
    // shows the hold there).
    GameObject& hold = ui::panel(canvas, "TimerCountMen", pinned(kTop, {190, -16}, {110, 80}), kPanel, 16.0f).gameObject();
    ui.countDownText = caption(hold, "3", 56.0f, kAccent);
    hold.setActive(false);
    ui.timerCountMen = hold;

    // Level complete.
    Dialog done = dialog(canvas, "FinishMenu", "Level Complete");
    ui.finishMenu = *done.root;
    for (int i = 0; i < 3; ++i) {
        GameObject& star = ui::group(*done.box, "star" + std::to_string(i + 1), pinned(kTop, {0, -100}, {300, 60}));
        // Three places, the earned ones filled: two stars read as "two of three".
        std::string stars;
        for (int k = 0; k < 3; ++k) stars += k <= i ? kIconStar : kIconStarEmpty;
        caption(star, stars, 60.0f, kAccent);
        star.setActive(false);
        (i == 0 ? ui.star1 : i == 1 ? ui.star2 : ui.star3) = star;
    }
    ui.finishScoreText = hudText(*done.box, "FinishScore", "", pinned(kTop, {0, -170}, {600, 50}), 32.0f);
    ui.bestTime = hudText(*done.box, "BestTime", "", pinned(kTop, {0, -215}, {600, 44}), 28.0f);
    ui.currentTime = hudText(*done.box, "CurrentTime", "", pinned(kTop, {0, -255}, {600, 44}), 28.0f);
    ui.exitButton = padButton(*done.box, "Exit", pinned({0.5f, 0}, {-200, 30}, {180, 90}), "GARAGE");
    ui.retryButton = padButton(*done.box, "Retry", pinned({0.5f, 0}, {0, 30}, {180, 90}), "RETRY");
    ui.nextButton = padButton(*done.box, "Next", pinned({0.5f, 0}, {200, 30}, {180, 90}), "NEXT", kPedal);

    Dialog failed = dialog(canvas, "FailedMenu", "Level Failed");
    ui.failedMenu = *failed.root;
    ui.failedExit = padButton(*failed.box, "Exit", pinned({0.5f, 0}, {-110, 40}, {200, 90}), "GARAGE");
    ui.failedRetry = padButton(*failed.box, "Retry", pinned({0.5f, 0}, {110, 40}, {200, 90}), "RETRY", kPedal);

    Dialog terrain = dialog(canvas, "Outofterrain", "Out of the Course");
    ui.outOfTerrain = *terrain.root;
    ui.terrainExit = padButton(*terrain.box, "Exit", pinned({0.5f, 0}, {-110, 40}, {200, 90}), "GARAGE");
    ui.terrainRetry = padButton(*terrain.box, "Retry", pinned({0.5f, 0}, {110, 40}, {200, 90}), "RETRY", kPedal);

    Dialog paused = dialog(canvas, "PauseMenu", "Paused");
    ui.pauseMenu = *paused.root;
    ui.allScore = hudText(*paused.box, "AllScore", "", pinned(kTop, {0, -130}, {600, 50}), 30.0f);
    ui.pauseExit = padButton(*paused.box, "Exit", pinned({0.5f, 0}, {-200, 40}, {180, 90}), "GARAGE");
    ui.pauseRetry = padButton(*paused.box, "Retry", pinned({0.5f, 0}, {0, 40}, {180, 90}), "RETRY");
    ui.resumeButton = padButton(*paused.box, "Resume", pinned({0.5f, 0}, {200, 40}, {180, 90}), "RESUME", kPedal);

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
