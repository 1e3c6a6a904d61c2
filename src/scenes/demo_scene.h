#pragma once

namespace platform {
class Engine;
class Scene;
} // namespace platform

namespace scenes {

/// "RenderDemo": a small parking lot with cars, cones, trees, lamps and a HUD, to look at
/// the renderer and the UI drawing (and to measure them).
void buildRenderDemo(platform::Scene& scene);

/// Switches the demo between its day look and its night look (sun off, dark sky and fog,
/// headlights and lamps on).
void setDemoNight(platform::Engine& engine, bool night);

} // namespace scenes
