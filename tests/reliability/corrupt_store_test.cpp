// A damaged progress.db: the game starts on fresh first-run defaults, keeps the bad file aside
// and says so in its log. A second copy of the game on the same folder leaves the file alone.
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <random>
#include <string>
#include <vector>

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
using testing_support::DiskGame;
using testing_support::firstRunDefaults;
using testing_support::writePlayedStore;

// A fixed seed gives the same bytes on every run, so a failure can be repeated.
std::string randomBytes(std::size_t n, unsigned seed)
{
    std::mt19937 rng(seed);
    std::string s(n, '\0');
    for (char& c : s) c = static_cast<char>(rng() & 0xff);
    return s;
}

// Lists the databases that were moved aside. SQLite's -wal and -shm companions are left out, so
// one recovery counts as one entry even if they moved along.
std::vector<fs::path> asideFiles(const fs::path& dir)
{
    std::vector<fs::path> out;
    for (const auto& e : fs::directory_iterator(dir))
        if (e.path().filename().string().starts_with("progress.db.corrupt-") &&
            !e.path().string().ends_with("-wal") && !e.path().string().ends_with("-shm"))
            out.push_back(e.path());
    return out;
}

// One way to spoil a store. The function receives the path of progress.db in an empty folder and
// has to leave the damaged thing there.
struct Damage {
    const char* name;
    void (*make)(const fs::path& file);
    // Set when a folder stands where the file belongs; the check then looks for the file inside it
    // instead of comparing bytes.
    bool directory = false;
    // Set when the damage lies in access rights, which do not stop root, so the check has to run
    // as another user.
    bool needsFilePermissions = false;
};

// The names become part of the test names, so they may hold only letters and digits. The lambdas
// capture nothing, which lets them convert to plain function pointers.
const Damage kDamages[] = {
    {"TruncatedToHalf",
     [](const fs::path& f) {
         writePlayedStore(f);
         fs::resize_file(f, fs::file_size(f) / 2);
     }},
    {"TruncatedInsideTheHeader",
     [](const fs::path& f) {
         writePlayedStore(f);
         // An SQLite header takes 100 bytes, so 60 cut it in the middle.
         fs::resize_file(f, 60);
     }},
    {"RandomBytes", [](const fs::path& f) { writeFile(f, randomBytes(8192, 7)); }},
    {"PagesOverwritten",
     [](const fs::path& f) {
         writePlayedStore(f);
         std::string bytes = readFile(f);
         const std::string noise = randomBytes(2048, 11);
         // Overwrites bytes 1024 to 3071 and keeps the file's length. The header stays whole, so
         // the damage shows only further in.
         bytes.replace(1024, noise.size(), noise);
         writeFile(f, bytes);
     }},
    {"DirectoryInItsPlace",
     [](const fs::path& f) {
         fs::create_directory(f);
         // Lets the check prove that the folder was moved with its contents and not emptied or
         // replaced.
         writeFile(f / "keep.txt", "the player's own file");
     },
     true},
    {"NoPermission",
     [](const fs::path& f) {
         writePlayedStore(f);
         fs::permissions(f, fs::perms::none);
     },
     false, true},
};

class CorruptStore : public ::testing::TestWithParam<Damage> {};

