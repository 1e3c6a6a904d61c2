// The saved store on SQLite: one row per key, every write its own committed transaction, reads
// from an in-memory mirror. Table layout and the reasons for each setting: docs/saved-store.md.
#include <sqlite3.h>

#include <cerrno>
#include <cmath>
#include <cstdint>
#include <system_error>
#include <unistd.h>

#include "platform/log.h"
#include "platform/store/sqlite_store.h"
#include "platform/store/store_sync.h"
#include "platform/strings.h"

namespace platform {

namespace fs = std::filesystem;

namespace {

// Checkpoints run at scene loads. This only bounds the log (about 1 KiB a write) of a scene
// that writes without end: a level writes a handful of keys, this is minutes of a key a frame.
constexpr int kWritesBeforeForcedCheckpoint = 1 << 16;

constexpr const char* kSchema = R"(
CREATE TABLE IF NOT EXISTS progress (
    key   TEXT PRIMARY KEY NOT NULL,
    type  TEXT NOT NULL CHECK (type IN ('int', 'float')),
    value,
    bits  INTEGER
) WITHOUT ROWID;
CREATE TABLE IF NOT EXISTS store_info (
    name  TEXT PRIMARY KEY NOT NULL,
    value INTEGER
) WITHOUT ROWID;
)";
constexpr const char* kUpsert =
    "INSERT INTO progress (key, type, value, bits) VALUES (?1, ?2, ?3, ?4) "
    "ON CONFLICT (key) DO UPDATE SET type = excluded.type, value = excluded.value, bits = excluded.bits";
constexpr const char* kDeleteAll = "DELETE FROM progress";
constexpr const char* kCountCheckpoint =
    "INSERT INTO store_info (name, value) VALUES ('checkpoints', 1) "
    "ON CONFLICT (name) DO UPDATE SET value = value + 1";
constexpr const char* kSelectAll = "SELECT key, type, value, bits FROM progress";
// Anything in the schema that the store never makes.
constexpr const char* kForeignObject =
    "SELECT type || ' ' || quote(name) FROM sqlite_schema WHERE name NOT IN ('progress', 'store_info') LIMIT 1";

using Failure = StoreFailure;

Failure classify(int rc)
{
    switch (rc & 0xff) {
    case SQLITE_OK: return Failure::None;
    case SQLITE_NOTADB:
    case SQLITE_CORRUPT:
    case SQLITE_SCHEMA:
    case SQLITE_ERROR: return Failure::Damaged; // a table of another shape counts as not ours
    case SQLITE_BUSY:
    case SQLITE_LOCKED: return Failure::InUse;
    default: return Failure::Unusable;
    }
}

struct DbCloser {
    void operator()(sqlite3* db) const { sqlite3_close_v2(db); }
};
struct StmtFinalizer {
    void operator()(sqlite3_stmt* s) const { sqlite3_finalize(s); }
};
using DbPtr = std::unique_ptr<sqlite3, DbCloser>;
using StmtPtr = std::unique_ptr<sqlite3_stmt, StmtFinalizer>;

class SqliteStore final : public SavedStore {
public:
    SqliteStore(DbPtr db, std::string name, Log& log, FolderLock lock)
        : mDb(std::move(db)), mName(std::move(name)), mLog(log), mLock(std::move(lock))
    {
    }
    ~SqliteStore() override
    {
        if (mDirty) rewriteAll();
        mUpsert.reset();
        mDeleteAll.reset();
        mCountCheckpoint.reset();
        // Closing the last connection folds the log into the file and removes it.
        mDb.reset();
    }

    int getInt(std::string_view key) const override { return mMirror.getInt(key); }
    float getFloat(std::string_view key) const override { return mMirror.getFloat(key); }
    void setInt(std::string_view key, int value) override { write(key, StoredValue::fromInt(value)); }
    void setFloat(std::string_view key, float value) override { write(key, StoredValue::fromFloat(value)); }
    void deleteAll() override;
    bool transaction(const std::function<void()>& fn) override;
    void checkpoint() override;
    bool persistent() const override { return true; }

    bool prepare();
    bool load(std::string& reason);
    StoreMirror takeMirror() { return std::move(mMirror); }
    std::size_t size() const { return mMirror.size(); }
    void holdLock(FolderLock lock) { mLock = std::move(lock); }
    std::string lastError() const { return sqlite3_errmsg(mDb.get()); }
    int errorCode() const { return sqlite3_errcode(mDb.get()); }

private:
    int upsert(std::string_view key, StoredValue value);
    void write(std::string_view key, StoredValue value);
    bool rewriteAll();
    void endTransaction();
    /// After a commit: where the file system keeps nothing by itself (a browser), copy it out.
    void persist();

