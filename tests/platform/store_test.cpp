/*
 * Checks the saved store on real files: what survives reopening, what happens to damaged or
 * unusable files, and when writes move from SQLite's log into the main file. Most tests write
 * through one store, close it and read through a new one, so a value held only in memory cannot
 * pass. Closing first matters, because a file still held gives the next store memory only. Tests
 * that change user or process limits do so in a child process.
 */
#include <gtest/gtest.h>

#include <bit>
#include <climits>
#include <cstdint>
#include <fstream>
#include <functional>
#include <iterator>
#include <limits>
#include <csignal>
#include <random>
#include <stdexcept>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include "platform/log.h"
#include "platform/store/saved_store.h"
#include "support/child_process.h"
#include "support/temp_dir.h"
#include "support/test_engine.h"

namespace {

namespace fs = std::filesystem;
using platform::LogLevel;
using platform::SavedStore;
using testing_support::TempDir;

std::string readAll(const fs::path& p)
{
    std::ifstream in(p, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// The stream closes on return, so the bytes are in the file before a store opens it.
void writeAll(const fs::path& p, const std::string& bytes)
{
    std::ofstream out(p, std::ios::binary | std::ios::trunc);
    out << bytes;
}

// Matches by the start of the name only, since the store chooses the rest. Directories moved aside
// are listed too.
std::vector<fs::path> asideFiles(const fs::path& dir)
{
    std::vector<fs::path> out;
    for (const auto& e : fs::directory_iterator(dir))
        if (e.path().filename().string().starts_with("progress.db.corrupt-")) out.push_back(e.path());
    return out;
}

class FileStoreTest : public ::testing::Test {
protected:
    FileStoreTest() { log.setEcho(false); }
    std::unique_ptr<SavedStore> open() { return SavedStore::open(file, log); }
    // The old store lets go of the file first: two open at once are two copies of the game.
    void reopen(std::unique_ptr<SavedStore>& store)
    {
        store.reset();
        store = open();
    }

    // The order of these members matters: file is built from dir.
    TempDir dir{"velmora-store"};
    fs::path file = dir / "progress.db";
    platform::Log log;
};

TEST_F(FileStoreTest, EveryValueSurvivesReopeningBitForBit)
{
    // A NaN is unequal even to itself, so these two are given as bits and every float is compared
    // as bits below.
    const float quietNan = std::bit_cast<float>(0x7fc01234u);
    const float signallingNan = std::bit_cast<float>(0xff800001u);
    const std::vector<float> floats = {0.0f, -0.0f, 59.999996f, std::numeric_limits<float>::denorm_min(),
                                       std::numeric_limits<float>::max(), -std::numeric_limits<float>::infinity(),
                                       std::numeric_limits<float>::infinity(), quietNan, signallingNan};
    const std::vector<int> ints = {0, 1, -1, 3, 1400, INT_MIN, INT_MAX};
    {
        auto store = open();
        ASSERT_TRUE(store->persistent());
        for (std::size_t i = 0; i < floats.size(); ++i) store->setFloat("CarSeconds" + std::to_string(i), floats[i]);
        for (std::size_t i = 0; i < ints.size(); ++i) store->setInt("Car" + std::to_string(i), ints[i]);
        store->setInt("Coins", 5);
        store->setInt("Coins", 15400); // the last write wins
    }
    auto store = open();
    ASSERT_TRUE(store->persistent());
    for (std::size_t i = 0; i < floats.size(); ++i)
        EXPECT_EQ(std::bit_cast<std::uint32_t>(store->getFloat("CarSeconds" + std::to_string(i))),
                  std::bit_cast<std::uint32_t>(floats[i]))
            << "float " << i;
    for (std::size_t i = 0; i < ints.size(); ++i) EXPECT_EQ(store->getInt("Car" + std::to_string(i)), ints[i]);
    EXPECT_EQ(store->getInt("Coins"), 15400);
    EXPECT_EQ(log.errorCount(), 0u);
}

// The same rules in memory and on file, before and after reopening.
TEST_F(FileStoreTest, KeyHoldsOneTypeAndAbsentReadsZero)
{
    // Index 1 is the store on file, and only that one is reopened below. Reopening in the memory
    // round would swap in a file store without the values.
    std::vector<std::function<std::unique_ptr<SavedStore>()>> makers = {
        [&] { return SavedStore::openInMemory(log); }, [&] { return open(); }};
    for (std::size_t m = 0; m < makers.size(); ++m) {
        SCOPED_TRACE(m == 0 ? "memory" : "file");
        auto store = makers[m]();
        EXPECT_EQ(store->getInt("FirstRun"), 0);
        EXPECT_EQ(std::bit_cast<std::uint32_t>(store->getFloat("CarMinutes0")), 0u); // +0.0, not -0.0
        EXPECT_EQ(store->getInt(""), 0);

        store->setInt("Coins", 1400);
        store->setFloat("CarMinutes3", 1.5f);
        EXPECT_EQ(store->getFloat("Coins"), 0.0f);
        EXPECT_EQ(store->getInt("CarMinutes3"), 0);
        EXPECT_EQ(store->getInt("coins"), 0) << "keys are case-sensitive";

        // Writing the other type replaces the value and its type.
        store->setFloat("Coins", 2.5f);
        store->setInt("CarMinutes3", 7);
        if (m == 1) reopen(store);
        EXPECT_EQ(store->getInt("Coins"), 0);
        EXPECT_EQ(store->getFloat("Coins"), 2.5f);
        EXPECT_EQ(store->getInt("CarMinutes3"), 7);
        EXPECT_EQ(store->getFloat("CarMinutes3"), 0.0f);

        store->deleteAll();
        if (m == 1) reopen(store);
        EXPECT_EQ(store->getFloat("Coins"), 0.0f);
        EXPECT_EQ(store->getInt("CarMinutes3"), 0);
        store->setInt("Car0", 3); // the store goes on after a wipe
        if (m == 1) reopen(store);
        EXPECT_EQ(store->getInt("Car0"), 3);
    }
}

TEST_F(FileStoreTest, DamagedFileIsMovedAsideAndAFreshStoreBegins)
{
    struct Damage {
        const char* name;
        std::function<std::string(const std::string&)> apply;
    };
    // Each case turns the bytes of a good file into those of a bad one, from a cut in mid page to
    // something that was never a database.
    const std::vector<Damage> cases = {
        {"truncated", [](const std::string& good) { return good.substr(0, good.size() / 2 + 100); }},
        {"random bytes",
         [](const std::string& good) {
             // The fixed seed gives the same bytes on every run.
             std::mt19937 rng(7);
             std::string bytes(good.size(), '\0');
             for (char& c : bytes) c = static_cast<char>(rng());
             return bytes;
         }},
        {"pages overwritten",
         [](const std::string& good) {
             std::string bytes = good;
             // The first 4096 bytes stay whole, SQLite's header among them. The file still looks
             // like a database from its start, and the damage shows only further in.
             for (std::size_t i = 4096; i < bytes.size(); i += 3) bytes[i] = '\x5a';
             return bytes;
         }},
        {"text file", [](const std::string&) { return std::string("Coins=1400\n"); }},
    };
    for (const Damage& d : cases) {
        SCOPED_TRACE(d.name);
        // A folder for each case, so that exactly one file set aside can be expected.
        TempDir caseDir{"velmora-store"};
        const fs::path db = caseDir / "progress.db";
        {
            auto store = SavedStore::open(db, log);
            // Enough keys to carry the file past its first 4096 bytes, which the overwritten pages
            // need.
            for (int i = 0; i < 400; ++i) store->setInt("Truck" + std::to_string(i), 3);
        }
        const std::string damaged = d.apply(readAll(db));
        writeAll(db, damaged);
        // Drops what earlier opens logged, so the messages checked below come from opening the
        // damaged file.
        log.clear();

        auto store = SavedStore::open(db, log);
        EXPECT_TRUE(store->persistent());
        EXPECT_TRUE(log.contains(LogLevel::Error, "is damaged")) << (log.lines().empty() ? "" : log.lines()[0].text);
        EXPECT_EQ(store->getInt("Truck1"), 0);
        const auto aside = asideFiles(caseDir.path());
        ASSERT_EQ(aside.size(), 1u);
        EXPECT_EQ(readAll(aside[0]), damaged) << "the damaged file is kept as it was";
        EXPECT_TRUE(log.contains(aside[0].string()));

        // The fresh store must be a working file store, so a value has to survive another
        // reopening.
        store->setInt("FirstRun", 3);
        store.reset();
        store = SavedStore::open(db, log);
        EXPECT_EQ(store->getInt("FirstRun"), 3);
    }
}

TEST_F(FileStoreTest, DirectoryInPlaceOfTheFileIsMovedAside)
{
    fs::create_directory(file);
    // The file inside shows later that the directory was moved with its contents and not emptied.
    writeAll(file / "keep.txt", "mine");

    auto store = open();
    EXPECT_TRUE(store->persistent());
    EXPECT_TRUE(log.contains(LogLevel::Error, "is not a file"));
    const auto aside = asideFiles(dir.path());
    ASSERT_EQ(aside.size(), 1u);
    EXPECT_EQ(readAll(aside[0] / "keep.txt"), "mine");
    store->setInt("Coins", 9);
    reopen(store);
    EXPECT_EQ(store->getInt("Coins"), 9);
}

TEST_F(FileStoreTest, UnusablePlaceRunsInMemoryAndSaysSo)
{
    // A plain file stands where the parent folder would be, so no folder can be made there.
    writeAll(dir / "blocker", "a file where the data folder should be");
    auto store = SavedStore::open(dir / "blocker" / "progress.db", log);
    EXPECT_FALSE(store->persistent());
    EXPECT_TRUE(log.contains(LogLevel::Error, "stays in memory"));
    store->setInt("Coins", 4);
    EXPECT_EQ(store->getInt("Coins"), 4);
}

TEST_F(FileStoreTest, UnreadableFileIsMovedAside)
{
    { open()->setInt("Coins", 1); }
    fs::permissions(file, fs::perms::none);
    // Moving a file aside needs write access to its folder, not to the file. The child may be
    // another user than the folder's owner, so the folder is opened to everyone.
    fs::permissions(dir.path(), fs::perms::all); // the ordinary user's own folder
    // Root reads every file: the store opens as an ordinary user, in a child.
    testing_support::ReportingChild child([&](testing_support::ChildChannel& channel) {
        // Leaving here sends no report, so the parent fails at next() and not with a misleading
        // code.
        if (!testing_support::becomeOrdinaryUser()) ::_exit(20);
        auto store = open();
        // Two bits in one number: 0 when both checks hold, 3 when both fail.
        channel.report((store->persistent() ? 0 : 1) | (log.contains(LogLevel::Error, "cannot be read (") ? 0 : 2));
    });
    int code = -1;
    ASSERT_TRUE(child.next(code));
    EXPECT_EQ(code, 0) << "1 not a file store, 2 no log line";
    EXPECT_EQ(child.wait(), 0);
    EXPECT_EQ(asideFiles(dir.path()).size(), 1u);
}

TEST_F(FileStoreTest, SecondCopyOfTheGameLeavesTheFileAlone)
{
    auto first = open();
    first->setInt("Coins", 1400);

    // Its own log, so the message can only have come from the second store.
    platform::Log secondLog;
    secondLog.setEcho(false);
    auto second = SavedStore::open(file, secondLog);
    EXPECT_FALSE(second->persistent());
    EXPECT_TRUE(secondLog.contains(LogLevel::Error, "in use by another running copy"));
    EXPECT_TRUE(asideFiles(dir.path()).empty()) << "a locked file is not damaged";
    // This value lives in the second store's memory. It must not reach the file when that store
    // closes after the first.
    second->setInt("Coins", 1);

    first->setInt("Coins", 2800);
    first.reset();
    second.reset();
    EXPECT_EQ(open()->getInt("Coins"), 2800);
}

// What a checkpoint folded in is in the main file alone, without the log beside it.
int coinsInMainFileOnly(const fs::path& file, platform::Log& log)
{
    // Only the main file is copied, to a folder of its own, so SQLite finds no log there to
    // replay. The result is 0 while Coins has not been folded in.
    TempDir copyDir{"velmora-store"};
    fs::copy_file(file, copyDir / "progress.db");
    return SavedStore::open(copyDir / "progress.db", log)->getInt("Coins");
}

TEST_F(FileStoreTest, LogGrowsDuringPlayAndEmptiesAtCheckpoint)
{
    const fs::path wal = dir / "progress.db-wal";
    auto store = open();
    // More commits than SQLite's automatic checkpoint would allow (1000 pages of the log).
    for (int i = 0; i < 1500; ++i) store->setInt("Coins", i);
    ASSERT_TRUE(fs::exists(wal));
    // The size shows only that the log grew, as SQLite does not shrink it after an ordinary
    // checkpoint. The copy of the main file below shows that none took place.
    EXPECT_GT(fs::file_size(wal), 1000u * 1024u);
    EXPECT_EQ(coinsInMainFileOnly(file, log), 0) << "nothing was checkpointed during play";

    store->checkpoint();
    // Folding the pages in would leave the log at its old length, so it must have been cut short
    // as well.
    EXPECT_LT(fs::file_size(wal), 4096u);
    EXPECT_EQ(coinsInMainFileOnly(file, log), 1499);
    store.reset();
    EXPECT_EQ(open()->getInt("Coins"), 1499);
}

TEST_F(FileStoreTest, SceneLoadCheckpoints)
{
    testing_support::TestEngine t;
    t->setStore(open());
    t->scenes().registerScene("Empty", [](platform::Scene&) {});
    t.store().setInt("Coins", 10);
    // The value is still in the log alone here, so finding 10 in the main file afterward is the
    // work of the scene load.
    EXPECT_EQ(coinsInMainFileOnly(file, log), 0);
    t->scenes().loadScene("Empty");
    t.step();
    EXPECT_EQ(coinsInMainFileOnly(file, log), 10);
    EXPECT_EQ(t.store().getInt("Coins"), 10);
}

// Runs in a child: a file size limit makes the log's growth fail part way through a level.
int writeThroughAFullDisk(const fs::path& file)
{
    // By default this signal ends the process. Ignored, it lets the write fail with an error that
    // the store can handle.
    std::signal(SIGXFSZ, SIG_IGN);
    platform::Log log;
    log.setEcho(false);
    auto store = SavedStore::open(file, log);
    store->checkpoint();
    rlimit limit{};
    getrlimit(RLIMIT_FSIZE, &limit);
    const rlim_t unlimited = limit.rlim_cur;
    // Only the soft limit drops, to 65536 bytes. The hard limit stays, so an ordinary process may
    // raise the soft one again.
    limit.rlim_cur = 64 * 1024;
    // Checks in the child cannot fail the parent's test, so each step returns a number of its own,
    // which becomes the exit status.
    if (setrlimit(RLIMIT_FSIZE, &limit) != 0) return 10;
    for (int i = 0; i < 200; ++i) store->setInt("Level" + std::to_string(i), i);
    // Level199 is the last key written, so the log is still full at the end of the loop.
    if (!log.contains(LogLevel::Error, "could not save 'Level199'")) return 11;
    if (store->getInt("Level199") != 199) return 12; // the game goes on with what it wrote

    limit.rlim_cur = unlimited;
    if (setrlimit(RLIMIT_FSIZE, &limit) != 0) return 13;
    store->checkpoint(); // the next scene load
    if (!log.contains("now saved")) return 14;
    store.reset();
    // Read from the file by a new store, so the writes that failed must have been saved along with
    // the early ones that fitted.
    store = SavedStore::open(file, log);
    for (int i = 0; i < 200; ++i)
        if (store->getInt("Level" + std::to_string(i)) != i) return 15;
    return 0;
}

TEST_F(FileStoreTest, WritesThatFailAreKeptAndSavedAtTheNextSceneLoad)
{
    // The size limit and the ignored signal hold for a whole process, so a child takes them on and
    // the other tests are untouched.
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    // _exit skips destructors and exit handlers, so the child neither removes the folder shared
    // with the parent nor runs on into other tests.
    if (child == 0) _exit(writeThroughAFullDisk(file));
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0) << "step that failed: see writeThroughAFullDisk";
}

// A change of several keys is all or nothing, in memory as in the file, nested or not.
TEST_F(FileStoreTest, TransactionThatThrowsKeepsNoneOfItsWrites)
{
    auto onFile = open();
    auto memory = SavedStore::openInMemory(log);
    // Both kinds of store go through the same steps, so memory cannot behave differently from the
    // file.
    for (SavedStore* store : {onFile.get(), memory.get()}) {
        SCOPED_TRACE(store->persistent() ? "file" : "memory");
        store->setInt("Coins", 500);
        EXPECT_THROW(store->transaction([&] {
            store->setInt("Bus1", 3);
            // The inner transaction ends normally before the outer one throws. Its write must be
            // undone all the same, so Coins reads 500 again and not 0.
            store->transaction([&] { store->setInt("Coins", 0); });
            throw std::runtime_error("a scene fault half way");
        }),
                     std::runtime_error);
        EXPECT_EQ(store->getInt("Bus1"), 0);
        EXPECT_EQ(store->getInt("Coins"), 500);
        // The same store is used after the rollback, which must not leave a transaction open.
        store->transaction([&] {
            store->setInt("Bus1", 3);
            store->setInt("Coins", 100);
        });
        EXPECT_EQ(store->getInt("Bus1"), 3);
    }
    reopen(onFile);
    EXPECT_EQ(onFile->getInt("Bus1"), 3);
    EXPECT_EQ(onFile->getInt("Coins"), 100);
    // An exception from the caller's own code is not logged as a fault of the store.
    EXPECT_EQ(log.errorCount(), 0u);
}

} // namespace
