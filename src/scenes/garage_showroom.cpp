/*
 * Builds the room in which a garage shows its vehicle: floor, walls, light bars, the kind's props,
 * a turntable and two spot lights, all laid out from one size factor. Still geometry is gathered
 * by Room into one mesh for each material and becomes scene objects only in finish(), so it has to
 * be added before that call. The turntable's deck and seams are separate objects under a parent of
 * their own, because they turn. The caller gets back the point where the vehicle stands, the
 * camera's target and the turntable.
 */
#include "scenes/garage_showroom.h"

#include <map>
#include <memory>

#include <glm/gtc/matrix_transform.hpp>

#include "game/saved_keys.h"
#include "game/saved_values.h"
#include "platform/engine.h"
#include "platform/physics/terrain_collider.h"
#include "platform/render/light.h"
#include "platform/render/mesh_renderer.h"
#include "platform/store/saved_store.h"
#include "scenes/art/marks.h"
#include "scenes/art/palette.h"
#include "scenes/art/shapes.h"
#include "scenes/art/textures.h"
#include "scenes/menu_scenes.h"
#include "scenes/turntable.h"

namespace scenes {

using platform::Color;
using platform::GameObject;
using platform::MaterialPtr;
using platform::Mat4;
using platform::Mesh;
using platform::Vec3;
using game::VehicleType;

namespace {

// Height of the deck's upper face. The deck's profile, the seams, the ground collider and the
// vehicle's point all use it; changing it here moves them together and keeps the wheels on the
// deck.
constexpr float kTurntableTop = 0.06f;

// A move to p. Wrapped in glm::rotate it still comes last: the shape turns about its own origin
// first and is then carried to its place.
Mat4 at(Vec3 p) { return glm::translate(Mat4(1.0f), p); }

// Each call makes a new material, even for a name used before. Room sorts by the material's
// address, so parts meant for one mesh have to share the same MaterialPtr.
MaterialPtr material(const std::string& name, Color color, Color emission = Color::black())
{
    auto m = platform::makeMaterial(name, color);
    m->emission = emission;
    return m;
}

/// What the room is built of, one mesh a material.
class Room {
public:
    Room(platform::Scene& scene, GameObject& root) : mScene(scene), mRoot(root) {}

    // Gives the mesh that collects this material's geometry, made on first use. The shadows flag
    // counts only on that first call; later calls with the same material get the existing mesh and
    // their flag is ignored.
    Mesh& into(const MaterialPtr& m, bool shadows = true)
    {
        auto& slot = mParts[m.get()];
        if (!slot.mesh) {
            slot = {std::make_shared<Mesh>(), m, shadows};
            slot.mesh->name = "showroom " + m->name;
        }
        return *slot.mesh;
    }