    DbPtr mDb;
    StmtPtr mUpsert;
    StmtPtr mDeleteAll;
    StmtPtr mCountCheckpoint;
    StoreMirror mMirror;
    std::string mName;
    Log& mLog;
    // Held from open to close: this copy alone writes the folder's store.
    FolderLock mLock;
    // A write that failed is kept in the mirror; the whole table is rewritten from it later.
    bool mDirty = false;
    int mWritesSinceCheckpoint = 0;
    // Open transaction() calls; while above 0 writes wait for its commit.
    int mTransactionDepth = 0;
    // Why the open transaction cannot commit; empty while it can.
    std::string mTransactionError;
};

int exec(sqlite3* db, const char* sql, std::string& error)
{
    char* message = nullptr;
    const int rc = sqlite3_exec(db, sql, nullptr, nullptr, &message);
    if (rc != SQLITE_OK) error = message ? message : sqlite3_errstr(rc);
    sqlite3_free(message);
    return rc;
}

// First row of a one-column query (the pragmas that answer with text); "" when there is none.
int queryText(sqlite3* db, const char* sql, std::string& out, std::string& error)
{
    out.clear();
    sqlite3_stmt* raw = nullptr;
    int rc = sqlite3_prepare_v2(db, sql, -1, &raw, nullptr);
    StmtPtr stmt(raw);
    if (rc == SQLITE_OK) {
        rc = sqlite3_step(raw);
        if (rc == SQLITE_ROW) {
            const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(raw, 0));
            out = text ? text : "";
            rc = SQLITE_OK;
        } else if (rc == SQLITE_DONE) {
            rc = SQLITE_OK;
        }
    }
    if (rc != SQLITE_OK) error = sqlite3_errmsg(db);
    return rc;
}

struct Opened {
    DbPtr db;
    int rc = SQLITE_OK;
    std::string error;
};

Opened openConnection(const std::string& name, int flags)
{
    sqlite3* raw = nullptr;
    // The store is only touched from the main loop, so the connection needs no mutex of its own.
    flags |= SQLITE_OPEN_NOMUTEX | SQLITE_OPEN_EXRESCODE;
    Opened opened;
    opened.rc = sqlite3_open_v2(name.c_str(), &raw, flags, nullptr);
    opened.db.reset(raw);
    if (opened.rc != SQLITE_OK) opened.error = raw ? sqlite3_errmsg(raw) : sqlite3_errstr(opened.rc);
    else sqlite3_busy_timeout(raw, kStoreBusyTimeoutMs);
    return opened;
}

SqliteAttempt failed(int rc, std::string reason)
{
    SqliteAttempt result;
    result.failure = classify(rc);
    if (result.failure == Failure::None) result.failure = Failure::Damaged;
    result.reason = std::move(reason);
    return result;
}

SqliteAttempt failed(Failure failure, std::string reason)
{
    SqliteAttempt result;
    result.failure = failure;
    result.reason = std::move(reason);
    return result;
}

// "file:" URI of `path` for SQLite, with the characters a URI gives a meaning escaped.
std::string fileUri(const std::string& path)
{
    std::string uri = "file:";
    for (const char c : path) {
        if (c == '%' || c == '?' || c == '#') uri += format("%%%02X", static_cast<unsigned char>(c));
        else uri += c;
    }
    return uri;
}

} // namespace

