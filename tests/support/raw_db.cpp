/*
 * Reads and makes SQLite files through the C API directly. inspectReadOnly collects failures in
 * its report, while the two makers throw; each closes its handle on the way out, before throwing
 * or returning.
 */
#include "support/raw_db.h"

#include <sqlite3.h>

#include <stdexcept>

namespace testing_support {

RawDbReport inspectReadOnly(const std::filesystem::path& file)
{
    RawDbReport report;
    sqlite3* db = nullptr;
    if (sqlite3_open_v2(file.c_str(), &db, SQLITE_OPEN_READONLY, nullptr) != SQLITE_OK) {
        // SQLite usually hands back a handle even when opening fails, and the message must be read
        // from it before it is closed. Closing a null handle does nothing.
        report.error = db ? sqlite3_errmsg(db) : "out of memory";
        sqlite3_close_v2(db);
        return report;
    }
    report.opened = true;
    // Only SQLITE_DONE counts as success, so a failed prepare and a failed step both land in
    // error. The first message is kept and later queries still run: a file with no progress table
    // still reports its integrity and tables.
    auto query = [&](const char* sql, auto&& row) {
        sqlite3_stmt* stmt = nullptr;
        int rc = sqlite3_prepare_v2(db, sql, -1, &stmt, nullptr);
        if (rc == SQLITE_OK)
            while ((rc = sqlite3_step(stmt)) == SQLITE_ROW) row(stmt);
        if (rc != SQLITE_DONE && report.error.empty()) report.error = sqlite3_errmsg(db);
        sqlite3_finalize(stmt);
    };
    // The check yields a single "ok" row or one row per problem, joined here with "; ".
    query("PRAGMA integrity_check", [&](sqlite3_stmt* s) {
        const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(s, 0));
        if (!report.integrity.empty()) report.integrity += "; ";
        report.integrity += text ? text : "";
    });
    query("SELECT name FROM sqlite_schema WHERE type = 'table' ORDER BY name", [&](sqlite3_stmt* s) {
        report.tables.emplace_back(reinterpret_cast<const char*>(sqlite3_column_text(s, 0)));
    });
    query("SELECT key, value FROM progress", [&](sqlite3_stmt* s) {
        const auto* key = reinterpret_cast<const char*>(sqlite3_column_text(s, 0));
        report.rows[key ? key : ""] = sqlite3_column_double(s, 1);
    });
    sqlite3_close_v2(db);
    return report;
}

std::filesystem::path makeDatabaseWithLog(const std::filesystem::path& file, int pageSize, const std::string& sql)
{
    sqlite3* db = nullptr;
    sqlite3_open(file.c_str(), &db);
    // Closing would fold the log into the file and remove it: keep it, as a kill would.
    sqlite3_db_config(db, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);
    // The page size must come first, since SQLite can't change it once the database is in WAL
    // mode.
    const std::string setup = "PRAGMA page_size = " + std::to_string(pageSize) + "; PRAGMA journal_mode = WAL; " + sql;
    char* error = nullptr;
    const int rc = sqlite3_exec(db, setup.c_str(), nullptr, nullptr, &error);
    // The text is copied because sqlite3_free releases SQLite's buffer before the exception is
    // built.
    const std::string message = error ? error : "";
    sqlite3_free(error);
    sqlite3_close_v2(db);
    if (rc != SQLITE_OK) throw std::runtime_error("makeDatabaseWithLog: " + message);
    return file.string() + "-wal";
}

// sql may hold several statements; running stops at the first that fails, and those already
// committed stay in the file.
void makeDatabase(const std::filesystem::path& file, const std::string& sql)
{
    sqlite3* db = nullptr;
    sqlite3_open(file.c_str(), &db);
    char* error = nullptr;
    const int rc = sqlite3_exec(db, sql.c_str(), nullptr, nullptr, &error);
    const std::string message = error ? error : "";
    sqlite3_free(error);
    sqlite3_close_v2(db);
    if (rc != SQLITE_OK) throw std::runtime_error("makeDatabase: " + message);
}

} // namespace testing_support
