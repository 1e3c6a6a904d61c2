#pragma once

namespace platform {
class Engine;
}

namespace scenes {

/// Registers every scene of the game with the engine's scene manager.
void registerScenes(platform::Engine& engine);

} // namespace scenes
