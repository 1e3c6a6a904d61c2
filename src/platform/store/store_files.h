#pragma once

#include <cstdint>
#include <filesystem>
#include <string>

namespace platform {

/// "progress.db.corrupt-20240131-142501" beside `file`, with "-2", "-3"... when taken.
/// `what` replaces "corrupt" for copies kept for another reason.
std::filesystem::path asideName(const std::filesystem::path& file, const char* what = "corrupt");

/// Renames `file` (a file, a directory, a link, anything: a link itself is moved, never what it
/// points to) and its "-wal" and "-shm" companions aside, so that a damaged store is kept for a
/// look and never overwritten. Returns the new path of `file`, or an empty path (with `error`
/// set) when `file` could not be moved.
std::filesystem::path moveAside(const std::filesystem::path& file, std::string& error);

/// Copies the regular file `from` to `to` (which must not exist) without following a link at
/// either end; false with `error` set otherwise.
bool copyWithoutLinks(const std::filesystem::path& from, const std::filesystem::path& to, std::string& error);

/// What lstat says of `path`: nothing follows a link.
enum class Entry { Missing, File, Link, Other };
Entry entryAt(const std::filesystem::path& path);

/// Page size recorded in a database file's header, or in a write-ahead log's header; 0 when
/// the file is too short or not of that kind. Read without following links.
std::uint32_t databasePageSize(const std::filesystem::path& file);
std::uint32_t logPageSize(const std::filesystem::path& wal);

/// The data folder's lock, "<file>.lock": the one copy of the game that holds it is the one
/// that may write, rename or judge `file`. Released when the object goes.
class FolderLock {
public:
    enum class State {
        Held,       // this copy owns the folder
        InUse,      // another running copy holds it
        Unavailable // the lock file cannot be made (a read-only folder): nobody can write here
    };

    /// Tries for `waitMs` (a copy that is just quitting lets go within it).
    static FolderLock take(const std::filesystem::path& file, int waitMs);

    FolderLock() = default;
    FolderLock(FolderLock&& other) noexcept;
    FolderLock& operator=(FolderLock&& other) noexcept;
    FolderLock(const FolderLock&) = delete;
    FolderLock& operator=(const FolderLock&) = delete;
    ~FolderLock();

    State state() const { return mState; }
    const std::string& error() const { return mError; }
    /// What was found in the lock's place and moved aside (a link, a folder, a FIFO); usually empty.
    const std::string& setAside() const { return mSetAside; }

private:
    int mFd = -1;
    State mState = State::Unavailable;
    std::string mError;
    std::string mSetAside;
};

} // namespace platform
