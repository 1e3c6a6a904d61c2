#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "platform/screen.h"

namespace scenes {

/// The executable's command line.
struct AppOptions {
    bool headless = false;
    bool help = false;
    bool version = false;
    bool dev = false;
    std::string scene = "Splash";
    bool sceneGiven = false;
    int frames = -1; // -1: until quit
    std::filesystem::path dataDir;
    std::filesystem::path contentDir;
    std::string screenshot;
    bool windowed = false; // keep a window when the game asks for full screen
    int width = 0, height = 0; // --size WxH: a picture of this size, whatever the game asks for
    platform::SafeInsets safeArea; // --safe-area L,T,R,B: a phone's notch, simulated
    // Autopilot
    bool autopilot = false; // at the wheel of every level the player starts in a window or page
    bool autoplay = false;
    bool verifyLevels = false;
    std::string kind = "car";
    int level = 0;
    /// --kind and --level were given (--verify-levels --human drives only those).
    bool kindGiven = false, levelGiven = false;
    int vehicle = -1;
    /// The control the autopilot steers with: "arrows", "wheel", "tilt"; empty: the saved one.
    std::string control;
    /// --verify-levels: a top-down picture of each level with the autopilot's route, here.
    std::filesystem::path pictures;
    /// --verify-levels --every-control: each vehicle with each of the three controls, not one in turn.
    bool everyControl = false;
    /// --verify-levels --human: people's driving (quick, typical, slow) instead of the perfect
    /// autopilot's; with --sample only the first level of each kind, at the typical profile.
    bool human = false;
    bool sample = false;
    /// --jobs N: levels driven at once by --human, each in an engine of its own (0: half the cores).
    int jobs = 0;
    /// --autoplay --human: one person's run, to see again a run of the --human table.
    float reaction = 0.45f;
    int seed = 1;
};

/// Parses argv; on a bad flag returns nullopt and sets `error` to a one-line message.
std::optional<AppOptions> parseOptions(const std::vector<std::string>& args, std::string& error);
std::string usage();
/// The user's data folder: $XDG_DATA_HOME/velmora-parking or ~/.local/share/velmora-parking.
std::filesystem::path defaultDataDir();
/// Folder of vehicles/, levels/ and settings.json: $VELMORA_DATA_DIR, next to the executable,
/// or the source tree's data/.
std::filesystem::path defaultContentDir(const std::filesystem::path& executable);

} // namespace scenes
