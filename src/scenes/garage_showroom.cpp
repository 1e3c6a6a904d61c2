#include "scenes/garage_showroom.h"

#include "platform/physics/terrain_collider.h"
#include "platform/render/light.h"
#include "platform/render/material.h"
#include "platform/render/mesh.h"
#include "scenes/menu_scenes.h"

namespace scenes {

using platform::Color;
using platform::GameObject;

namespace {

constexpr float kTurntableTop = 0.02f;

platform::MaterialPtr paint(const std::string& name, Color color) { return platform::makeMaterial(name, color); }

} // namespace

GarageShowroom buildShowroom(platform::Scene& scene, float size)
{
    const auto floor = paint("Showroom Floor", {0.32f, 0.33f, 0.36f, 1});
    solid(scene, "Floor", platform::makePlane({40 * size, 40 * size}, {10, 10}), floor, {0, 0, 0});
    solid(scene, "Turntable", platform::makeCylinder(3.2f * size, 0.04f, 40, true),
          paint("Turntable", {0.55f, 0.57f, 0.62f, 1}), {0, 0, 0});
    // The shown model stands on its wheels.
    GameObject& ground = scene.createObject("Ground");
    ground.transform().setPosition({0, kTurntableTop, 0});
    ground.addComponent<platform::TerrainCollider>();
    const auto wall = paint("Showroom Wall", {0.82f, 0.84f, 0.88f, 1});
    const float half = 16.0f * size;
    const float height = 9.0f * size;
    const auto wallX = platform::makeBox({2 * half, height, 0.4f});
    const auto wallZ = platform::makeBox({0.4f, height, 2 * half});
    solid(scene, "Back Wall", wallX, wall, {0, height * 0.5f, -half});
    solid(scene, "Front Wall", wallX, wall, {0, height * 0.5f, half});
    solid(scene, "Left Wall", wallZ, wall, {-half, height * 0.5f, 0});
    solid(scene, "Right Wall", wallZ, paint("Showroom Accent", {0.20f, 0.36f, 0.62f, 1}), {half, height * 0.5f, 0});
    for (int i = 0; i < 3; ++i) {
        GameObject& lamp = scene.createObject("Showroom Lamp");
        lamp.transform().setPosition({-6.0f + 6.0f * static_cast<float>(i), 7.5f * size, 2.0f});
        auto& light = lamp.addComponent<platform::Light>();
        light.type = platform::LightType::Point;
        light.range = 16.0f * size;
        light.intensity = 1.2f;
    }
    GameObject& point = scene.createObject("Point");
    point.transform().setPosition({0, kTurntableTop, 0});
    GameObject& target = scene.createObject("CameraTarget");
    target.transform().setPosition({0, 0.9f * size, 0});
    return {&point, &target};
}

} // namespace scenes
