#pragma once

#include <string>

namespace platform {
class Engine;
}

namespace scenes {

struct AppOptions;

/// Registers every scene of the game with the engine's scene manager.
void registerScenes(platform::Engine& engine);

/// The game as a window or a page starts it: the store in the engine's data folder, the
/// settings, every scene (with the autopilot when asked) and the load of the first scene.
/// False with `error` set when the options name no scene of the game.
bool startGame(platform::Engine& engine, const AppOptions& options, std::string& error);

} // namespace scenes
