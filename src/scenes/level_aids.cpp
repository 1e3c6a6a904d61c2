#include "scenes/level_aids.h"

#include <string>

#include "aids/aid_settings.h"
#include "aids/aid_sounds.h"
#include "aids/mini_map.h"
#include "aids/parking_sensors.h"
#include "aids/reverse_guide.h"
#include "platform/engine.h"
#include "platform/render/camera.h"
#include "platform/render/mesh_renderer.h"
#include "platform/scene/scene.h"
#include "scenes/ui_builders.h"
#include "vehicle/car_input.h"

namespace scenes {

using game::aids::Aid;
using platform::Color;
using platform::GameObject;
using platform::Vec2;
using platform::Vec4;

namespace {

// Insets in screen fractions, origin bottom-left (x, y, width, height).
constexpr Vec4 kRearViewRect{0.36f, 0.57f, 0.28f, 0.26f};
constexpr Vec4 kMapRect{0.015f, 0.64f, 0.15f, 0.19f};
/// Draw after the level's own cameras so the insets land on top.
constexpr float kInsetDepth = 10.0f;
/// Below the level canvas, whose panels cover the aids when a level ends or pauses.
constexpr int kAidsCanvasOrder = -1;

constexpr Color kFrame{0.96f, 0.97f, 1.0f, 0.85f};
constexpr Color kStripBack{0.05f, 0.07f, 0.10f, 0.70f};
constexpr Color kGuideColours[3] = {{0.92f, 0.20f, 0.16f, 0.9f}, {0.98f, 0.78f, 0.18f, 0.9f}, {0.30f, 0.80f, 0.36f, 0.9f}};

/// A frame drawn round a screen-fraction inset: four thin bars and a caption above it.
GameObject& insetFrame(GameObject& canvas, const std::string& name, Vec4 rect, const std::string& caption)
{
    const Vec2 ref{1280.0f, 720.0f};
    const Vec2 size{rect.z * ref.x, rect.w * ref.y};
    const Vec2 centre{(rect.x + 0.5f * rect.z) * ref.x, (rect.y + 0.5f * rect.w) * ref.y};
    GameObject& frame = ui::group(canvas, name, ui::pinned({0, 0}, centre - 0.5f * size, size));
    constexpr float kBar = 3.0f;
    ui::image(frame, name + " Top", ui::pinned({0.5f, 1}, {0, 0}, {size.x, kBar}), kFrame).raycastTarget = false;
    ui::image(frame, name + " Bottom", ui::pinned({0.5f, 0}, {0, 0}, {size.x, kBar}), kFrame).raycastTarget = false;
    ui::image(frame, name + " Left", ui::pinned({0, 0.5f}, {0, 0}, {kBar, size.y}), kFrame).raycastTarget = false;
    ui::image(frame, name + " Right", ui::pinned({1, 0.5f}, {0, 0}, {kBar, size.y}), kFrame).raycastTarget = false;
    auto& label = ui::text(frame, name + " Caption", caption, ui::pinned({0, 1}, {6, 4}, {160, 24}), 18.0f,
                           platform::TextAnchor::UpperLeft);
    label.bold = true;
    label.raycastTarget = false;
    frame.setActive(false);
    return frame;
}

platform::Camera& insetCamera(platform::Scene& scene, const std::string& name, Vec4 rect, float fov)
{
    GameObject& go = scene.createObject(name);
    auto& cam = go.addComponent<platform::Camera>();
    cam.rect = rect;
    cam.depth = kInsetDepth;
    cam.fieldOfView = fov;
    cam.setAspect(rect.z * 16.0f / (rect.w * 9.0f));
    cam.setEnabled(false);
    return cam;
}

void addSensors(platform::Scene& scene, GameObject& canvas)
{
    GameObject& holder = scene.createObject("ParkingSensors");
    auto& beeper = holder.addComponent<platform::AudioSource>();
    beeper.playOnAwake = false;
    beeper.volume = 0.7f;
    auto& sensors = holder.addComponent<game::aids::ParkingSensors>();
    sensors.beeper = beeper;
    sensors.beep = game::aids::sensorBeep();
    sensors.tone = game::aids::sensorTone();

    // Two rows (front above rear) of three zones, bottom centre between the pedals and the arrows.
    auto& strip = ui::panel(canvas, "Sensor Strip", ui::pinned({0.5f, 0}, {0, 24}, {216, 86}), kStripBack, 12.0f);
    strip.raycastTarget = false;
    const char* rows[2] = {"Front", "Rear"};
    for (int end = 0; end < 2; ++end) {
        for (int zone = 0; zone < 3; ++zone) {
            const float x = -66.0f + 66.0f * static_cast<float>(zone);
            const float y = end == 0 ? 20.0f : -20.0f;
            auto& cell = ui::image(strip.gameObject(), std::string("Sensor ") + rows[end] + " " + std::to_string(zone),
                                   ui::at({0.5f, 0.5f}, {x, y}, {58, 28}));
            cell.cornerRadius = 6.0f;
            cell.raycastTarget = false;
            sensors.cells[static_cast<std::size_t>(end)][static_cast<std::size_t>(zone)] = cell;
        }
    }
    strip.gameObject().setActive(false);
    sensors.strip = strip.gameObject();
}

void addRearView(platform::Scene& scene, GameObject& canvas, platform::Ref<game::CarInput> input)
{
    auto& guide = scene.createObject("ReverseGuide").addComponent<game::aids::ReverseGuide>();
    guide.input = input;
    guide.rearCamera = insetCamera(scene, "Rear View Camera", kRearViewRect, 70.0f);
    guide.frame = insetFrame(canvas, "Rear View Frame", kRearViewRect, "REAR");
    for (std::size_t i = 0; i < guide.bands.size(); ++i) {
        GameObject& band = scene.createObject("Guide Lines " + std::to_string(i));
        auto& r = band.addComponent<platform::MeshRenderer>();
        auto material = platform::makeMaterial("Guide Line", kGuideColours[i]);
        material->unlit = true;
        material->transparent = true;
        r.material = material;
        r.castShadows = false;
        band.setActive(false);
        guide.bands[i] = r;
    }
}

void addMap(platform::Scene& scene, GameObject& canvas)
{
    auto& map = scene.createObject("MiniMap").addComponent<game::aids::MiniMap>();
    map.mapCamera = insetCamera(scene, "Map Camera", kMapRect, 40.0f);
    map.frame = insetFrame(canvas, "Map Frame", kMapRect, "N");
}

} // namespace

void addLevelAids(platform::Scene& scene, platform::Ref<game::CarInput> input)
{
    const platform::SavedStore& store = scene.engine().store();
    GameObject& canvas = ui::canvas(scene, "Aids Canvas", kAidsCanvasOrder);
    if (game::aids::isOn(store, Aid::Sensors)) addSensors(scene, canvas);
    if (game::aids::isOn(store, Aid::RearView)) addRearView(scene, canvas, input);
    if (game::aids::isOn(store, Aid::MiniMap)) addMap(scene, canvas);
}

} // namespace scenes
