#pragma once

#include "game/vehicle_type.h"
#include "platform/audio/audio_clip.h"
#include "platform/render/material.h"
#include "platform/scene/scene.h"
#include "scenes/level_controls.h"
#include "scenes/level_data.h"

namespace scenes {

/// Looks and sounds shared by every course of one scene build.
struct CourseLook {
    platform::MaterialPtr asphalt = platform::makeMaterial("Asphalt", {0.22f, 0.23f, 0.25f, 1});
    platform::MaterialPtr grass = platform::makeMaterial("Grass", {0.25f, 0.45f, 0.2f, 1});
    platform::MaterialPtr place = platform::makeMaterial("ParkPlace", platform::Color::white());
    platform::MaterialPtr cone = platform::makeMaterial("Cone", {1.0f, 0.42f, 0.05f, 1});
    platform::MaterialPtr concrete = platform::makeMaterial("Concrete", {0.62f, 0.62f, 0.6f, 1});
    platform::MaterialPtr barrier = platform::makeMaterial("Barrier", {0.85f, 0.15f, 0.12f, 1});
    platform::MaterialPtr kerb = platform::makeMaterial("Kerb", {0.85f, 0.85f, 0.8f, 1});
    platform::MaterialPtr glass = platform::makeMaterial("CarGlass", {0.15f, 0.2f, 0.28f, 1});
    platform::MaterialPtr tyre = platform::makeMaterial("Tyre", {0.05f, 0.05f, 0.05f, 1});

    platform::ClipPtr success;
    platform::ClipPtr lost;
    platform::ClipPtr collision;
    platform::ClipPtr carAlarm;
};

/// One level of a level scene, inactive until the level loader chooses it: ground, its own
/// level controller ("Manager"), the parking place with its two halves ("ParkPlace"),
/// obstacles, parked cars with alarms, kerbs, the out-of-terrain volume round the course and
/// the vehicle's spawn point (child "SpawnPoint").
platform::GameObject& buildCourse(platform::Scene& scene, const LevelData& level, int number, game::VehicleType kind,
                                  const LevelUi& ui, const CourseLook& look);

} // namespace scenes
