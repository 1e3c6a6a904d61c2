// The game started as a window or a browser page starts it, with --autopilot: a player's taps
// through the menus, then the autopilot drives the level they picked.
#include <gtest/gtest.h>

#include "autopilot/autoplay.h"
#include "game/saved_keys.h"
#include "scenes/app_options.h"
#include "scenes/registry.h"
#include "support/temp_dir.h"
#include "support/test_engine.h"

namespace {

platform::EngineConfig onDisk(const std::filesystem::path& dataDir)
{
    platform::EngineConfig c;
    c.logEcho = false;
    c.contentDir = VELMORA_SOURCE_DATA_DIR;
    c.dataDir = dataDir;
    return c;
}

// Steps until an active object of that name shows, for at most `seconds` of game time.
platform::GameObject* waitFor(testing_support::TestEngine& t, const std::string& name, double seconds = 10.0)
{
    for (int frame = 0; frame < static_cast<int>(seconds * 60.0); ++frame) {
        if (platform::GameObject* go = t.scene().find(name)) return go;
        t.step();
    }
    return t.scene().find(name);
}

TEST(PilotedGameTest, TheAutopilotParksTheLevelPickedInTheMenus)
{
    testing_support::TempDir dir;
    testing_support::TestEngine t(onDisk(dir.path()));
    scenes::AppOptions options;
    options.autopilot = true;
    scenes::startGame(t.engine(), options, autopilot::registerPilotedLevels);
    EXPECT_TRUE(t->store().persistent()) << "the store opens in the data folder";

    for (const char* button : {"NewMapButton", "CarsButton", "Level0", "ConfirmButton"}) {
        platform::GameObject* widget = waitFor(t, button);
        ASSERT_NE(widget, nullptr) << button << " in scene " << t->scenes().activeSceneName();
        t.click(*widget);
    }
    ASSERT_NE(waitFor(t, "FinishMenu", 120.0), nullptr) << "the level did not end in its complete panel";
    EXPECT_EQ(t->scenes().activeSceneName(), "CarLevel");
    EXPECT_GT(t->store().getInt(game::keys::kCoins), 1400) << "a clean park pays the level's award";
    EXPECT_EQ(t->store().getInt(*game::keys::levelsUnlocked(game::VehicleType::Car)), 2);
    EXPECT_EQ(t.log().errorCount(), 0u);
}

} // namespace
