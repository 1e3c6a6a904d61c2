/*
 * Runs the game headless on a data folder chosen by the test, and prepares saved progress for it.
 * The constructor puts the on-disk store in place, then registers the scenes, after which a scene
 * can be opened by name and the log searched for errors. writePlayedStore needs no running game,
 * so it can fill a folder's progress.db before a DiskGame is built on it.
 */
#include "support/disk_game.h"

#include "platform/scene/scene_manager.h"
#include "scenes/registry.h"

namespace testing_support {

namespace {
platform::EngineConfig diskConfig(const std::filesystem::path& dataDir)
{
    platform::EngineConfig c;
    c.logEcho = false;
    c.contentDir = VELMORA_SOURCE_DATA_DIR;
    c.dataDir = dataDir;
    return c;
}
} // namespace

DiskGame::DiskGame(const std::filesystem::path& dataDir) : t(diskConfig(dataDir))
{
    t->setStore(platform::SavedStore::open(dataDir / "progress.db", t.log()));
    scenes::registerScenes(t.engine());
    // Comes after registerScenes, so a real scene keeps its name and only names still free get an
    // empty builder.
    for (const char* level : {"CarLevel", "BusLevel", "MainLevel", "MapOld"})
        if (!t->scenes().isRegistered(level)) t->scenes().registerScene(level, [](platform::Scene&) {});
}

void DiskGame::open(const std::string& scene, int frames)
{
    t->scenes().loadScene(scene);
    t.step(frames);
}

std::vector<std::string> DiskGame::errors()
{
    std::vector<std::string> out;
    for (const auto& line : t.log().lines())
        if (line.level == platform::LogLevel::Error) out.push_back(line.text);
    return out;
}

void writePlayedStore(const std::filesystem::path& file)
{
    // Declared before the store, so it is destroyed after the store opened with it.
    platform::Log log;
    log.setEcho(false);
    auto store = platform::SavedStore::open(file, log);
    store->setInt("FirstRun", 3);
    store->setInt("Coins", kPlayedCoins);
    for (int i = 0; i < 300; ++i) {
        store->setInt("CarColor" + std::to_string(i), i % 8);
        store->setFloat("CarSeconds" + std::to_string(i), static_cast<float>(i) / 7.0f);
    }
}

const std::vector<std::pair<std::string, int>>& firstRunDefaults()
{
    static const std::vector<std::pair<std::string, int>> defaults = {
        {"FirstRun", 3}, {"CarLevelNum", 1}, {"BusLevelNum", 1}, {"TruckLevelNum", 1}, {"AmbientSound", 3},
        {"Sea", 3},      {"Car0", 3},        {"Bus0", 3},        {"Truck0", 3},        {"Coins", 1400},
    };
    return defaults;
}

} // namespace testing_support
