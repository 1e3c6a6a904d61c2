// The executable refuses a bad command line before it creates or opens anything, and a run
// whose picture could not be written is a failed run.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "platform/log.h"
#include "platform/store/saved_store.h"
#include "support/child_process.h"
#include "support/temp_dir.h"

namespace {

namespace fs = std::filesystem;

TEST(CommandLine, ABadArgumentIsRefusedBeforeAnythingIsCreated)
{
    testing_support::TempDir dir{"velmora-cli"};
    const std::string fresh = (dir / "new").string();
    const struct {
        std::vector<std::string> args;
        std::string says;
    } cases[] = {
        {{"--headless", "--scene", "Bogus", "--data-dir", fresh}, "option --scene takes one of 'Splash'"},
        {{"--headless", "--frames", "1", "--data-dir", ""}, "option --data-dir needs a value, not an empty text"},
        {{"--headless", "--safe-area", "120,0,0", "--data-dir", fresh}, "option --safe-area needs LEFT,TOP,RIGHT,BOTTOM"},
        {{"--headless", "--safe-area", "0,0,-4,0", "--data-dir", fresh}, "each 0 to 1024 pixels, not '0,0,-4,0'"},
        {{"--headless", "--every-control", "--data-dir", fresh}, "option --every-control goes with --verify-levels"},
        {{"--headless", "--scene", "MapChoose", "--data-dir", fresh, "--screenshot", fresh + "/shot.png"},
         "the folder '" + fresh + "' does not exist"},
        {{"--headless", "--frames", " 5", "--data-dir", fresh}, "option --frames needs a whole number of at least 1, not ' 5'"},
        {{"--headless", "--frames", "+5", "--data-dir", fresh}, "not '+5'"},
        {{"--headless", "--autoplay", "--kind", "car", "--level", "2147483647", "--data-dir", fresh},
         "there is no level 2147483647"},
        {{"--headless", "--autoplay", "--kind", "car", "--vehicle", "5", "--data-dir", fresh}, "there is no vehicle 5"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.says);
        const auto run = testing_support::runProgram(VELMORA_GAME_EXE, c.args);
        EXPECT_EQ(run.exitCode, 2) << run.output;
        EXPECT_NE(run.output.find(c.says), std::string::npos) << run.output;
        EXPECT_FALSE(fs::exists(fresh)) << "a refused run created its data folder";
    }
}

// A second copy cannot play from the first copy's progress, and says so plainly rather than
// calling the level locked.
TEST(CommandLine, ASecondCopySaysAnotherCopyHoldsTheProgress)
{
    testing_support::TempDir dir{"velmora-cli"};
    platform::Log log;
    log.setEcho(false);
    auto first = platform::SavedStore::open(dir / "progress.db", log);
    first->setInt("CarLevelNum", 5);
    const auto run = testing_support::runProgram(
        VELMORA_GAME_EXE, {"--headless", "--autoplay", "--kind", "car", "--level", "1", "--data-dir", dir.path().string()});
    EXPECT_EQ(run.exitCode, 2) << run.output;
    EXPECT_NE(run.output.find("another running copy of the game holds the"), std::string::npos) << run.output;
    EXPECT_EQ(run.output.find("locked in this progress"), std::string::npos) << run.output;
    EXPECT_EQ(first->getInt("CarLevelNum"), 5);
}

/// Mesa's software driver leaks inside itself as it unloads; a run that draws with it reports
/// that as its own leak under LeakSanitizer (the render tests turn it off for the same reason).
const std::string kDrawingRun = "ASAN_OPTIONS=detect_leaks=0:abort_on_error=1";

TEST(CommandLine, AScreenshotThatCannotBeWrittenFailsTheRun)
{
    testing_support::TempDir dir{"velmora-cli"};
    const auto run = testing_support::runProgram(
        VELMORA_GAME_EXE, {"--headless", "--scene", "MapChoose", "--frames", "2", "--data-dir", dir.path().string(),
                           "--screenshot", "/dev/full"}, {kDrawingRun});
    EXPECT_EQ(run.exitCode, 1) << run.output;
    EXPECT_NE(run.output.find("screenshot failed: cannot write /dev/full"), std::string::npos) << run.output;
    EXPECT_EQ(run.output.find("screenshot: /dev/full"), std::string::npos) << "a failed write reported as written";
}

TEST(CommandLine, BadLevelDataIsAFailedRunNotAHealthyOne)
{
    testing_support::TempDir dir{"velmora-cli"};
    const fs::path content = dir / "content";
    fs::copy(VELMORA_SOURCE_DATA_DIR, content, fs::copy_options::recursive);
    {
        std::ofstream(content / "levels" / "bus.json", std::ios::trunc) << R"({"kind": "Bus", "levels": [{"name": "Broken"}]})";
    }
    const auto run = testing_support::runProgram(VELMORA_GAME_EXE, {"--headless", "--scene", "BusLevel", "--frames", "2", "--content-dir",
                                                                    content.string(), "--data-dir", (dir / "data").string()});
    EXPECT_EQ(run.exitCode, 1) << run.output;
    EXPECT_NE(run.output.find("bus.json: level 0 (\"Broken\")"), std::string::npos) << run.output;
}

// A level asks for 1920 x 1080; on a smaller desktop a window keeps its shape and fits.
TEST(WindowOnADesktop, NeverGrowsPastTheUsableArea)
{
    testing_support::VirtualDisplay display(1280, 720);
    if (!display.available()) GTEST_SKIP() << "no Xvfb";
    testing_support::TempDir dir{"velmora-window"};
    const std::vector<std::string> env = {"DISPLAY=" + display.name(), "SDL_AUDIODRIVER=dummy", "ALSOFT_DRIVERS=null",
                                          kDrawingRun};
    const std::string data = dir.path().string();
    // The settings screen of a first run saves the default resolution, 1080.
    ASSERT_EQ(testing_support::runProgram(VELMORA_GAME_EXE, {"--windowed", "--scene", "MapChoose", "--frames", "2", "--data-dir", data}, env)
                  .exitCode,
              0);
    const auto run = testing_support::runProgram(
        VELMORA_GAME_EXE, {"--windowed", "--scene", "CarLevel", "--frames", "3", "--data-dir", data}, env);
    ASSERT_EQ(run.exitCode, 0) << run.output;
    EXPECT_NE(run.output.find("window: 1280x720 to fit the display (asked 1920x1080)"), std::string::npos) << run.output;
}

} // namespace
