#pragma once

#include <optional>
#include <string>

#include "platform/image/picture_decoder.h"

namespace platform {
class Engine;
}

namespace game {

/// Largest plate picture kept after decoding: twice the garage's 320 x 90 plate image, for
/// screens up to twice the reference size; the plate surfaces of a model are smaller still.
inline constexpr int kPlateFitWidth = 640;
inline constexpr int kPlateFitHeight = 180;

/// A request for a picture of the plate folder named `devicePath` (inside the user's data
/// folder), or nullopt with a log line naming `who` when that path cannot be a plate folder.
std::optional<platform::PictureRequest> plateRequest(platform::Engine& engine, const std::string& devicePath,
                                                     const char* who);

/// Logs what a finished request skipped, and why, naming `who`: a few files by name, the rest
/// counted in one line, so a folder of thousands of other files costs the log a few lines.
void reportPlate(platform::Engine& engine, const platform::PictureOutcome& outcome, const char* who);

} // namespace game
