#pragma once

#include <string>

#include "platform/math.h"
#include "platform/render/material.h"
#include "platform/render/mesh.h"

namespace platform {
class GameObject;
class Scene;
} // namespace platform

namespace scenes {

void buildSplash(platform::Scene& scene);
void buildMapChoose(platform::Scene& scene);
void buildMapNew(platform::Scene& scene);

// Scenery shared by the menu scenes.

/// A lit, coloured mesh at a local position under `parent` (or at the root).
platform::GameObject& solid(platform::Scene& scene, const std::string& name, platform::MeshPtr mesh,
                            platform::MaterialPtr material, platform::Vec3 position,
                            platform::GameObject* parent = nullptr);
/// The main camera, tagged "MainCamera", at `position` looking at `lookAt`.
platform::GameObject& mainCamera(platform::Scene& scene, platform::Vec3 position, platform::Vec3 lookAt);
/// A sun (directional light) named "Directional Light".
platform::GameObject& sun(platform::Scene& scene, platform::Vec3 eulerDegrees, float intensity = 1.0f);
/// Day sky and fog; each menu scene sets its own look, since the look outlives a scene.
void dayLook(platform::Scene& scene);
/// Dark sky and fog, little ambient light: headlights and street lamps carry the scene.
void nightLook(platform::Scene& scene);
/// The menus' look by the vehicle choice's saved day/night choice ("daynight"), with fog that
/// gives them depth; true by night.
bool menuLook(platform::Scene& scene);
platform::MaterialPtr skyMaterial(const std::string& name, platform::Color horizon, platform::Color top);

} // namespace scenes
