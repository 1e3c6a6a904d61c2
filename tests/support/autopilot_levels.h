#pragma once

#include "platform/engine.h"
#include "autopilot/autopilot.h"
#include "scenes/level_data.h"

namespace testing_support {

/// Registers the three level scenes as the game builds them, with the autopilot in the player's
/// seat: it drives the level and vehicle that the saved progress chose (clamped to the lists, as
/// the level scene clamps them). Level and vehicle data are read once, here.
void registerAutopilotLevels(platform::Engine& engine);

/// A shipped level of `kind` (data/levels), and how many there are.
scenes::LevelData shippedLevel(game::VehicleType kind, int index);
int shippedLevelCount(game::VehicleType kind);
/// Coins a shipped level pays for a completion with `collisions` collisions.
int shippedAward(game::VehicleType kind, int index, int collisions);

/// The autopilot of the active scene, or null.
const autopilot::Autopilot* autopilot(platform::Engine& engine);

} // namespace testing_support