SqliteAttempt openForWriting(const fs::path& file, Log& log, FolderLock& lock, bool judgeLog)
{
    Opened opened = openConnection(file.string(), SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE);
    if (opened.rc != SQLITE_OK) return failed(opened.rc, opened.error);
    sqlite3* raw = opened.db.get();
    // Until the log is known to be ours, closing must not fold it into the file.
    if (judgeLog) sqlite3_db_config(raw, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);

    int rc;
    std::string error;
    std::string answer;
    // Exclusive: the first copy of the game holds the file until it quits, so a second copy can
    // neither interleave its own idea of the coins with ours nor read half a level's writes.
    if ((rc = exec(raw, "PRAGMA locking_mode = EXCLUSIVE", error)) != SQLITE_OK) return failed(rc, error);
    // Small pages for a small table: each commit appends one page to the log, so the log of a
    // level and the checkpoint at its end are a quarter of what the default 4 KiB would make.
    // Only a new file takes it; an existing one keeps its page size.
    if ((rc = exec(raw, "PRAGMA page_size = 1024", error)) != SQLITE_OK) return failed(rc, error);
    if ((rc = queryText(raw, "PRAGMA journal_mode = WAL", answer, error)) != SQLITE_OK) return failed(rc, error);
    if (answer != "wal") log.warning("saved store: " + file.string() + " runs in journal mode '" + answer + "', not WAL");
    // NORMAL: a commit is in the log file (the OS's page cache) before set... returns, which a
    // killed or crashed process cannot lose; only a power cut may lose the last writes, never the file.
    if ((rc = exec(raw, "PRAGMA synchronous = NORMAL; PRAGMA wal_autocheckpoint = 0", error)) != SQLITE_OK)
        return failed(rc, error);

    if ((rc = queryText(raw, "PRAGMA integrity_check", answer, error)) != SQLITE_OK) return failed(rc, error);
    if (answer != "ok") {
        // Our own log never damages the file (SQLite drops a torn tail), so a log that does is not ours.
        return failed(judgeLog ? Failure::ForeignLog : Failure::Damaged, "integrity check: " + answer);
    }
    if (judgeLog) {
        if ((rc = queryText(raw, kForeignObject, answer, error)) != SQLITE_OK)
            return failed(Failure::ForeignLog, error);
        if (!answer.empty()) return failed(Failure::ForeignLog, "replaying it makes " + answer);
    }

    // Taking the write lock now makes a second copy fail here, at open, not at its first write.
    if ((rc = exec(raw, "BEGIN EXCLUSIVE", error)) != SQLITE_OK) return failed(rc, error);
    if ((rc = exec(raw, kSchema, error)) != SQLITE_OK) return failed(rc, error);
    if ((rc = exec(raw, "COMMIT", error)) != SQLITE_OK) return failed(rc, error);

    auto store = std::make_unique<SqliteStore>(std::move(opened.db), file.string(), log, FolderLock{});
    if (!store->prepare()) return failed(store->errorCode(), store->lastError());
    if (!store->load(error)) return failed(judgeLog ? Failure::ForeignLog : Failure::Damaged, error);
    if (judgeLog) sqlite3_db_config(raw, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 0, nullptr);
    store->holdLock(std::move(lock));
    SqliteAttempt result;
    result.keys = store->size();
    result.store = std::move(store);
    return result;
}

SqliteAttempt readWithoutWriting(const fs::path& file, Log& log)
{
    // Without a log the file is all there is: read it as immutable, which takes no lock and
    // makes no -wal or -shm file beside it. A log holds the last writes: SQLite reads it if it
    // can (that needs a -shm file), else the file is read without it.
    const std::string immutable = fileUri(file.string()) + "?immutable=1";
    std::error_code ec;
    const fs::path wal = file.string() + "-wal";
    const bool hasLog = entryAt(wal) == Entry::File && fs::file_size(wal, ec) > 0;
    Opened opened = hasLog ? openConnection(file.string(), SQLITE_OPEN_READONLY)
                           : openConnection(immutable, SQLITE_OPEN_READONLY | SQLITE_OPEN_URI);
    std::string error;
    std::string answer;
    int rc = opened.rc;
    if (rc == SQLITE_OK) rc = queryText(opened.db.get(), "PRAGMA integrity_check", answer, error);
    if (hasLog && rc != SQLITE_OK && classify(rc) != Failure::Damaged) {
        log.warning("saved store: the log beside " + file.string() + " cannot be read here (" + error +
                    "); reading the file without its last writes");
        opened = openConnection(immutable, SQLITE_OPEN_READONLY | SQLITE_OPEN_URI);
        rc = opened.rc;
        if (rc == SQLITE_OK) rc = queryText(opened.db.get(), "PRAGMA integrity_check", answer, error);
    }
    if (rc != SQLITE_OK) return failed(rc, opened.rc != SQLITE_OK ? opened.error : error);
    if (answer != "ok") return failed(Failure::Damaged, "integrity check: " + answer);

    SqliteStore reader(std::move(opened.db), file.string(), log, FolderLock{});
    if (!reader.load(error)) return failed(Failure::Damaged, error);
    SqliteAttempt result;
    result.mirror = reader.takeMirror();
    return result;
}

