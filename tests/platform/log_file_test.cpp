// The log file beside the saved progress: bounded across runs and never written through a link.
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <string>

#include <sys/stat.h>

#include "platform/log.h"
#include "support/child_process.h"
#include "support/temp_dir.h"

namespace {

namespace fs = std::filesystem;
using platform::Log;
using testing_support::TempDir;

// Binary mode keeps the bytes exactly as stored, which the check on the final newline relies on. A
// file that cannot be opened reads as an empty string.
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
        // Living inside the loop body, each Log is destroyed before the next run opens the same
        // file, as when a program is restarted.
        Log log;
        log.setEcho(false);
        ASSERT_TRUE(log.setFile(file.string()));
        log.info("run " + std::to_string(run) + " begins");
        // 7000 lines of 200 characters come to at least 1,400,000 bytes a run, before anything the
        // log adds to a line.
        for (int i = 0; i < 7000; ++i) log.warning(line);
        log.info("run " + std::to_string(run) + " ends");
    }
    ASSERT_TRUE(fs::exists(file));
    EXPECT_LE(fs::file_size(file), static_cast<std::uintmax_t>(Log::kMaxFileBytes));
    // file_size() throws when the file is missing, so this line also proves that a rotation took
    // place.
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
    // Opening a FIFO for writing alone blocks until a reader appears, so a log that simply opened
    // the path could hang here.
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);

    for (const fs::path& target : {link, fifo}) {
        SCOPED_TRACE(target.filename().string());
        Log log;
        log.setEcho(false);
        EXPECT_FALSE(log.setFile(target.string()));
        EXPECT_TRUE(log.contains(platform::LogLevel::Error, "not writing to " + target.string()));
        // A refused file leaves the log usable: lines still go to memory and can be searched.
        log.info("a line that must stay in memory");
        EXPECT_TRUE(log.contains("a line that must stay in memory"));
    }
    EXPECT_EQ(readAll(victim), "precious\n");
    // The refusal must not swap the link for a regular file either.
    EXPECT_TRUE(fs::is_symlink(link));
}

// Five runs of 1.4 MiB each where "<file>.1" cannot be made: the file starts over instead of
// growing (35 MB after 5 runs before). A read-only folder counts only for an ordinary user.
TEST(LogFile, StaysUnderItsCapWhenTheOldLogCannotBeKept)
{
    const std::string line(200, 'x');
    // Two ways to make the rename to ".1" fail: a folder that already has that name, or a parent
    // folder that takes no new names.
    for (const bool readOnlyFolder : {false, true}) {
        SCOPED_TRACE(readOnlyFolder ? "read-only folder" : ".1 is a folder");
        TempDir dir{"velmora-log"};
        const fs::path file = dir / "velmora-parking.log";
        if (readOnlyFolder) {
            std::ofstream(file) << "an old line\n";
            // The file itself stays writable for everyone, so a run can still write into it; just
            // the folder refuses changes.
            fs::permissions(file, fs::perms::all);
            // The owner keeps full rights, so the limit binds only other users, which is why the
            // child switches user first.
            fs::permissions(dir.path(), fs::perms::owner_all | fs::perms::group_read | fs::perms::group_exec |
                                            fs::perms::others_read | fs::perms::others_exec);
        } else {
            // The inner folder makes ".1" non-empty, so a plain remove fails as well as a rename
            // over it.
            fs::create_directories(file.string() + ".1/inside");
        }
        // A separate process is used because the change of user must not affect the test itself.
        // _exit() skips destructors, so the child does not run the cleanup of the temporary folder
        // it shares with the parent. Status 3 means the user switch failed, 4 that the log refused
        // the file.
        testing_support::ReportingChild child([&](testing_support::ChildChannel& channel) {
            if (readOnlyFolder && !testing_support::becomeOrdinaryUser()) ::_exit(3);
            for (int run = 0; run < 5; ++run) {
                Log log;
                log.setEcho(false);
                if (!log.setFile(file.string())) ::_exit(4);
                for (int i = 0; i < 7000; ++i) log.warning(line);
                log.info("run " + std::to_string(run) + " ends");
            }
            channel.report(1);
        });
        int done = 0;
        // The report is sent after the fifth run, so receiving it shows that all runs finished;
        // the exit status then rules out an early end.
        ASSERT_TRUE(child.next(done));
        EXPECT_EQ(child.wait(), 0);
        EXPECT_LE(fs::file_size(file), static_cast<std::uintmax_t>(Log::kMaxFileBytes));
        const std::string kept = readAll(file);
        EXPECT_NE(kept.find("run 4 ends"), std::string::npos);
        EXPECT_NE(kept.find("this file starts over"), std::string::npos);
    }
}

TEST(LogFile, OneHugeLineIsCutNotKeptWhole)
{
    TempDir dir{"velmora-log"};
    const fs::path file = dir / "velmora-parking.log";
    Log log;
    log.setEcho(false);
    ASSERT_TRUE(log.setFile(file.string()));
    // A level name of 3 MB quoted in an error, ending in a character of two bytes.
    const std::string huge = std::string(3'000'000, 'n') + "\xc3\xa9";
    log.error("level 0 (\"" + huge + "\") is broken");
    log.info("the next line");
    const std::string& kept = log.lines().front().text;
    // The 40 bytes of slack leave room for the note that tells how much was cut.
    EXPECT_LE(kept.size(), Log::kMaxLineBytes + 40);
    EXPECT_NE(kept.find("more bytes)"), std::string::npos) << kept.substr(kept.size() - 60);
    // Twice the line limit has to hold both the shortened line and the short one after it, far
    // below the 3,000,000 bytes passed in.
    EXPECT_LE(fs::file_size(file), Log::kMaxLineBytes * 2);
    EXPECT_FALSE(fs::exists(file.string() + ".1")) << "one line does not rotate the file";
    EXPECT_NE(readAll(file).find("the next line"), std::string::npos);
}

} // namespace
