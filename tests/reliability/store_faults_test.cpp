// What the data folder may hold besides a healthy store: a good file this user may not write, a
// log another database left beside it, links, and several copies of the game starting on a
// damaged file at once. The player's progress is never moved aside, replaced or lost.
#include <gtest/gtest.h>

#include <chrono>
#include <fstream>
#include <iterator>
#include <random>
#include <string>
#include <vector>

#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include "support/file_bytes.h"
#include "platform/log.h"
#include "platform/store/saved_store.h"
#include "support/child_process.h"
#include "support/disk_game.h"
#include "support/raw_db.h"
#include "support/temp_dir.h"

namespace {

namespace fs = std::filesystem;
using testing_support::readFile;
using testing_support::writeFile;
using platform::LogLevel;
using testing_support::DiskGame;
using testing_support::kPlayedCoins;
using testing_support::writePlayedStore;

// Files in `dir` whose name starts with `prefix`, log companions left out.
std::vector<fs::path> filesNamed(const fs::path& dir, const std::string& prefix)
{
    // Directory iteration has no fixed order, so the list is unsorted: callers take element 0
    // after asserting that there is exactly one, or loop over the whole list.
    std::vector<fs::path> out;
    for (const auto& e : fs::directory_iterator(dir)) {
        const std::string name = e.path().filename().string();
        // A database and its log count as one entry here. With "x" and "x-wal" in the folder the
        // result holds just "x", so the sizes checked below are numbers of sets, and a log without
        // its database does not show up at all.
        if (name.starts_with(prefix) && !name.ends_with("-wal") && !name.ends_with("-shm")) out.push_back(e.path());
    }
    return out;
}

// ---- A good file that cannot be written ----

struct ReadOnlyCase {
    // Becomes the suffix of the generated test name, so it may hold no spaces or punctuation that
    // gtest rejects.
    const char* name;
    // These two are what the access callback answers for the store file and its folder; the real
    // modes on disk are left as they are.
    bool fileWritable;
    bool folderWritable;
};

class ReadOnlyStore : public ::testing::TestWithParam<ReadOnlyCase> {};

// File modes mean nothing to root, so the store is told what it may write; the file is real.
TEST_P(ReadOnlyStore, ShowsTheProgressSavesNothingAndMovesNothing)
{
    // All three parameter sets expect the same outcome. FolderReadOnly is the less obvious one:
    // SQLite creates its log beside the database, so a writable file in a closed folder still
    // cannot be saved to in the normal way.
    const ReadOnlyCase c = GetParam();
    testing_support::TempDir dir{"velmora-readonly"};
    const fs::path file = dir / "progress.db";
    writePlayedStore(file);
    // Taken before the store is opened and compared after it is closed, so a change made by the
    // open, the writes or the close would show.
    const std::string before = readFile(file);

    // Answers by path: the store file, then its parent folder, and true for anything else. The
    // lambda refers to `c` and `file`, which outlive the store.
    platform::StoreAccess access{[&](const fs::path& p) {
        return p == file ? c.fileWritable : p == file.parent_path() ? c.folderWritable : true;
    }};
    platform::Log log;
    log.setEcho(false);
    auto store = platform::SavedStore::open(file, log, access);
    EXPECT_EQ(store->getInt("Coins"), kPlayedCoins);
    EXPECT_EQ(store->getInt("CarColor7"), 7);
    EXPECT_FALSE(store->persistent());
    EXPECT_FALSE(store->notice().empty()) << "the player is told that nothing is saved";
    EXPECT_EQ(log.errorCount(), 1u);
    EXPECT_TRUE(log.contains(LogLevel::Error, "cannot be written")) << log.lines().back().text;
    EXPECT_TRUE(log.contains("its progress is shown"));
    // Both ways of writing, a single set and a transaction, have to be accepted without a file
    // behind them. The value read back is 1, while the file on disk must still hold the played
    // coins.
    store->setInt("Coins", 1);
    store->transaction([&] { store->setInt("Bus1", 3); });
    EXPECT_EQ(store->getInt("Coins"), 1) << "the game goes on with what it wrote";
    // Closed before the folder is examined, because closing is when a store folds its log into the
    // file. A stray write at that point would be caught by the byte comparison.
    store.reset();

    EXPECT_TRUE(filesNamed(dir.path(), "progress.db.corrupt-").empty()) << "a good file is never moved aside";
    EXPECT_EQ(readFile(file), before);
    EXPECT_FALSE(fs::exists(file.string() + "-wal"));
}

// The pair with both writable is left out, since such a store saves and would fail the
// expectations above.
INSTANTIATE_TEST_SUITE_P(Cases, ReadOnlyStore,
                         ::testing::Values(ReadOnlyCase{"FileReadOnly", false, true},
                                           ReadOnlyCase{"FolderReadOnly", true, false},
                                           ReadOnlyCase{"Both", false, false}),
                         [](const auto& p) { return std::string(p.param.name); });

// The same with the system's own answer: as an ordinary user (root drops to one in a child), a
// store left owned by root after one run under sudo, in the user's folder and in a root folder.
TEST(ReadOnlyStoreAsUser, FileLeftOwnedByRootIsShownNotMoved)
{
    // With the folder open, the system lets the user rename or delete a file owned by somebody
    // else, so nothing but the store's own restraint keeps it in place. With the folder closed,
    // the system forbids that as well.
    for (const bool folderOpen : {true, false}) {
        SCOPED_TRACE(folderOpen ? "folder writable by the user" : "folder owned by root too");
        testing_support::TempDir dir{"velmora-sudo"};
        const fs::path file = dir / "progress.db";
        writePlayedStore(file);
        const std::string before = readFile(file);
        using fs::perms;
        const perms readOnlyFolder = perms::owner_read | perms::owner_exec | perms::group_read | perms::group_exec |
                                     perms::others_read | perms::others_exec;
        // The modes change after the played store is written and read, and before the child
        // starts. The closed folder keeps its execute bits, without which the user could not even
        // reach the file to read it.
        fs::permissions(dir.path(), folderOpen ? perms::all : readOnlyFolder);
        fs::permissions(file, perms::owner_read | perms::group_read | perms::others_read);

        // Rights are dropped in a child so that the test process keeps its own for the checks and
        // the clean-up that follow.
        testing_support::ReportingChild child([&](testing_support::ChildChannel& channel) {
            if (!testing_support::becomeOrdinaryUser()) ::_exit(20);
            DiskGame game(dir.path());
            game.open("MapChoose");
            // One bit for each fault, so a single number can report several: 5 would mean that the
            // store claims to save (1) and shows no notice (4).
            int code = 0;
            if (game.t.store().persistent()) code |= 1;
            if (game.t.store().getInt("Coins") != kPlayedCoins) code |= 2;
            if (game.t.store().notice().empty()) code |= 4;
            if (!game.t.log().contains(LogLevel::Error, "cannot be written")) code |= 8;
            if (!game.t.scene().find("MenuCanvas/SaveNotice")) code |= 16;
            channel.report(code);
        });
        // Starts at a value the child does not report, so a missing report cannot pass for the
        // fault-free 0.
        int code = -1;
        ASSERT_TRUE(child.next(code));
        EXPECT_EQ(code, 0) << "1 writes, 2 coins lost, 4 no notice, 8 no log line, 16 not on the map screen";
        EXPECT_EQ(child.wait(), 0);
        EXPECT_TRUE(filesNamed(dir.path(), "progress.db.corrupt-").empty());
        EXPECT_EQ(readFile(file), before);
    }
}

// ---- A log beside the file ----

TEST(LogBesideTheStore, AnotherDatabasesLogIsKeptAsideAndNeverReplayed)
{
    // The cases need different evidence. Pages of 4096 bytes give the first log away by size
    // alone; at 1024 the size fits, and what tells it apart is the table that replaying it would
    // create.
    struct Foreign {
        const char* name;
        int pageSize;
        const char* why;
    };
    for (const Foreign& f : {Foreign{"pages of another size", 4096, "its pages are 4096 bytes"},
                             Foreign{"same page size, its own tables", 1024, "replaying it makes table 'accounts'"}}) {
        SCOPED_TRACE(f.name);
        testing_support::TempDir dir{"velmora-wal"};
        const fs::path file = dir / "progress.db";
        writePlayedStore(file);
        const std::string database = readFile(file);
        const fs::path otherLog = testing_support::makeDatabaseWithLog(
            dir / "other.db", f.pageSize,
            "CREATE TABLE accounts (id INTEGER PRIMARY KEY, name TEXT); INSERT INTO accounts VALUES (1, 'x');");
        const std::string foreignLog = readFile(otherLog);
        // SQLite finds a log by its name, the database's path plus "-wal". Under this name the
        // foreign log looks as if it belonged to the player's store.
        fs::copy_file(otherLog, file.string() + "-wal");

        {
            // The inner scope closes the game before the file is inspected, so the checks after it
            // see the store as it was left on disk.
            DiskGame game(dir.path());
            game.open("MapChoose");
            EXPECT_TRUE(game.t.store().persistent());
            EXPECT_EQ(game.t.store().getInt("Coins"), kPlayedCoins) << "the player's keys are all there";
            const auto errors = game.errors();
            ASSERT_EQ(errors.size(), 1u);
            EXPECT_NE(errors[0].find("was not written by this game (" + std::string(f.why)), std::string::npos)
                << errors[0];
            const auto kept = filesNamed(dir.path(), "progress.db.before-log-");
            ASSERT_EQ(kept.size(), 1u);
            EXPECT_NE(errors[0].find("kept as " + kept[0].string()), std::string::npos) << errors[0];
            // The copy must be the database as it was before the open, and the log beside it must
            // carry the matching name, so that the two still form a pair.
            EXPECT_EQ(readFile(kept[0]), database);
            EXPECT_EQ(readFile(kept[0].string() + "-wal"), foreignLog);
        }
        const auto raw = testing_support::inspectReadOnly(file);
        EXPECT_EQ(raw.integrity, "ok");
        // No 'accounts' table: a replay of the foreign log into the real store would have left one
        // here.
        EXPECT_EQ(raw.tables, (std::vector<std::string>{"progress", "store_info"}));
    }
}

// A copy of the game killed with "Coins" 777 in its log and not yet in the file.
void killWithLogLeft(const fs::path& file)
{
    // The child reports after its last write and then sleeps, so the kill cannot arrive before 777
    // is in the log. Being killed, it does not run the store's destructor, which would have folded
    // the log into the file.
    testing_support::ReportingChild child([&](testing_support::ChildChannel& channel) {
        platform::Log log;
        log.setEcho(false);
        auto store = platform::SavedStore::open(file, log);
        store->setInt("Coins", 5);
        // Puts 5 into the file itself. A later open that reads 777 has therefore replayed the log,
        // while one that reads 5 has dropped it.
        store->checkpoint();
        store->setInt("Coins", 777); // only in the log when the kill comes
        channel.report(1);
        ::pause();
    });
    int ready = 0;
    ASSERT_TRUE(child.next(ready));
    child.killAndDrain(ready);
    child.wait();
    // Checks the set-up: with an empty log the callers would have nothing to replay.
    ASSERT_GT(fs::file_size(file.string() + "-wal"), 0u);
}

TEST(LogBesideTheStore, OurOwnLogIsReplayedAndNoCopyStays)
{
    testing_support::TempDir dir{"velmora-ourlog"};
    const fs::path file = dir / "progress.db";
    killWithLogLeft(file);

    platform::Log log;
    log.setEcho(false);
    auto store = platform::SavedStore::open(file, log);
    EXPECT_EQ(store->getInt("Coins"), 777);
    EXPECT_EQ(log.errorCount(), 0u);
    EXPECT_TRUE(filesNamed(dir.path(), "progress.db.corrupt-").empty());
    EXPECT_TRUE(filesNamed(dir.path(), "progress.db.before-log-").empty()) << "the copies go once the log is ours";
}

// Opens killed during their replay leave their copies behind (106 sets after 492 kills): only
// the newest few stay.
TEST(LogBesideTheStore, CopiesLeftByKilledOpensAreBounded)
{
    testing_support::TempDir dir{"velmora-leftover"};
    const fs::path file = dir / "progress.db";
    // Leaves a real log beside the store, so the open under test has a replay to do while the
    // planted leftovers are present.
    killWithLogLeft(file);
    const auto now = fs::file_time_type::clock::now();
    std::vector<fs::path> planted;
    for (int i = 0; i < 8; ++i) {
        const fs::path base = dir / ("progress.db.before-log-2026120" + std::to_string(i) + "-101010");
        writeFile(base, "old copy");
        writeFile(base.string() + "-wal", "old log");
        // Copy 0 is 10 hours old and copy 7 is 3 hours old. The names sort in the same order as
        // the times, so `planted.back()` is the newest by either measure.
        fs::last_write_time(base, now - std::chrono::hours(10 - i));
        planted.push_back(base);
    }
    // A log with no database beside it, older than all the planted sets. `filesNamed` skips it
    // because of its ending, which is why it is checked by its path below.
    writeFile(dir / "progress.db.before-log-orphan-wal", "a log copied without its file");
    fs::last_write_time(dir / "progress.db.before-log-orphan-wal", now - std::chrono::hours(20));

    platform::Log log;
    log.setEcho(false);
    auto store = platform::SavedStore::open(file, log);
    EXPECT_EQ(store->getInt("Coins"), 777);
    const auto left = filesNamed(dir.path(), "progress.db.before-log-");
    // Eight sets were planted, so at least five must have gone. Logs are not counted here; the
    // loop at the end checks that each remaining database still has its own.
    EXPECT_LE(left.size(), 3u);
    EXPECT_TRUE(fs::exists(planted.back())) << "the newest copy stays";
    EXPECT_TRUE(fs::exists(planted.back().string() + "-wal"));
    EXPECT_FALSE(fs::exists(dir / "progress.db.before-log-orphan-wal"));
    for (const auto& p : left) EXPECT_TRUE(fs::exists(p.string() + "-wal")) << "a set goes whole: " << p;
}

// ---- Links ----

TEST(LinkedStore, LinkToAnotherDatabaseIsSetAsideAndThatDatabaseUntouched)
{
    testing_support::TempDir dir{"velmora-link"};
    testing_support::TempDir elsewhere{"velmora-elsewhere"};
    const fs::path other = elsewhere / "mail.db";
    testing_support::makeDatabaseWithLog(other, 4096, "CREATE TABLE mail (id INTEGER PRIMARY KEY);");
    const std::string otherBytes = readFile(other);
    // Opening the store path would follow the link into the other database, so the store has to
    // notice the link before it writes anything.
    fs::create_symlink(other, dir / "progress.db");

    DiskGame game(dir.path());
    game.open("MapChoose");
    EXPECT_TRUE(game.t.store().persistent());
    EXPECT_EQ(game.t.store().getInt("Coins"), 1400) << "a fresh store with the first-run defaults";
    const auto aside = filesNamed(dir.path(), "progress.db.corrupt-");
    ASSERT_EQ(aside.size(), 1u);
    // `is_symlink` looks at the entry itself without following it. Had the target been moved or
    // copied here instead, this would be a regular file.
    EXPECT_TRUE(fs::is_symlink(aside[0])) << "the link itself is moved, not what it points to";
    EXPECT_TRUE(game.t.log().contains(LogLevel::Error, "is a link; moved aside"));
    EXPECT_FALSE(fs::is_symlink(dir / "progress.db"));
    EXPECT_EQ(readFile(other), otherBytes);
    EXPECT_EQ(testing_support::inspectReadOnly(other).tables, std::vector<std::string>{"mail"});
}

// ---- The folder's lock ----

// A lock that is not a file locks nothing: it is set aside as damage and the run saves. A FIFO the
// player may not write hung the start (and a stop signal could not end it); a folder or a link
// made every run read-only. As an ordinary user, for whom the FIFO's mode counts.
TEST(FolderLockFile, ALockOfAnotherKindIsSetAsideAndTheRunSaves)
{
    testing_support::TempDir elsewhere{"velmora-elsewhere"};
    const fs::path target = elsewhere / "notes.txt";
    writeFile(target, "someone's notes");
    // Open to all, so the ordinary user in the child can reach the link's target. That it survives
    // is then due to the store and not to the folder's mode.
    fs::permissions(elsewhere.path(), fs::perms::all);
    const struct {
        const char* name;
        // Plain function pointers, which the lambdas convert to because they capture nothing. The
        // second argument matters to one case, the link to a real file; the others ignore it.
        void (*make)(const fs::path& lock, const fs::path& target);
        const char* says;
    } cases[] = {
        {"FIFO nobody may write", [](const fs::path& l, const fs::path&) { ::mkfifo(l.c_str(), 0444); }, "was a FIFO"},
        {"folder", [](const fs::path& l, const fs::path&) { fs::create_directory(l); }, "was a folder"},
        {"link to a file", [](const fs::path& l, const fs::path& t) { fs::create_symlink(t, l); }, "was a link"},
        {"dangling link", [](const fs::path& l, const fs::path&) { fs::create_symlink("/nowhere/at/all", l); }, "was a link"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        testing_support::TempDir dir{"velmora-lock"};
        // The child runs as another user and must be able to create the store and rename the lock
        // in this folder.
        fs::permissions(dir.path(), fs::perms::all);
        const fs::path file = dir / "progress.db";
        const fs::path lock = file.string() + ".lock";
        c.make(lock, target);
        enum : int { kNotSaved = 1, kNotice = 2, kNoLogLine = 4, kNotAFile = 8, kNotUser = 16 };
        testing_support::ReportingChild child([&](testing_support::ChildChannel& channel) {
            if (!testing_support::becomeOrdinaryUser()) channel.report(kNotUser);
            platform::Log log;
            log.setEcho(false);
            auto store = platform::SavedStore::open(file, log);
            store->setInt("Coins", 5);
            int faults = 0;
            if (!store->persistent()) faults |= kNotSaved;
            // Unlike a store that cannot be written, a replaced lock costs the player nothing, so
            // it is logged as an error but no notice is shown.
            if (!store->notice().empty()) faults |= kNotice;
            if (!log.contains(LogLevel::Error, c.says)) faults |= kNoLogLine;
            // `symlink_status` does not follow links, so a link to a regular file left in place
            // still counts as a fault.
            if (!fs::is_regular_file(fs::symlink_status(lock))) faults |= kNotAFile;
            channel.report(faults);
        });
        int faults = -1;
        ASSERT_TRUE(child.next(faults));
        EXPECT_EQ(child.wait(), 0);
        EXPECT_EQ(faults, 0) << "1 not saved, 2 a notice, 4 no log line, 8 the lock is still no file, 16 not a user";
        EXPECT_EQ(filesNamed(dir.path(), "progress.db.lock.corrupt-").size(), 1u) << "set aside, not removed";
        EXPECT_EQ(testing_support::inspectReadOnly(file).rows.at("Coins"), 5);
        EXPECT_EQ(readFile(target), "someone's notes");
    }
}

// ---- Several copies at once ----

TEST(SeveralCopies, OnADamagedFileExactlyOneWritesAndOneFileIsSetAside)
{
    constexpr int kCopies = 4;
    enum : int { kGo = 1, kQuit = 2 };
    testing_support::TempDir dir{"velmora-many"};
    // A fixed seed gives the same bytes on each run, and they are kept in `noise` to recognise the
    // damaged file once it has been set aside.
    std::mt19937 rng(5);
    std::string noise(8192, '\0');
    for (char& c : noise) c = static_cast<char>(rng());
    writeFile(dir / "progress.db", noise);

    std::vector<std::unique_ptr<testing_support::ReportingChild>> copies;
    for (int i = 0; i < kCopies; ++i)
        copies.push_back(std::make_unique<testing_support::ReportingChild>([&](testing_support::ChildChannel& c) {
            // Each copy waits here until all four exist, so that they open the damaged file at
            // about the same time. A wrong command ends the copy with 4, which the `wait()` check
            // below would show.
            if (c.awaitCommand() != kGo) ::_exit(4);
            DiskGame game(dir.path());
            game.open("MapChoose");
            const bool inMemorySaysSo = game.t.log().contains(LogLevel::Error, "in use by another running copy") &&
                                        !game.t.store().notice().empty();
            // 1 is a copy that saves, 0 is one that runs in memory and says so in both the log and
            // the notice, and 9 is one that runs in memory without saying so.
            c.report(game.t.store().persistent() ? 1 : inMemorySaysSo ? 0 : 9);
            // The game stays open until told to quit. If the writer left early, a slower copy
            // could find the store free and become a second writer, and the sum would be 2.
            if (c.awaitCommand() != kQuit) ::_exit(4);
        }));
    for (auto& copy : copies) copy->send(kGo);
    int writers = 0;
    for (auto& copy : copies) {
        int persistent = -1;
        ASSERT_TRUE(copy->next(persistent));
        ASSERT_NE(persistent, 9) << "a copy in memory that does not say so";
        // With 9 ruled out above, the reports are 1 or 0 and their sum is the number of copies
        // that save.
        writers += persistent;
    }
    for (auto& copy : copies) {
        // Sent after all the reports are in, so no copy closes its store while another is still
        // deciding whether it may write.
        copy->send(kQuit);
        EXPECT_EQ(copy->wait(), 0);
    }
    EXPECT_EQ(writers, 1);
    const auto aside = filesNamed(dir.path(), "progress.db.corrupt-");
    // A second file here would mean that a copy had also set aside the fresh store another one had
    // just made. The bytes checked next show that the one moved is the damaged original.
    ASSERT_EQ(aside.size(), 1u);
    EXPECT_EQ(readFile(aside[0]), noise);
    const auto raw = testing_support::inspectReadOnly(dir / "progress.db");
    EXPECT_EQ(raw.integrity, "ok");
    EXPECT_EQ(raw.rows.at("Coins"), 1400);
}

} // namespace
