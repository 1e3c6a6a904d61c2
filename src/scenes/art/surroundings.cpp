/*
 * Builds the fixed scenery round a course or a menu scene. Both entry points work alike: makeLook
 * prepares the materials, the add functions append simple shapes to the mesh a Merger keeps for
 * each material, and finish turns those meshes into scene objects. One Dice is passed by reference
 * through all of it, so adding, removing or reordering a draw changes whatever is picked after it.
 * Night leaves out only the clouds, which are drawn last, so a seed gives the same buildings and
 * trees by day and by night.
 */
#include "scenes/art/surroundings.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <memory>
#include <set>
#include <string>

#include <glm/gtc/matrix_transform.hpp>

#include "platform/engine.h"
#include "platform/render/light.h"
#include "platform/render/mesh_renderer.h"
#include "scenes/art/noise.h"
#include "scenes/art/palette.h"
#include "scenes/art/shapes.h"
#include "scenes/art/textures.h"

namespace scenes::art {

using platform::Color;
using platform::Mat4;
using platform::MaterialPtr;
using platform::Mesh;
using platform::Vec2;
using platform::Vec3;

namespace {

constexpr float kPi = 3.14159265358979f;
/// Metres of wall one repeat of the facade texture covers (4 bays, 4 storeys of 3 m).
constexpr float kFacadeRepeat = 12.0f;
// Has to stay a quarter of kFacadeRepeat: the facade texture holds four rows of windows, and
// addBuilding maps whole storeys onto them.
constexpr float kStorey = 3.0f;
/// The pavement starts past the out-of-terrain volume that runs 4 m round the course.
constexpr float kPavementFrom = 4.5f, kPavementWidth = 8.0f;
/// Buildings stand back from the course's edge.
constexpr float kBuildingSetback = 22.0f;
constexpr float kLampSpacing = 22.0f, kLampRange = 12.0f, kLampIntensity = 1.6f;
// Least distances from the middle. With the spread addHorizon adds, the skyline stands at 160 to
// 200 m and the hills at 260 to 320 m, so hills show between the town's blocks.
constexpr float kHillRadius = 260.0f, kSkylineRadius = 160.0f, kCloudRadius = 300.0f;

Mat4 at(Vec3 p) { return glm::translate(Mat4(1.0f), p); }

/// Deterministic picks from the place's seed.
struct Dice {
    std::uint32_t state;
    float next() { return unit(state = hash(state + 0x9E3779B9u)); }
    float range(float lo, float hi) { return lo + (hi - lo) * next(); }
    // The min keeps the index legal should next() reach 1: with n = 3 a draw of 0.5 gives 1, while
    // 1.0 would give 3 and is held at 2. n must be at least 1.
    int pick(int n) { return std::min(n - 1, static_cast<int>(next() * static_cast<float>(n))); }
};

/// Everything of one material goes into one mesh, drawn once.
class Merger {
public:
    Merger(platform::Scene& scene, platform::GameObject& root) : mScene(scene), mRoot(root) {}

    // Makes the mesh at a material's first use, so a material nothing is added to costs no object.
    // The Mesh sits behind a shared_ptr, so callers may hold several of these references while
    // more materials are added. The key is the address, not the name: the foliage materials share
    // one name and still get separate meshes.
    Mesh& into(const MaterialPtr& material)
    {
        auto& slot = mMeshes[material.get()];
        if (!slot.first) {
            slot.first = std::make_shared<Mesh>();
            slot.first->name = "surroundings " + material->name;
            slot.second = material;
        }
        return *slot.first;
    }

    /// Scenery whose shadow is not worth drawing: too far out to reach the shadowed square, or
    /// too slight to show.
    void castsNoShadow(const MaterialPtr& material) { mShadowless.insert(material.get()); }

