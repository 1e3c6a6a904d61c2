// What SavedStore::open does with what it finds in the data folder. Every case, its log line
// and why: docs/saved-store.md.
#include <algorithm>
#include <cerrno>
#include <map>
#include <system_error>
#include <utility>
#include <vector>
#include <unistd.h>

#include "platform/log.h"
#include "platform/store/memory_store.h"
#include "platform/store/sqlite_store.h"
#include "platform/store/store_sync.h"
#include "platform/strings.h"

namespace platform {

namespace fs = std::filesystem;

namespace {

// What the player is told (on the map screen) when progress is not being saved.
constexpr const char* kNoticeReadOnly = "PROGRESS SHOWN, NOT SAVED: SAVE FILE IS READ-ONLY";
constexpr const char* kNoticeInUse = kStoreInUseNotice;
constexpr const char* kNoticeNoFile = "PROGRESS NOT SAVED: NO WRITABLE SAVE FOLDER";
// Copies of the file and its log taken before a replay: a copy killed during the replay leaves
// its set behind, so only the newest few are kept.
constexpr std::size_t kBeforeLogSetsKept = 3;

class Opener {
public:
    Opener(const fs::path& file, Log& log, const StoreAccess& access)
        : mFile(file), mName(file.string()), mLog(log), mAccess(access)
    {
    }

    std::unique_ptr<SavedStore> open();

private:
    std::unique_ptr<SavedStore> inMemory(const std::string& why, const char* notice = kNoticeNoFile)
    {
        mLog.error("saved store: " + why + "; progress of this run stays in memory and is not saved");
        return makeMemoryStore({}, notice);
    }
    // Only the copy holding the folder's lock may judge a file damaged and rename it. The
    // database goes with its companions; a companion without its database goes alone.
    bool setAside(const std::string& what, const fs::path& path)
    {
        if (mLock.state() != FolderLock::State::Held) return false;
        std::string error;
        const fs::path aside = moveAside(entryAt(mFile) == Entry::Missing ? path : mFile, error);
        if (aside.empty()) return false;
        mLog.error("saved store: " + what + "; moved aside to " + aside.string() + ", starting a fresh store");
        return true;
    }
    std::unique_ptr<SavedStore> readOnly(const std::string& why);
    bool setAside(const std::string& what) { return setAside(what, mFile); }
    std::unique_ptr<SavedStore> openWritable();
    bool logToJudge(bool& foreign, std::string& reason);
    void dropForeignLog(const std::string& reason);
    void dropKeptCopies();
    void dropOldBeforeLogSets();
    std::string whyNotWritable() const;

