/*
 * Adds what is drawn for each course piece to an object that already exists. The piece functions
 * choose a mesh of the wanted size and a shared material, and nearly all of them hand these to
 * draw(), which attaches the renderer. An offset or a scale goes on a child object, so the piece's
 * own transform stays as the layout set it.
 */
#include "scenes/art/course_art.h"

#include <cmath>

#include "platform/render/mesh.h"
#include "platform/engine.h"
#include "platform/scene/scene.h"
#include "scenes/art/parked_vehicles.h"
#include "scenes/art/props.h"

namespace scenes::art {

using platform::Vec2;
using platform::Vec3;

// Returns the new renderer so that a caller can still adjust it, as cone() does to turn off the
// shadow of its bands.
platform::MeshRenderer& draw(platform::GameObject& go, platform::MeshPtr mesh, platform::MaterialPtr material, Vec3 offset)
{
    platform::GameObject* holder = &go;
    if (offset != Vec3(0.0f)) {
        holder = &go.scene().createObject(go.name() + " Mesh", &go);
        holder->transform().setLocalPosition(offset);
    }
    auto& r = holder->addComponent<platform::MeshRenderer>();
    r.mesh = std::move(mesh);
    r.material = std::move(material);
    return r;
}

void cone(platform::GameObject& go, float radius, float height, const CourseLook& look)
{
    // The shared cone is 0.25 m by 0.7 m; others scale it.
    constexpr float kRadius = 0.25f, kHeight = 0.7f;
    platform::GameObject* holder = &go;
    // A cone of radius 0.5 and height 0.7 gets a child scaled by (2, 1, 2). Sizes within a
    // millimetre of the shared mesh need no child.
    if (std::fabs(radius - kRadius) > 1e-3f || std::fabs(height - kHeight) > 1e-3f) {
        holder = &go.scene().createObject(go.name() + " Mesh", &go);
        holder->transform().setLocalScale({radius / kRadius, height / kHeight, radius / kRadius});
    }
    draw(*holder, coneBody(go.scene().engine()), look.cone);
    draw(*holder, coneBands(go.scene().engine()), look.kerb).castShadows = false;
}

void pillar(platform::GameObject& go, Vec3 size, const CourseLook& look)
{
    draw(go, art::pillar(go.scene().engine(), size), look.concrete);
}

void barrier(platform::GameObject& go, Vec3 size, const CourseLook& look)
{
    draw(go, block(go.scene().engine(), size, 0.05f), look.barrier);
}

void wall(platform::GameObject& go, Vec3 size, const CourseLook& look)
{
    draw(go, block(go.scene().engine(), size, 0.03f), look.concrete);
}

void gatePost(platform::GameObject& go, Vec3 size, const CourseLook& look)
{
    // A post 3 m high has its mesh raised by 1.5 m, whereas gateBeam draws at its object's own
    // origin.
    draw(go, plainBox(go.scene().engine(), size), look.gate, {0, size.y / 2, 0});
}

void gateBeam(platform::GameObject& go, Vec3 size, const CourseLook& look) { draw(go, plainBox(go.scene().engine(), size), look.gate); }

void dock(platform::GameObject& go, Vec3 size, const CourseLook& look)
{
    platform::Engine& engine = go.scene().engine();
    draw(go, plainBox(engine, size), look.concrete, {0, size.y / 2, 0});
    // Two rubber bumpers on the face, where a trailer's rear would meet it.
    const Vec3 bumper{0.25f, 0.3f, 0.12f};
    // x is a share of the width: on a dock 4 m wide the bumpers sit at -1.2 and 1.2 m. Half the
    // bumper's depth, 0.06 m, is added so that it stands out from the face.
    for (float x : {-0.3f, 0.3f})
        draw(go, plainBox(engine, bumper), look.rubber, {x * size.x, size.y - 0.3f, -size.z / 2 - bumper.z / 2});
}

void kerb(platform::GameObject& go, Vec3 size, const CourseLook& look)
{
    draw(go, block(go.scene().engine(), size, 0.03f), look.kerb);
}

void parkedVehicle(platform::GameObject& go, Vec3 s, platform::Color paint, const CourseLook&) { drawParkedVehicle(go, s, paint); }

void bayLines(platform::GameObject& go, Vec2 size, float lineWidth, const CourseLook& look)
{
    platform::Engine& engine = go.scene().engine();
    for (float side : {-1.0f, 1.0f}) {
        // Each line is one lineWidth longer than its side, which fills the corners: a 5 m side
        // with 0.1 m lines gets 5.1 m. The small lift keeps the paint out of the ground's plane.
        draw(go, plane(engine, {lineWidth, size.y + lineWidth}), look.paint, {side * size.x / 2, 0.015f, 0});
        draw(go, plane(engine, {size.x + lineWidth, lineWidth}), look.paint, {0, 0.015f, side * size.y / 2});
    }
}

void deck(platform::GameObject& go, Vec3 size, const CourseLook& look)
{
    draw(go, plainBox(go.scene().engine(), size), look.deck, {0, size.y / 2, 0});
}

void ramp(platform::GameObject& go, Vec3 size, const CourseLook& look) { draw(go, plainBox(go.scene().engine(), size), look.deck); }

} // namespace scenes::art