// Opens the damaged store in `dir` as the game does and checks the fresh start.
void checkFreshStart(const Damage& damage, const fs::path& dir, const std::string& badBytes)
{
    const fs::path file = dir / "progress.db";
    {
        // The inner block closes this game before the file is inspected and opened again below. A
        // store still held would look like one in use by another copy.
        DiskGame game(dir);
        game.open("MapChoose");
        ASSERT_TRUE(game.t.store().persistent()) << "the fresh store is a file, not memory";
        for (const auto& [key, value] : firstRunDefaults()) EXPECT_EQ(game.t.store().getInt(key), value) << key;

        const auto aside = asideFiles(dir);
        // Stops here on any other count, because the lines below read the first entry.
        ASSERT_EQ(aside.size(), 1u);
        if (damage.directory) {
            EXPECT_TRUE(fs::is_directory(aside[0]));
            EXPECT_EQ(readFile(aside[0] / "keep.txt"), "the player's own file");
        } else if (!badBytes.empty()) {
            EXPECT_EQ(readFile(aside[0]), badBytes) << "the bad file is kept as it was";
        }
        EXPECT_TRUE(game.t.log().contains(platform::LogLevel::Error, "moved aside to " + aside[0].string()));
        EXPECT_TRUE(game.t.log().contains("starting a fresh store"));
        // The recovery may log errors, but only from the store; anything else means that the
        // damage spread to other parts of the game.
        for (const std::string& e : game.errors()) EXPECT_TRUE(e.starts_with("saved store: ")) << e;
    }

    // The defaults were written to the new file, and the next start finds it sound.
    const auto raw = testing_support::inspectReadOnly(file);
    EXPECT_EQ(raw.integrity, "ok");
    // A missing row reads as -1, so the check fails with a value instead of throwing.
    EXPECT_EQ(raw.rows.count("Coins") ? raw.rows.at("Coins") : -1.0, 1400.0);
    DiskGame again(dir);
    again.open("MapChoose", 2);
    // The message is built only when the check fails, so front() is never called on an empty list.
    EXPECT_TRUE(again.errors().empty()) << again.errors().front();
    EXPECT_EQ(again.t.store().getInt("Coins"), 1400);
    // Still one file: the second start found a sound store and moved nothing.
    EXPECT_EQ(asideFiles(dir).size(), 1u);
}

TEST_P(CorruptStore, GameStartsOnFreshDefaultsAndKeepsTheBadFileAside)
{
    const Damage& damage = GetParam();
    testing_support::TempDir dir{"velmora-corrupt"};
    const fs::path file = dir / "progress.db";
    damage.make(file);
    // Read before the game runs, because the file will have moved afterwards. A folder has no
    // bytes to read and the protected file may refuse, so both leave this empty and the byte
    // comparison is skipped.
    const std::string badBytes = damage.directory || damage.needsFilePermissions ? "" : readFile(file);
    if (!damage.needsFilePermissions) return checkFreshStart(damage, dir.path(), badBytes);

    // Root reads every file: the game runs as an ordinary user, in a child, in the user's folder.
    fs::permissions(dir.path(), fs::perms::all);
    testing_support::ReportingChild child([&](testing_support::ChildChannel&) {
        // Rights are given up only in the child, since the test process needs its own for the
        // remaining cases. Code 20 sets this failure apart from a failed check, which exits with
        // 1.
        if (!testing_support::becomeOrdinaryUser()) ::_exit(20);
        checkFreshStart(damage, dir.path(), badBytes);
        ::_exit(::testing::Test::HasFailure() ? 1 : 0);
    });
    const int status = child.wait();
    // A check that fails in the child does not mark this test as failed, so the exit status has to
    // carry the result over.
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "the child's failures are printed above";
}

INSTANTIATE_TEST_SUITE_P(Damages, CorruptStore, ::testing::ValuesIn(kDamages),
                         [](const auto& p) { return std::string(p.param.name); });

// The same recovery through the real program, checked by its exit code, its console output, its
// log file and the database it leaves.
TEST(CorruptStoreExecutable, GameStartsOnDefaultsAndLogsWhereTheBadFileWent)
{
    testing_support::TempDir dir{"velmora-corrupt-exe"};
    const fs::path file = dir / "progress.db";
    const std::string badBytes = randomBytes(4096, 3);
    writeFile(file, badBytes);

    const auto run = testing_support::runProgram(
        VELMORA_GAME_EXE, {"--headless", "--scene", "MapChoose", "--frames", "5", "--data-dir", dir.path().string()});
    // A damaged store must not count as a failed run.
    ASSERT_EQ(run.exitCode, 0) << run.output;
    EXPECT_NE(run.output.find("scene: MapChoose"), std::string::npos) << run.output;

    const auto aside = asideFiles(dir.path());
    ASSERT_EQ(aside.size(), 1u);
    EXPECT_EQ(readFile(aside[0]), badBytes);
    const std::string logFile = readFile(dir / "velmora-parking.log");
    EXPECT_NE(logFile.find("is damaged"), std::string::npos) << logFile;
    EXPECT_NE(logFile.find("moved aside to " + aside[0].string()), std::string::npos) << logFile;
    EXPECT_NE(run.output.find("moved aside to"), std::string::npos) << "the player sees it on the console too";

    // The program has ended, so this reads what reached the disk and not what a running game held
    // in memory.
    const auto raw = testing_support::inspectReadOnly(file);
    EXPECT_EQ(raw.integrity, "ok");
    for (const auto& [key, value] : firstRunDefaults()) {
        // Ends the test on a missing key, as at() on the next line would throw.
        ASSERT_TRUE(raw.rows.count(key)) << key;
        EXPECT_EQ(raw.rows.at(key), value) << key;
    }
}