    const fs::path& mFile;
    const std::string mName;
    Log& mLog;
    const StoreAccess& mAccess;
    FolderLock mLock;
    fs::path mKept; // the database as it was before its log, while the log is judged
};

fs::path folderOf(const fs::path& file) { return file.has_parent_path() ? file.parent_path() : fs::path("."); }

std::unique_ptr<SavedStore> Opener::open()
{
    if (const std::string refused = browserStorageRefusal(); !refused.empty())
        return inMemory("the browser keeps no files for this page (" + refused + ")");
    mLock = FolderLock::take(mFile, kStoreBusyTimeoutMs);
    if (!mLock.setAside().empty()) mLog.error("saved store: " + mLock.setAside());
    if (mLock.state() == FolderLock::State::InUse)
        return inMemory(mName + " is in use by another running copy of the game (" + mLock.error() + ")",
                        kNoticeInUse);

    // The game's files are never followed through a link: a link is set aside like damage.
    for (const char* suffix : {"", "-wal", "-shm"}) {
        const fs::path path = mName + suffix;
        const Entry entry = entryAt(path);
        if (entry != Entry::Link && entry != Entry::Other) continue;
        const std::string what = path.string() + (entry == Entry::Link ? " is a link" : " is not a file");
        if (!setAside(what, path)) return inMemory(what + " and cannot be moved aside");
    }

    const bool exists = entryAt(mFile) == Entry::File;
    if (exists && ::access(mFile.c_str(), R_OK) != 0) {
        const std::string why = mName + " cannot be read (" + std::generic_category().message(errno) + ")";
        if (!setAside(why)) return inMemory(why + " and cannot be moved aside");
    } else if (const std::string why = whyNotWritable(); !why.empty()) {
        if (!exists) return inMemory("cannot open " + mName + " (" + why + ")");
        return readOnly(why);
    }
    return openWritable();
}

std::string Opener::whyNotWritable() const
{
    if (mLock.state() != FolderLock::State::Held) return "cannot take the folder's lock: " + mLock.error();
    const fs::path folder = folderOf(mFile);
    if (!mAccess.writable(folder)) return "the folder " + folder.string() + " is read-only for this user";
    if (entryAt(mFile) == Entry::File && !mAccess.writable(mFile)) return "the file is read-only for this user";
    return {};
}

std::unique_ptr<SavedStore> Opener::readOnly(const std::string& why)
{
    SqliteAttempt read = readWithoutWriting(mFile, mLog);
    if (read.failure == StoreFailure::None) {
        mLog.error(format("saved store: %s cannot be written (%s); its progress is shown (%zu keys) and nothing of "
                          "this run is saved",
                          mName.c_str(), why.c_str(), read.mirror.size()));
        return makeMemoryStore(std::move(read.mirror), kNoticeReadOnly);
    }
    if (read.failure != StoreFailure::Damaged)
        return inMemory(mName + " cannot be written (" + why + ") nor read (" + read.reason + ")");
    // A damaged file is moved aside when the folder lets us; a fresh store then needs the folder.
    const std::string what = mName + " cannot be written (" + why + ") and is damaged (" + read.reason + ")";
    if (setAside(what) && whyNotWritable().empty()) return openWritable();
    return inMemory(what);
}

// A non-empty log beside the file is replayed at open. One left by a killed copy of the game
// holds its last writes; one that is not ours (another database's) would replace ours. The
// database and the log are copied aside first, so nothing is lost whichever it turns out to be.
bool Opener::logToJudge(bool& foreign, std::string& reason)
{
    const fs::path wal = mName + "-wal";
    std::error_code ec;
    if (entryAt(wal) != Entry::File || fs::file_size(wal, ec) == 0 || ec) return false;
    dropOldBeforeLogSets();
    mKept = asideName(mFile, "before-log");
    std::string error;
    const bool kept = (entryAt(mFile) != Entry::File || copyWithoutLinks(mFile, mKept, error)) &&
                      copyWithoutLinks(wal, mKept.string() + "-wal", error);
    if (!kept) mLog.warning("saved store: cannot copy " + mName + " and its log aside before replaying it (" + error + ")");
    const std::uint32_t databasePage = databasePageSize(mFile);
    const std::uint32_t logPage = logPageSize(wal);
    foreign = databasePage != 0 && logPage != 0 && databasePage != logPage;
    if (foreign) reason = format("its pages are %u bytes, the database's %u", logPage, databasePage);
    return true;
}

void Opener::dropForeignLog(const std::string& reason)
{
    std::error_code ec;
    for (const char* suffix : {"-wal", "-shm"}) fs::remove(mName + suffix, ec);
    mLog.error("saved store: " + mName + "-wal was not written by this game (" + reason +
               "); the database and that log are kept as " + mKept.string() + " and " + mKept.string() +
               "-wal; opening the database as it was before the log");
    mKept.clear();
}

void Opener::dropOldBeforeLogSets()
{
    const std::string prefix = mFile.filename().string() + ".before-log-";
    // One set is the copy of the file and of its log (or only the log, when there was no file).
    std::map<std::string, fs::file_time_type> sets;
    std::error_code ec;
    for (auto it = fs::directory_iterator(folderOf(mFile), ec); !ec && it != fs::directory_iterator(); it.increment(ec)) {
        std::string name = it->path().filename().string();
        if (!name.starts_with(prefix) || entryAt(it->path()) != Entry::File) continue;
        if (name.ends_with("-wal")) name.resize(name.size() - 4);
        std::error_code timeError;
        const auto time = fs::last_write_time(it->path(), timeError);
        auto [at, fresh] = sets.emplace(name, time);
        if (!fresh) at->second = std::max(at->second, time);
    }
    if (sets.size() < kBeforeLogSetsKept) return;
    std::vector<std::pair<fs::file_time_type, std::string>> oldestFirst;
    for (const auto& [name, time] : sets) oldestFirst.emplace_back(time, name);
    std::sort(oldestFirst.begin(), oldestFirst.end());
    // Room for the set about to be made.
    for (std::size_t i = 0; i + kBeforeLogSetsKept <= oldestFirst.size(); ++i) {
        const fs::path base = folderOf(mFile) / oldestFirst[i].second;
        fs::remove(base, ec);
        fs::remove(base.string() + "-wal", ec);
    }
}

void Opener::dropKeptCopies()
{
    std::error_code ec;
    fs::remove(mKept, ec);
    fs::remove(mKept.string() + "-wal", ec);
    mKept.clear();
}

std::unique_ptr<SavedStore> Opener::openWritable()
{
    bool foreign = false;
    std::string foreignReason;
    bool judge = logToJudge(foreign, foreignReason);
    if (foreign) {
        dropForeignLog(foreignReason);
        judge = false;
    }
    bool movedAside = false;
    for (;;) {
        SqliteAttempt attempt = openForWriting(mFile, mLog, mLock, judge);
        switch (attempt.failure) {
        case StoreFailure::None:
            if (judge) {
                dropKeptCopies();
                mLog.info("saved store: replayed the log that a copy of the game left unfinished");
            }
            mLog.info(format("saved store: opened %s (%zu keys)", mName.c_str(), attempt.keys));
            return std::move(attempt.store);
        case StoreFailure::ForeignLog: // only while judging, so once
            dropForeignLog(attempt.reason);
            judge = false;
            break;
        case StoreFailure::InUse:
            return inMemory(mName + " is in use by another program (" + attempt.reason + ")", kNoticeInUse);
        case StoreFailure::Unusable: return inMemory("cannot open " + mName + " (" + attempt.reason + ")");
        case StoreFailure::Damaged:
            if (judge) dropKeptCopies(); // what is moved aside now is the same bytes
            judge = false;
            if (movedAside) return inMemory("a fresh " + mName + " cannot be made (" + attempt.reason + ")");
            if (!setAside(mName + " is damaged (" + attempt.reason + ")"))
                return inMemory(mName + " is damaged (" + attempt.reason + ") and cannot be moved aside");
            movedAside = true;
            break;
        }
    }
}

} // namespace

StoreAccess StoreAccess::system()
{
    return {[](const fs::path& path) { return ::access(path.c_str(), W_OK) == 0; }};
}

std::unique_ptr<SavedStore> SavedStore::open(const fs::path& file, Log& log, const StoreAccess& access)
{
    return Opener(file, log, access).open();
}

} // namespace platform
