#include <gtest/gtest.h>

#include <csignal>
#include <sys/wait.h>
#include <unistd.h>

#include "platform/log.h"
#include "platform/store/saved_store.h"
#include "support/temp_dir.h"

namespace {

namespace fs = std::filesystem;
using platform::SavedStore;

// Runs in the forked child: writes until killed, reporting each write once set...() returned.
[[noreturn]] void writeUntilKilled(const fs::path& file, int reportFd)
{
    platform::Log log;
    log.setEcho(false);
    auto store = SavedStore::open(file, log);
    if (!store->persistent()) _exit(3);
    for (int i = 0;; ++i) {
        store->setInt("Level" + std::to_string(i), i);
        store->setFloat("CarSeconds" + std::to_string(i % 50), static_cast<float>(i) + 0.25f);
        store->setInt("Coins", i);
        if (::write(reportFd, &i, sizeof i) != static_cast<ssize_t>(sizeof i)) _exit(4);
    }
}

// Reads whole reports; false at end of stream.
bool readReport(int fd, int& value)
{
    char* out = reinterpret_cast<char*>(&value);
    std::size_t got = 0;
    while (got < sizeof value) {
        const ssize_t n = ::read(fd, out + got, sizeof value - got);
        if (n <= 0) return false;
        got += static_cast<std::size_t>(n);
    }
    return true;
}

TEST(StoreKill, KilledWriterLosesNothingItReported)
{
    testing_support::TempDir dir{"velmora-kill"};
    const fs::path file = dir / "progress.db";

    for (int round = 0; round < 3; ++round) {
        SCOPED_TRACE("round " + std::to_string(round));
        int fds[2];
        ASSERT_EQ(::pipe(fds), 0);
        const pid_t child = ::fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            ::close(fds[0]);
            writeUntilKilled(file, fds[1]);
        }
        ::close(fds[1]);

        // Let it get well into its loop (a different depth each round), then kill it mid-write.
        int last = -1;
        int value = 0;
        const int killAfter = 200 + 150 * round;
        while (last < killAfter && readReport(fds[0], value)) last = value;
        ::kill(child, SIGKILL);
        while (readReport(fds[0], value)) last = value; // reports already in the pipe count too
        ::close(fds[0]);
        int status = 0;
        ASSERT_EQ(::waitpid(child, &status, 0), child);
        ASSERT_TRUE(WIFSIGNALED(status)) << "writer exited early with " << WEXITSTATUS(status);
        ASSERT_GE(last, killAfter);

        platform::Log log;
        log.setEcho(false);
        auto store = SavedStore::open(file, log);
        ASSERT_TRUE(store->persistent());
        EXPECT_EQ(log.errorCount(), 0u) << "the file passes its integrity check";
        for (int i = 0; i <= last; ++i) ASSERT_EQ(store->getInt("Level" + std::to_string(i)), i) << "Level" << i;
        EXPECT_GE(store->getInt("Coins"), last);
        EXPECT_GE(store->getFloat("CarSeconds" + std::to_string(last % 50)), static_cast<float>(last) + 0.25f);
    }
    for (const auto& e : fs::directory_iterator(dir.path()))
        EXPECT_FALSE(e.path().filename().string().starts_with("progress.db.corrupt-")) << e.path();
}

} // namespace
