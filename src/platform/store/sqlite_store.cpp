// The saved store on SQLite: one row per key, every write its own committed transaction, reads
// from an in-memory mirror. Table layout and the reasons for each setting: docs/saved-store.md.
#include <sqlite3.h>

#include <cerrno>
#include <cmath>
#include <cstdint>
#include <system_error>
#include <unistd.h>

#include "platform/log.h"
#include "platform/store/saved_store.h"
#include "platform/store/store_files.h"
#include "platform/store/store_mirror.h"
#include "platform/store/store_sync.h"
#include "platform/strings.h"

namespace platform {

namespace fs = std::filesystem;

namespace {

// A second copy of the game waits this long for the first to let go before giving up.
constexpr int kBusyTimeoutMs = 500;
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

enum class Failure { None, Damaged, InUse, Unusable };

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
    struct Attempt {
        std::unique_ptr<SqliteStore> store;
        Failure failure = Failure::None;
        std::string reason;
    };

    static Attempt tryOpen(const fs::path& file, Log& log);

    SqliteStore(DbPtr db, std::string name, Log& log) : mDb(std::move(db)), mName(std::move(name)), mLog(log) {}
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
    void checkpoint() override;
    bool persistent() const override { return true; }
    std::size_t size() const { return mMirror.size(); }

private:
    bool prepare();
    bool load(std::string& reason);
    int upsert(std::string_view key, StoredValue value);
    void write(std::string_view key, StoredValue value);
    bool rewriteAll();
    std::string lastError() const { return sqlite3_errmsg(mDb.get()); }
    /// After a commit: where the file system keeps nothing by itself (a browser), copy it out.
    void persist();