    // Call once, after the last append and castsNoShadow: bounds are taken from the finished
    // vertices, and a second call would create a second set of objects. The shadow flag holds for
    // everything merged under a material.
    void finish()
    {
        for (auto& [key, slot] : mMeshes) {
            slot.first->computeBounds();
            auto& go = mScene.createObject("Scenery " + slot.second->name, &mRoot);
            auto& r = go.addComponent<platform::MeshRenderer>();
            r.mesh = slot.first;
            r.material = slot.second;
            r.castShadows = !slot.second->transparent && !slot.second->unlit && !mShadowless.count(key);
        }
    }

private:
    platform::Scene& mScene;
    platform::GameObject& mRoot;
    std::map<const platform::Material*, std::pair<std::shared_ptr<Mesh>, MaterialPtr>> mMeshes;
    std::set<const platform::Material*> mShadowless;
};

MaterialPtr material(const std::string& name, Color color, platform::TexturePtr texture = nullptr)
{
    auto m = platform::makeMaterial(name, color);
    m->mainTexture = std::move(texture);
    return m;
}

/// The materials of one place.
struct Look {
    std::vector<MaterialPtr> walls, roofs;
    MaterialPtr parapet, pavement, bark, metal, lampHead, hill, skyline, cloud, pool, band;
    std::vector<MaterialPtr> foliage;
};

Look makeLook(platform::Engine& engine, Place place, bool night)
{
    namespace pal = palette;
    Look k;
    const auto facadeTexture = facade(engine);
    std::vector<Color> walls{pal::kSand, pal::kBrick, pal::kRender};
    if (place == Place::FreightDepot) walls = {pal::kRender, hex(0xA7AAAE), pal::kSand};
    for (std::size_t i = 0; i < walls.size(); ++i) {
        auto m = material("Wall " + std::to_string(i), walls[i], facadeTexture);
        // The facade texture marks its lit windows with alpha 0; the glow colour for that mask is
        // set at night only.
        if (night) m->setVector("_MaskGlow", {pal::kLitWindow.r, pal::kLitWindow.g, pal::kLitWindow.b, 1.3f});
        k.walls.push_back(m);
    }
    k.roofs = {material("Slate Roof", pal::kSlate), material("Terracotta Roof", pal::kTerracotta)};
    k.parapet = material("Parapet", pal::kParapet);
    k.pavement = material("Pavement", Color::white(), ground(engine, place == Place::CarPark ? GroundKind::Paving : GroundKind::Concrete));
    k.bark = material("Bark", pal::kBark);
    for (const Color& c : pal::kFoliage) k.foliage.push_back(material("Foliage", c));
    k.metal = material("Lamp Post", hex(0x5A5F66));
    k.lampHead = material("Lamp Head", night ? pal::kLampHead : hex(0xD8DCE0));
    if (night) k.lampHead->emission = pal::kLampPool;
    k.hill = material("Hill", pal::kHill);
    k.skyline = material("Skyline", hex(0x8E9CAA));
    k.cloud = material("Cloud", pal::kCloud);
    k.cloud->unlit = true;
    k.cloud->setFloat("_NoFog", 1.0f);
    k.pool = material("Lamp Pool", {pal::kLampPool.r, pal::kLampPool.g, pal::kLampPool.b, 0.28f}, glow(engine));
    k.pool->transparent = true;
    k.pool->unlit = true;
    k.band = material("Reflective Band", pal::kBand);
    return k;
}

void addBuilding(Merger& m, const Look& k, Dice& dice, Vec2 centre, Vec2 size, int storeys, float yaw)
{
    const float height = static_cast<float>(storeys) * kStorey;
    const Mat4 place = glm::rotate(at({centre.x, 0.0f, centre.y}), yaw, Vec3(0, 1, 0));
    Mesh& wall = m.into(k.walls[static_cast<std::size_t>(dice.pick(static_cast<int>(k.walls.size())))]);
    // Walls with the facade's storeys lined up from the ground: uv in facade repeats.
    auto walls = chamferedBox({size.x, height, size.y}, 0.0f);
    Mesh scaled = *walls;
    for (platform::Vertex& v : scaled.vertices) {
        v.uv /= kFacadeRepeat;
        // Sides only, whose normals lie flat: v is 0 at the top edge and grows downwards. The
        // height is a whole number of storeys, so the ground falls on a storey line too: 3 storeys
        // are 9 m and v runs from 0 to 0.75, three of the four window rows.
        if (std::fabs(v.normal.y) < 0.5f) v.uv.y = (height * 0.5f - v.position.y) / kFacadeRepeat;
    }
    wall.append(scaled, place * at({0, height / 2, 0}));
    Mesh& roof = m.into(k.roofs[static_cast<std::size_t>(dice.pick(static_cast<int>(k.roofs.size())))]);
    roof.append(*chamferedBox({size.x - 0.6f, 0.2f, size.y - 0.6f}, 0.0f), place * at({0, height + 0.1f, 0}));
    // Square edges up there: a bevel of centimetres 20 m off is not a pixel, but it is vertices.
    Mesh& parapet = m.into(k.parapet);
    for (float s : {-1.0f, 1.0f}) {
        // The strip's middle lies 0.1 m inside the wall line and it is 0.3 m thick, so its outer
        // face stands 0.05 m proud of the wall. The extra 0.1 m of length gives the same 0.05 m at
        // each end, which makes the corners flush.
        parapet.append(*chamferedBox({size.x + 0.1f, 0.3f, 0.3f}, 0.0f), place * at({0, height + 0.15f, s * (size.y / 2 - 0.1f)}));
        parapet.append(*chamferedBox({0.3f, 0.3f, size.y + 0.1f}, 0.0f), place * at({s * (size.x / 2 - 0.1f), height + 0.15f, 0}));
    }
    // A plant room or two on the roof.
    const int boxes = 1 + dice.pick(2);
    for (int i = 0; i < boxes; ++i)
        parapet.append(*chamferedBox({dice.range(1.5f, 3.0f), dice.range(1.0f, 2.0f), dice.range(1.5f, 3.0f)}, 0.0f),
                       place * at({dice.range(-size.x / 4, size.x / 4), height + 0.9f, dice.range(-size.y / 4, size.y / 4)}));
}

void addTree(Merger& m, const Look& k, Dice& dice, Vec2 p)
{
    // One scale for both parts keeps them joined: at scale 1 the trunk ends at 3 m, while the
    // crown, of radius 2.2 m round a height of 4.2 m, starts near 2 m and hides the trunk's top.
    const float scale = dice.range(0.8f, 1.25f);
    Mesh& bark = m.into(k.bark);
    bark.append(*platform::makeCylinder(0.18f * scale, 3.0f * scale, 6, true), at({p.x, 1.5f * scale, p.y}));
    Mesh& leaves = m.into(k.foliage[static_cast<std::size_t>(dice.pick(static_cast<int>(k.foliage.size())))]);
    leaves.append(*crown(2.2f * scale, static_cast<unsigned>(dice.next() * 1000.0f)), at({p.x, 4.2f * scale, p.y}));
}

void addLamp(Merger& m, const Look& k, platform::Scene& scene, platform::GameObject& root, Vec2 p, Vec2 towards, float height,
             bool night)
{
    Mesh& metal = m.into(k.metal);
    metal.append(*platform::makeCylinder(0.08f, height, 8, true), at({p.x, height / 2, p.y}));
    // Only the direction to `towards` counts, not the distance, but the two points must differ: a
    // zero vector can't be normalised.
    const Vec2 d = glm::normalize(towards - p);
    const Vec3 head{p.x + d.x * 1.1f, height - 0.1f, p.y + d.y * 1.1f};
    // atan2(d.x, d.y) is the yaw that turns +z, the long axis of the arm, onto d. Centred 0.55 m
    // out and 1.2 m long, the arm ends 1.15 m from the post, just past the head's middle at 1.1 m.
    metal.append(*chamferedBox({0.08f, 0.08f, 1.2f}, 0.0f),
                 glm::rotate(at({p.x + d.x * 0.55f, height, p.y + d.y * 0.55f}), std::atan2(d.x, d.y), Vec3(0, 1, 0)));
    m.into(k.lampHead).append(*chamferedBox({0.5f, 0.14f, 0.6f}, 0.04f),
                              glm::rotate(at(head), std::atan2(d.x, d.y), Vec3(0, 1, 0)));
    if (!night) return;
    m.into(k.pool).append(*decal({9.0f, 9.0f}), at({head.x, 0.015f, head.z}));
    auto& go = scene.createObject("Street Lamp", &root);
    go.transform().setPosition(head - Vec3(0, 0.3f, 0));
    auto& light = go.addComponent<platform::Light>();
    light.type = platform::LightType::Point;
    light.color = palette::kLampPool;
    light.intensity = kLampIntensity;
    light.range = kLampRange;
}

/// Points every `spacing` metres round a rectangle grown by `margin`.
std::vector<std::pair<Vec2, Vec2>> ring(Vec2 lo, Vec2 hi, float margin, float spacing)
{
    std::vector<std::pair<Vec2, Vec2>> out; // point, the nearest course point (to face)
    lo -= Vec2(margin);
    hi += Vec2(margin);
    const Vec2 mid = (lo + hi) * 0.5f;
    for (int side = 0; side < 4; ++side) {
        const Vec2 a = side == 0 ? lo : side == 1 ? Vec2(hi.x, lo.y) : side == 2 ? hi : Vec2(lo.x, hi.y);
        const Vec2 b = side == 0 ? Vec2(hi.x, lo.y) : side == 1 ? hi : side == 2 ? Vec2(lo.x, hi.y) : lo;
        const float length = glm::length(b - a);
        // Rounding down makes the gap at least `spacing` on any side that long, and the half step
        // keeps points off the corners, which two sides share. A 100 m side at 22 m gets 4 points,
        // at 12.5, 37.5, 62.5 and 87.5 m.
        const int n = std::max(1, static_cast<int>(length / spacing));
        for (int i = 0; i < n; ++i) {
            const Vec2 p = a + (b - a) * ((static_cast<float>(i) + 0.5f) / static_cast<float>(n));
            // The second point is p moved 5% towards the middle and serves as a direction, so lamp
            // arms near the end of a side slant inwards.
            out.push_back({p, glm::mix(p, mid, 0.05f)});
        }
    }
    return out;
}

/// A skyline in town, low hills everywhere, clouds by day, round `mid`; none of it worth a
/// shadow.
void addHorizon(Merger& m, const Look& k, Dice& dice, Vec2 mid, bool skyline, bool night)
{
    if (skyline)
        for (int i = 0; i < 28; ++i) {
            const float a = 2.0f * kPi * static_cast<float>(i) / 28.0f + dice.range(-0.05f, 0.05f);
            const float r = kSkylineRadius + dice.range(0.0f, 40.0f), h = dice.range(14.0f, 42.0f);
            m.into(k.skyline).append(*chamferedBox({dice.range(14.0f, 26.0f), h, dice.range(14.0f, 26.0f)}, 0.0f),
                                     at({mid.x + std::sin(a) * r, h / 2, mid.y + std::cos(a) * r}));
        }
    for (int i = 0; i < 16; ++i) {
        const float a = 2.0f * kPi * static_cast<float>(i) / 16.0f + dice.range(-0.1f, 0.1f);
        const float r = kHillRadius + dice.range(0.0f, 60.0f);
        // Sunk 4 m, so more than half of the squashed ball is underground: a vertical radius of 14
        // to 26 m leaves roughly 10 to 22 m showing.
        Mat4 t = at({mid.x + std::sin(a) * r, -4.0f, mid.y + std::cos(a) * r});
        t = glm::scale(t, Vec3(dice.range(40.0f, 70.0f), dice.range(14.0f, 26.0f), dice.range(40.0f, 70.0f)));
        m.into(k.hill).append(*crown(1.0f, static_cast<unsigned>(i)), t);
    }
    if (!night)
        for (int i = 0; i < 10; ++i) {
            const float a = 2.0f * kPi * static_cast<float>(i) / 10.0f + dice.range(-0.2f, 0.2f);
            const float r = kCloudRadius + dice.range(0.0f, 60.0f);
            const Vec3 c{mid.x + std::sin(a) * r, dice.range(45.0f, 110.0f), mid.y + std::cos(a) * r};
            const int puffs = 3 + dice.pick(3);
            for (int j = 0; j < puffs; ++j) {
                Mat4 t = at(c + Vec3(dice.range(-14.0f, 14.0f), dice.range(-2.0f, 3.0f), dice.range(-14.0f, 14.0f)));
                t = glm::scale(t, Vec3(dice.range(9.0f, 15.0f), dice.range(4.0f, 6.0f), dice.range(9.0f, 15.0f)));
                // A cloud has at most 5 puffs, so i * 10 + j gives each puff a seed of its own.
                m.into(k.cloud).append(*crown(1.0f, static_cast<unsigned>(i * 10 + j), false), t);
            }
        }
    // The skyline and the hills stand 160 m and more out; the shadowed square reaches 30 m.
    m.castsNoShadow(k.skyline);
    m.castsNoShadow(k.hill);
    // Roof slabs and parapets stand a hand's breadth above the walls: they lengthen a building's
    // shadow by that much, not worth their triangles in every shadow pass.
    for (const MaterialPtr& roof : k.roofs) m.castsNoShadow(roof);
    m.castsNoShadow(k.parapet);
}

} // namespace

// `lo` must not exceed `hi` on either axis. Measured outwards from the course's edge, the pavement
// runs from 4.5 to 12.5 m, tree trunks stand at 14 to 17 m and building fronts start at 22 m;
// changing one margin means checking it against the others.
void buildSurroundings(platform::Scene& scene, platform::GameObject& parent, Vec2 lo, Vec2 hi, Place place, bool night, unsigned seed)
{
    platform::Engine& engine = scene.engine();
    auto& root = scene.createObject("Surroundings", &parent);
    const Look k = makeLook(engine, place, night);
    Merger m(scene, root);
    Dice dice{hash(seed * 7919u + static_cast<unsigned>(place))};
    const Vec2 mid = (lo + hi) * 0.5f, half = (hi - lo) * 0.5f;

    // Pavement all round, just outside the course.
    Mesh& pavement = m.into(k.pavement);
    const float p0 = kPavementFrom, p1 = kPavementFrom + kPavementWidth;
    const float tile = groundTile(GroundKind::Concrete);
    // Lays a quad from its low corner a to its high corner b. The uv comes from the place in the
    // world, local vertex plus centre, so the pattern runs on unbroken where strips meet.
    auto strip = [&](Vec2 a, Vec2 b) {
        auto slab = decal(b - a);
        Mesh copy = *slab;
        for (platform::Vertex& v : copy.vertices) v.uv = Vec2(v.position.x + (a.x + b.x) / 2, v.position.z + (a.y + b.y) / 2) / tile;
        pavement.append(copy, at({(a.x + b.x) / 2, 0.02f, (a.y + b.y) / 2}));
    };
    // The two strips along x take in the corners and the two along z fit between them, so no quads
    // overlap at the same height.
    strip({lo.x - p1, lo.y - p1}, {hi.x + p1, lo.y - p0});
    strip({lo.x - p1, hi.y + p0}, {hi.x + p1, hi.y + p1});
    strip({lo.x - p1, lo.y - p0}, {lo.x - p0, hi.y + p0});
    strip({hi.x + p0, lo.y - p0}, {hi.x + p1, hi.y + p0});

    // Buildings along each side, set back behind the pavement; a depot has few, wide and low.
    const bool depot = place == Place::FreightDepot;
    for (int side = 0; side < 4; ++side) {
        const bool alongX = side < 2;
        const float sign = side % 2 == 0 ? -1.0f : 1.0f;
        const float span = (alongX ? half.x : half.y) + kBuildingSetback;
        // Plots fill the side from one end; one that starts before `span` is used in full, so the
        // last can reach past it.
        float t = -span;
        while (t < span) {
            const float width = depot ? dice.range(18.0f, 30.0f) : dice.range(10.0f, 18.0f);
            const float depth = depot ? dice.range(14.0f, 22.0f) : dice.range(10.0f, 15.0f);
            const int storeys = depot ? 2 + dice.pick(2) : (place == Place::Street ? 3 + dice.pick(4) : 2 + dice.pick(3));
            // Half the depth is added so that the near wall, not the middle, keeps the setback: 22
            // to 28 m from the course, however deep the building.
            const float offset = (alongX ? half.y : half.x) + kBuildingSetback + depth / 2 + dice.range(0.0f, 6.0f);
            const float c = t + width / 2;
            const Vec2 centre = alongX ? Vec2(mid.x + c, mid.y + sign * offset) : Vec2(mid.x + sign * offset, mid.y + c);
            // About 15% of plots stay empty, yet t still moves past them, which leaves a gap in
            // the row. On the z sides width and depth swap axes, so no yaw is needed.
            if (dice.next() > 0.15f) addBuilding(m, k, dice, centre, alongX ? Vec2(width, depth) : Vec2(depth, width), storeys, 0.0f);
            t += width + dice.range(2.0f, depot ? 10.0f : 6.0f);
        }
    }

    // Trees on the pavement's outer edge (not in a depot, which has fences instead), lamps on its inner.
    if (!depot)
        for (auto [p, facing] : ring(lo, hi, p1 + 3.0f, 12.0f))
            if (dice.next() > 0.2f) addTree(m, k, dice, p + Vec2(dice.range(-1.5f, 1.5f), dice.range(-1.5f, 1.5f)));
    const float lampHeight = depot ? 8.0f : 6.0f;
    for (auto [p, facing] : ring(lo, hi, p0 + 1.0f, kLampSpacing)) addLamp(m, k, scene, root, p, facing, lampHeight, night);
    if (depot) {
        // A fence round the yard: posts every 2.5 m and three rails.
        Mesh& fence = m.into(k.metal);
        const float f = p1 + 1.0f;
        const Vec2 corners[5] = {{lo.x - f, lo.y - f}, {hi.x + f, lo.y - f}, {hi.x + f, hi.y + f}, {lo.x - f, hi.y + f}, {lo.x - f, lo.y - f}};
        for (int i = 0; i < 4; ++i) {
            const Vec2 a = corners[i], b = corners[i + 1];
            const float length = glm::length(b - a);
            const float yaw = std::atan2(b.x - a.x, b.y - a.y);
            for (float y : {0.5f, 1.2f, 1.9f})
                fence.append(*chamferedBox({0.05f, 0.06f, length}, 0.0f), glm::rotate(at({(a.x + b.x) / 2, y, (a.y + b.y) / 2}), yaw, Vec3(0, 1, 0)));
            // Stops short of `length`: the post at the far corner is the next side's first, at s =
            // 0.
            for (float s = 0.0f; s < length; s += 2.5f) {
                const Vec2 q = a + (b - a) * (s / length);
                fence.append(*chamferedBox({0.08f, 2.1f, 0.08f}, 0.0f), at({q.x, 1.05f, q.y}));
            }
        }
    } else if (place == Place::Street || place == Place::BusStation) {
        // Bollards 1.5 m apart along the kerb of the two long sides.
        Mesh& posts = m.into(k.metal);
        Mesh& bands = m.into(k.band);
        // A square course counts as long in z. The loop below steps from one end: a half length of
        // 10 m gives 14 bollards, from -10 to 9.5.
        const bool longX = half.x > half.y;
        for (float sign : {-1.0f, 1.0f})
            for (float s = -(longX ? half.x : half.y); s <= (longX ? half.x : half.y); s += 1.5f) {
                const Vec2 q = longX ? Vec2(mid.x + s, mid.y + sign * (half.y + p0 + 0.4f)) : Vec2(mid.x + sign * (half.x + p0 + 0.4f), mid.y + s);
                posts.append(*chamferedBox({0.18f, 0.9f, 0.18f}, 0.03f), at({q.x, 0.45f, q.y}));
                // The band is 5 mm wider than the post on each side, so its faces lie in front of
                // the post's instead of fighting with them for the same depth.
                bands.append(*chamferedBox({0.19f, 0.08f, 0.19f}, 0.0f), at({q.x, 0.7f, q.y}));
            }
    }
    if (place == Place::BusStation) {
        // A long canopy on posts along one side, where the buses stand.
        const float z = hi.y + p0 + kPavementWidth * 0.5f;
        m.into(k.roofs[0]).append(*chamferedBox({hi.x - lo.x, 0.3f, 5.0f}, 0.05f), at({mid.x, 4.2f, z}));
        for (float x = lo.x + 2.0f; x < hi.x; x += 6.0f) m.into(k.metal).append(*chamferedBox({0.2f, 4.0f, 0.2f}, 0.0f), at({x, 2.0f, z}));
    }

    // Has to come before finish, which reads the no-shadow marks set in here, and after the other
    // users of the dice, so that skipping the clouds at night shifts none of their picks.
    addHorizon(m, k, dice, mid, place != Place::CarPark, night);
    m.finish();
}

// The caller fixes where things stand, but the dice still choose materials, rooftop boxes and tree
// sizes, so the seed matters here too.
void buildBackdrop(platform::Scene& scene, platform::GameObject& parent, const Backdrop& backdrop, bool night, unsigned seed)
{
    auto& root = scene.createObject("Backdrop", &parent);
    const Look k = makeLook(scene.engine(), Place::Street, night);
    Merger m(scene, root);
    // 17 lies outside the values of Place, so one seed feeds the hash a different number here than
    // for a course.
    Dice dice{hash(seed * 7919u + 17u)};
    for (const auto& b : backdrop.buildings) addBuilding(m, k, dice, b.centre, b.size, b.storeys, b.yaw);
    for (Vec2 t : backdrop.trees) addTree(m, k, dice, t);
    for (auto [post, towards] : backdrop.lamps) addLamp(m, k, scene, root, post, towards, 6.0f, night);
    addHorizon(m, k, dice, backdrop.centre, true, night);
    m.finish();
}

} // namespace scenes::art
