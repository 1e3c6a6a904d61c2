#pragma once

#include "platform/engine.h"
#include "autopilot/autopilot.h"

namespace testing_support {

/// Registers the three level scenes as the game builds them, with the autopilot in the player's
/// seat: it drives the level and vehicle that the saved progress chose (clamped to the lists, as
/// the level scene clamps them). Level and vehicle data are read once, here.
void registerAutopilotLevels(platform::Engine& engine);

/// The autopilot of the active scene, or null.
const autopilot::Autopilot* autopilot(platform::Engine& engine);

} // namespace testing_support
