/*
 * Builds the surroundings of two menu settings, a road junction and a car park, and sets their
 * fog. Flat quads, kerbs and painted lines are gathered into five layers, one mesh per material,
 * while buildings, trees and lamps are listed in a Backdrop and handed to buildBackdrop. finish()
 * has to follow the last piece of ground geometry, since it takes the bounds and creates the
 * objects that draw the layers. The street rows draw their sizes from a fixed seed that is passed
 * on from row to row.
 */
#include "scenes/art/menu_scenery.h"

#include <algorithm>
#include <memory>
#include <vector>

#include <glm/gtc/matrix_transform.hpp>

#include "platform/engine.h"
#include "platform/render/light.h"
#include "platform/render/mesh_renderer.h"
#include "scenes/art/noise.h"
#include "scenes/art/palette.h"
#include "scenes/art/shapes.h"
#include "scenes/art/surroundings.h"
#include "scenes/art/textures.h"

namespace scenes::art {

using platform::Mat4;
using platform::Mesh;
using platform::MaterialPtr;
using platform::Vec2;
using platform::Vec3;

namespace {

// Used by pavement() for both the slab and its kerb, so their tops stay level.
constexpr float kKerbHeight = 0.14f;

Mat4 at(Vec3 p) { return glm::translate(Mat4(1.0f), p); }

/// One mesh and one draw call per material.
struct Layer {
    MaterialPtr material;
    // Shared with the renderer in finish(), so the mesh outlives the Layer, which is a local of
    // the builder.
    std::shared_ptr<Mesh> mesh = std::make_shared<Mesh>();
    bool shadows = false;
};

// The layers of one setting; the helpers append to them, and nothing is drawn until finish() has
// run.
struct Ground {
    Layer asphalt, grass, pavement, paint, kerb;
};

MaterialPtr textured(platform::Engine& engine, const char* name, GroundKind kind)
{
    auto m = platform::makeMaterial(name, platform::Color::white());
    m->mainTexture = ground(engine, kind);
    return m;
}

Ground makeGround(platform::Engine& engine)
{
    Ground g;
    g.asphalt.material = textured(engine, "Road", GroundKind::Asphalt);
    g.grass.material = textured(engine, "Grass", GroundKind::Grass);
    g.pavement.material = textured(engine, "Pavement", GroundKind::Concrete);
    g.paint.material = platform::makeMaterial("Road Paint", palette::kLineWhite);
    g.kerb.material = platform::makeMaterial("Kerb", palette::kKerbConcrete);
    // Only the kerbs are built from boxes; the other four layers are flat quads and cast no
    // shadow.
    g.kerb.shadows = true;
    return g;
}

/// A flat quad over [lo, hi] at height y, its texture at world scale (`tile` metres a repeat).
void quad(Layer& layer, Vec2 lo, Vec2 hi, float y, float tile)
{
    Mesh q = *decal(hi - lo);
    const Vec2 mid = (lo + hi) * 0.5f;
    // Adding mid turns the local position into a world one, so neighbouring quads with the same
    // tile continue one pattern across their seam. With a tile of 4, a vertex at world x = 10 gets
    // u = 2.5 whichever quad it belongs to.
    for (platform::Vertex& v : q.vertices) v.uv = Vec2(v.position.x + mid.x, v.position.z + mid.y) / tile;
    layer.mesh->append(q, at({mid.x, y, mid.y}));
}

/// A raised pavement slab with its kerb along every side.
void pavement(Ground& g, Vec2 lo, Vec2 hi)
{
    quad(g.pavement, lo, hi, kKerbHeight, groundTile(GroundKind::Concrete));
    const Vec2 size = hi - lo, mid = (lo + hi) * 0.5f;
    for (float s : {-1.0f, 1.0f}) {
        // The kerb is 0.3 m wide and centred on the slab's edge, so it reaches 0.15 m beyond it;
        // callers keep slabs that far from the road. The pair along x is 0.3 m longer to fill the
        // corners.
        g.kerb.mesh->append(*chamferedBox({size.x + 0.3f, kKerbHeight, 0.3f}, 0.03f), at({mid.x, kKerbHeight / 2, mid.y + s * size.y / 2}));
        g.kerb.mesh->append(*chamferedBox({0.3f, kKerbHeight, size.y}, 0.03f), at({mid.x + s * size.x / 2, kKerbHeight / 2, mid.y}));
    }
}

/// Paint: a line of `width` from a to b, lying on the road.
void line(Ground& g, Vec2 a, Vec2 b, float width)
{
    const Vec2 d = b - a;
    const float length = glm::length(d);
    // Points this close give no usable direction.
    if (length < 1e-3f) return;
    Mesh q = *decal({width, length});
    // The angle turns the quad's length from z towards the line: 0 for a line along +z, 90 degrees
    // along +x. The height of 0.012 lies just above the asphalt at 0.01, which itself lies above
    // the grass at 0.
    g.paint.mesh->append(q, glm::rotate(at({(a.x + b.x) / 2, 0.012f, (a.y + b.y) / 2}), std::atan2(d.x, d.y), Vec3(0, 1, 0)));
}

// Draws whole dashes only. Over 20 m with dash and gap of 3, dashes start at 0, 6 and 12; one at
// 18 would end at 21, so the last 5 m stay bare. a and b must differ, because the direction is
// divided by the length.
void dashed(Ground& g, Vec2 a, Vec2 b, float dash, float gap, float width)
{
    const float length = glm::length(b - a);
    const Vec2 d = (b - a) / length;
    for (float t = 0.0f; t + dash <= length; t += dash + gap) line(g, a + d * t, a + d * (t + dash), width);
}

void finish(platform::Scene& scene, platform::GameObject& root, std::initializer_list<Layer*> layers)
{
    for (Layer* layer : layers) {
        if (layer->mesh->vertices.empty()) continue;
        layer->mesh->name = "menu " + layer->material->name;
        // Bounds are taken only now, when the mesh has all its vertices.
        layer->mesh->computeBounds();
        auto& go = scene.createObject(layer->material->name, &root);
        auto& r = go.addComponent<platform::MeshRenderer>();
        r.mesh = layer->mesh;
        r.material = layer->material;
        r.castShadows = layer->shadows;
    }
}

/// A row of buildings along a street from `from` to `to` (x or z), their fronts on `front`,
/// reaching back along `back` (a unit axis).
void street(Backdrop& b, std::uint32_t& seed, Vec2 from, Vec2 to, Vec2 back, int minStoreys, int maxStoreys)
{
    const float length = glm::length(to - from);
    const Vec2 along = (to - from) / length;
    // Only a building's start is tested against the length, so the last one can reach past the end
    // of the street.
    for (float t = 0.0f; t < length;) {
        // Every roll advances the caller's seed, so adding, removing or reordering rolls changes
        // all buildings that come after, in later rows too.
        auto roll = [&seed](float lo, float hi) { return lo + (hi - lo) * unit(seed = hash(seed + 0x9E3779B9u)); };
        const float width = roll(9.0f, 16.0f), depth = roll(9.0f, 14.0f);
        // The extra 0.99 gives the top height its share: for 3 to 6 storeys the roll runs from 0
        // to 3.99 and truncates to 0, 1, 2 or 3.
        const int storeys = minStoreys + static_cast<int>(roll(0.0f, static_cast<float>(maxStoreys - minStoreys) + 0.99f));
        const Vec2 c = from + along * (t + width / 2) + back * (depth / 2 + roll(0.0f, 1.5f));
        const bool acrossX = std::abs(along.x) > 0.5f;
        // The size is stored as x by z, so a building 10 wide and 12 deep becomes 12 by 10 on a
        // street along z.
        b.buildings.push_back({c, acrossX ? Vec2(width, depth) : Vec2(depth, width), storeys});
        t += width + roll(0.5f, 3.0f);
    }
}

} // namespace

// The ground of both settings ends 220 m from the origin, within the range where this fog
// thickens.
void menuFog(platform::Scene& scene)
{
    auto& look = scene.engine().renderSettings();
    look.fog = true;
    look.fogStart = 30.0f;
    look.fogEnd = 240.0f;
}

void buildJunction(platform::Scene& scene, bool night)
{
    platform::Engine& engine = scene.engine();
    auto& root = scene.createObject("Junction");
    Ground g = makeGround(engine);
    // The main road runs along z (x in [-9, 9], four lanes), the cross road along x (z in [15, 25]).
    constexpr float kRoad = 9.0f, kCross0 = 15.0f, kCross1 = 25.0f, kWalk = 4.0f, kFar = 220.0f;
    quad(g.grass, {-kFar, -kFar}, {kFar, kFar}, 0.0f, groundTile(GroundKind::Grass));
    const float tile = groundTile(GroundKind::Asphalt);
    // The main road runs through the junction as one quad and the cross road stops at its sides,
    // so no two asphalt quads overlap in the same plane.
    quad(g.asphalt, {-kRoad, -60.0f}, {kRoad, kFar}, 0.01f, tile);
    quad(g.asphalt, {-kFar, kCross0}, {-kRoad, kCross1}, 0.01f, tile);
    quad(g.asphalt, {kRoad, kCross0}, {kFar, kCross1}, 0.01f, tile);
    // Pavements in the four corners, kerbed.
    for (float sx : {-1.0f, 1.0f}) {
        // Mirrors a range and restores its order: with sx = -1, 9.15 to 13 becomes -13 to -9.15.
        // pavement() takes its size as hi - lo and so needs the lower value first.
        auto span = [sx](float a, float b) { return std::pair{std::min(sx * a, sx * b), std::max(sx * a, sx * b)}; };
        const auto [x0, x1] = span(kRoad + 0.15f, kRoad + kWalk);
        pavement(g, {x0, -60.0f}, {x1, kCross0 - 0.15f});
        pavement(g, {x0, kCross1 + 0.15f}, {x1, kFar});
        // These slabs begin at x = 13, where those along the main road end, so the two meet at the
        // corner without overlapping.
        const auto [c0, c1] = span(kRoad + kWalk, kFar);
        pavement(g, {c0, kCross0 - kWalk}, {c1, kCross0 - 0.15f});
        pavement(g, {c0, kCross1 + 0.15f}, {c1, kCross1 + kWalk});
    }
    // Lane lines, edge lines, stop lines at the junction and a zebra crossing before it.
    for (float x : {-0.12f, 0.12f}) {
        line(g, {x, -60}, {x, kCross0 - 6.0f}, 0.1f);
        line(g, {x, kCross1 + 1.0f}, {x, kFar}, 0.1f);
    }
    for (float sx : {-1.0f, 1.0f}) {
        dashed(g, {sx * kRoad / 2, -60}, {sx * kRoad / 2, kCross0 - 1.0f}, 3.0f, 3.0f, 0.15f);
        dashed(g, {sx * kRoad / 2, kCross1 + 1.0f}, {sx * kRoad / 2, kFar}, 3.0f, 3.0f, 0.15f);
        line(g, {sx * (kRoad - 0.35f), -60}, {sx * (kRoad - 0.35f), kCross0 - 0.5f}, 0.12f);
        line(g, {sx * (kRoad - 0.35f), kCross1 + 0.5f}, {sx * (kRoad - 0.35f), kFar}, 0.12f);
        dashed(g, {sx * (kRoad + 0.5f), (kCross0 + kCross1) / 2}, {sx * kFar, (kCross0 + kCross1) / 2}, 3.0f, 3.0f, 0.15f);
    }
    // Each stop line spans only the half of the road that leads to the junction: negative x on
    // this side, positive x on the far one.
    line(g, {-kRoad + 0.3f, kCross0 - 0.6f}, {0.0f, kCross0 - 0.6f}, 0.4f);
    line(g, {0.0f, kCross1 + 0.6f}, {kRoad - 0.3f, kCross1 + 0.6f}, 0.4f);
    // Seventeen bars from x = -8 to 8, each 0.5 m wide with a gap of the same width.
    for (float x = -kRoad + 1.0f; x < kRoad - 0.5f; x += 1.0f) line(g, {x, kCross0 - 5.0f}, {x, kCross0 - 2.0f}, 0.5f);

    // Town blocks facing both roads, trees and lamps along the pavements.
    Backdrop b;
    b.centre = {0.0f, 40.0f};
    std::uint32_t seed = 12345u;
    const float front = kRoad + kWalk + 0.6f;
    for (float sx : {-1.0f, 1.0f}) {
        street(b, seed, {sx * front, kCross1 + kWalk + 1.0f}, {sx * front, 160.0f}, {sx, 0.0f}, 3, 6);
        street(b, seed, {sx * (front + 1.0f), kCross1 + kWalk + 0.6f}, {sx * 140.0f, kCross1 + kWalk + 0.6f}, {0.0f, 1.0f}, 2, 5);
        street(b, seed, {sx * (front + 1.0f), kCross0 - kWalk - 0.6f}, {sx * 140.0f, kCross0 - kWalk - 0.6f}, {0.0f, -1.0f}, 2, 4);
        for (float z = kCross1 + 8.0f; z < 150.0f; z += 13.0f) b.trees.push_back({sx * (kRoad + kWalk - 0.9f), z});
        for (float x = kRoad + 12.0f; x < 120.0f; x += 13.0f) b.trees.push_back({sx * x, kCross0 - kWalk + 0.9f});
        // The test below keeps lamps off the cross road: z = 14 falls between 13 and 27 and is
        // skipped, while -8 and 36 get one.
        for (float z = -30.0f; z < 150.0f; z += 22.0f)
            if (z < kCross0 - 2.0f || z > kCross1 + 2.0f) b.lamps.push_back({{sx * (kRoad + 0.7f), z}, {0.0f, z}});
    }
    buildBackdrop(scene, root, b, night, 7u);
    // By night two lamps over the middle of the junction light the vehicles on show; their
    // reach puts them first among the lights a frame can afford.
    if (night)
        for (Vec3 p : {Vec3{-4.5f, 7.0f, 3.0f}, Vec3{5.0f, 7.0f, 6.0f}}) {
            auto& go = scene.createObject("Showcase Lamp", &root);
            go.transform().setPosition(p);
            auto& light = go.addComponent<platform::Light>();
            light.type = platform::LightType::Point;
            light.color = palette::kLampHead;
            light.intensity = 0.85f;
            light.range = 22.0f;
        }
    finish(scene, root, {&g.grass, &g.asphalt, &g.pavement, &g.paint, &g.kerb});
}

void buildMenuCarPark(platform::Scene& scene, bool night)
{
    platform::Engine& engine = scene.engine();
    auto& root = scene.createObject("Car Park");
    Ground g = makeGround(engine);
    constexpr float kFar = 220.0f, kBack = 10.0f, kRow = kBack + 12.0f;
    quad(g.grass, {-kFar, -kFar}, {kFar, kFar}, 0.0f, groundTile(GroundKind::Grass));
    quad(g.asphalt, {-40.0f, -40.0f}, {40.0f, kBack}, 0.01f, groundTile(GroundKind::Asphalt));
    // A row of bays ending at a kerb, a pavement behind it and a lane line in front.
    for (int i = -6; i <= 6; ++i) line(g, {static_cast<float>(i) * 3.0f, kBack - 5.2f}, {static_cast<float>(i) * 3.0f, kBack - 0.2f}, 0.12f);
    // Thirteen dividers from x = -18 to 18 bound twelve bays 3 m wide; this line at z = 4.7 runs
    // just past their ends at 4.8.
    line(g, {-18.0f, kBack - 5.3f}, {18.0f, kBack - 5.3f}, 0.12f);
    dashed(g, {-40.0f, -1.5f}, {40.0f, -1.5f}, 3.0f, 3.0f, 0.15f);
    // The slab ends at z = 21, a metre before the building fronts at kRow = 22.
    pavement(g, {-40.0f, kBack + 0.15f}, {40.0f, kRow - 1.0f});
    Backdrop b;
    b.centre = {0.0f, 20.0f};
    std::uint32_t seed = 4242u;
    street(b, seed, {-70.0f, kRow}, {70.0f, kRow}, {0.0f, 1.0f}, 2, 4);
    // The side rows stand at x = -44 and 44 and reach outwards, which keeps them clear of the
    // asphalt ending at 40.
    street(b, seed, {-44.0f, kBack}, {-44.0f, -60.0f}, {-1.0f, 0.0f}, 2, 4);
    street(b, seed, {44.0f, kBack}, {44.0f, -60.0f}, {1.0f, 0.0f}, 2, 4);
    for (float x = -34.0f; x < 36.0f; x += 9.0f) b.trees.push_back({x + 1.5f, kBack + 5.0f});
    // Gives four lamps, at x = -33, -11, 11 and 33, set 4 m nearer the bays than the trees.
    for (float x = -33.0f; x < 34.0f; x += 22.0f) b.lamps.push_back({{x, kBack + 1.0f}, {x, 0.0f}});
    buildBackdrop(scene, root, b, night, 11u);
    finish(scene, root, {&g.grass, &g.asphalt, &g.pavement, &g.paint, &g.kerb});
}

} // namespace scenes::art
