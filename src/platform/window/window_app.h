#pragma once

#include <string>

namespace platform {
class Engine;
}

namespace platform::window {

struct RunOptions {
    /// Stop after this many frames (each a fixed 1/60 s); -1 runs with real frame times until quit.
    int frames = -1;
    /// Write a PNG of the last frame here before leaving.
    std::string screenshot;
    /// Keep a window when the game asks for full screen.
    bool windowed = false;
    /// Draw through SDL's "offscreen" driver: no display needed (--headless --screenshot).
    bool offscreen = false;
    /// A window (or picture) of this size that the game's resolution requests leave alone; 0 for
    /// the default size, which follows them.
    int width = 0, height = 0;
};

/// Opens the window, installs the OpenAL device (silent without one), runs the engine until
/// the player quits or the frames are done and writes the screenshot. Returns the exit code.
int runInWindow(Engine& engine, const RunOptions& options);

} // namespace platform::window
