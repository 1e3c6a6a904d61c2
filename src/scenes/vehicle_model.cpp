/*
 * Builds a vehicle's meshes, materials and scene objects from its VehicleSpec. buildVehicleModel
 * picks a body shape, then one of the body builders appends boxes, tapers and lofts to five
 * meshes, one per material, and records the lamp, driver and steering wheel positions. Wheels,
 * plates, shadow and arrow are meshes of their own. buildVehicleLooks then joins a finished model
 * with the shared materials under one root object. Geometry is in vehicle-local metres, with x
 * right, y up from the ground and z forward.
 */
#include "scenes/vehicle_model.h"

#include <algorithm>
#include <cmath>
#include <memory>

#include <glm/gtc/matrix_transform.hpp>

#include "platform/render/mesh_renderer.h"
#include "platform/scene/scene.h"
#include "scenes/art/palette.h"
#include "scenes/art/shapes.h"
#include "scenes/art/textures.h"
#include "scenes/art/wheels.h"
#include "scenes/vehicle_body_parts.h"

namespace scenes {

using platform::Mat4;
using platform::Mesh;
using platform::Vec2;
using platform::Vec3;

// The index is the rim material's number: makeVehicleMaterials turns entry i into rims[i], so
// reordering the colours changes which rim a stored number means.
const std::array<platform::Color, 4> kRimColors{{
    {0.78f, 0.80f, 0.83f, 1}, // standard silver
    {0.85f, 0.68f, 0.22f, 1}, // gold
    {0.08f, 0.08f, 0.09f, 1}, // black
    {0.80f, 0.12f, 0.12f, 1}, // red sport
}};

// Buses and rigid trucks are split by size; the other styles map straight to one shape. Editing a
// length, width or height in the data can therefore change the whole model and not just its scale.
BodyShape bodyShape(const VehicleSpec& s)
{
    // Proportions tell the buses and the rigid trucks apart (docs/art.md lists them).
    constexpr float kShuttleMaxLength = 9.0f, kCoachMinHeight = 3.3f, kTipperMinWidth = 2.45f;
    switch (s.style) {
    case BodyStyle::Hatchback: return BodyShape::Hatch;
    case BodyStyle::Sedan: return BodyShape::Sedan;
    case BodyStyle::Sports: return BodyShape::Coupe;
    case BodyStyle::Suv: return BodyShape::Suv;
    case BodyStyle::Bus:
        // Length is tested before height, so a bus 8 m long and 3.5 m high is still a shuttle. At
        // 12 m, a height of 3.3 gives a coach and 3.2 a city bus.
        if (s.length < kShuttleMaxLength) return BodyShape::Shuttle;
        return s.height >= kCoachMinHeight ? BodyShape::Coach : BodyShape::CityBus;
    // 2.5 m wide gives a tipper, 2.4 m a box truck.
    case BodyStyle::Truck: return s.width >= kTipperMinWidth ? BodyShape::Tipper : BodyShape::BoxTruck;
    case BodyStyle::Tractor: return BodyShape::Tractor;
    }
    return BodyShape::Sedan;
}

namespace {

std::shared_ptr<Mesh> newMesh(std::string name)
{
    auto m = std::make_shared<Mesh>();
    m->name = std::move(name);
    return m;
}

// The translation stands left of the rotation, so a mesh is turned about its own origin first and
// then moved to `p`.
Mat4 turned(Vec3 p, float degrees, Vec3 axis) { return glm::rotate(placedAt(p), glm::radians(degrees), axis); }
Mat4 at(Vec3 p) { return placedAt(p); }

using Parts = BodyParts;

void bumpers(Parts& p, const VehicleSpec& s, float y, float height)
{
    // The bar is 0.15 m deep and centred 0.07 m inside the end of the vehicle, so its outer face
    // stands 5 mm beyond the stated length. The number plates rely on this small margin.
    for (float end : {-1.0f, 1.0f}) box(p.trim, {0, y, end * (s.length / 2 - 0.07f)}, {s.width * 0.98f, height, 0.15f}, 0.03f);
}

// `head` and `tail` give the right-hand lamp, and the left one is its mirror image. The same
// right-hand points are stored in the model, so code that reads them has to negate x for the other
// side.
void lamps(Parts& p, VehicleModel& out, Vec3 head, Vec3 tail, Vec3 size)
{
    out.headLampCenter = head;
    out.tailLampCenter = tail;
    mirrored([&](float side) {
        box(p.head, {side * head.x, head.y, head.z}, size, 0.015f);
        box(p.tail, {side * tail.x, tail.y, tail.z}, size, 0.015f);
    });
}

void mirrors(Parts& p, Vec3 right, Vec3 size)
{
    mirrored([&](float side) {
        box(p.trim, {side * right.x, right.y, right.z}, size, 0.015f);
        // The arm is as long as the housing is wide and is centred one width further in, so it
        // ends exactly at the housing's inner face. It sits at 0.3 of the height below the centre,
        // still within the lower half.
        box(p.trim, {side * (right.x - size.x), right.y - size.y * 0.3f, right.z}, {size.x, 0.03f, 0.03f});
    });
}

/// A door on the kerb side (+x): glass from the step up into the window band, framed.
void busDoor(Parts& p, const VehicleSpec& s, float z, float top)
{
    constexpr float kDoorWidth = 1.2f;
    // Frame, glass and seam are equally thick, and each is centred 1 cm further out than the last,
    // so their faces do not coincide and flicker. The frame's face lies 3 cm outside the body,
    // clear of the window band at 1 cm and the pillars at 1.5 cm.
    const float x = s.width / 2 + 0.02f;
    box(p.trim, {x, (s.clearance + top) / 2, z}, {0.02f, top - s.clearance, kDoorWidth + 0.1f});
    // Starts 0.1 m above the bottom of the frame and ends 0.05 m below its top, which is where the
    // 0.15 taken off the height comes from.
    box(p.glass, {x + 0.01f, (s.clearance + 0.1f + top - 0.05f) / 2, z}, {0.02f, top - s.clearance - 0.15f, kDoorWidth});
    box(p.trim, {x + 0.02f, (s.clearance + top) / 2, z}, {0.02f, top - s.clearance - 0.1f, 0.04f}); // the leaves' seam
}

void buildBus(const VehicleSpec& s, BodyShape shape, VehicleModel& out, Parts& p)
{
    // Height of the bodywork without the clearance. The shares below are fractions of this, so
    // each has to be added to s.clearance to give a height above the ground.
    const float h = s.height - s.clearance;
    const BodyBox hull{{0.0f, s.clearance + h / 2, 0.0f}, {s.width, h, s.length - 0.2f}};
    out.hull = {hull};
    // Window band (share of the body height) per shape: low-floor city glazing, raised coach floor.
    float band0 = 0.42f, band1 = 0.86f;
    // With a clearance of 0.3 and h = 3, the city band runs from 0.3 + 0.34 * 3 = 1.32 m to 0.3 +
    // 0.88 * 3 = 2.94 m.
    if (shape == BodyShape::CityBus) { band0 = 0.34f; band1 = 0.88f; }
    if (shape == BodyShape::Coach) { band0 = 0.5f; band1 = 0.9f; }
    // z0 is the rear end and z1 the front, each 6 cm inside the full length, so that the bumpers
    // stand out.
    const float z0 = -s.length / 2 + 0.06f, z1 = s.length / 2 - 0.06f, hw = s.width / 2;
    const bool shuttle = shape == BodyShape::Shuttle;
    // One swept body: corners rounded in plan (more at the front), round arches, and a van's
    // bonnet and raked screen on the shuttle.
    const float noseY = s.clearance + 0.42f * h;
    // Points are (z, height) and must rise in z. On the shuttle the roof is level up to 1.3 m from
    // the nose, falls as the raked screen until 0.4 m from it, then drops 8 cm along the bonnet.
    const Line top = shuttle ? Line{{{z0, s.height - 0.05f}, {z0 + 0.12f, s.height}, {z1 - 1.3f, s.height}, {z1 - 0.4f, noseY + 0.08f}, {z1, noseY}}}
                             : Line{{{z0, s.height - 0.05f}, {z0 + 0.12f, s.height}, {z1 - 0.12f, s.height}, {z1, s.height - 0.06f}}};
    // Half widths from rear to front. The last point is drawn in by 0.2 m against 0.12 m at the
    // rear, which gives the rounder nose.
    const Line width{{{z0, hw - 0.12f}, {z0 + 0.08f, hw - 0.04f}, {z0 + 0.25f, hw}, {z1 - 0.45f, hw}, {z1 - 0.2f, hw - 0.03f}, {z1 - 0.06f, hw - 0.1f},
                      {z1, hw - 0.2f}}};
    // The arch is 6 cm larger than the tyre and centred on the axle, whose height equals the wheel
    // radius. z1 is passed as the nose and z0 as the tail.
    const Underside under{s.clearance, s.wheelRadius, s.wheelRadius + 0.06f, z1, z0, {s.frontZ, s.rearZ}, 0.1f};
    // The key points of both lines and the arches become stations, so corners of the outline fall
    // on a cross-section instead of being cut off between two.
    const auto lower = stationsAlong(keyStations({&top, &width}, under, z0, z1), top, width, under, z0, z1);
    p.body.append(*art::loft(lower, 0.04f, 0.14f), Mat4(1.0f));
    // Made from the same stations as the body, so the dark lip follows the arches when the outline
    // changes.
    p.trim.append(*art::loft(lipOf(lower, 0.14f), 0.0f, 0.0f), Mat4(1.0f));
    for (float w : {s.frontZ, s.rearZ}) {
        // Distance between the inner tyre faces less 2 cm at each side. With frontX = 1.0 and
        // wheels 0.3 wide: 2 * 0.85 - 0.04 = 1.66 m.
        const float well = 2.0f * (s.frontX - s.wheelWidth * 0.5f) - 0.04f;
        // A dark block behind the arch, so one cannot look through the body. It reaches from 0.6
        // to 2.1 wheel radii above the ground.
        box(p.trim, {0, s.wheelRadius * 1.35f, w}, {well, s.wheelRadius * 1.5f, 2.0f * under.radius});
    }
    const float y0 = s.clearance + band0 * h, y1 = s.clearance + band1 * h;
    const float bandLength = (z1 - z0) - (shape == BodyShape::Shuttle ? 1.6f : 0.9f);
    const float bandZ = shape == BodyShape::Shuttle ? -0.55f : -0.1f;
    // One box right through the body makes the windows of both sides. It is 2 cm wider than the
    // body, so 1 cm of glass shows on each side.
    box(p.glass, {0, (y0 + y1) / 2, bandZ}, {s.width + 0.02f, y1 - y0, bandLength});
    // Pillars in body colour every 1.3 m along the band.
    const int pillars = static_cast<int>(bandLength / 1.3f);
    // The posts are spread evenly with both ends included, so the gap is at least 1.3 m: a band of
    // 10.1 m gives pillars = 7, that is 8 posts 1.44 m apart. std::max guards the division when
    // the band is shorter than 1.3 m and the count is 0.
    for (int i = 0; i <= pillars; ++i) {
        const float z = bandZ - bandLength / 2 + bandLength * static_cast<float>(i) / static_cast<float>(std::max(pillars, 1));
        // 1 cm wider than the glass, so the posts stand 5 mm proud of it on each side.
        box(p.body, {0, (y0 + y1) / 2, z}, {s.width + 0.03f, y1 - y0 + 0.02f, 0.1f});
    }
    // Front screen under a lit destination sign, raked on the shuttle; a rear window.
    if (shuttle) {
        const float a0 = noseY + 0.12f, a1 = s.height - 0.12f;
        const float rakeFoot = noseY + 0.08f, run = 0.9f;
        // The z of the screen's slope at height y. It repeats the sloping piece of `top`: z1 - 0.4
        // at rakeFoot and z1 - 1.3 at the roof, hence run = 0.9. If those points move, rakeFoot
        // and run must move with them, or the glass sinks into the body or floats off it.
        auto onRake = [&](float y) { return z1 - 0.4f - run * (y - rakeFoot) / (s.height - rakeFoot); };
        // The slope goes back by `run` while rising by the height difference. Swapping the two
        // gives a vector at right angles to it, pointing forward and up.
        const Vec3 n = glm::normalize(Vec3(0.0f, run, s.height - rakeFoot));
        // The corners are lifted 12 mm along the normal, so the glass does not lie in the same
        // plane as the body.
        art::addPolygon(p.glass, {Vec3{-(hw - 0.14f), a0, onRake(a0)} + n * 0.012f, Vec3{hw - 0.14f, a0, onRake(a0)} + n * 0.012f,
                                  Vec3{hw - 0.16f, a1, onRake(a1)} + n * 0.012f, Vec3{-(hw - 0.16f), a1, onRake(a1)} + n * 0.012f},
                        n);
    } else {
        const float screenBottom = s.clearance + (shape == BodyShape::CityBus ? 0.26f : 0.4f) * h;
        const float signBottom = s.height - 0.42f;
        box(p.glass, {0, (screenBottom + signBottom) / 2, z1 + 0.005f}, {s.width - 0.5f, signBottom - screenBottom, 0.03f});
        box(p.trim, {0, signBottom + 0.17f, z1 - 0.002f}, {s.width - 0.5f, 0.28f, 0.03f});
        // The lettering strip goes into the head lamp mesh and so takes that material's glow. Its
        // face is 7 mm ahead of the dark panel around it.
        box(p.head, {0, signBottom + 0.17f, z1 + 0.01f}, {s.width - 0.9f, 0.13f, 0.02f});
    }
    box(p.glass, {0, (y0 + y1) / 2, z0 - 0.005f}, {s.width * 0.8f, (y1 - y0) * 0.7f, 0.03f});
    const float doorTop = y1;
    switch (shape) {
    // The door centre is 0.9 m behind the rear edge of the front wheel. Half the frame takes 0.65
    // m of that, which leaves 0.25 m to the tyre.
    case BodyShape::Shuttle: busDoor(p, s, s.frontZ - s.wheelRadius - 0.9f, doorTop); break;
    case BodyShape::CityBus:
        // The front door's frame ends 0.2 m behind the nose; the second door sits a little behind
        // the midpoint of the axles.
        busDoor(p, s, z1 - 0.85f, doorTop);
        busDoor(p, s, (s.frontZ + s.rearZ) / 2 - 0.3f, doorTop);
        box(p.body, {0, s.height + 0.1f, 0.8f}, {1.6f, 0.2f, 2.5f}, 0.06f); // roof pods
        box(p.body, {0, s.height + 0.1f, -2.6f}, {1.4f, 0.2f, 1.6f}, 0.06f);
        break;
    case BodyShape::Coach: {
        busDoor(p, s, z1 - 0.9f, doorTop);
        // Luggage bays between the axles: seams on both sides.
        for (float z = s.rearZ + s.wheelRadius + 0.3f; z < s.frontZ - s.wheelRadius - 0.3f; z += 1.4f)
            mirrored([&](float side) { box(p.trim, {side * (s.width / 2 + 0.005f), s.clearance + 0.85f, z}, {0.01f, 0.9f, 0.03f}); });
        // Mirrors on arms reaching forward over the screen.
        mirrored([&](float side) {
            // The arm starts at the nose and reaches 0.7 m forward, with the mirror hanging near
            // its far end. The coach is left out of the mirrors() call below for this reason.
            box(p.trim, {side * (s.width / 2 - 0.1f), s.height - 0.3f, z1 + 0.35f}, {0.06f, 0.06f, 0.7f});
            box(p.trim, {side * (s.width / 2 - 0.1f), s.height - 0.65f, z1 + 0.68f}, {0.1f, 0.45f, 0.08f}, 0.02f);
        });
        break;
    }
    default: break;
    }
    bumpers(p, s, s.clearance + 0.15f, 0.3f);
    if (shuttle) mirrors(p, {hw + 0.1f, noseY + 0.4f, z1 - 0.75f}, {0.06f, 0.26f, 0.12f});
    else if (shape != BodyShape::Coach) mirrors(p, {hw + 0.12f, s.clearance + 0.62f * h, z1 - 0.3f}, {0.06f, 0.3f, 0.12f});
    const float yl = s.clearance + 0.18f * h;
    lamps(p, out, {s.width * 0.36f, yl, s.length / 2 - 0.08f}, {s.width * 0.38f, yl, -s.length / 2 + 0.08f}, {0.32f, 0.14f, 0.06f});
    // x is negative, so the driver sits on the left. The steering wheel is placed 0.25 m ahead of
    // the eye and lower down.
    out.driverEye = {-s.width * 0.3f, s.clearance + 0.68f * h, s.length / 2 - 0.8f};
    out.steeringWheelCenter = {-s.width * 0.3f, s.clearance + 0.45f * h, s.length / 2 - 0.55f};
}

void buildTruck(const VehicleSpec& s, BodyShape shape, VehicleModel& out, Parts& p)
{
    // A 6 m truck gets a cab of 1.8 m; from about 7.3 m on, the length stays at 2.2 m and the rest
    // goes to the load.
    const float cabLength = std::min(2.2f, 0.3f * s.length);
    const bool tractor = shape == BodyShape::Tractor;
    // Rigid trucks keep the cab at 85 % of the height, so the load body stands above it. A
    // tractor's cab reaches the full height, including its fairing.
    const float cabTop = tractor ? s.height : 0.85f * s.height;
    const float ch = cabTop - s.clearance;
    const BodyBox cab{{0.0f, s.clearance + ch / 2, s.length / 2 - cabLength / 2 - 0.1f}, {s.width, ch, cabLength}};
    // The 0.35 m is shared out as 0.1 m at the tail, 0.1 m at the nose and a gap of 0.15 m between
    // cab and load.
    const float restLength = s.length - cabLength - 0.35f;
    const float restZ = -s.length / 2 + 0.1f + restLength / 2;
    const float floor = s.clearance + 0.55f;
    const BodyBox rest = tractor ? BodyBox{{0.0f, s.clearance + 0.45f, restZ}, {s.width * 0.8f, 0.5f, restLength}}
                                 : BodyBox{{0.0f, (floor + s.height) / 2, restZ}, {s.width, s.height - floor, restLength}};
    // The cab comes first. These boxes also serve as measurements below: the cab's centre sets its
    // sweep, and `rest` is drawn as it stands for the tractor's deck and the box body.
    out.hull = {cab, rest};

    // The cab: one swept piece with round arches, rounded front corners and a falling front
    // edge; a wedge fairing on a tractor.
    const float cz0 = cab.center.z - cabLength / 2, cz1 = cab.center.z + cabLength / 2, hw = s.width / 2;
    const float lowerTop = s.clearance + 0.5f * ch;
    // The swept cab stops this far below cabTop and the taper further down fills the gap, so a
    // tractor still ends at its stated height.
    const float fairing = tractor ? 0.5f : 0.0f;
    // Height of the part with the windows. With clearance 0.3 and cabTop 3.8 on a tractor, ch =
    // 3.5, lowerTop = 2.05 and upper = 3.8 - 0.5 - 2.05 = 1.25.
    const float upper = cabTop - fairing - lowerTop;
    const Line top{{{cz0, cabTop - fairing}, {cz1 - 0.25f, cabTop - fairing}, {cz1, cabTop - fairing - 0.08f}}};
    const Line width{{{cz0, hw - 0.05f}, {cz0 + 0.06f, hw}, {cz1 - 0.35f, hw}, {cz1 - 0.1f, hw - 0.04f}, {cz1, hw - 0.14f}}};
    // Only the front axle cuts an arch here, because the sweep covers the cab alone. Nose and tail
    // are the cab's ends, not the vehicle's.
    const Underside under{s.clearance, s.wheelRadius, s.wheelRadius + 0.06f, cz1, cz0, {s.frontZ}, 0.1f};
    const auto shell = stationsAlong(keyStations({&top, &width}, under, cz0, cz1), top, width, under, cz0, cz1);
    p.body.append(*art::loft(shell, 0.06f, 0.14f), Mat4(1.0f));
    p.trim.append(*art::loft(lipOf(shell, 0.12f), 0.0f, 0.0f), Mat4(1.0f));
    box(p.trim, {0, s.wheelRadius * 1.35f, s.frontZ}, {2.0f * (s.frontX - s.wheelWidth * 0.5f) - 0.04f, s.wheelRadius * 1.5f, 2.0f * under.radius});
    // Stands on the swept cab at cabTop - fairing and rises to cabTop. The top is 0.7 m shorter
    // than the base, which gives the wedge.
    if (tractor)
        taper(p.body, {0, cabTop - fairing / 2, cab.center.z - 0.15f}, {s.width * 0.9f, cabLength - 0.3f}, {s.width * 0.78f, cabLength - 1.0f},
              fairing, -0.3f);
    const float screen0 = lowerTop + 0.12f, screen1 = lowerTop + upper * 0.85f;
    box(p.glass, {0, (screen0 + screen1) / 2, cz1 - 0.01f}, {s.width - 0.4f, screen1 - screen0, 0.04f});
    box(p.glass, {0, (screen0 + screen1) / 2, cz1 - cabLength * 0.3f}, {s.width - 0.06f, (screen1 - screen0) * 0.9f, cabLength * 0.4f});
    box(p.trim, {0, s.clearance + 0.32f * ch, cz1 - 0.01f}, {s.width * 0.6f, 0.3f * ch, 0.04f}, 0.02f); // grille
    mirrors(p, {s.width / 2 + 0.14f, lowerTop + upper * 0.55f, cz1 - 0.25f}, {0.07f, 0.4f, 0.14f});

    // r0 is the rear end of the load and r1 the end facing the cab.
    const float r0 = restZ - restLength / 2, r1 = restZ + restLength / 2;
    switch (shape) {
    case BodyShape::Tractor: {
        box(p.trim, rest.center, rest.size, 0.03f); // chassis deck
        // The plate is 6 cm thick and centred 0.73 m above the clearance, so its underside lies
        // exactly on the deck, whose top is at 0.45 + 0.25 = 0.70.
        box(p.trim, {0, s.clearance + 0.73f, restZ - 0.2f}, {1.0f, 0.06f, 1.0f}, 0.02f); // fifth wheel plate
        mirrored([&](float side) {
            p.trim.append(*platform::makeCylinder(0.3f, 1.0f, 12), turned({side * (s.width / 2 - 0.32f), s.clearance + 0.3f, cz0 - 0.7f}, 90.0f, {0, 1, 0}));
            p.trim.append(*platform::makeCylinder(0.07f, 1.8f, 8, true), at({side * (s.width / 2 - 0.12f), s.height - 0.5f, cz0 - 0.1f}));
        });
        break;
    }
    case BodyShape::Tipper: {
        // An open steel body lower than a box, ribbed, a headboard standing over the cab line
        // with a guard reaching over the cab, and a heap of gravel over the sides.
        const float sideHeight = std::min(1.5f, s.height - floor);
        // The headboard goes almost to the full height while the sides stop at 1.5 m. For a 3.2 m
        // truck with its floor at 0.85 m, that is 2.31 m against 1.5 m.
        const float headboard = s.height - 0.04f - floor;
        box(p.body, {0, floor + 0.05f, restZ}, {s.width, 0.1f, restLength}, 0.02f);
        mirrored([&](float side) {
            box(p.body, {side * (s.width / 2 - 0.05f), floor + sideHeight / 2, restZ}, {0.1f, sideHeight, restLength}, 0.02f);
            for (float z = r0 + 0.3f; z < r1 - 0.2f; z += 0.6f)
                box(p.trim, {side * (s.width / 2 + 0.01f), floor + sideHeight / 2, z}, {0.04f, sideHeight, 0.08f});
            // A rail along the upper edge: 0.12 m high and centred 0.06 m below the top of the
            // side, so both end at the same height.
            box(p.body, {side * (s.width / 2 + 0.015f), floor + sideHeight - 0.06f, restZ}, {0.05f, 0.12f, restLength}, 0.015f);
        });
        box(p.body, {0, floor + sideHeight / 2, r0 + 0.05f}, {s.width, sideHeight, 0.1f}, 0.02f);
        box(p.body, {0, floor + headboard / 2, r1 - 0.06f}, {s.width, headboard, 0.12f}, 0.03f);
        // Runs from the middle of the headboard to 0.36 m ahead of the load. The gap to the cab
        // takes 0.15 m, so about 0.21 m lies over the cab roof.
        box(p.body, {0, s.height - 0.06f, r1 + 0.15f}, {s.width * 0.9f, 0.06f, 0.42f}, 0.02f);
        // The gravel is one tapered block from the floor to 0.3 m above the sides. Its top has 45
        // % of the length and width, so it looks heaped.
        taper(p.trim, {0, floor + (sideHeight + 0.3f) / 2, restZ - 0.1f}, {s.width - 0.2f, restLength - 0.3f}, {s.width * 0.45f, restLength * 0.45f},
              sideHeight + 0.3f);
        box(p.trim, {0, s.clearance + 0.3f, restZ}, {s.width * 0.6f, 0.3f, restLength}); // chassis
        break;
    }
    default: {
        // Drawn from the hull box itself, so the visible body and the hull keep the same size.
        box(p.body, rest.center, rest.size, 0.03f);
        box(p.trim, {0, s.clearance + 0.3f, restZ}, {s.width * 0.7f, 0.35f, restLength}); // chassis
        // Roller door at the back: slats and a handle.
        for (float y = floor + 0.3f; y < s.height - 0.2f; y += 0.3f)
            box(p.trim, {0, y, r0 - 0.005f}, {s.width * 0.88f, 0.03f, 0.02f});
        box(p.trim, {0, floor + 0.25f, r0 - 0.02f}, {0.4f, 0.06f, 0.04f});
        break;
    }
    }
    bumpers(p, s, s.clearance + 0.18f, 0.3f);
    const float yl = s.clearance + 0.25f * ch;
    // Head lamps follow the cab's height, but the tail lamps stay 0.45 m above the clearance, at
    // chassis level, whatever the load above them.
    lamps(p, out, {s.width * 0.36f, yl, s.length / 2 - 0.08f}, {s.width * 0.4f, s.clearance + 0.45f, -s.length / 2 + 0.08f},
          {0.3f, 0.14f, 0.06f});
    out.driverEye = {-s.width * 0.28f, s.clearance + 0.76f * ch, s.length / 2 - 0.75f};
    out.steeringWheelCenter = {-s.width * 0.28f, s.clearance + 0.55f * ch, s.length / 2 - 0.5f};
}

// The emission defaults to black, meaning no glow of its own; lamps and the arrow pass a colour.
platform::MaterialPtr lit(std::string name, platform::Color color, platform::Color emission = platform::Color::black())
{
    auto m = platform::makeMaterial(std::move(name), color);
    m->emission = emission;
    return m;
}

} // namespace

// The meshes are filled first and stored in the model afterwards; the builders also write hull,
// lamp and driver positions into `out` directly.
VehicleModel buildVehicleModel(const VehicleSpec& s)
{
    VehicleModel out;
    auto body = newMesh(s.name + " body");
    auto glass = newMesh(s.name + " glass");
    auto trim = newMesh(s.name + " trim");
    auto head = newMesh(s.name + " head lamps");
    auto tail = newMesh(s.name + " tail lamps");
    // Holds references, not owners: the five shared pointers above must stay alive while the
    // builders append to the meshes.
    Parts parts{*body, *glass, *trim, *head, *tail};
    const BodyShape shape = bodyShape(s);
    // Chosen by style, while the finer shape is passed along for the differences within a builder.
    // Styles without a case are built as cars.
    switch (s.style) {
    case BodyStyle::Bus: buildBus(s, shape, out, parts); break;
    case BodyStyle::Truck:
    case BodyStyle::Tractor: buildTruck(s, shape, out, parts); break;
    default: buildCarBody(s, shape, out, parts); break;
    }
    out.body = body;
    out.glass = glass;
    out.trim = trim;
    out.headLamps = head;
    out.tailLamps = tail;
    out.roof = s.height;

    // Plain plates where the garage puts the player's picture plates (a little prouder).
    auto plates = newMesh(s.name + " plates");
    // The plate's inner face lies 7 mm beyond the stated length and the bumper bar's outer face 5
    // mm, so the plate clears it by 2 mm.
    for (float end : {-1.0f, 1.0f}) box(*plates, {0, s.clearance + 0.3f, end * (s.length / 2 + 0.012f)}, {0.52f, 0.11f, 0.01f});
    out.plates = plates;
    // Reaches 0.15 m beyond the body on each side.
    out.shadow = art::decal({s.width + 0.3f, s.length + 0.3f});

    // Goes by the kind of the catalog, not by the body style. It gives buses and trucks rounder
    // tyres, 24 against 20, and is passed on to the rims.
    const bool heavy = s.kind != game::VehicleType::Car;
    out.tyre = art::tyre(s.wheelRadius, s.wheelWidth, heavy ? 24 : 20);
    // The design number is also the index in the model.
    for (int i = 0; i < 4; ++i) out.rims[static_cast<std::size_t>(i)] = art::rim(i, s.wheelRadius, s.wheelWidth, heavy);

    auto arrow = newMesh("guidance arrow");
    // A quarter turn about x takes the y axis onto z, the forward direction. The shaft below runs
    // from z = -0.6 to 0, behind the head.
    arrow->append(*platform::makeCone(0.35f, 0.7f, 8), turned(Vec3(0.0f), 90.0f, {1, 0, 0}));
    box(*arrow, {0.0f, 0.0f, -0.3f}, {0.18f, 0.1f, 0.6f});
    out.arrow = arrow;

    auto wheel = newMesh("steering wheel");
    wheel->append(*platform::makeCylinder(0.19f, 0.035f, 14), turned(Vec3(0.0f), 90.0f, {0, 1, 0}));
    out.steeringWheel = wheel;
    return out;
}

// Makes a new material per call, so vehicles can differ in colour. The reflection of 0.35 is below
// that of the rims at 0.5 and the glass at 1.
platform::MaterialPtr makePaint(std::string name, platform::Color color)
{
    auto m = platform::makeMaterial(std::move(name), color);
    m->setFloat("_Reflect", 0.35f);
    return m;
}

// One set can serve many vehicles: buildVehicleLooks copies the pointers, so a later change to one
// of these materials shows on all vehicles built with it.
VehicleMaterials makeVehicleMaterials()
{
    namespace pal = art::palette;
    VehicleMaterials m;
    // Opaque tinted glass: cheaper than blending and it casts a shadow like the body it belongs to.
    m.glass = lit("glass", pal::kGlassTint);
    m.glass->setFloat("_Reflect", 1.0f);
    m.trim = lit("trim", pal::kTrim);
    m.headLamp = lit("head lamp", pal::kLampHead, {0.85f, 0.83f, 0.75f, 1.0f});
    m.plate = lit("plate", {0.93f, 0.93f, 0.9f, 1.0f});
    m.shadow = lit("contact shadow", platform::Color::white());
    // The blob texture gives the shadow its soft shape, which needs the transparent flag. Unlit
    // keeps scene lighting from changing it.
    m.shadow->mainTexture = art::makeBlobShadow(64);
    m.shadow->transparent = true;
    m.shadow->unlit = true;
    m.tyre = lit("tyre", pal::kTyre);
    for (std::size_t i = 0; i < kRimColors.size(); ++i) {
        m.rims[i] = lit("rim " + std::to_string(i), kRimColors[i]);
        m.rims[i]->setFloat("_Reflect", 0.5f);
    }
    m.arrow = lit("guidance arrow", {0.1f, 0.9f, 0.2f, 1.0f}, {0.05f, 0.5f, 0.1f, 1.0f});
    m.arrow->unlit = true;
    // Their pictures come from the run's cache where an engine is at hand (the vehicle prefab).
    m.skid = lit("skid mark", {1.0f, 1.0f, 1.0f, 0.8f});
    // The colour's alpha is 0.8, so the mark has to be drawn as transparent; the smoke with 0.9
    // likewise.
    m.skid->transparent = true;
    m.smoke = lit("tyre smoke", {0.86f, 0.86f, 0.86f, 0.9f});
    m.smoke->transparent = true;
    return m;
}

// Creates the visible parts as children of one root, so moving the root moves the vehicle. The
// body parts share its origin because their meshes are already built in vehicle coordinates.
platform::GameObject& buildVehicleLooks(platform::Scene& scene, const std::string& name, const VehicleSpec& entry,
                                        const VehicleModel& model, const VehicleMaterials& materials, platform::Color paint)
{
    platform::GameObject& root = scene.createObject(name);
    // Returns the new object so that callers can adjust it, as is done for the shadow and the
    // rims. The meshes are shared with the model, not copied.
    auto part = [&](const char* label, platform::MeshPtr mesh, platform::MaterialPtr material, Vec3 offset, platform::GameObject& parent) -> platform::GameObject& {
        platform::GameObject& go = scene.createObject(label, &parent);
        go.transform().setLocalPosition(offset);
        auto& r = go.addComponent<platform::MeshRenderer>();
        r.mesh = std::move(mesh);
        r.material = std::move(material);
        return go;
    };
    // Made here and not taken from the shared set, so changing this vehicle's tail light leaves
    // the others as they are.
    auto tail = platform::makeMaterial("tail lamp", art::palette::kTailLamp);
    tail->emission = {0.35f, 0.02f, 0.02f, 1.0f};
    part("Body", model.body, makePaint("paint", paint), Vec3(0.0f), root);
    part("Glass", model.glass, materials.glass, Vec3(0.0f), root);
    part("Trim", model.trim, materials.trim, Vec3(0.0f), root);
    part("HeadLamps", model.headLamps, materials.headLamp, Vec3(0.0f), root);
    part("TailLamps", model.tailLamps, tail, Vec3(0.0f), root);
    part("Plates", model.plates, materials.plate, Vec3(0.0f), root);
    // Raised 2 cm so that it does not lie in the same plane as ground at y = 0. It must not cast a
    // shadow, since it stands for one. The renderer was added by part(), so the pointer is valid.
    part("Shadow", model.shadow, materials.shadow, {0.0f, 0.02f, 0.0f}, root).getComponent<platform::MeshRenderer>()->castShadows = false;
    // Order: front left, front right, rear left, rear right. The spec holds the right-hand x, so
    // the left wheels negate it. A height of one radius lets the tyres touch the ground at y = 0.
    const Vec3 wheels[4] = {{-entry.frontX, entry.wheelRadius, entry.frontZ}, {entry.frontX, entry.wheelRadius, entry.frontZ},
                            {-entry.rearX, entry.wheelRadius, entry.rearZ}, {entry.rearX, entry.wheelRadius, entry.rearZ}};
    for (const Vec3& w : wheels) {
        platform::GameObject& wheel = part("Wheel", model.tyre, materials.tyre, w, root);
        // A child of the wheel at zero offset, so it turns and steers with the tyre. Design 0 in
        // material 0, silver, is the starting choice.
        platform::GameObject& rim = part("Rim", model.rims[0], materials.rims[0], Vec3(0.0f), wheel);
        // The loader requires x above 0, so a negative value here means a left wheel. Half a turn
        // about the vertical axis lets one mesh serve both sides.
        if (w.x < 0.0f) rim.transform().setLocalEulerAngles({0.0f, 180.0f, 0.0f}); // the rim's face looks out
    }
    return root;
}

} // namespace scenes
