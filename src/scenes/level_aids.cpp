#include "scenes/level_aids.h"

#include <cmath>
#include <string>
#include <tuple>
#include <vector>

#include "aids/aid_settings.h"
#include "aids/aid_sounds.h"
#include "aids/celebration.h"
#include "aids/ghost_file.h"
#include "aids/ghost_vehicle.h"
#include "aids/hit_feedback.h"
#include "aids/inset_fit.h"
#include "aids/mini_map.h"
#include "aids/parking_sensors.h"
#include "aids/replay_player.h"
#include "aids/replay_recorder.h"
#include "aids/reverse_guide.h"
#include "game/control_settings.h"
#include "platform/log.h"
#include "platform/engine.h"
#include "platform/render/camera.h"
#include "platform/render/mesh_renderer.h"
#include "platform/scene/scene.h"
#include "scenes/control_fit.h"
#include "scenes/ui_builders.h"
#include "vehicle/car_input.h"

namespace scenes {

using game::aids::Aid;
using platform::Color;
using platform::GameObject;
using platform::Vec2;
using platform::Vec3;
using platform::Vec4;

namespace {

// Insets in screen fractions, origin bottom-left (x, y, width, height).
constexpr Vec4 kRearViewRect{0.36f, 0.57f, 0.28f, 0.26f};
constexpr Vec4 kMapRect{0.015f, 0.64f, 0.15f, 0.19f};
/// Draw after the level's own cameras so the insets land on top.
constexpr float kInsetDepth = 10.0f;
/// The map is drawn anew every third frame and shown from its picture in between: it cost a
/// second pass over the whole scene's geometry each frame, and at a few metres a second a
/// picture two frames old is off by a pixel or two of the inset.
constexpr int kMapRedrawEvery = 3;
/// Below the level canvas, whose panels cover the aids when a level ends or pauses.
constexpr int kAidsCanvasOrder = -1;
/// Above it: the replay bar is all there is while a replay plays.
constexpr int kReplayCanvasOrder = 1;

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

/// A camera drawn inside `frame`, wherever the canvas lays the frame out.
platform::Camera& insetCamera(platform::Scene& scene, const std::string& name, Vec4 rect, float fov, GameObject& frame)
{
    GameObject& go = scene.createObject(name);
    auto& cam = go.addComponent<platform::Camera>();
    cam.rect = rect;
    cam.depth = kInsetDepth;
    cam.fieldOfView = fov;
    cam.setAspect(rect.z * 16.0f / (rect.w * 9.0f));
    cam.setEnabled(false);
    auto& fit = go.addComponent<game::aids::InsetFit>();
    fit.camera = cam;
    fit.frame = frame;
    return cam;
}

void addSensors(platform::Scene& scene, GameObject& canvas, platform::Ref<game::LevelReport> report)
{
    GameObject& holder = scene.createObject("ParkingSensors");
    auto& beeper = holder.addComponent<platform::AudioSource>();
    beeper.playOnAwake = false;
    beeper.volume = 0.7f;
    auto& sensors = holder.addComponent<game::aids::ParkingSensors>();
    sensors.beeper = beeper;
    sensors.beep = game::aids::sensorBeep();
    sensors.tone = game::aids::sensorTone();
    sensors.report = report;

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

void addRearView(platform::Scene& scene, GameObject& canvas, const LevelAidsContext& c)
{
    auto& guide = scene.createObject("ReverseGuide").addComponent<game::aids::ReverseGuide>();
    guide.input = c.input;
    guide.report = c.report;
    guide.frame = insetFrame(canvas, "Rear View Frame", kRearViewRect, "REAR");
    guide.rearCamera = insetCamera(scene, "Rear View Camera", kRearViewRect, 70.0f, *guide.frame);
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

void addMap(platform::Scene& scene, GameObject& canvas, platform::Ref<game::LevelReport> report)
{
    auto& map = scene.createObject("MiniMap").addComponent<game::aids::MiniMap>();
    map.report = report;
    map.frame = insetFrame(canvas, "Map Frame", kMapRect, "N");
    // Dark under the marks, so the vehicle and the place stand out of a sunlit yard.
    ui::image(*map.frame, "Map Shade", ui::fill(3.0f), Color{0.02f, 0.04f, 0.09f, 0.55f}).raycastTarget = false;
    auto& pin = ui::text(*map.frame, "Map Place", "\uE55F", ui::at({0.5f, 0.5f}, {0, 0}, {30, 30}), 28.0f); // place
    pin.color = Color{0.35f, 1.0f, 0.45f, 1.0f};
    pin.raycastTarget = false;
    map.pin = pin.gameObject().getComponent<platform::RectTransform>();
    auto& arrow = ui::image(*map.frame, "Map Vehicle", ui::at({0.5f, 0.5f}, {0, 0}, {26, 26}));
    arrow.raycastTarget = false;
    arrow.sprite = game::aids::MiniMap::arrowSprites()[0];
    map.arrow = arrow;
    // Above the horn and lights, on whichever side the layout puts them.
    if (game::ControlFit::load(scene.engine().store()).leftHanded) mirror(*map.frame->getComponent<platform::RectTransform>());
    auto& camera = insetCamera(scene, "Map Camera", kMapRect, 40.0f, *map.frame);
    camera.redrawEvery = kMapRedrawEvery;
    map.mapCamera = camera;
}

/// The ghost of the best completed run of this level, when one is kept and readable.
void addGhost(platform::Scene& scene, const LevelAidsContext& c)
{
    const auto& dataDir = scene.engine().config().dataDir;
    if (dataDir.empty()) return;
    std::string why;
    auto ghost = game::aids::loadGhost(dataDir, static_cast<int>(c.kind), c.level, why);
    if (!ghost) {
        if (why != "no ghost yet") scene.engine().log().warning("ghost ignored: " + why);
        return;
    }
    scene.createObject("GhostVehicle").addComponent<game::aids::GhostVehicle>().ghost = std::move(*ghost);
}

/// A bar button with a caption the player reads the state from.
platform::Button& barButton(GameObject& bar, const std::string& name, const std::string& caption, float x, float width,
                            platform::Ref<platform::Text>* label = nullptr)
{
    auto& b = ui::button(bar, name, caption, ui::pinned({0, 0.5f}, {x, 0}, {width, 64}), ui::palette::kQuiet, 24.0f);
    if (label) *label = b.gameObject().transform().find("Label")->gameObject().getComponent<platform::Text>();
    return b;
}

void addReplay(platform::Scene& scene, const LevelAidsContext& c, platform::Ref<game::aids::ReplayRecorder> recorder)
{
    GameObject& canvas = ui::canvas(scene, "Replay Canvas", kReplayCanvasOrder);
    auto& player = scene.createObject("ReplayPlayer").addComponent<game::aids::ReplayPlayer>();
    platform::Ref<game::aids::ReplayPlayer> replay(player);
    player.recorder = recorder;
    player.cameras = c.cameras;
    GameObject& freeCam = scene.createObject("Replay Free Camera");
    auto& cam = freeCam.addComponent<platform::Camera>();
    cam.farClipPlane = 600.0f;
    cam.setEnabled(false);
    player.freeCamera = cam;

    GameObject& root = ui::group(canvas, "Replay Bar", ui::fill());
    // Dragging anywhere above the bar turns the free camera.
    auto& drag = ui::image(root, "Replay Drag Area", ui::pinned({0.5f, 1}, {0, -90}, {1280, 480}), Color{0, 0, 0, 0});
    drag.gameObject().addComponent<platform::EventTrigger>().onDrag.add(
        [replay](const platform::PointerEventData& e) { replay->Orbit(e.delta); });
    auto& title = ui::text(root, "Replay Title", "REPLAY", ui::pinned({0.5f, 0}, {0, 112}, {300, 44}), 32.0f);
    title.bold = true;
    title.raycastTarget = false;
    auto& bar = ui::panel(root, "Replay Controls", ui::pinned({0.5f, 0}, {0, 16}, {1180, 90}), ui::palette::kPanel, 16.0f);
    GameObject& b = bar.gameObject();
    barButton(b, "Replay Back", "BACK", 14, 120).onClick.add(replay, &game::aids::ReplayPlayer::Back);
    barButton(b, "Replay Play", "PAUSE", 146, 130, &player.playLabel).onClick.add(replay, &game::aids::ReplayPlayer::TogglePlay);

    // The knob hangs half its width past either end: clear of PAUSE and of the time.
    player.scrub = ui::slider(b, "Replay Scrub", ui::pinned({0, 0.5f}, {300, 0}, {470, 40}));

    auto& time = ui::text(b, "Replay Time", "0:00 / 0:00", ui::pinned({0, 0.5f}, {800, 0}, {150, 50}), 24.0f);
    time.raycastTarget = false;
    player.timeLabel = time;
    barButton(b, "Replay Speed", "x1", 956, 90, &player.speedLabel).onClick.add(replay, &game::aids::ReplayPlayer::CycleSpeed);
    barButton(b, "Replay Camera", "CAM", 1056, 110, &player.cameraLabel).onClick.add(replay, &game::aids::ReplayPlayer::NextCamera);
    root.setActive(false);
    player.bar = root;
    // The level's clock and pause button have nothing to say about a replay.
    player.hiddenWhilePlaying = {c.ui->timeDownMenu, c.ui->pause->gameObject()};

    // REPLAY under each level-end panel's box, on the dimmed screen round it.
    for (const auto& panel : {c.ui->finishMenu, c.ui->failedMenu, c.ui->outOfTerrain}) {
        platform::Ref<GameObject> from(*panel);
        ui::button(*panel, "Replay", "REPLAY", ui::pinned({0.5f, 0}, {0, 26}, {220, 64}), ui::palette::kQuiet, 24.0f)
            .onClick.add([replay, from] { replay->Begin(*from); });
    }
}

/// Chevrons on the ground along the autopilot's route from the spawn to the place: pale where
/// the way goes forwards, amber where it is taken in reverse (each chevron points the way the
/// vehicle travels). Drawn once; it has no collider.
void addRoute(platform::Scene& scene, const LevelData& level)
{
    constexpr float kSpacing = 2.6f;  // m between chevrons
    constexpr float kArm = 0.9f;      // m, length of each arm of a chevron
    constexpr float kWidth = 0.3f;    // m, width of the painted stroke
    constexpr float kLift = 0.025f;   // m above the surface
    constexpr Color kForward{0.80f, 0.92f, 1.0f, 0.6f};
    constexpr Color kReverse{1.0f, 0.72f, 0.25f, 0.7f};

    struct Leg {
        Vec2 from, to;
        bool reverse;
    };
    std::vector<Leg> legs;
    Vec2 at = level.spawn.position;
    for (const RouteHint& hint : level.path) {
        legs.push_back({at, hint.at, hint.reverse});
        at = hint.at;
    }
    legs.push_back({at, level.parkPlace.pose.position, level.entersInReverse()});

    platform::Mesh forward, reverse;
    auto stroke = [&](platform::Mesh& m, Vec2 a, Vec2 b, float y) {
        Vec2 d = b - a;
        const float len = std::hypot(d.x, d.y);
        if (len < 1e-4f) return;
        d /= len;
        const Vec2 n = Vec2(d.y, -d.x) * (0.5f * kWidth);
        const auto base = static_cast<std::uint32_t>(m.vertices.size());
        for (const Vec2 p : {a - n, a + n, b + n, b - n}) m.vertices.push_back({platform::Vec3(p.x, y, p.y), {0, 1, 0}, Vec2(0)});
        for (std::uint32_t k : {0u, 2u, 1u, 0u, 3u, 2u}) m.indices.push_back(base + k);
    };
    float carried = 0.5f * kSpacing; // the first chevron sits a little way from the spawn
    for (const Leg& leg : legs) {
        const Vec2 d = leg.to - leg.from;
        const float len = std::hypot(d.x, d.y);
        if (len < 1e-3f) continue;
        const Vec2 dir = d / len, side{dir.y, -dir.x};
        for (float s = carried; s < len; s += kSpacing) {
            const Vec2 tip = leg.from + dir * s;
            const float y = level.surfaceHeight(tip) + kLift;
            const Vec2 back = tip - dir * (0.7f * kArm);
            platform::Mesh& m = leg.reverse ? reverse : forward;
            stroke(m, back + side * (0.7f * kArm), tip, y);
            stroke(m, back - side * (0.7f * kArm), tip, y);
        }
        carried = std::fmod(carried - len, kSpacing);
        if (carried < 0.0f) carried += kSpacing;
    }
    GameObject& root = scene.createObject("Route");
    for (auto [mesh, colour, name] : {std::tuple{&forward, kForward, "Route Forward"}, std::tuple{&reverse, kReverse, "Route Reverse"}}) {
        if (mesh->indices.empty()) continue;
        mesh->name = name;
        mesh->computeBounds();
        GameObject& go = scene.createObject(name, &root);
        auto& r = go.addComponent<platform::MeshRenderer>();
        r.mesh = std::make_shared<platform::Mesh>(std::move(*mesh));
        auto material = platform::makeMaterial(name, colour);
        material->transparent = true;
        material->unlit = true;
        r.material = material;
        r.castShadows = false;
    }
}

/// A line of text under a level-end panel's title (or where `y` says), filled in by HitFeedback.
platform::Text& panelLine(platform::Ref<GameObject> panel, const std::string& name, float y, float fontSize)
{
    platform::Transform* box = panel->transform().find("Box");
    auto& t = ui::text(box ? box->gameObject() : *panel, name, "", ui::pinned({0.5f, 1}, {0, y}, {660, fontSize + 10}), fontSize);
    t.raycastTarget = false;
    return t;
}

void addHitFeedback(platform::Scene& scene, const LevelAidsContext& c, bool showHits)
{
    GameObject& holder = scene.createObject("HitFeedback");
    auto& knock = holder.addComponent<platform::AudioSource>();
    knock.playOnAwake = false;
    auto& feedback = holder.addComponent<game::aids::HitFeedback>();
    feedback.showHits = showHits;
    feedback.report = c.report;
    feedback.knock = knock;
    feedback.knockClip = game::aids::hitKnock();
    feedback.markerMesh = platform::makeSphere(0.35f);
    feedback.counter = c.ui->collisionCountText->transform();
    // The toast sits under the clock, on the level's own canvas.
    auto& toast = ui::text(*c.ui->canvas, "Hit Toast", "", ui::pinned({0.5f, 1}, {0, -104}, {640, 48}), 34.0f);
    toast.bold = true;
    toast.color = Color{1.0f, 0.55f, 0.35f, 1.0f};
    toast.raycastTarget = false;
    toast.gameObject().setActive(false);
    feedback.toast = toast;
    // The reason large under a failed run's title (a tip fits under it); how the vehicle stood
    // under the times of a completed one.
    feedback.failReason = panelLine(c.ui->failedMenu, "Fail Reason", -100, 34.0f);
    feedback.terrainReason = panelLine(c.ui->outOfTerrain, "Fail Reason", -100, 34.0f);
    feedback.standing = panelLine(c.ui->finishMenu, "Standing", -250, 20.0f);
}

void addCelebration(platform::Scene& scene, const LevelUi& ui)
{
    GameObject& holder = scene.createObject("Celebration");
    auto& source = holder.addComponent<platform::AudioSource>();
    source.playOnAwake = false;
    auto& party = holder.addComponent<game::aids::Celebration>();
    party.panel = ui.finishMenu;
    party.starGroups = {ui.star1, ui.star2, ui.star3};
    party.balance = ui.finishBalance;
    party.source = source;
    party.tick = game::aids::coinTick();
    party.chime = game::aids::coinChime();
}

} // namespace

void addLevelAids(platform::Scene& scene, const LevelAidsContext& c)
{
    platform::Engine& engine = scene.engine();
    const platform::SavedStore& store = engine.store();
    GameObject& canvas = ui::canvas(scene, "Aids Canvas", kAidsCanvasOrder);
    if (game::aids::isOn(store, Aid::Sensors)) addSensors(scene, canvas, c.report);
    if (game::aids::isOn(store, Aid::RearView)) addRearView(scene, canvas, c);
    if (game::aids::isOn(store, Aid::MiniMap)) addMap(scene, canvas, c.report);
    if (game::aids::isOn(store, Aid::Route) && c.data && c.level < kRouteLevels) addRoute(scene, *c.data);

    auto& recorder = scene.createObject("ReplayRecorder").addComponent<game::aids::ReplayRecorder>();
    recorder.report = c.report;
    if (!engine.config().dataDir.empty()) {
        const auto dataDir = engine.config().dataDir;
        const int kind = static_cast<int>(c.kind), level = c.level;
        platform::Log* log = &engine.log();
        recorder.onCompleted = [dataDir, kind, level, log](const game::aids::Recording& run) {
            std::string why;
            if (game::aids::offerGhost(dataDir, kind, level, run, why)) log->info("ghost kept: kind " + std::to_string(kind) + " level " + std::to_string(level));
            else if (why != "the kept ghost is as fast or faster") log->warning("ghost not kept: " + why);
        };
    }
    if (game::aids::isOn(store, Aid::Ghost)) addGhost(scene, c);
    addHitFeedback(scene, c, game::aids::isOn(store, Aid::HitFeedback));
    addCelebration(scene, *c.ui);
    addReplay(scene, c, recorder);
}

} // namespace scenes