    // To be called once, after the last into(). A material first used afterwards would get no
    // object, geometry appended later would lie outside the computed bounds, and a second call
    // would create each object again.
    void finish()
    {
        for (auto& [key, part] : mParts) {
            part.mesh->computeBounds();
            auto& go = mScene.createObject(part.material->name, &mRoot);
            auto& r = go.addComponent<platform::MeshRenderer>();
            r.mesh = part.mesh;
            r.material = part.material;
            r.castShadows = part.shadows;
        }
    }

private:
    // The part holds the material as well as the mesh, which keeps the material alive and so keeps
    // the map's key, its bare address, from being reused by another one.
    struct Part {
        std::shared_ptr<Mesh> mesh;
        MaterialPtr material;
        bool shadows = true;
    };
    platform::Scene& mScene;
    GameObject& mRoot;
    // Ordered by address, so the order in which finish() creates the objects is not fixed from run
    // to run.
    std::map<const platform::Material*, Part> mParts;
};

/// The kind's accent: the turntable's ring and the light bars take it.
Color accent(VehicleType kind)
{
    switch (kind) {
    case VehicleType::Bus: return art::hex(0xFFB400);
    case VehicleType::Truck: return art::hex(0x2F6FDB);
    default: return art::hex(0xE5484D);
    }
}

// As in the other prop functions, s moves the props outwards with the room but leaves their own
// measures alone: a tyre is the same size in any room.
void carProps(Room& room, float s)
{
    // A stack of tyres and a tool chest with its drawers.
    const auto rubber = material("Prop Rubber", art::palette::kTyre);
    // The tyres are laid flat by the quarter turn about z. Their centres stand 0.245 apart for a
    // width of 0.24, at 0.12, 0.365, 0.61 and 0.855, so the lowest touches the floor and a hair of
    // space parts the others.
    for (int i = 0; i < 4; ++i)
        room.into(rubber).append(*art::tyre(0.33f, 0.24f, 20), glm::rotate(at({2.8f * s, 0.12f + 0.245f * static_cast<float>(i), -5.2f * s}),
                                                                         glm::radians(90.0f), Vec3(0, 0, 1)));
    const auto chest = material("Prop Chest", art::hex(0xC9363B));
    room.into(chest).append(*art::chamferedBox({1.4f, 1.05f, 0.6f}, 0.03f), at({-5.8f * s, 0.6f, -1.2f * s}));
    // The strips mark the drawers. The chest is 0.6 deep, so its front lies 0.3 from its centre;
    // at 0.31 and 0.02 deep a strip spans 0.30 to 0.32 and stands just proud of it.
    const auto steel = material("Prop Steel", art::hex(0x9AA0A8));
    for (int i = 0; i < 4; ++i)
        room.into(steel).append(*art::chamferedBox({1.2f, 0.03f, 0.02f}, 0.0f), at({-5.8f * s, 0.35f + 0.22f * static_cast<float>(i), -1.2f * s + 0.31f}));
}

void busProps(Room& room, float s)
{
    // A bus stop: a pole with its round sign and a timetable, a bench beside it.
    const auto steel = material("Prop Steel", art::hex(0x9AA0A8));
    // Only this anchor is scaled. The pole, sign, board and bench are set off from it in plain
    // units, so the group stays together when the room grows.
    const Vec3 stop{2.6f * s, 0.0f, -5.4f * s};
    room.into(steel).append(*platform::makeCylinder(0.06f, 3.2f, 10, true), at(stop + Vec3(0, 1.6f, 0)));
    const auto sign = material("Prop Sign", art::hex(0xF0BE2C));
    room.into(sign).append(*platform::makeCylinder(0.4f, 0.05f, 20), glm::rotate(at(stop + Vec3(0, 2.9f, 0.05f)), glm::radians(90.0f), Vec3(0, 1, 0)));
    const auto board = material("Prop Board", art::hex(0xE9E9E2));
    room.into(board).append(*art::chamferedBox({0.5f, 0.7f, 0.04f}, 0.01f), at(stop + Vec3(0, 1.6f, 0.08f)));
    const auto bench = material("Prop Bench", art::hex(0x6B4A33));
    // The seat spans 0.44 to 0.52 in height and the legs reach 0.445, so they meet under it. It is
    // 2.2 long about x = 2.0, which puts the legs at 1.1 and 2.9 a little in from its ends.
    room.into(bench).append(*art::chamferedBox({2.2f, 0.08f, 0.5f}, 0.02f), at(stop + Vec3(2.0f, 0.48f, 0)));
    room.into(bench).append(*art::chamferedBox({2.2f, 0.5f, 0.06f}, 0.02f), at(stop + Vec3(2.0f, 0.8f, -0.24f)));
    for (float x : {1.1f, 2.9f}) room.into(steel).append(*art::chamferedBox({0.06f, 0.45f, 0.45f}, 0.0f), at(stop + Vec3(x, 0.22f, 0)));
}

void truckProps(Room& room, float s)
{
    // Pallets of crates, oil drums and a few cones.
    const auto wood = material("Prop Wood", art::hex(0xB08A5B));
    const auto crate = material("Prop Crate", art::hex(0x8C6A44));
    // Pallet p carries p + 1 crates. Heights build up from the floor: bearers to 0.1, boards to
    // 0.13, the first crate to 0.93 and the second to 1.73; a change to one thickness has to be
    // carried through the centres above it.
    for (int p = 0; p < 2; ++p) {
        const Vec3 base{(2.0f + 1.6f * static_cast<float>(p)) * s, 0.0f, -5.2f * s};
        for (float x : {-0.5f, 0.0f, 0.5f}) room.into(wood).append(*art::chamferedBox({0.1f, 0.1f, 1.2f}, 0.0f), at(base + Vec3(x, 0.05f, 0)));
        room.into(wood).append(*art::chamferedBox({1.2f, 0.03f, 1.2f}, 0.0f), at(base + Vec3(0, 0.115f, 0)));
        for (int k = 0; k < 1 + p; ++k)
            room.into(crate).append(*art::chamferedBox({1.0f, 0.8f, 1.0f}, 0.02f), at(base + Vec3(0, 0.53f + 0.8f * static_cast<float>(k), 0)));
    }
    // Both drum materials are made once, outside the loop, so the drums, blue, red and blue again,
    // end up in two meshes.
    const MaterialPtr drums[] = {material("Prop Drum Blue", art::hex(0x2F6FDB)), material("Prop Drum Red", art::hex(0xC9363B))};
    for (int i = 0; i < 3; ++i)
        room.into(drums[i % 2]).append(*platform::makeCylinder(0.3f, 0.9f, 14, true), at({-5.6f * s, 0.45f, (-1.8f + 0.7f * static_cast<float>(i)) * s}));
    const auto cone = material("Prop Cone", art::palette::kCone);
    for (int i = 0; i < 3; ++i)
        room.into(cone).append(*platform::makeCone(0.22f, 0.7f, 12), at({-4.6f * s, 0.35f, (1.2f + 0.8f * static_cast<float>(i)) * s}));
}

} // namespace

GarageShowroom buildShowroom(platform::Scene& scene, VehicleType kind, float size)
{
    platform::Engine& engine = scene.engine();
    // Read once while the room is built; it picks the sky colours and the strength of both lamps.
    const bool night = engine.store().getInt(game::keys::kNightMode) == game::kYes;
    const float s = size;
    // No sun: the room's own lamps light it (its walls would cast the only shadows a sun gave).
    dayLook(scene);
    // Set after dayLook, so that the room's fog and sky settings are the ones that stand.
    auto& look = engine.renderSettings();
    look.fog = false;
    // The room's own dark for the ambient light and for what the sheen of the floor mirrors.
    look.skybox = skyMaterial("Showroom Air", night ? art::hex(0x272C36) : art::hex(0x4A515C), night ? art::hex(0x12151A) : art::hex(0x22262D));

    GameObject& root = scene.createObject("Showroom");
    Room room(scene, root);
    const Color glow = accent(kind);

    // A dark floor with a sheen, a pool of light under the turntable.
    auto floor = material("Showroom Floor", art::hex(0x2C3038));
    floor->mainTexture = art::ground(engine, art::GroundKind::Concrete);
    floor->setFloat("_Reflect", 0.5f);
    // The floor works on a copy of the decal, whose texture coordinates are replaced by the
    // position on the floor. The pattern then keeps its scale whatever the room's size: a floor
    // twice as wide shows twice as many repeats, each one and a half ground tiles long.
    auto slab = std::make_shared<Mesh>(*art::decal({40 * s, 40 * s}));
    for (platform::Vertex& v : slab->vertices) v.uv = platform::Vec2(v.position.x, v.position.z) / (art::groundTile(art::GroundKind::Concrete) * 1.5f);
    room.into(floor, false).append(*slab, Mat4(1.0f));
    auto pool = material("Showroom Pool", {1.0f, 0.93f, 0.82f, 0.35f});
    pool->mainTexture = art::glow(engine);
    pool->transparent = true;
    pool->unlit = true;
    // Raised by 0.005, as two surfaces at the same height would flicker through each other.
    room.into(pool, false).append(*art::decal({14 * s, 14 * s}), at({0, 0.005f, 0}));

    // Walls in a dark grey, light bars along them and the mark on the back wall.
    const float half = 16.0f * s, height = 9.0f * s;
    // Walls are 0.4 thick and centred on the distance half, so their inner faces lie at half -
    // 0.2. The insets of 0.22 and 0.23 below set skirting, bars and mark at or just before that
    // face.
    const auto wall = material("Showroom Wall", art::hex(0x20242B));
    room.into(wall, false).append(*art::chamferedBox({2 * half, height, 0.4f}, 0.0f), at({0, height / 2, -half}));
    room.into(wall, false).append(*art::chamferedBox({2 * half, height, 0.4f}, 0.0f), at({0, height / 2, half}));
    room.into(wall, false).append(*art::chamferedBox({0.4f, height, 2 * half}, 0.0f), at({-half, height / 2, 0}));
    room.into(wall, false).append(*art::chamferedBox({0.4f, height, 2 * half}, 0.0f), at({half, height / 2, 0}));
    room.into(wall, false).append(*art::chamferedBox({2 * half, 0.3f, 2 * half}, 0.0f), at({0, height, 0}));
    // The accent is both colour and emission, so the strip glows without a lamp. The ring round
    // the turntable uses this material too and lands in the same mesh.
    const auto skirting = material("Showroom Skirting", glow, glow);
    for (float z : {-half + 0.22f, half - 0.22f}) room.into(skirting, false).append(*art::chamferedBox({2 * half, 0.06f, 0.04f}, 0.0f), at({0, 0.3f, z}));
    for (float x : {-half + 0.22f, half - 0.22f}) room.into(skirting, false).append(*art::chamferedBox({0.04f, 0.06f, 2 * half}, 0.0f), at({x, 0.3f, 0}));
    const auto bars = material("Showroom Light Bar", Color::white(), {0.9f, 0.93f, 1.0f, 1});
    // The spacing is fixed and the number of bars grows with the room. At size 1, half is 16 and x
    // runs from -13 to 11 in steps of 4, which makes seven bars on the back wall; the next loop
    // does the same along the wall at -half.
    for (float x = -half + 3.0f; x < half - 2.0f; x += 4.0f)
        room.into(bars, false).append(*art::chamferedBox({0.18f, height * 0.62f, 0.05f}, 0.0f), at({x, height * 0.5f, -half + 0.22f}));
    for (float z = -half + 3.0f; z < half - 2.0f; z += 4.0f)
        room.into(bars, false).append(*art::chamferedBox({0.05f, height * 0.62f, 0.18f}, 0.0f), at({-half + 0.22f, height * 0.5f, z}));
    // Tubes under the ceiling, 5 apart: at size 1 they run from z = -12 to 13, six of them. The
    // ceiling's lower face is at height - 0.15, so they hang just below it.
    for (float z = -half + 4.0f; z < half; z += 5.0f)
        room.into(bars, false).append(*art::chamferedBox({2 * half - 2.0f, 0.06f, 0.3f}, 0.0f), at({0, height - 0.2f, z}));
    auto mark = material("Showroom Mark", Color::white());
    mark->mainTexture = art::makeGameMark(256);
    mark->unlit = true;
    auto sign = std::make_shared<Mesh>(*art::decal({3.2f * s, 3.2f * s}));
    for (platform::Vertex& v : sign->vertices) v.uv.x = 1.0f - v.uv.x; // reads the right way once stood on the wall
    // A decal lies flat, facing up; the quarter turn about x stands it upright, facing out of the
    // back wall into the room.
    room.into(mark, false).append(*sign, glm::rotate(at({-3.5f * s, height * 0.55f, -half + 0.23f}), glm::radians(90.0f), Vec3(1, 0, 0)));

    // The turntable: a low disc with a chamfered rim and a ring of light in the kind's accent.
    GameObject& turntable = scene.createObject("Turntable");
    // The deck is not put into Room: there it would be merged into still geometry, while as a
    // child of the turntable object it turns with it.
    const float r = 3.2f * s;
    auto deck = material("Turntable", art::hex(0x4A4F58));
    deck->setFloat("_Reflect", 0.4f);
    // The profile is listed as distance along the axis, then radius: up the rim to 0.03, in along
    // the chamfer to the top at 0.06, then to the middle.
    auto& disc = solid(scene, "Turntable Deck",
                       art::lathe({{0.0f, 0.0f}, {0.0f, r}, {kTurntableTop - 0.03f, r}, {kTurntableTop, r - 0.05f}, {kTurntableTop, 0.0f}}, 48), deck,
                       Vec3(0.0f), &turntable);
    // The lathe turns its shape about the x axis; this stands that axis upright, so the disc lies
    // flat.
    disc.transform().setLocalEulerAngles({0, 0, 90});
    // Six seams through the middle, so the turning shows.
    auto seams = std::make_shared<Mesh>();
    seams->name = "turntable seams";
    // Each strip crosses the whole deck, so six at steps of 30 degrees give twelve spokes. At 1.9
    // times the radius they stop short of the chamfer: for r = 3.2 they reach 3.04, and the flat
    // top ends at 3.15.
    for (int i = 0; i < 6; ++i)
        seams->append(*art::chamferedBox({r * 1.9f, 0.01f, 0.025f}, 0.0f), glm::rotate(Mat4(1.0f), glm::radians(30.0f * static_cast<float>(i)), Vec3(0, 1, 0)));
    // These seams bypass Room, whose finish() computes the bounds of the other meshes, so it is
    // done by hand here.
    seams->computeBounds();
    solid(scene, "Turntable Seams", seams, material("Turntable Seam", art::hex(0x2E3238)), {0, kTurntableTop + 0.003f, 0}, &turntable)
        .getComponent<platform::MeshRenderer>()->castShadows = false;
    // The ring lies on the floor just outside the deck, from 3.22 to 3.29 at size 1. It belongs to
    // the room and stays still while the deck turns. The profile ends on its first point to close
    // the section.
    room.into(skirting, false).append(*art::lathe({{0.0f, r + 0.02f}, {0.0f, r + 0.09f}, {0.025f, r + 0.09f}, {0.025f, r + 0.02f}, {0.0f, r + 0.02f}}, 48),
                                      glm::rotate(Mat4(1.0f), glm::radians(90.0f), Vec3(0, 0, 1)));

    switch (kind) {
    case VehicleType::Bus: busProps(room, s); break;
    case VehicleType::Truck: truckProps(room, s); break;
    default: carProps(room, s); break;
    }
    // Comes after the props and the ring, the last things added to the room.
    room.finish();

    // A soft key light high over the turntable on the camera's side (the front three-quarter and
    // the side the paint is judged from), and a cool rim light from behind.
    GameObject& key = scene.createObject("Showroom Key Light");
    // Position and range grow with the room, so the lamp covers the same share of it at any size,
    // and the cone's angle needs no change. The aim is taken after the move, because it depends on
    // where the lamp stands.
    key.transform().setPosition({3.2f * s, 6.5f * s, 3.0f * s});
    key.transform().lookAt({0, 0, 0});
    auto& keyLight = key.addComponent<platform::Light>();
    keyLight.type = platform::LightType::Spot;
    keyLight.color = {1.0f, 0.95f, 0.86f, 1};
    // Both lamps are stronger at night, when the sky's ambient colours are darker, so the vehicle
    // stands out more from the room.
    keyLight.intensity = night ? 2.6f : 2.0f;
    keyLight.range = 15.0f * s;
    keyLight.spotAngle = 80.0f;
    GameObject& rim = scene.createObject("Showroom Rim Light");
    rim.transform().setPosition({-3.0f * s, 4.0f * s, -6.5f * s});
    rim.transform().lookAt({0, 1.0f * s, 0});
    auto& rimLight = rim.addComponent<platform::Light>();
    rimLight.type = platform::LightType::Spot;
    rimLight.color = {0.72f, 0.82f, 1.0f, 1};
    rimLight.intensity = night ? 2.2f : 1.6f;
    rimLight.range = 13.0f * s;
    rimLight.spotAngle = 60.0f;

    // The shown model stands on its wheels on the deck, and turns with it.
    GameObject& ground = scene.createObject("Ground");
    // The collider is placed at the deck's height, not the floor's, and outside the turntable
    // object, so the surface under the wheels does not itself turn.
    ground.transform().setPosition({0, kTurntableTop, 0});
    ground.addComponent<platform::TerrainCollider>();
    // It has no camera yet; buildGarage supplies one once the camera exists.
    turntable.addComponent<Turntable>();
    GameObject& point = scene.createObject("Point");
    point.transform().setPosition({0, kTurntableTop, 0});
    GameObject& target = scene.createObject("CameraTarget");
    // The camera looks at this height over the deck's middle, which rises with the kind: 0.9 for a
    // car and 2.07 for a bus at size 2.3.
    target.transform().setPosition({0, 0.9f * size, 0});
    return {&point, &target, &turntable};
}

} // namespace scenes
