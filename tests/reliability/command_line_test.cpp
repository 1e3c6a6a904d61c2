// The executable refuses a bad command line before it creates or opens anything, and a run
// whose picture could not be written is a failed run.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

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
        {{"--headless", "--scene", "MapChoose", "--data-dir", fresh, "--screenshot", fresh + "/shot.png"},
         "the folder '" + fresh + "' does not exist"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.says);
        const auto run = testing_support::runProgram(VELMORA_GAME_EXE, c.args);
        EXPECT_EQ(run.exitCode, 2) << run.output;
        EXPECT_NE(run.output.find(c.says), std::string::npos) << run.output;
        EXPECT_FALSE(fs::exists(fresh)) << "a refused run created its data folder";
    }
}

TEST(CommandLine, AScreenshotThatCannotBeWrittenFailsTheRun)
{
    testing_support::TempDir dir{"velmora-cli"};
    const auto run = testing_support::runProgram(
        VELMORA_GAME_EXE, {"--headless", "--scene", "MapChoose", "--frames", "2", "--data-dir", dir.path().string(),
                           "--screenshot", "/dev/full"});
    EXPECT_EQ(run.exitCode, 1) << run.output;
    EXPECT_NE(run.output.find("screenshot failed: cannot write /dev/full"), std::string::npos) << run.output;
    EXPECT_EQ(run.output.find("screenshot: /dev/full"), std::string::npos) << "a failed write reported as written";
}

} // namespace