// The first copy holds the file from open to quit; a second copy (the real executable, then one
// in this process) runs on memory, says so, and changes nothing in the file.
TEST(SecondInstance, LeavesTheFirstCopysStoreWhole)
{
    testing_support::TempDir dir{"velmora-two"};
    const fs::path file = dir / "progress.db";
    // The first two are reports from the child, the last two are commands to it. Distinct numbers
    // keep a message in the wrong direction from being taken for another.
    enum : int { kOpened = 1, kWrote = 2, kWrite = 10, kQuit = 11 };

    testing_support::ReportingChild first([&](testing_support::ChildChannel& channel) {
        // Lives until the child's function returns, so the store stays held through both exchanges
        // and is closed only after the quit command.
        DiskGame game(dir.path());
        game.open("MapChoose");
        // Leaves with its own code when the child did not get the real file with fresh defaults,
        // since the rest would then prove nothing.
        if (!game.t.store().persistent() || game.t.store().getInt("Coins") != 1400) ::_exit(3);
        channel.report(kOpened);
        if (channel.awaitCommand() != kWrite) ::_exit(4);
        game.t.store().setInt("Coins", 4321);
        game.t.store().setInt("CarLevelNum", 5);
        game.open("MapNew");
        channel.report(kWrote);
        if (channel.awaitCommand() != kQuit) ::_exit(4);
    });
    int last = 0;
    // The second copy may start only once the first holds the file; otherwise it could win the
    // store itself.
    ASSERT_TRUE(first.waitFor(kOpened, last));

    const auto run = testing_support::runProgram(
        VELMORA_GAME_EXE, {"--headless", "--scene", "MapChoose", "--frames", "5", "--data-dir", dir.path().string()});
    EXPECT_EQ(run.exitCode, 0) << run.output;
    EXPECT_NE(run.output.find("in use by another running copy of the game"), std::string::npos) << run.output;

    {
        DiskGame second(dir.path());
        EXPECT_FALSE(second.t.store().persistent());
        EXPECT_TRUE(second.t.log().contains(platform::LogLevel::Error, "in use by another running copy"));
        second.open("MapChoose");
        second.t.store().setInt("Coins", 1); // stays in this copy's memory
        second.t.store().setInt("CarLevelNum", 1);

        // The second copy writes before and after the first one does, so an overwrite in either
        // order would show in the final values.
        first.send(kWrite);
        ASSERT_TRUE(first.waitFor(kWrote, last));
        second.t.store().setInt("Coins", 2);
    }
    // Sent after the second copy has closed, so its shutdown too takes place while the first still
    // holds the file.
    first.send(kQuit);
    const int status = first.wait();
    ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;

    // A store in use is not a damaged one: neither late copy may move it aside.
    EXPECT_TRUE(asideFiles(dir.path()).empty());
    const auto raw = testing_support::inspectReadOnly(file);
    EXPECT_EQ(raw.integrity, "ok");
    // Both earlier games are closed, so this one can take the file and reads what was saved.
    DiskGame after(dir.path());
    EXPECT_TRUE(after.errors().empty());
    EXPECT_EQ(after.t.store().getInt("Coins"), 4321) << "the first copy's writes, none of the second's";
    EXPECT_EQ(after.t.store().getInt("CarLevelNum"), 5);
    EXPECT_EQ(after.t.store().getInt("FirstRun"), 3);
}

} // namespace
