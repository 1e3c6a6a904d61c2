#pragma once

#include <string>
#include <vector>

namespace platform {
class Engine;
}

namespace scenes {

/// Registers every scene of the game with the engine's scene manager.
void registerScenes(platform::Engine& engine);
/// The names of every scene of the game, in the order they are registered.
std::vector<std::string> sceneNames();

} // namespace scenes