namespace {

bool SqliteStore::prepare()
{
    sqlite3_stmt* raw = nullptr;
    if (sqlite3_prepare_v3(mDb.get(), kUpsert, -1, SQLITE_PREPARE_PERSISTENT, &raw, nullptr) != SQLITE_OK) return false;
    mUpsert.reset(raw);
    if (sqlite3_prepare_v3(mDb.get(), kDeleteAll, -1, SQLITE_PREPARE_PERSISTENT, &raw, nullptr) != SQLITE_OK)
        return false;
    mDeleteAll.reset(raw);
    if (sqlite3_prepare_v3(mDb.get(), kCountCheckpoint, -1, SQLITE_PREPARE_PERSISTENT, &raw, nullptr) != SQLITE_OK)
        return false;
    mCountCheckpoint.reset(raw);
    return true;
}

bool SqliteStore::load(std::string& reason)
{
    sqlite3_stmt* raw = nullptr;
    if (sqlite3_prepare_v2(mDb.get(), kSelectAll, -1, &raw, nullptr) != SQLITE_OK) {
        reason = lastError();
        return false;
    }
    StmtPtr stmt(raw);
    int rc;
    while ((rc = sqlite3_step(raw)) == SQLITE_ROW) {
        const auto* keyText = reinterpret_cast<const char*>(sqlite3_column_text(raw, 0));
        const std::string_view key(keyText ? keyText : "", static_cast<std::size_t>(sqlite3_column_bytes(raw, 0)));
        const auto* typeText = reinterpret_cast<const char*>(sqlite3_column_text(raw, 1));
        const std::string_view type = typeText ? typeText : "";
        const int valueType = sqlite3_column_type(raw, 2);
        const sqlite3_int64 value = sqlite3_column_int64(raw, 2);
        const sqlite3_int64 bits = sqlite3_column_int64(raw, 3);
        if (type == "int" && valueType == SQLITE_INTEGER && value >= INT32_MIN && value <= INT32_MAX) {
            mMirror.set(key, StoredValue::fromInt(static_cast<int>(value)));
        } else if (type == "float" && sqlite3_column_type(raw, 3) == SQLITE_INTEGER && bits >= 0 && bits <= UINT32_MAX) {
            mMirror.set(key, StoredValue{StoredType::Float, static_cast<std::uint32_t>(bits)});
        } else if (type == "float" && (valueType == SQLITE_FLOAT || valueType == SQLITE_INTEGER)) {
            // A row edited by hand without its bits: the number is all there is.
            mMirror.set(key, StoredValue::fromFloat(static_cast<float>(sqlite3_column_double(raw, 2))));
        } else {
            mLog.warning("saved store: " + mName + ": key '" + std::string(key) +
                         "' holds no int or float value; it reads as 0");
        }
    }
    if (rc != SQLITE_DONE) {
        reason = lastError();
        return false;
    }
    return true;
}

int SqliteStore::upsert(std::string_view key, StoredValue value)
{
    sqlite3_stmt* s = mUpsert.get();
    sqlite3_bind_text(s, 1, key.data(), static_cast<int>(key.size()), SQLITE_STATIC);
    if (value.type == StoredType::Int) {
        sqlite3_bind_text(s, 2, "int", 3, SQLITE_STATIC);
        sqlite3_bind_int(s, 3, value.asInt());
        sqlite3_bind_null(s, 4);
    } else {
        sqlite3_bind_text(s, 2, "float", 5, SQLITE_STATIC);
        // The number is for people reading the file (SQLite has no NaN); the bits are exact.
        const float f = value.asFloat();
        if (std::isnan(f)) sqlite3_bind_null(s, 3);
        else sqlite3_bind_double(s, 3, static_cast<double>(f));
        sqlite3_bind_int64(s, 4, static_cast<sqlite3_int64>(value.bits));
    }
    const int rc = sqlite3_step(s);
    sqlite3_reset(s);
    sqlite3_clear_bindings(s);
    return rc;
}

void SqliteStore::write(std::string_view key, StoredValue value)
{
    mMirror.set(key, value);
    // Once a transaction cannot commit its later writes stay out of the file: SQLite may have
    // rolled it back already, and they would each commit on their own.
    if (mTransactionDepth > 0 && !mTransactionError.empty()) return;
    const int rc = upsert(key, value);
    if (rc != SQLITE_DONE) {
        // Inside a transaction the whole change fails as one, and says so once.
        if (mTransactionDepth > 0) {
            if (mTransactionError.empty()) mTransactionError = "'" + std::string(key) + "': " + sqlite3_errstr(rc);
            return;
        }
        mDirty = true;
        mLog.error("saved store: could not save '" + std::string(key) + "' to " + mName + " (" + sqlite3_errstr(rc) +
                   "); the game keeps it and tries again at the next scene load");
    } else if (mTransactionDepth == 0) {
        persist();
    }
    if (++mWritesSinceCheckpoint >= kWritesBeforeForcedCheckpoint && mTransactionDepth == 0) checkpoint();
}

bool SqliteStore::transaction(const std::function<void()>& fn)
{
    if (mTransactionDepth > 0) {
        fn();
        return true;
    }
    StoreMirror before = mMirror;
    const bool wasDirty = mDirty;
    std::string error;
    // IMMEDIATE: the write lock is ours already (exclusive mode), so this cannot wait.
    if (exec(mDb.get(), "BEGIN IMMEDIATE", error) != SQLITE_OK) mTransactionError = "cannot begin: " + error;
    ++mTransactionDepth;
    try {
        fn();
    } catch (...) {
        --mTransactionDepth;
        endTransaction();
        mMirror = std::move(before);
        mDirty = wasDirty;
        mTransactionError.clear();
        throw;
    }
    --mTransactionDepth;
    if (mTransactionError.empty() && exec(mDb.get(), "COMMIT", error) != SQLITE_OK) mTransactionError = error;
    if (mTransactionError.empty()) {
        persist();
        return true;
    }
    // Kept in memory, a change that is not in the file would be half-saved by the next commit
    // (the coins of a purchase without the thing bought): the game goes back to what is saved.
    endTransaction();
    mMirror = std::move(before);
    mDirty = wasDirty;
    mLog.error("saved store: could not save a change of several keys to " + mName + " (" + mTransactionError +
               "); none of it is kept, in the file or in the game");
    mTransactionError.clear();
    return false;
}

void SqliteStore::endTransaction()
{
    // A failed COMMIT (a full disk) has often rolled back already; a second ROLLBACK would only
    // report that no transaction is active.
    std::string ignored;
    if (!sqlite3_get_autocommit(mDb.get())) exec(mDb.get(), "ROLLBACK", ignored);
}

void SqliteStore::deleteAll()
{
    mMirror.clear();
    if (mTransactionDepth > 0 && !mTransactionError.empty()) return;
    const int rc = sqlite3_step(mDeleteAll.get());
    sqlite3_reset(mDeleteAll.get());
    if (rc != SQLITE_DONE && mTransactionDepth > 0) {
        if (mTransactionError.empty()) mTransactionError = std::string("deleting the keys: ") + sqlite3_errstr(rc);
    } else if (rc != SQLITE_DONE) {
        mDirty = true;
        mLog.error("saved store: could not delete the saved keys in " + mName + " (" + sqlite3_errstr(rc) +
                   "); tries again at the next scene load");
    } else if (mTransactionDepth == 0) {
        persist();
    }
}

void SqliteStore::persist()
{
    const std::string refused = persistStoreFiles();
    if (!refused.empty())
        mLog.error("saved store: the browser refused to keep " + mName + " (" + refused +
                   "); progress from now on lasts only until the page is closed");
}

bool SqliteStore::rewriteAll()
{
    std::string error;
    bool ok = exec(mDb.get(), "BEGIN IMMEDIATE", error) == SQLITE_OK;
    if (ok) {
        ok = sqlite3_step(mDeleteAll.get()) == SQLITE_DONE;
        sqlite3_reset(mDeleteAll.get());
        mMirror.forEach([&](const std::string& key, StoredValue value) {
            if (ok) ok = upsert(key, value) == SQLITE_DONE;
        });
        if (!ok) error = lastError();
        ok = ok && exec(mDb.get(), "COMMIT", error) == SQLITE_OK;
        if (!ok) endTransaction();
    }
    if (ok) {
        mDirty = false;
        persist();
        mLog.info("saved store: the keys that could not be saved earlier are now saved in " + mName);
    } else {
        mLog.error("saved store: " + mName + " still cannot be written (" + error + ")");
    }
    return ok;
}

void SqliteStore::checkpoint()
{
    if (mDirty) rewriteAll();
    mWritesSinceCheckpoint = 0;
    // Exclusive locking leaves no reader to wait for, so the log can be emptied, not just folded in.
    const int rc = sqlite3_wal_checkpoint_v2(mDb.get(), nullptr, SQLITE_CHECKPOINT_TRUNCATE, nullptr, nullptr);
    if (rc != SQLITE_OK) mLog.warning("saved store: checkpoint of " + mName + " failed (" + lastError() + ")");
    // The first commit into an emptied log writes and syncs its header; do it now, while the
    // scene loads, rather than on the level's first write.
    sqlite3_step(mCountCheckpoint.get());
    sqlite3_reset(mCountCheckpoint.get());
    persist();
}

} // namespace

} // namespace platform
