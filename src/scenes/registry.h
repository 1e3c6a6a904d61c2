#pragma once

#include <functional>
#include <string>
#include <vector>

namespace platform {
class Engine;
}

namespace scenes {

struct AppOptions;

/// Registers every scene of the game with the engine's scene manager.
void registerScenes(platform::Engine& engine);
/// The names of every scene of the game, in the order they are registered.
std::vector<std::string> sceneNames();

/// The game as a window or a page starts it: the store in the engine's data folder, the
/// settings, every scene (with the autopilot when asked) and the load of the first scene
/// (`options` as parseOptions checked them).
/// `extraScenes` registers scenes of the caller's own over the game's (the autopilot's levels)
/// before the first scene loads.
void startGame(platform::Engine& engine, const AppOptions& options,
               const std::function<void(platform::Engine&)>& extraScenes = {});

} // namespace scenes
