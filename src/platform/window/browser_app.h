#pragma once

#include <memory>

namespace platform {
class Engine;
}

namespace platform::window {

/// Runs the engine in the browser page's frame loop: installs Web Audio through OpenAL (silent
/// until the first tap, as browsers ask) and the canvas presenter, then returns at once; the
/// page calls each frame from then on. The loop owns the engine, since main() has returned
/// before the first frame; when the game quits it tells the page and lets the engine go.
/// Returns 1 (with the reason on stderr) when the page offers no WebGL 2.
int runInBrowser(std::unique_ptr<Engine> engine);

} // namespace platform::window
