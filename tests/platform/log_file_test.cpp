// The log file beside the saved progress: bounded across runs and never written through a link.
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <string>

#include <sys/stat.h>

#include "platform/log.h"
#include "support/temp_dir.h"

namespace {

namespace fs = std::filesystem;
using platform::Log;
using testing_support::TempDir;

std::string readAll(const fs::path& p)
{
    std::ifstream in(p, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

TEST(LogFile, RunAfterRunStaysUnderItsCapWithOneRotatedFile)
{
    TempDir dir{"velmora-log"};
    const fs::path file = dir / "velmora-parking.log";
    const std::string line(200, 'x');
    // Three runs that each write more than the cap (a visit to a folder of 5,000 bad files).
    for (int run = 0; run < 3; ++run) {
        Log log;
        log.setEcho(false);
        ASSERT_TRUE(log.setFile(file.string()));
        log.info("run " + std::to_string(run) + " begins");
        for (int i = 0; i < 7000; ++i) log.warning(line);
        log.info("run " + std::to_string(run) + " ends");
    }
    ASSERT_TRUE(fs::exists(file));
    EXPECT_LE(fs::file_size(file), static_cast<std::uintmax_t>(Log::kMaxFileBytes));
    EXPECT_LE(fs::file_size(file.string() + ".1"), static_cast<std::uintmax_t>(Log::kMaxFileBytes));
    EXPECT_FALSE(fs::exists(file.string() + ".2"));
    EXPECT_NE(readAll(file).find("run 2 ends"), std::string::npos) << "the newest lines are kept";
    const std::string last = readAll(file);
    EXPECT_EQ(last.back(), '\n') << "lines are whole";
}

TEST(LogFile, LinkOrFifoInItsPlaceIsNeverWritten)
{
    TempDir dir{"velmora-log"};
    const fs::path victim = dir / "someone-elses.txt";
    std::ofstream(victim) << "precious\n";
    const fs::path link = dir / "velmora-parking.log";
    fs::create_symlink(victim, link);
    const fs::path fifo = dir / "fifo.log";
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);

    for (const fs::path& target : {link, fifo}) {
        SCOPED_TRACE(target.filename().string());
        Log log;
        log.setEcho(false);
        EXPECT_FALSE(log.setFile(target.string()));
        EXPECT_TRUE(log.contains(platform::LogLevel::Error, "not writing to " + target.string()));
        log.info("a line that must stay in memory");
        EXPECT_TRUE(log.contains("a line that must stay in memory"));
    }
    EXPECT_EQ(readAll(victim), "precious\n");
    EXPECT_TRUE(fs::is_symlink(link));
}

} // namespace
