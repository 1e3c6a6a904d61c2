// A stop signal (a desktop logging out, a service manager, Ctrl+C) ends the game through its exit
// path: the frame finishes, the store is closed properly and the process exits 0 (an autopilot
// run, whose level is then unfinished, exits 1).
#include <gtest/gtest.h>

#include <csignal>
#include <string>
#include <vector>

#include "platform/log.h"
#include "platform/store/saved_store.h"
#include "support/child_process.h"
#include "support/disk_game.h"
#include "support/raw_db.h"
#include "support/temp_dir.h"

namespace {

namespace fs = std::filesystem;

TEST(StopSignal, HeadlessGameSavesAndExitsCleanly)
{
    for (const int signal : {SIGTERM, SIGINT, SIGHUP}) {
        SCOPED_TRACE("signal " + std::to_string(signal));
        testing_support::TempDir dir{"velmora-signal"};
        testing_support::RunningProgram game(VELMORA_GAME_EXE, {"--headless", "--scene", "MapChoose", "--frames",
                                                                 "1000000000", "--data-dir", dir.path().string()});
        // Logged in the first frame, which then goes on to write the first-run defaults.
        ASSERT_TRUE(game.waitForOutput("scene loaded: MapChoose"));
        game.signal(signal);
        const auto run = game.finish();
        EXPECT_EQ(run.exitCode, 0) << run.output;
        EXPECT_NE(run.output.find("stopped by signal " + std::to_string(signal)), std::string::npos) << run.output;
        EXPECT_NE(run.output.find("scene: MapChoose"), std::string::npos);
        // A store closed properly has folded its log into the file and removed it.
        EXPECT_FALSE(fs::exists(dir / "progress.db-wal"));
        const auto raw = testing_support::inspectReadOnly(dir / "progress.db");
        EXPECT_EQ(raw.integrity, "ok");
        for (const auto& [key, value] : testing_support::firstRunDefaults()) EXPECT_EQ(raw.rows.count(key) ? raw.rows.at(key) : -1, value) << key;
    }
}

TEST(StopSignal, AutopilotRunsStopBetweenFramesAndKeepTheirProgress)
{
    struct Case {
        const char* name;
        std::vector<std::string> args;
        const char* row; // what the run prints for the level it was playing
    };
    const std::vector<Case> cases = {
        {"autoplay", {"--autoplay", "--kind", "car"}, "result: stopped kind=car level=0 "},
        {"verify-levels", {"--verify-levels"}, "stopped"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        testing_support::TempDir dir{"velmora-signal"};
        {
            platform::Log log;
            log.setEcho(false);
            auto store = platform::SavedStore::open(dir / "progress.db", log);
            store->setInt("CarLevelNum", 1);
            store->setInt("Car0", 3);
        }
        std::vector<std::string> args = c.args;
        // --dev echoes the log, which says when the level is up.
        for (const char* a : {"--dev", "--data-dir"}) args.emplace_back(a);
        args.push_back(dir.path().string());
        testing_support::RunningProgram game(VELMORA_GAME_EXE, args);
        ASSERT_TRUE(game.waitForOutput("scene loaded: CarLevel"));
        game.signal(SIGTERM);
        const auto run = game.finish();
        // Not a completed level, so not 0; but an orderly end, not the signal's.
        EXPECT_EQ(run.exitCode, 1) << run.output;
        EXPECT_NE(run.output.find("stopped by signal " + std::to_string(SIGTERM)), std::string::npos) << run.output;
        EXPECT_NE(run.output.find(c.row), std::string::npos) << run.output;
        EXPECT_EQ(run.output.find("\nbus "), std::string::npos) << "went on to the next kind";
        EXPECT_FALSE(fs::exists(dir / "progress.db-wal"));
        const auto raw = testing_support::inspectReadOnly(dir / "progress.db");
        EXPECT_EQ(raw.integrity, "ok");
        EXPECT_EQ(raw.rows.count("CarLevelNum"), 1u);
    }
}

} // namespace
