/*
 * Kills a process in the middle of its writes and checks that every write it reported is in the
 * file. The child writes three keys per turn and then reports the turn's number; the parent kills
 * it, collects the last number and reopens the store. All rounds share one file, so later writers
 * start from what a killed one left.
 */
#include <gtest/gtest.h>

#include <csignal>
#include <sys/wait.h>
#include <unistd.h>

#include "platform/log.h"
#include "platform/store/saved_store.h"
#include "support/child_process.h"
#include "support/temp_dir.h"

namespace {

namespace fs = std::filesystem;
using platform::SavedStore;
using testing_support::ChildChannel;
using testing_support::ReportingChild;

// Runs in the forked child: writes until killed, reporting each write once set...() returned.
void writeUntilKilled(const fs::path& file, ChildChannel& channel)
{
    platform::Log log;
    log.setEcho(false);
    auto store = SavedStore::open(file, log);
    // The parent sees this as a normal exit with status 3 and fails the round, since a store in
    // memory would prove nothing.
    if (!store->persistent()) _exit(3);
    for (int i = 0;; ++i) {
        store->setInt("Level" + std::to_string(i), i);
        store->setFloat("CarSeconds" + std::to_string(i % 50), static_cast<float>(i) + 0.25f);
        store->setInt("Coins", i);
        // The report comes after all three writes, so number i vouches for each of them.
        channel.report(i);
    }
}

TEST(StoreKill, KilledWriterLosesNothingItReported)
{
    testing_support::TempDir dir{"velmora-kill"};
    const fs::path file = dir / "progress.db";

    for (int round = 0; round < 3; ++round) {
        SCOPED_TRACE("round " + std::to_string(round));
        ReportingChild child([&](ChildChannel& channel) { writeUntilKilled(file, channel); });

        // Let it get well into its loop (a different depth each round), then kill it mid-write.
        int last = -1;
        const int killAfter = 200 + 150 * round;
        child.waitFor(killAfter, last);
        last = child.killAndDrain(last); // reports already in the pipe count too
        const int status = child.wait();
        ASSERT_TRUE(WIFSIGNALED(status)) << "writer exited early with " << WEXITSTATUS(status);
        ASSERT_GE(last, killAfter);

        platform::Log log;
        log.setEcho(false);
        auto store = SavedStore::open(file, log);
        ASSERT_TRUE(store->persistent());
        EXPECT_EQ(log.errorCount(), 0u) << "the file passes its integrity check";
        for (int i = 0; i <= last; ++i) ASSERT_EQ(store->getInt("Level" + std::to_string(i)), i) << "Level" << i;
        // At least, not equal: the writer may have saved another turn before it died without
        // reporting it.
        EXPECT_GE(store->getInt("Coins"), last);
        EXPECT_GE(store->getFloat("CarSeconds" + std::to_string(last % 50)), static_cast<float>(last) + 0.25f);
    }
    for (const auto& e : fs::directory_iterator(dir.path()))
        EXPECT_FALSE(e.path().filename().string().starts_with("progress.db.corrupt-")) << e.path();
}

} // namespace
