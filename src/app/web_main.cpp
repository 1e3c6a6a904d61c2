// velmora-parking in a browser page. The page (web/site/page.js) turns the address's
// parameters into options and its storage keeper (web/pre.js) has filled the data folder from
// the browser's storage before main() runs; the content is packed at /data.
#include <cstdio>
#include <string>
#include <vector>

#include "autopilot/autoplay.h"
#include "platform/engine.h"
#include "platform/store/browser_storage.h"
#include "platform/store/store_sync.h"
#include "platform/window/browser_app.h"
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
    platform::EngineConfig config;
    config.dataDir = options.dataDir.empty() ? scenes::defaultDataDir() : options.dataDir;
    config.contentDir = options.contentDir.empty() ? "/data" : options.contentDir;
    config.devMode = options.dev;
    // No log file: the page's console is the log, and a file in the browser's storage would
    // only grow with every visit.
    auto engine = std::make_unique<platform::Engine>(config);
    scenes::startGame(*engine, options, options.autopilot ? autopilot::registerPilotedLevels : nullptr);
    // The browser loads all of its storage at every start: a damaged store set aside once is
    // kept as one small copy, not carried along whole for good.
    if (platform::boundAsideCopies(config.dataDir / "progress.db", platform::kBrowserAsideBytes, engine->log()))
        platform::persistStoreFiles();
    return platform::window::runInBrowser(std::move(engine));
}
