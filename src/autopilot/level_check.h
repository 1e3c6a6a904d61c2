#pragma once

#include <iosfwd>

#include "platform/engine.h"
#include "scenes/app_options.h"

namespace autopilot {

/// --check-level FILE: proves a player's level file with every vehicle of its kind and prints
/// the verify table; 0 when every vehicle completes it, 1 with the reason and place when one
/// cannot, 2 with a one-line error when the file cannot be read. --import-level FILE: the same
/// check, then a copy of the proven file in my-levels/ of the data folder (2 when it cannot be
/// written).
int runLevelCheckCommand(const scenes::AppOptions& options, platform::EngineConfig config, std::ostream& out, std::ostream& err);

} // namespace autopilot
