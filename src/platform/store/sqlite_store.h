#pragma once
// The SQLite side of the saved store, as SavedStore::open (store_open.cpp) uses it.

#include <cstddef>
#include <filesystem>
#include <memory>
#include <string>

#include "platform/store/saved_store.h"
#include "platform/store/store_files.h"
#include "platform/store/store_mirror.h"

namespace platform {

/// A second copy of the game waits this long for the first to let go (of the folder's lock,
/// then of the database) before giving up: time for a copy that is just quitting.
inline constexpr int kStoreBusyTimeoutMs = 500;

enum class StoreFailure {
    None,
    Damaged,   // not a database, fails its integrity check, or tables of another shape
    InUse,     // another program holds the database's lock
    Unusable,  // the file cannot be opened at all (the folder, the disk)
    ForeignLog // the -wal beside it, once replayed, leaves what the store never writes
};

struct SqliteAttempt {
    std::unique_ptr<SavedStore> store; // openForWriting: the store
    StoreMirror mirror;                // readWithoutWriting: what the file holds
    std::size_t keys = 0;              // openForWriting: keys read from the file
    StoreFailure failure = StoreFailure::None;
    std::string reason;
};

/// Opens `file` to read and write; a store that opens takes `lock` and keeps it until it goes. With `judgeLog` (a
/// log was found beside the file) the replayed result must hold only the store's own tables;
/// otherwise the attempt fails with ForeignLog and the file is left as it was, log beside it.
SqliteAttempt openForWriting(const std::filesystem::path& file, Log& log, FolderLock& lock, bool judgeLog);

/// Reads `file` (its log included when SQLite can) and checks it, writing nothing anywhere.
SqliteAttempt readWithoutWriting(const std::filesystem::path& file, Log& log);

} // namespace platform
