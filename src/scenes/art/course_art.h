#pragma once

#include "platform/audio/audio_clip.h"
#include "platform/math.h"
#include "platform/render/material.h"
#include "platform/render/mesh_renderer.h"
#include "platform/scene/game_object.h"

namespace scenes {

/// Looks and sounds shared by every course of one scene build.
struct CourseLook {
    platform::MaterialPtr asphalt = platform::makeMaterial("Asphalt", {0.22f, 0.23f, 0.25f, 1});
    platform::MaterialPtr grass = platform::makeMaterial("Grass", {0.25f, 0.45f, 0.2f, 1});
    platform::MaterialPtr place = platform::makeMaterial("ParkPlace", platform::Color::white());
    platform::MaterialPtr paint = platform::makeMaterial("LinePaint", {0.93f, 0.93f, 0.88f, 1});
    platform::MaterialPtr gauge = platform::makeMaterial("HoldGauge", {0.1f, 0.85f, 0.2f, 1});
    platform::MaterialPtr cone = platform::makeMaterial("Cone", {1.0f, 0.42f, 0.05f, 1});
    platform::MaterialPtr concrete = platform::makeMaterial("Concrete", {0.62f, 0.62f, 0.6f, 1});
    platform::MaterialPtr deck = platform::makeMaterial("Deck", {0.45f, 0.45f, 0.46f, 1});
    platform::MaterialPtr barrier = platform::makeMaterial("Barrier", {0.85f, 0.15f, 0.12f, 1});
    platform::MaterialPtr gate = platform::makeMaterial("Gate", {0.95f, 0.78f, 0.1f, 1});
    platform::MaterialPtr rubber = platform::makeMaterial("DockBumper", {0.08f, 0.08f, 0.08f, 1});
    platform::MaterialPtr kerb = platform::makeMaterial("Kerb", {0.85f, 0.85f, 0.8f, 1});

    platform::ClipPtr success;
    platform::ClipPtr lost;
    platform::ClipPtr collision;
    platform::ClipPtr carAlarm;
};

// How each kind of course piece looks. The layout (level_course.cpp) makes the piece's object,
// collider and behaviour at its place; these only add what is drawn, in the piece's own frame
// (origin on the ground at its centre, z along its heading), so a piece can be restyled here
// without touching any course.
namespace art {

platform::MeshRenderer& draw(platform::GameObject& go, platform::MeshPtr mesh, platform::MaterialPtr material,
                             platform::Vec3 offset = platform::Vec3(0.0f));

void cone(platform::GameObject& go, float radius, float height, const CourseLook& look);
void pillar(platform::GameObject& go, platform::Vec3 size, const CourseLook& look);
void barrier(platform::GameObject& go, platform::Vec3 size, const CourseLook& look);
void wall(platform::GameObject& go, platform::Vec3 size, const CourseLook& look);
/// One post of a gate, and the beam across the opening at `beamHeight`.
void gatePost(platform::GameObject& go, platform::Vec3 size, const CourseLook& look);
void gateBeam(platform::GameObject& go, platform::Vec3 size, const CourseLook& look);
/// A loading dock: the platform block with the bumpers on its face (its face looks along -z).
void dock(platform::GameObject& go, platform::Vec3 size, const CourseLook& look);
void kerb(platform::GameObject& go, platform::Vec3 size, const CourseLook& look);
/// A parked vehicle of `size` in its own paint: a car, bus or truck model by its size.
void parkedVehicle(platform::GameObject& go, platform::Vec3 size, platform::Color paint, const CourseLook& look);
/// The outline of a bay: lines of `lineWidth` centred on the bay's edges.
void bayLines(platform::GameObject& go, platform::Vec2 size, float lineWidth, const CourseLook& look);
void deck(platform::GameObject& go, platform::Vec3 size, const CourseLook& look);
/// A ramp's slab, `size` along its slope, already tilted by its object.
void ramp(platform::GameObject& go, platform::Vec3 size, const CourseLook& look);

} // namespace art
} // namespace scenes
