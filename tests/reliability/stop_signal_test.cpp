// A stop signal (a desktop logging out, a service manager, Ctrl+C) ends the game through its exit
// path: the frame finishes, the store is closed properly and the process exits 0.
#include <gtest/gtest.h>

#include <csignal>
#include <string>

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

} // namespace