    DbPtr mDb;
    StmtPtr mUpsert;
    StmtPtr mDeleteAll;
    StmtPtr mCountCheckpoint;
    StoreMirror mMirror;
    std::string mName;
    Log& mLog;
    // A write that failed is kept in the mirror; the whole table is rewritten from it later.
    bool mDirty = false;
    int mWritesSinceCheckpoint = 0;
};

int exec(sqlite3* db, const char* sql, std::string& error)
{
    char* message = nullptr;
    const int rc = sqlite3_exec(db, sql, nullptr, nullptr, &message);
    if (rc != SQLITE_OK) error = message ? message : sqlite3_errstr(rc);
    sqlite3_free(message);
    return rc;
}

// First row of a one-column query (the pragmas that answer with text).
int queryText(sqlite3* db, const char* sql, std::string& out, std::string& error)
{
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

SqliteStore::Attempt SqliteStore::tryOpen(const fs::path& file, Log& log)
{
    Attempt result;
    auto fail = [&result](int rc, std::string reason) {
        result.failure = classify(rc);
        if (result.failure == Failure::None) result.failure = Failure::Damaged;
        result.reason = std::move(reason);
        return std::move(result);
    };

    sqlite3* raw = nullptr;
    // The store is only touched from the main loop, so the connection needs no mutex of its own.
    const int flags = SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX | SQLITE_OPEN_EXRESCODE;
    int rc = sqlite3_open_v2(file.c_str(), &raw, flags, nullptr);
    DbPtr db(raw);
    if (rc != SQLITE_OK) return fail(rc, raw ? sqlite3_errmsg(raw) : sqlite3_errstr(rc));
    sqlite3_busy_timeout(raw, kBusyTimeoutMs);

    std::string error;
    std::string answer;
    // Exclusive: the first copy of the game holds the file until it quits, so a second copy can
    // neither interleave its own idea of the coins with ours nor read half a level's writes.
    if ((rc = exec(raw, "PRAGMA locking_mode = EXCLUSIVE", error)) != SQLITE_OK) return fail(rc, error);
    // Small pages for a small table: each commit appends one page to the log, so the log of a
    // level and the checkpoint at its end are a quarter of what the default 4 KiB would make.
    // Only a new file takes it; an existing one keeps its page size.
    if ((rc = exec(raw, "PRAGMA page_size = 1024", error)) != SQLITE_OK) return fail(rc, error);
    if ((rc = queryText(raw, "PRAGMA journal_mode = WAL", answer, error)) != SQLITE_OK) return fail(rc, error);
    if (answer != "wal") log.warning("saved store: " + file.string() + " runs in journal mode '" + answer + "', not WAL");
    // NORMAL: a commit is in the log file (the OS's page cache) before set... returns, which a
    // killed or crashed process cannot lose; only a power cut may lose the last writes, never the file.
    if ((rc = exec(raw, "PRAGMA synchronous = NORMAL; PRAGMA wal_autocheckpoint = 0", error)) != SQLITE_OK)
        return fail(rc, error);

    if ((rc = queryText(raw, "PRAGMA integrity_check", answer, error)) != SQLITE_OK) return fail(rc, error);
    if (answer != "ok") return fail(SQLITE_CORRUPT, "integrity check: " + answer);

    // Taking the write lock now makes a second copy fail here, at open, not at its first write.
    if ((rc = exec(raw, "BEGIN EXCLUSIVE", error)) != SQLITE_OK) return fail(rc, error);
    if ((rc = exec(raw, kSchema, error)) != SQLITE_OK) return fail(rc, error);
    if ((rc = exec(raw, "COMMIT", error)) != SQLITE_OK) return fail(rc, error);

    auto store = std::make_unique<SqliteStore>(std::move(db), file.string(), log);
    if (!store->prepare()) return fail(sqlite3_errcode(store->mDb.get()), store->lastError());
    if (!store->load(error)) return fail(SQLITE_CORRUPT, error);
    result.store = std::move(store);
    return result;
}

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
    const int rc = upsert(key, value);
    if (rc != SQLITE_DONE) {
        mDirty = true;
        mLog.error("saved store: could not save '" + std::string(key) + "' to " + mName + " (" + sqlite3_errstr(rc) +
                   "); the game keeps it and tries again at the next scene load");
    } else {
        persist();
    }
    if (++mWritesSinceCheckpoint >= kWritesBeforeForcedCheckpoint) checkpoint();
}

void SqliteStore::deleteAll()
{
    mMirror.clear();
    const int rc = sqlite3_step(mDeleteAll.get());
    sqlite3_reset(mDeleteAll.get());
    if (rc != SQLITE_DONE) {
        mDirty = true;
        mLog.error("saved store: could not delete the saved keys in " + mName + " (" + sqlite3_errstr(rc) +
                   "); tries again at the next scene load");
    } else {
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
        ok = ok && exec(mDb.get(), "COMMIT", error) == SQLITE_OK;
        if (!ok) exec(mDb.get(), "ROLLBACK", error);
    }
    if (ok) {
        mDirty = false;
        persist();
        mLog.info("saved store: the keys that could not be saved earlier are now saved in " + mName);
    } else {
        mLog.error("saved store: " + mName + " still cannot be written (" + lastError() + ")");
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

std::unique_ptr<SavedStore> SavedStore::open(const fs::path& file, Log& log)
{
    const std::string name = file.string();
    auto inMemory = [&](const std::string& why) {
        log.error("saved store: " + why + "; progress of this run stays in memory and is not saved");
        return openInMemory(log);
    };
    auto setAside = [&](const std::string& what) -> bool {
        std::string error;
        const fs::path aside = moveAside(file, error);
        if (aside.empty()) return false;
        log.error("saved store: " + what + "; moved aside to " + aside.string() + ", starting a fresh store");
        return true;
    };

    if (const std::string refused = browserStorageRefusal(); !refused.empty())
        return inMemory("the browser keeps no files for this page (" + refused + ")");

    std::error_code ec;
    const fs::file_status status = fs::symlink_status(file, ec);
    if (fs::exists(status) && !fs::is_regular_file(fs::status(file, ec))) {
        if (!setAside(name + " is not a file")) return inMemory(name + " is not a file and cannot be moved aside");
    } else if (fs::exists(status) && ::access(file.c_str(), R_OK | W_OK) != 0) {
        const std::string why = name + " cannot be read and written (" + std::generic_category().message(errno) + ")";
        if (!setAside(why)) return inMemory(why + " and cannot be moved aside");
    }

    for (int tries = 0; tries < 2; ++tries) {
        SqliteStore::Attempt attempt = SqliteStore::tryOpen(file, log);
        switch (attempt.failure) {
        case Failure::None:
            log.info(format("saved store: opened %s (%zu keys)", name.c_str(), attempt.store->size()));
            return std::move(attempt.store);
        case Failure::InUse:
            return inMemory(name + " is in use by another running copy of the game (" + attempt.reason + ")");
        case Failure::Unusable:
            return inMemory("cannot open " + name + " (" + attempt.reason + ")");
        case Failure::Damaged:
            if (tries > 0) return inMemory("a fresh " + name + " cannot be made (" + attempt.reason + ")");
            if (!setAside(name + " is damaged (" + attempt.reason + ")"))
                return inMemory(name + " is damaged (" + attempt.reason + ") and cannot be moved aside");
            break;
        }
    }
    return inMemory("cannot open " + name);
}

} // namespace platform
