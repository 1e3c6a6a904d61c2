// --check-level and --import-level: a player's level file proven by the executable, with the
// exit codes a script can rely on.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "scenes/level_data.h"
#include "scenes/level_writer.h"
#include "support/child_process.h"
#include "support/temp_dir.h"

namespace {

namespace fs = std::filesystem;

// Takes the first car level of the game's own data as a level known to load, then strips its path
// and coins. Each call returns a fresh copy that the caller may change.
scenes::LevelData firstCarLevel()
{
    std::string error;
    auto set = scenes::loadLevelSet(scenes::levelFile(VELMORA_SOURCE_DATA_DIR, game::VehicleType::Car), game::VehicleType::Car, error);
    scenes::LevelData level = set->levels.at(0);
    level.path.clear();
    level.coins.reset();
    // The imported file takes its name from this one: "Home Straight" is stored as
    // home-straight.json.
    level.name = "Home Straight";
    return level;
}

// The stream is a temporary that closes at the end of its statement, so the file is complete on
// disk before its path reaches a child process.
fs::path written(const fs::path& file, const scenes::LevelData& level)
{
    std::ofstream(file, std::ios::binary) << scenes::levelFileText(game::VehicleType::Car, level);
    return file;
}

// Runs the executable once per case and pins its exit codes: 0 for a proven level, 1 for a refused
// one, 2 for a file it cannot read.
TEST(CheckLevel, ProvesRefusesOrCannotReadAndImportsOnlyAProvenLevel)
{
    testing_support::TempDir dir{"velmora-check"};
    const fs::path good = written(dir / "good.json", firstCarLevel());
    scenes::LevelData walled = firstCarLevel();
    // The wall is the only difference from the good level, so a refusal can only come from the
    // blocked route.
    walled.obstacles.push_back({scenes::ObstacleKind::Wall, {{0.0f, 12.0f}, 90.0f}, 28.0f});
    const fs::path bad = written(dir / "walled.json", walled);
    // The closing brace is left out, which makes the text invalid JSON on its first line.
    std::ofstream(dir / "broken.json") << "{\"kind\": \"Car\"";
    const std::string data = (dir / "data").string();

    auto run = testing_support::runProgram(VELMORA_GAME_EXE, {"--headless", "--check-level", good.string(), "--data-dir", data});
    EXPECT_EQ(run.exitCode, 0) << run.output;
    EXPECT_NE(run.output.find("Trail SUV"), std::string::npos) << "every vehicle of the kind is in the table";
    EXPECT_NE(run.output.find("proven"), std::string::npos);
    EXPECT_FALSE(fs::exists(dir / "data" / "my-levels")) << "a check keeps nothing";

    // Without a data folder argument, since a check has nothing to store.
    run = testing_support::runProgram(VELMORA_GAME_EXE, {"--headless", "--check-level", bad.string()});
    EXPECT_EQ(run.exitCode, 1) << run.output;
    EXPECT_NE(run.output.find("refused: City Hatch: the route is blocked here"), std::string::npos) << run.output;

    run = testing_support::runProgram(VELMORA_GAME_EXE, {"--headless", "--check-level", (dir / "broken.json").string()});
    EXPECT_EQ(run.exitCode, 2) << run.output;
    EXPECT_NE(run.output.find("broken.json: line 1: not valid JSON"), std::string::npos) << run.output;
    // A file that does not exist shares exit code 2 with one that does not parse.
    run = testing_support::runProgram(VELMORA_GAME_EXE, {"--headless", "--check-level", (dir / "missing.json").string()});
    EXPECT_EQ(run.exitCode, 2) << run.output;

    // The refused import runs before the good one on purpose. Both levels carry the same name and
    // would land in the same file, so its absence is only meaningful while nothing has been
    // imported yet.
    run = testing_support::runProgram(VELMORA_GAME_EXE, {"--headless", "--import-level", bad.string(), "--data-dir", data});
    EXPECT_EQ(run.exitCode, 1) << run.output;
    EXPECT_FALSE(fs::exists(dir / "data" / "my-levels" / "home-straight.json"));
    run = testing_support::runProgram(VELMORA_GAME_EXE, {"--headless", "--import-level", good.string(), "--data-dir", data});
    EXPECT_EQ(run.exitCode, 0) << run.output;
    EXPECT_TRUE(fs::exists(dir / "data" / "my-levels" / "home-straight.json")) << run.output;
}

} // namespace
