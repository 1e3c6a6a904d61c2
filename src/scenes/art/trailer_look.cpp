#include "scenes/art/trailer_look.h"

#include <cmath>
#include <cstdio>
#include <memory>
#include <string>

#include <glm/gtc/matrix_transform.hpp>

#include "platform/engine.h"
#include "platform/render/mesh_renderer.h"
#include "platform/scene/scene.h"
#include "scenes/art/palette.h"
#include "scenes/art/shapes.h"
#include "scenes/art/wheels.h"

namespace scenes::art {

using platform::Mat4;
using platform::MaterialPtr;
using platform::Mesh;
using platform::MeshPtr;
using platform::Vec3;

namespace {

/// Wheel centres sit this far inside the box's sides (m), as the physics puts them.
constexpr float kWheelInset = 0.15f;
/// Length of one red or white piece of the reflective stripes (m).
constexpr float kStripePiece = 0.5f;
/// The curtain hangs in folds this far apart, on straps every other fold (m).
constexpr float kFoldPitch = 0.55f;
/// How far proud of a face its details stand, so they never fight it for depth (m).
constexpr float kProud = 0.012f;

Mat4 at(Vec3 p) { return glm::translate(Mat4(1.0f), p); }

void box(Mesh& m, Vec3 center, Vec3 size, float chamfer = 0.0f) { m.append(*chamferedBox(size, chamfer), at(center)); }

/// The trailer's meshes for one width, by material. The red reflectors go with the tail lamps
/// and the white ones with the plate: fewer draw calls, and they read the same.
struct TrailerMeshes {
    Mesh panels, curtain, trim, red, amber, white;
};

/// Red and white pieces along a line from `a` to `b`, `size` across it (x: side-on, z: rear-on).
void stripe(TrailerMeshes& t, Vec3 a, Vec3 b, Vec3 across)
{
    const float length = glm::length(b - a);
    const int pieces = std::max(1, static_cast<int>(std::round(length / kStripePiece)));
    const Vec3 step = (b - a) / static_cast<float>(pieces);
    const Vec3 dir = glm::normalize(step);
    for (int i = 0; i < pieces; ++i) {
        const Vec3 centre = a + step * (static_cast<float>(i) + 0.5f);
        const Vec3 size = across + glm::abs(dir) * (glm::length(step) - 0.01f);
        box(i % 2 == 0 ? t.red : t.white, centre, size);
    }
}

std::shared_ptr<const TrailerMeshes> buildMeshes(const TrailerShape& s)
{
    auto t = std::make_shared<TrailerMeshes>();
    const float w = s.width, l = s.length, deck = s.deckHeight, top = s.deckHeight + s.boxHeight;
    const float front = l / 2, rear = -l / 2;

    // The box: white end walls, roof and corner posts; the curtain between them, in folds.
    constexpr float kWall = 0.08f, kRail = 0.14f;
    box(t->panels, {0, (deck + top) / 2, front - kWall / 2}, {w, s.boxHeight, kWall}, 0.03f);
    box(t->panels, {0, (deck + top) / 2, rear + kWall / 2}, {w, s.boxHeight, kWall}, 0.03f);
    box(t->panels, {0, top - kRail / 2, 0}, {w, kRail, l}, 0.03f);
    const float curtainHeight = s.boxHeight - kRail - 0.2f;
    const float curtainY = deck + 0.2f + curtainHeight / 2;
    box(t->curtain, {0, curtainY, 0}, {w - 2 * kProud, curtainHeight, l - 2 * kWall});
    int fold = 0;
    for (float z = rear + kWall + kFoldPitch; z < front - kWall - 0.1f; z += kFoldPitch, ++fold) {
        for (float side : {-1.0f, 1.0f}) {
            const float x = side * (w / 2 - kProud / 2);
            box(t->curtain, {x, curtainY, z}, {kProud * 2, curtainHeight, 0.06f});
            // Straps down to the rail, a buckle at the foot.
            if (fold % 2 == 0) {
                box(t->trim, {x + side * kProud, curtainY, z + 0.08f}, {kProud, curtainHeight, 0.05f});
                box(t->trim, {x + side * kProud * 2, deck + 0.25f, z + 0.08f}, {kProud, 0.08f, 0.08f});
            }
        }
    }

    // The deck's side rail, the chassis under it with its cross members, the axles.
    box(t->trim, {0, deck + 0.1f, 0}, {w, 0.2f, l - 0.02f}, 0.02f);
    const float rails = deck - 0.11f;
    for (float side : {-1.0f, 1.0f}) box(t->trim, {side * 0.5f, rails - 0.11f, 0}, {0.14f, 0.22f, l - 0.4f});
    for (float z = rear + 0.4f; z < front; z += 1.2f) box(t->trim, {0, rails - 0.08f, z}, {1.1f, 0.12f, 0.1f});
    const float wheelX = w / 2 - kWheelInset;
    for (float z : s.axles) {
        t->trim.append(*platform::makeCylinder(0.07f, 2 * wheelX - 0.2f, 10), at({0, s.wheelRadius, z}));
        for (float side : {-1.0f, 1.0f}) box(t->trim, {side * (wheelX - 0.35f), (s.wheelRadius + rails) / 2, z}, {0.1f, rails - s.wheelRadius, 0.14f});
    }
    // Mudguards over each pair of wheels, and a flap behind.
    const float z0 = std::min(s.axles[0], s.axles[1]) - s.wheelRadius - 0.1f;
    const float z1 = std::max(s.axles[0], s.axles[1]) + s.wheelRadius + 0.1f;
    for (float side : {-1.0f, 1.0f}) {
        const float x = side * wheelX;
        box(t->trim, {x, 2 * s.wheelRadius + 0.07f, (z0 + z1) / 2}, {s.wheelWidth + 0.08f, 0.05f, z1 - z0}, 0.015f);
        box(t->trim, {x, s.wheelRadius + 0.2f, z0 - 0.02f}, {s.wheelWidth + 0.06f, 0.75f, 0.02f});
    }

    // The A-frame drawbar from the chassis to the eye.
    const Vec3 eye{0, s.couplingHeight + 0.1f, front + s.drawbar};
    for (float side : {-1.0f, 1.0f}) {
        const Vec3 root{side * 0.55f, s.couplingHeight + 0.1f, front - 0.2f};
        const Vec3 d = eye - root;
        const float yaw = std::atan2(d.x, d.z);
        t->trim.append(*chamferedBox({0.1f, 0.12f, glm::length(d)}, 0.02f),
                       glm::rotate(at((root + eye) * 0.5f), yaw, Vec3(0, 1, 0)));
    }
    t->trim.append(*platform::makeCylinder(0.09f, 0.06f, 12, true), at(eye));
    box(t->trim, {0, (s.couplingHeight + 0.1f + rails) / 2, front - 0.2f}, {1.2f, rails - s.couplingHeight - 0.1f, 0.12f});

    // The back: door seam and lock bars, the underrun bar with lamps and plate on it.
    const float doors = rear - kProud;
    box(t->trim, {0, (deck + top) / 2, doors}, {0.03f, s.boxHeight - 0.1f, kProud});
    for (float x : {-0.75f, -0.25f, 0.25f, 0.75f}) box(t->trim, {x * w / 2 * 1.2f, (deck + top) / 2, doors - kProud}, {0.035f, s.boxHeight - 0.25f, 0.03f});
    constexpr float kBarY = 0.55f;
    box(t->trim, {0, kBarY, rear - 0.1f}, {w - 0.3f, 0.12f, 0.1f}, 0.02f);
    for (float side : {-1.0f, 1.0f}) box(t->trim, {side * 0.5f, (kBarY + rails) / 2, rear - 0.05f}, {0.08f, rails - kBarY, 0.08f});
    box(t->trim, {0, deck - 0.02f, rear - 0.09f}, {w - 0.1f, 0.16f, 0.06f}); // lamp board
    for (float side : {-1.0f, 1.0f}) box(t->red, {side * (w / 2 - 0.3f), deck - 0.02f, rear - 0.125f}, {0.36f, 0.12f, 0.02f}, 0.01f);
    box(t->white, {0, deck - 0.02f, rear - 0.125f}, {0.52f, 0.11f, 0.01f});

    // Amber marker lamps along the deck rail; reflective stripes along the sides and round the back.
    for (float side : {-1.0f, 1.0f}) {
        for (float z = rear + 0.5f; z < front; z += 2.0f) box(t->amber, {side * (w / 2 + kProud), deck + 0.1f, z}, {0.03f, 0.06f, 0.1f});
        stripe(*t, {side * (w / 2 + kProud), deck + 0.16f, rear + 0.6f}, {side * (w / 2 + kProud), deck + 0.16f, front - 0.1f},
               {0.01f, 0.05f, 0.0f});
    }
    const float back = rear - kProud * 2;
    stripe(*t, {-w / 2 + 0.05f, deck + 0.15f, back}, {w / 2 - 0.05f, deck + 0.15f, back}, {0.0f, 0.06f, 0.01f});
    stripe(*t, {-w / 2 + 0.05f, top - 0.05f, back}, {w / 2 - 0.05f, top - 0.05f, back}, {0.0f, 0.06f, 0.01f});
    for (float side : {-1.0f, 1.0f})
        stripe(*t, {side * (w / 2 - 0.05f), deck + 0.25f, back}, {side * (w / 2 - 0.05f), top - 0.15f, back}, {0.06f, 0.0f, 0.01f});

    for (Mesh* m : {&t->panels, &t->curtain, &t->trim, &t->red, &t->amber, &t->white}) m->computeBounds();
    return t;
}

MaterialPtr lit(const char* name, platform::Color color, platform::Color glow = platform::Color::black())
{
    auto m = platform::makeMaterial(name, color);
    m->emission = glow;
    return m;
}

struct TrailerMaterials {
    MaterialPtr panels = lit("trailer panels", palette::kParapet);
    MaterialPtr curtain = lit("trailer curtain", palette::kCurtain);
    MaterialPtr trim = lit("trailer trim", palette::kTrim);
    // Lamps glow a little by day; the white reflectors and the plate only a touch.
    MaterialPtr red = lit("trailer tail lamps and red reflectors", palette::kKerbRed, {0.5f, 0.04f, 0.03f, 1});
    MaterialPtr amber = lit("trailer marker lamp", palette::kIndicator, {0.4f, 0.2f, 0.0f, 1});
    MaterialPtr white = lit("trailer plate and white reflectors", palette::kBand, {0.1f, 0.1f, 0.1f, 1});
    MaterialPtr tyre = lit("trailer tyre", palette::kTyre);
    MaterialPtr rim = lit("trailer rim", palette::kRim);
};

std::string widthKey(const char* what, const TrailerShape& s)
{
    char buf[64];
    std::snprintf(buf, sizeof buf, "trailer %s %.3f %.3f", what, static_cast<double>(s.width), static_cast<double>(s.length));
    return buf;
}

std::shared_ptr<const TrailerMaterials> materials(platform::Engine& engine)
{
    return engine.assets().get<const TrailerMaterials>("trailer materials", [] { return std::make_shared<const TrailerMaterials>(); });
}

platform::MeshRenderer& drawOn(platform::GameObject& go, const Mesh& mesh, const std::shared_ptr<const void>& keepAlive,
                              MaterialPtr material)
{
    auto& r = go.addComponent<platform::MeshRenderer>();
    // The mesh lives inside the cached set; the renderer holds the set alive through it.
    r.mesh = MeshPtr(keepAlive, &mesh);
    r.material = std::move(material);
    return r;
}

} // namespace

void dressTrailer(platform::GameObject& root, const TrailerShape& shape)
{
    platform::Engine& engine = root.scene().engine();
    const auto meshes = engine.assets().get<const TrailerMeshes>(widthKey("meshes", shape), [&shape] { return buildMeshes(shape); });
    const auto m = materials(engine);
    platform::GameObject& body = root.scene().createObject("Body", &root);
    drawOn(body, meshes->panels, meshes, m->panels);
    drawOn(body, meshes->curtain, meshes, m->curtain);
    drawOn(body, meshes->trim, meshes, m->trim);
    // Lamps, stripes and the plate are too thin for a shadow of their own.
    drawOn(body, meshes->red, meshes, m->red).castShadows = false;
    drawOn(body, meshes->amber, meshes, m->amber).castShadows = false;
    drawOn(body, meshes->white, meshes, m->white).castShadows = false;
}

void dressTrailerWheel(platform::GameObject& wheel, const TrailerShape& shape, float side)
{
    platform::Engine& engine = wheel.scene().engine();
    const auto m = materials(engine);
    auto& rubber = wheel.addComponent<platform::MeshRenderer>();
    rubber.mesh = engine.assets().get<const Mesh>(widthKey("tyre", shape), [&shape] { return art::tyre(shape.wheelRadius, shape.wheelWidth, 24); });
    rubber.material = m->tyre;
    platform::GameObject& disc = wheel.scene().createObject("Rim", &wheel);
    if (side < 0.0f) disc.transform().setLocalEulerAngles({0.0f, 180.0f, 0.0f}); // the rim's face looks out
    auto& r = disc.addComponent<platform::MeshRenderer>();
    r.mesh = engine.assets().get<const Mesh>(widthKey("rim", shape), [&shape] { return art::rim(0, shape.wheelRadius, shape.wheelWidth, true); });
    r.material = m->rim;
}

} // namespace scenes::art
