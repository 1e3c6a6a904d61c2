#include "scenes/level_controls.h"

#include <array>
#include <cstdint>
#include <string>

namespace scenes {

using platform::Color;
using platform::GameObject;
using platform::Vec2;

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

GameObject& node(platform::Scene& scene, const char* name, GameObject& parent, Vec2 anchor, Vec2 position, Vec2 size)
{
    GameObject& go = scene.createObject(name, &parent);
    auto& rect = go.addComponent<platform::RectTransform>();
    rect.anchorMin = rect.anchorMax = anchor;
    rect.pivot = anchor;
    rect.anchoredPosition = position;
    rect.sizeDelta = size;
    return go;
}

GameObject& fullScreen(platform::Scene& scene, const char* name, GameObject& parent, Color color)
{
    GameObject& go = scene.createObject(name, &parent);
    go.addComponent<platform::RectTransform>().stretch();
    go.addComponent<platform::Image>().color = color;
    return go;
}

platform::Text& label(platform::Scene& scene, GameObject& parent, const std::string& text, float size, Color color = Color::white())
{
    GameObject& go = scene.createObject(parent.name() + " Label", &parent);
    go.addComponent<platform::RectTransform>().stretch();
    auto& t = go.addComponent<platform::Text>();
    t.text = text;
    t.fontSize = size;
    t.color = color;
    t.bold = true;
    return t;
}

platform::Text& text(platform::Scene& scene, const char* name, GameObject& parent, Vec2 anchor, Vec2 position, Vec2 size,
                     const std::string& value, float fontSize)
{
    GameObject& go = node(scene, name, parent, anchor, position, size);
    auto& t = go.addComponent<platform::Text>();
    t.text = value;
    t.fontSize = fontSize;
    return t;
}

platform::Button& button(platform::Scene& scene, const char* name, GameObject& parent, Vec2 anchor, Vec2 position, Vec2 size,
                         const std::string& caption, Color color = kButton)
{
    GameObject& go = node(scene, name, parent, anchor, position, size);
    auto& image = go.addComponent<platform::Image>();
    image.color = color;
    image.cornerRadius = 18.0f;
    auto& b = go.addComponent<platform::Button>();
    if (!caption.empty()) label(scene, go, caption, size.y > 120 ? 34.0f : 26.0f);
    return b;
}

/// A panel of buttons in a row under a title, centred on the screen.
struct Dialog {
    GameObject* root;
    GameObject* box;
};

Dialog dialog(platform::Scene& scene, const char* name, GameObject& canvas, const std::string& title)
{
    GameObject& root = fullScreen(scene, name, canvas, Color{0, 0, 0, 0.45f});
    GameObject& box = node(scene, "Box", root, kCentre, {0, 0}, {640, 420});
    auto& image = box.addComponent<platform::Image>();
    image.color = kPanel;
    image.cornerRadius = 24.0f;
    text(scene, "Title", box, kTop, {0, -30}, {600, 70}, title, 44.0f).bold = true;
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
    GameObject& canvas = scene.createObject("Canvas");
    canvas.addComponent<platform::Canvas>();
    ui.canvas = canvas;

    // Behind everything else: the orbit camera's drag area.
    GameObject& drag = fullScreen(scene, "DragArea", canvas, Color::clear());
    drag.addComponent<platform::EventTrigger>();
    ui.dragArea = drag;

    // Driving controls, large and in the thumb corners.
    GameObject& controls = scene.createObject("Controller", &canvas);
    controls.addComponent<platform::RectTransform>().stretch();
    ui.controller = controls;

    GameObject& arrows = scene.createObject("ArrowControlls", &controls);
    arrows.addComponent<platform::RectTransform>().stretch();
    ui.arrowControlls = arrows;
    ui.steerLeft = button(scene, "SteerLeft", arrows, kBottomLeft, {30, 40}, {170, 170}, "<");
    ui.steerRight = button(scene, "SteerRight", arrows, kBottomLeft, {230, 40}, {170, 170}, ">");

    GameObject& wheelSet = scene.createObject("SteeringWheelControll", &controls);
    wheelSet.addComponent<platform::RectTransform>().stretch();
    GameObject& wheel = node(scene, "SteeringWheelPicture", wheelSet, kBottomLeft, {40, 30}, {300, 300});
    auto& wheelImage = wheel.addComponent<platform::Image>();
    wheelImage.color = Color{0.85f, 0.85f, 0.9f, 0.8f};
    wheelImage.cornerRadius = 150.0f;
    label(scene, wheel, "|", 60.0f, Color{0.1f, 0.1f, 0.1f, 1});
    // Hidden unless the saved mode asks for it: a mode the game does not know steers with the
    // arrows, which the wheel would cover.
    wheelSet.setActive(false);
    ui.steeringWheelControll = wheelSet;
    ui.steeringWheelPicture = wheelImage;

    ui.accelerator = button(scene, "Accelerator", controls, kBottomRight, {-30, 40}, {170, 240}, "GAS", kPedal);
    ui.brake = button(scene, "Brake", controls, kBottomRight, {-220, 40}, {170, 170}, "BRAKE", kStop);
    ui.handbrake = button(scene, "Handbrake", controls, kBottomRight, {-220, 230}, {170, 100}, "HAND");
    ui.reverse = button(scene, "ReverseToggle", controls, kBottomRight, {-30, 300}, {170, 120}, "");
    ui.driveSprite = makeLetterSprite('D', Color{0.3f, 0.95f, 0.4f, 1});
    ui.reverseSprite = makeLetterSprite('R', Color{1.0f, 0.35f, 0.3f, 1});
    ui.reverseIndicator = ui.reverse->gameObject().getComponent<platform::Image>();
    ui.reverseIndicator->color = Color::white(); // the gear picture shows as it is
    ui.reverseIndicator->preserveAspect = true;
    ui.reverseIndicator->sprite = ui.driveSprite;

    ui.horn = button(scene, "Horn", controls, kBottomLeft, {30, 350}, {130, 100}, "HORN");
    ui.lights = [&]() -> platform::Toggle& {
        GameObject& go = node(scene, "Lights", controls, kBottomLeft, {180, 350}, {130, 100});
        auto& image = go.addComponent<platform::Image>();
        image.color = kButton;
        image.cornerRadius = 18.0f;
        label(scene, go, "LIGHTS", 24.0f);
        return go.addComponent<platform::Toggle>();
    }();
    ui.camera = button(scene, "Camera", controls, kTopRight, {-140, -24}, {110, 90}, "CAM");
    ui.helper = button(scene, "HelperToggle", controls, kTopRight, {-260, -24}, {110, 90}, "ARROW");
    ui.pause = button(scene, "Pause", canvas, kTopRight, {-20, -24}, {100, 90}, "II");

    // HUD.
    GameObject& clock = node(scene, "TimeDownMenu", canvas, kTop, {0, -16}, {240, 80});
    auto& clockImage = clock.addComponent<platform::Image>();
    clockImage.color = kPanel;
    clockImage.cornerRadius = 16.0f;
    ui.timeDownMenu = clock;
    ui.clockText = label(scene, clock, "00:00", 48.0f, kAccent);

    GameObject& hits = node(scene, "Collisions", canvas, kTopLeft, {20, -16}, {260, 80});
    auto& hitsImage = hits.addComponent<platform::Image>();
    hitsImage.color = kPanel;
    hitsImage.cornerRadius = 16.0f;
    text(scene, "CollisionsTitle", hits, {0, 0.5f}, {16, 0}, {150, 60}, "Collisions", 26.0f).alignment =
        platform::TextAnchor::MiddleLeft;
    ui.collisionCountText = text(scene, "CollisionCount", hits, {1, 0.5f}, {-20, 0}, {80, 60}, "0", 44.0f);

    GameObject& hold = node(scene, "TimerCountMen", canvas, kCentre, {0, 120}, {220, 180});
    auto& holdImage = hold.addComponent<platform::Image>();
    holdImage.color = kPanel;
    holdImage.cornerRadius = 24.0f;
    ui.countDownText = label(scene, hold, "3", 110.0f, kAccent);
    hold.setActive(false);
    ui.timerCountMen = hold;

    // Level complete.
    Dialog done = dialog(scene, "FinishMenu", canvas, "Level Complete");
    ui.finishMenu = *done.root;
    for (int i = 0; i < 3; ++i) {
        const std::string name = "star" + std::to_string(i + 1);
        GameObject& star = node(scene, name.c_str(), *done.box, kTop, {0, -100}, {300, 60});
        label(scene, star, std::string(static_cast<std::size_t>(i + 1), '*'), 60.0f, kAccent);
        star.setActive(false);
        (i == 0 ? ui.star1 : i == 1 ? ui.star2 : ui.star3) = star;
    }
    ui.finishScoreText = text(scene, "FinishScore", *done.box, kTop, {0, -170}, {600, 50}, "", 32.0f);
    ui.bestTime = text(scene, "BestTime", *done.box, kTop, {0, -215}, {600, 44}, "", 28.0f);
    ui.currentTime = text(scene, "CurrentTime", *done.box, kTop, {0, -255}, {600, 44}, "", 28.0f);
    ui.exitButton = button(scene, "Exit", *done.box, {0.5f, 0}, {-200, 30}, {180, 90}, "GARAGE");
    ui.retryButton = button(scene, "Retry", *done.box, {0.5f, 0}, {0, 30}, {180, 90}, "RETRY");
    ui.nextButton = button(scene, "Next", *done.box, {0.5f, 0}, {200, 30}, {180, 90}, "NEXT", kPedal);

    Dialog failed = dialog(scene, "FailedMenu", canvas, "Level Failed");
    ui.failedMenu = *failed.root;
    ui.failedExit = button(scene, "Exit", *failed.box, {0.5f, 0}, {-110, 40}, {200, 90}, "GARAGE");
    ui.failedRetry = button(scene, "Retry", *failed.box, {0.5f, 0}, {110, 40}, {200, 90}, "RETRY", kPedal);

    Dialog terrain = dialog(scene, "Outofterrain", canvas, "Out of the Course");
    ui.outOfTerrain = *terrain.root;
    ui.terrainExit = button(scene, "Exit", *terrain.box, {0.5f, 0}, {-110, 40}, {200, 90}, "GARAGE");
    ui.terrainRetry = button(scene, "Retry", *terrain.box, {0.5f, 0}, {110, 40}, {200, 90}, "RETRY", kPedal);

    Dialog paused = dialog(scene, "PauseMenu", canvas, "Paused");
    ui.pauseMenu = *paused.root;
    ui.allScore = text(scene, "AllScore", *paused.box, kTop, {0, -130}, {600, 50}, "", 30.0f);
    ui.pauseExit = button(scene, "Exit", *paused.box, {0.5f, 0}, {-200, 40}, {180, 90}, "GARAGE");
    ui.pauseRetry = button(scene, "Retry", *paused.box, {0.5f, 0}, {0, 40}, {180, 90}, "RETRY");
    ui.resumeButton = button(scene, "Resume", *paused.box, {0.5f, 0}, {200, 40}, {180, 90}, "RESUME", kPedal);

    GameObject& waiting = fullScreen(scene, "Timermen", canvas, Color{0, 0, 0, 0.6f});
    label(scene, waiting, "Please wait...", 40.0f);
    waiting.setActive(false);
    ui.timermen = waiting;
    GameObject& loading = fullScreen(scene, "LoadingScreen", canvas, Color{0.02f, 0.03f, 0.05f, 1});
    label(scene, loading, "Loading...", 48.0f);
    loading.setActive(false);
    ui.loadingScreen = loading;
    GameObject& fade = fullScreen(scene, "StartFade", canvas, Color{0, 0, 0, 0.5f});
    fade.getComponent<platform::Image>()->raycastTarget = false;
    fade.setActive(false);
    ui.startFade = fade;
    return ui;
}

} // namespace scenes
