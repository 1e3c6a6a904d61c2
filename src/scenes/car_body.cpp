#include <algorithm>
#include <cmath>
#include <vector>

#include "scenes/vehicle_body_parts.h"

namespace scenes {

using platform::Vec2;
using platform::Vec3;

namespace {

constexpr float kArchGap = 0.05f;

/// Where the glasshouse bends, as shares of the length back from the nose, and how each car is
/// drawn.
struct Lines {
    float belt;       // belt line, share of the height above the clearance
    float noseDrop;   // the bonnet's front below the belt
    float screenFoot; // the windscreen's foot
    float roofFront;
    float roofBack;
    float rearFoot;   // where the rear glass meets the body
    float rearHeight; // the rear glass's top at rearFoot, share of the glass height (0: a sloping screen)
    float tailRise;   // the tail above the belt
    float tumble;     // the glasshouse leans in by this much a side
    float pillar;     // the middle pillar, share of the roof's run from its front
};

Lines linesOf(BodyShape shape)
{
    switch (shape) {
    case BodyShape::Hatch: return {0.47f, 0.15f, 0.238f, 0.40f, 0.908f, 0.96f, 0.62f, 0.06f, 0.13f, 0.42f};
    case BodyShape::Coupe: return {0.54f, 0.12f, 0.353f, 0.516f, 0.633f, 0.926f, 0.0f, 0.05f, 0.15f, 0.62f};
    case BodyShape::Suv: return {0.52f, 0.1f, 0.228f, 0.326f, 0.926f, 0.961f, 0.86f, 0.04f, 0.1f, 0.4f};
    default: return {0.5f, 0.13f, 0.276f, 0.431f, 0.671f, 0.809f, 0.0f, 0.04f, 0.13f, 0.44f};
    }
}

} // namespace

void buildCarBody(const VehicleSpec& s, BodyShape shape, VehicleModel& out, BodyParts& p)
{
    const Lines k = linesOf(shape);
    const float front = s.length / 2, back = -s.length / 2, hw = s.width / 2;
    const float belt = s.clearance + k.belt * (s.height - s.clearance);
    const float roof = s.height - 0.012f;
    const float glassHeight = roof - belt;
    auto fromNose = [&](float share) { return front - share * s.length; };
    const float zA = fromNose(k.screenFoot), zB = fromNose(k.roofFront), zC = fromNose(k.roofBack), zD = fromNose(k.rearFoot);

    // The colliders: a lower box and the cabin, as the physics has always had them.
    float cabinShare = 0.46f, cabinShift = -0.05f;
    if (shape == BodyShape::Hatch) cabinShare = 0.58f, cabinShift = -0.12f;
    if (shape == BodyShape::Coupe) cabinShare = 0.40f, cabinShift = -0.08f;
    if (shape == BodyShape::Suv) cabinShare = 0.66f, cabinShift = -0.1f;
    const float colliderBelt = s.clearance + (shape == BodyShape::Coupe ? 0.55f : shape == BodyShape::Hatch ? 0.48f : 0.5f) *
                                                 (s.height - s.clearance);
    out.hull = {BodyBox{{0.0f, (s.clearance + colliderBelt) / 2, 0.0f}, {s.width, colliderBelt - s.clearance, s.length - 0.2f}},
                BodyBox{{0.0f, (colliderBelt + s.height) / 2, cabinShift * s.length},
                        {s.width * 0.88f, s.height - colliderBelt, cabinShare * s.length}}};

    // Lower body: bonnet falling to a rounded nose, the belt along the cabin, the boot and a
    // tail a little higher, rounded in plan at both ends.
    const float noseTop = belt - k.noseDrop;
    const float tail = belt + k.tailRise;
    const Line top{{{back, tail - 0.07f}, {back + 0.1f, tail}, {zD, belt + 0.01f}, {zA, belt}, {front - 0.16f, noseTop}, {front, noseTop - 0.07f}}};
    const Line width{{{back, hw - 0.1f}, {back + 0.1f, hw - 0.035f}, {back + 0.32f, hw}, {front - 0.36f, hw}, {front - 0.1f, hw - 0.04f},
                      {front, hw - 0.12f}}};
    const Underside under{s.clearance + 0.02f, s.wheelRadius, s.wheelRadius + kArchGap, front, back, {s.frontZ, s.rearZ}};
    const auto lower = stationsAlong(keyStations({&top, &width}, under, back, front), top, width, under, back, front);
    p.body.append(*art::loft(lower, 0.0f, 0.07f), platform::Mat4(1.0f));

    // A dark lip round the underside and the arches; deep cladding on the SUV.
    const float lipHeight = shape == BodyShape::Suv ? 0.16f : 0.06f;
    p.trim.append(*art::loft(lipOf(lower, lipHeight), 0.0f, 0.0f), platform::Mat4(1.0f));
    // Dark wells behind the arches, so nothing shows through past the tyres.
    for (float w : {s.frontZ, s.rearZ}) {
        const float well = 2.0f * (s.frontX - s.wheelWidth * 0.5f) - 0.04f;
        const float wellTop = std::min({top.at(w - under.radius), top.at(w), top.at(w + under.radius)}) - 0.03f;
        const float wellBottom = 0.6f * s.wheelRadius;
        box(p.trim, {0, (wellTop + wellBottom) / 2, w}, {well, wellTop - wellBottom, 2.0f * under.radius});
    }

    // The glasshouse: screen, side glass and rear glass in one swept piece that leans in.
    const float gw = hw - 0.045f;
    const Line glassTop{{{zD, belt + k.rearHeight * glassHeight}, {zC, roof}, {zB, roof}, {zA, belt}}};
    const Line glassWidth{{{zD, gw}, {zA, gw}}};
    const Underside flat{belt - 0.02f, 0.0f, 0.0f, 1e3f, -1e3f, {}};
    const auto glass = stationsAlong({zD, zC, zB, zA}, glassTop, glassWidth, flat, zD, zA);
    p.glass.append(*art::loft(glass, k.tumble, 0.04f), platform::Mat4(1.0f));
    const float roofWidth = gw - k.tumble;
    auto screenZ = [&](float y) { return zA + (zB - zA) * (y - belt) / glassHeight; };
    auto rearZ = [&](float y) {
        const float foot = belt + k.rearHeight * glassHeight;
        return y <= foot ? zD : zD + (zC - zD) * (y - foot) / (roof - foot);
    };

    // Roof skin, pillars and the frame round the glass in the paint.
    std::vector<art::Station> skin;
    for (float z : {zC - 0.03f, zC + 0.06f, zB - 0.06f, zB + 0.03f}) {
        const bool end = z < zC || z > zB;
        skin.push_back({z, roof - (end ? 0.035f : 0.06f), roof + (end ? 0.0f : 0.012f), roofWidth + 0.015f});
    }
    p.body.append(*art::loft(skin, 0.0f, 0.035f), platform::Mat4(1.0f));
    mirrored([&](float side) {
        bar(p.body, {side * (gw - 0.01f), belt + 0.02f, zA - 0.02f}, {side * (roofWidth + 0.005f), roof - 0.02f, zB}, 0.055f);
        const float rearTop = belt + k.rearHeight * glassHeight;
        if (k.rearHeight > 0.0f) {
            bar(p.body, {side * (gw - 0.005f), belt + 0.02f, zD + 0.05f}, {side * (gw - k.tumble * k.rearHeight), rearTop, zD + 0.05f}, 0.11f);
            bar(p.body, {side * (gw - k.tumble * k.rearHeight), rearTop, zD + 0.05f}, {side * (roofWidth + 0.005f), roof - 0.02f, zC}, 0.11f);
        } else {
            bar(p.body, {side * (gw - 0.01f), belt + 0.02f, zD + 0.08f}, {side * (roofWidth + 0.005f), roof - 0.02f, zC - 0.04f}, 0.12f);
        }
    });
    const float pillarZ = zB + k.pillar * (zC - zB);
    taper(p.body, {0, belt + glassHeight / 2, pillarZ}, {2.0f * gw + 0.02f, 0.09f}, {2.0f * roofWidth + 0.02f, 0.09f}, glassHeight);

    // Door seams and handles on the sides.
    const float seamTop = belt - 0.03f;
    std::vector<float> seams{screenZ(belt) - 0.05f, pillarZ};
    if (shape == BodyShape::Sedan || shape == BodyShape::Suv || shape == BodyShape::Hatch) seams.push_back(rearZ(belt) + 0.12f);
    mirrored([&](float side) {
        for (float z : seams) {
            const float bottom = std::max(s.clearance + 0.16f, under.at(z) + 0.04f);
            if (seamTop - bottom > 0.05f) box(p.trim, {side * (hw + 0.002f), (seamTop + bottom) / 2, z}, {0.006f, seamTop - bottom, 0.012f});
        }
        for (std::size_t i = 0; i + 1 < seams.size(); ++i)
            box(p.trim, {side * (hw + 0.008f), belt - 0.09f, seams[i + 1] + 0.16f}, {0.02f, 0.03f, 0.14f}, 0.008f);
    });

    // A dashboard under the screen, so the driver's view shows a dash and the bonnet, not the
    // top of the body.
    const float dashTop = belt + 0.14f;
    const float dashFront = screenZ(dashTop) - 0.02f;
    const float reach = zA - dashFront;
    taper(p.trim, {0, belt + 0.07f, dashFront - 0.26f + reach / 2}, {2.0f * gw - 0.1f, 0.52f + reach}, {2.0f * gw - 0.14f, 0.52f}, 0.14f,
          -reach / 2);

    // Nose and tail: lamps, grille, a lower intake.
    const Vec3 head{hw * 0.64f, noseTop - 0.075f, front - 0.05f};
    // Tall lamps at the corners beside a tailgate's glass, wide ones under a boot lid.
    const bool tailgate = k.rearHeight > 0.0f;
    const Vec3 tailSize = tailgate ? Vec3{0.13f, 0.24f, 0.09f} : Vec3{s.width * 0.22f, 0.11f, 0.09f};
    const Vec3 tailLamp{tailgate ? hw - 0.2f : hw * 0.66f, tailgate ? tail + 0.04f : tail - 0.1f, back + 0.035f};
    out.headLampCenter = head;
    out.tailLampCenter = tailLamp;
    mirrored([&](float side) {
        box(p.head, {side * head.x, head.y, head.z}, {s.width * 0.2f, 0.085f, 0.12f}, 0.03f);
        box(p.trim, {side * head.x, head.y, head.z - 0.012f}, {s.width * 0.2f + 0.04f, 0.115f, 0.12f}, 0.03f);
        box(p.trim, {side * tailLamp.x, tailLamp.y, tailLamp.z + 0.012f}, tailSize + Vec3(0.035f, 0.03f, 0.0f), 0.025f);
        box(p.tail, {side * tailLamp.x, tailLamp.y, tailLamp.z}, tailSize, 0.025f);
    });
    box(p.trim, {0, head.y - 0.02f, front - 0.05f}, {s.width * 0.34f, 0.07f, 0.12f}, 0.02f);
    box(p.trim, {0, s.clearance + 0.17f, front - 0.06f}, {s.width * 0.55f, 0.08f, 0.14f}, 0.02f);

    // Mirrors on stalks at the screen's foot.
    mirrored([&](float side) {
        const float y = belt + 0.08f, z = zA - 0.14f;
        box(p.trim, {side * (hw + 0.08f), y, z}, {0.09f, 0.1f, 0.14f}, 0.025f);
        box(p.trim, {side * (hw + 0.015f), y - 0.02f, z + 0.01f}, {0.07f, 0.035f, 0.05f});
    });

    switch (shape) {
    case BodyShape::Coupe: // a lip spoiler on the tail and twin exhausts
        box(p.body, {0, tail + 0.03f, back + 0.14f}, {s.width * 0.84f, 0.035f, 0.18f}, 0.012f);
        mirrored([&](float side) { box(p.trim, {side * hw * 0.5f, tail + 0.008f, back + 0.2f}, {0.05f, 0.03f, 0.06f}); });
        mirrored([&](float side) {
            p.trim.append(*platform::makeCylinder(0.045f, 0.12f, 8),
                          glm::rotate(placedAt({side * hw * 0.45f, s.clearance + 0.1f, back + 0.04f}), glm::radians(90.0f), {0, 1, 0}));
        });
        break;
    case BodyShape::Suv: // roof rails on short legs
        mirrored([&](float side) {
            const float x = side * (roofWidth - 0.07f);
            bar(p.trim, {x, roof + 0.075f, zC + 0.12f}, {x, roof + 0.075f, zB - 0.12f}, 0.04f);
            for (float z : {zC + 0.14f, zB - 0.14f}) box(p.trim, {x, roof + 0.03f, z}, {0.04f, 0.07f, 0.06f});
        });
        break;
    case BodyShape::Hatch: // a small roof spoiler over the tailgate
        box(p.body, {0, roof - 0.01f, zC - 0.04f}, {2.0f * roofWidth, 0.03f, 0.14f}, 0.01f);
        break;
    default: break;
    }

    out.driverEye = {-s.width * 0.18f, belt + 0.58f * glassHeight, screenZ(belt + 0.58f * glassHeight) - 0.5f};
    out.steeringWheelCenter = {-s.width * 0.22f, belt + 0.1f, dashFront - 0.55f};
}

} // namespace scenes
