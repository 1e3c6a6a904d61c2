// Progress handed out as a file and taken in on another device, on real SQLite files.
#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <string>

#include "platform/log.h"
#include "platform/store/progress_exchange.h"
#include "platform/store/saved_store.h"
#include "support/raw_db.h"
#include "support/temp_dir.h"

namespace {

namespace fs = std::filesystem;
using platform::SavedStore;
using testing_support::TempDir;

// Two folders stand for the two devices, and a third for the place where the file changes hands.
// The log belongs to the fixture, so the stores of both devices write to the same one.
class ProgressExchangeTest : public ::testing::Test {
protected:
    ProgressExchangeTest() { log.setEcho(false); }
    platform::Log log;
    TempDir phoneA, phoneB, files;
};

TEST_F(ProgressExchangeTest, AnExportedProgressIsTakenInWholeByAnotherDevice)
{
    const fs::path fileA = phoneA / "progress.db", fileB = phoneB / "progress.db";
    {
        auto a = SavedStore::open(fileA, log);
        a->setInt("Coins", 2620);
        a->setInt("CarLevelNum", 5);
        // Minus zero equals 0.0f in a comparison, so only the sign bit checked below can show that
        // the float crossed unchanged.
        a->setFloat("CarSeconds3", -0.0f);
        std::string error;
        ASSERT_TRUE(platform::exportProgress(*a, fileA, files / "out.db", error)) << error;
        EXPECT_GT(platform::progressFileBytes(fileA), 0u);
    }
    auto b = SavedStore::open(fileB, log);
    // Coins exists on both devices and Truck4 only here. A merge would also give Coins 2620, so it
    // is Truck4 falling from 3 to 0 that proves replacement.
    b->setInt("Coins", 10);
    b->setInt("Truck4", 3);
    const auto outcome = platform::importProgress(*b, fileB, files / "out.db", log);
    ASSERT_TRUE(outcome.imported) << outcome.reason;
    // The count covers the keys taken in: Coins, CarLevelNum and CarSeconds3.
    EXPECT_EQ(outcome.keys, 3u);
    EXPECT_EQ(b->getInt("Coins"), 2620);
    EXPECT_EQ(b->getInt("Truck4"), 0) << "the progress replaced is not mixed in";
    EXPECT_TRUE(std::signbit(b->getFloat("CarSeconds3")));
    // The store has to let go of the file first, because a second open of a held file gets a store
    // in memory only.
    b.reset();
    EXPECT_EQ(SavedStore::open(fileB, log)->getInt("CarLevelNum"), 5) << "saved, not only shown";
    // The progress replaced is kept beside the store.
    bool kept = false;
    for (const auto& e : fs::directory_iterator(phoneB.path()))
        kept |= e.path().filename().string().starts_with("progress.db.before-import-");
    EXPECT_TRUE(kept);
}

TEST_F(ProgressExchangeTest, AFileThatIsNotOursIsRefusedWithTheReasonAndNothingChanges)
{
    const fs::path store = phoneB / "progress.db";
    auto b = SavedStore::open(store, log);
    b->setInt("Coins", 1400);
    const fs::path otherShape = files / "other.db";
    // A sound SQLite file with a foreign table, so being a database is not enough to be accepted.
    testing_support::makeDatabase(otherShape, "CREATE TABLE scores (name TEXT, points INTEGER); INSERT INTO scores VALUES ('a', 1);");
    const fs::path empty = files / "empty.db";
    // Here the table has the right shape but no rows, which must give a reason of its own.
    testing_support::makeDatabase(empty, "CREATE TABLE progress (key TEXT PRIMARY KEY NOT NULL, type TEXT NOT NULL, value, bits INTEGER) WITHOUT ROWID;");
    std::ofstream(files / "notes.txt") << "my coins: 99999\n";
    // 4 MiB plus one byte, 4194305 in all. The bytes are no database either, yet the reason
    // expected is the size.
    std::ofstream(files / "big.db", std::ios::binary) << std::string((4u << 20) + 1, '\0');
    const std::pair<fs::path, const char*> cases[] = {
        {files / "notes.txt", "not a saved progress"}, {otherShape, "not a saved progress"},
        {empty, "holds no progress"}, {files / "big.db", "far more than a saved progress"},
        {files / "missing.db", "no file"}, {files.path(), "no file"},
    };
    for (const auto& [file, why] : cases) {
        // All six refusals go to one open store, so the value check after the loop covers every
        // one.
        const auto outcome = platform::importProgress(*b, store, file, log);
        EXPECT_FALSE(outcome.imported) << file;
        EXPECT_NE(outcome.reason.find(why), std::string::npos) << file << ": " << outcome.reason;
    }
    EXPECT_EQ(b->getInt("Coins"), 1400);
    for (const auto& e : fs::directory_iterator(phoneB.path()))
        EXPECT_FALSE(e.path().filename().string().starts_with("progress.db.before-import-")) << "nothing to keep aside";
}

TEST_F(ProgressExchangeTest, ProgressKeptOnlyInMemoryIsNotExported)
{
    auto memory = SavedStore::openInMemory(log);
    std::string error;
    // The path names a file that was never made, yet the reason must be about the store.
    EXPECT_FALSE(platform::exportProgress(*memory, phoneA / "progress.db", files / "out.db", error));
    EXPECT_NE(error.find("not kept in a file"), std::string::npos);
}

} // namespace
