// velmora-parking: parses the command line, makes the engine, registers the scenes and runs.
#include <cstdio>
#include <iostream>
#include <string>
#include <vector>

#include "autopilot/autoplay.h"
#include "autopilot/level_check.h"
#include "platform/engine.h"
#include "platform/stop_signals.h"
#include "platform/window/window_app.h"
#include "scenes/app_options.h"
#include "scenes/registry.h"

int main(int argc, char** argv)
{
    std::vector<std::string> args(argv + 1, argv + argc);
    std::string error;
    auto parsed = scenes::parseOptions(args, error);
    if (!parsed) {
        std::fprintf(stderr, "velmora-parking: %s\n", error.c_str());
        return 2;
    }
    const scenes::AppOptions& options = *parsed;
    if (options.help) {
        std::fputs(scenes::usage().c_str(), stdout);
        return 0;
    }
    if (options.version) {
        std::printf("velmora-parking %s\n", VELMORA_VERSION);
        return 0;
    }

    platform::EngineConfig config;
    config.dataDir = options.dataDir.empty() ? scenes::defaultDataDir() : options.dataDir;
    config.contentDir = options.contentDir.empty() ? scenes::defaultContentDir(argv[0]) : options.contentDir;
    config.devMode = options.dev;
    // Before the engine, so that it goes after it: a stop signal then always ends in the exit
    // path, where the store saves what it still holds. The autopilot's runs too.
    const platform::StopSignals stopSignals;
    if (options.autoplay || options.verifyLevels) return autopilot::runAutopilotCommand(options, config, std::cout);
    if (!options.checkLevel.empty() || !options.importLevel.empty())
        return autopilot::runLevelCheckCommand(options, config, std::cout, std::cerr);
    platform::Engine engine(config);

    std::error_code ec;
    std::filesystem::create_directories(config.dataDir, ec);
    engine.log().setFile((config.dataDir / "velmora-parking.log").string());
    // The scene name was checked with the other options.
    scenes::startGame(engine, options, options.autopilot ? autopilot::registerPilotedLevels : nullptr);

    if (options.headless && options.screenshot.empty()) {
        const int frames = options.frames > 0 ? options.frames : 1;
        for (int i = 0; i < frames && !engine.app().quitRequested(); ++i) engine.step(1.0 / 60.0);
    } else {
        platform::window::RunOptions run;
        run.frames = options.frames > 0 ? options.frames : (options.screenshot.empty() ? -1 : 1);
        run.screenshot = options.screenshot;
        run.windowed = options.windowed;
        run.width = options.width;
        run.height = options.height;
        run.offscreen = options.headless; // a picture without a display
        if (const int code = platform::window::runInWindow(engine, run)) return code;
    }
    if (const int signal = platform::stopSignalReceived())
        engine.log().info(platform::format("stopped by signal %d: the frame is finished; saving and quitting", signal));
    std::printf("scene: %s\n", engine.scenes().activeSceneName().c_str());
    return engine.app().faulted() ? 1 : 0;
}
