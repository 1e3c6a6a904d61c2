#include "autopilot/route_picture.h"

#include <algorithm>
#include <cmath>

#include "autopilot/autopilot.h"
#include "platform/render/camera.h"
#include "platform/render/mesh.h"
#include "platform/render/mesh_renderer.h"
#include "platform/screen.h"
#include "platform/window/window_app.h"

namespace autopilot {

using platform::Vec2;
using platform::Vec3;

namespace {

constexpr float kStripWidth = 0.3f;  // metres: readable from high above
constexpr float kStripPixels = 3.0f; // at least this wide in the picture: thinner ones fall between pixels
constexpr float kStripLift = 0.06f;  // over the paint
constexpr float kFrame = 1.08f;      // the course fills the picture with a small border
constexpr int kPictureWidth = 800, kPictureHeight = 450;
constexpr float kFarClipSpans = 3.0f;

/// Asks for the picture's size once the window is up: small enough that sixty pictures sit in
/// the docs.
class PictureSize final : public platform::Component {
public:
    void update() override
    {
        if (screen().width() != kPictureWidth) screen().setResolution(kPictureWidth, kPictureHeight, false);
    }
};

void drawLeg(platform::Scene& scene, const Leg& leg, const scenes::LevelData& level, const platform::MaterialPtr& paint,
             float width)
{
    for (std::size_t i = 0; i + 1 < leg.points.size(); ++i) {
        const Vec2 a = leg.points[i], b = leg.points[i + 1];
        const float length = glm::length(b - a);
        if (length < 0.01f) continue;
        const Vec2 mid = (a + b) * 0.5f;
        auto& strip = scene.createObject("Route");
        const float y = std::max(level.surfaceHeight(a), level.surfaceHeight(b)) + kStripLift;
        strip.transform().setPosition({mid.x, y, mid.y});
        strip.transform().setRotation(platform::quatFromEuler({0.0f, std::atan2(b.x - a.x, b.y - a.y) * platform::kRadToDeg, 0.0f}));
        auto& r = strip.addComponent<platform::MeshRenderer>();
        r.mesh = platform::makeBox({width, 0.02f, length + width});
        r.material = paint;
    }
}

} // namespace

bool takeRoutePicture(platform::Engine& engine, const std::filesystem::path& file)
{
    platform::Scene& scene = engine.scene();
    const Autopilot* pilot = scene.findObjectOfType<Autopilot>();
    platform::GameObject* camera = scene.findWithTag("MainCamera");
    if (!pilot || !camera) return false;
    if (platform::GameObject* canvas = scene.find("Canvas")) canvas->setActive(false);
    const scenes::LevelData& level = pilot->level;
    // Straight down over the course, far enough up to see all of it.
    auto* cam = camera->getComponent<platform::Camera>();
    for (const auto& c : camera->components())
        if (c.get() != cam) c->setEnabled(false); // the chase camera would pull it back
    cam->setEnabled(true);
    const Vec2 centre = (level.courseMin + level.courseMax) * 0.5f;
    const Vec2 size = level.courseMax - level.courseMin;
    const float halfFov = 0.5f * cam->fieldOfView * platform::kDegToRad;
    const float span = std::max(size.y, size.x / cam->aspect()) * kFrame;
    const float height = 0.5f * span / std::tan(halfFov);
    const float width = std::max(kStripWidth, kStripPixels * span / static_cast<float>(kPictureHeight));
    const auto forward = platform::makeMaterial("Route Forward", {0.1f, 0.55f, 1.0f, 1});
    const auto reverse = platform::makeMaterial("Route Reverse", {1.0f, 0.5f, 0.05f, 1});
    // The way it drove, or the route it was given where it has not driven yet.
    for (const Leg& leg : pilot->trail().empty() ? pilot->route() : pilot->trail())
        drawLeg(scene, leg, level, leg.reverse ? reverse : forward, width);
    // Traffic's paths in red: where the route must wait for a gap.
    const auto traffic = platform::makeMaterial("Route Traffic", {0.85f, 0.1f, 0.1f, 1});
    for (const scenes::TrafficData& t : level.traffic) drawLeg(scene, {{t.from, t.to}}, level, traffic, width);

    // Far enough that the draw distance (a share of it, by the quality setting) takes in the
    // course's far corners: on a long course they were left out, and the fog came in with them.
    cam->farClipPlane = kFarClipSpans * (height + span);
    camera->transform().setPosition({centre.x, height, centre.y});
    camera->transform().setEulerAngles({90.0f, 0.0f, 0.0f});

    scene.createObject("PictureSize").addComponent<PictureSize>();
    platform::window::RunOptions run;
    run.frames = 2;
    run.screenshot = file.string();
    run.offscreen = true;
    return platform::window::runInWindow(engine, run) == 0;
}

} // namespace autopilot
