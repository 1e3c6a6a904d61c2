#pragma once

#include "platform/render/material.h"
#include "platform/render/mesh.h"

namespace platform {
class Engine;
}

namespace scenes::art {

/// Meshes of the course pieces, one per shape and size for the whole run, so every cone (or
/// every wall of a length) is drawn in one instanced call. Each sits on the ground at y = 0.
platform::MeshPtr coneBody(platform::Engine& engine);
/// The two reflective bands of a cone, drawn in white over its body.
platform::MeshPtr coneBands(platform::Engine& engine);
platform::MeshPtr pillar(platform::Engine& engine, platform::Vec3 size);
/// A barrier or wall block of `size`, chamfered.
platform::MeshPtr block(platform::Engine& engine, platform::Vec3 size, float chamfer);
/// A plain box of `size` centred on the origin, and a plane of `size` facing +y: shared per size,
/// so equal pieces (gate posts, bay lines) draw in one instanced call.
platform::MeshPtr plainBox(platform::Engine& engine, platform::Vec3 size);
platform::MeshPtr plane(platform::Engine& engine, platform::Vec2 size);
/// A flat quad lifted a few millimetres (decals on the ground).
platform::MeshPtr groundDecal(platform::Engine& engine, platform::Vec2 size);

} // namespace scenes::art
