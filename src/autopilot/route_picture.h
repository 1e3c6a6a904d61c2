#pragma once

#include <filesystem>

#include "platform/engine.h"

namespace autopilot {

/// A top-down picture of the level the autopilot just drove in `engine`, with its route drawn
/// on the ground (forward legs blue, reverse legs orange) and the screen's panels hidden.
/// False when the picture cannot be made or written.
bool takeRoutePicture(platform::Engine& engine, const std::filesystem::path& file);

} // namespace autopilot
