#pragma once

#include <string>

namespace platform {
class Scene;
}

namespace scenes {

/// What the player sees when a scene could not be built (its data has a fault): what went
/// wrong in words, the file's own message, and a way back to the menus or out of the game.
void buildFailureScreen(platform::Scene& scene, const std::string& sceneName, const std::string& error);

} // namespace scenes
