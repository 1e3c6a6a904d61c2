#include "support/raw_db.h"

#include <sqlite3.h>

namespace testing_support {

RawDbReport inspectReadOnly(const std::filesystem::path& file)
{
    RawDbReport report;
    sqlite3* db = nullptr;
    if (sqlite3_open_v2(file.c_str(), &db, SQLITE_OPEN_READONLY, nullptr) != SQLITE_OK) {
        report.error = db ? sqlite3_errmsg(db) : "out of memory";
        sqlite3_close_v2(db);
        return report;
    }
    report.opened = true;
    auto query = [&](const char* sql, auto&& row) {
        sqlite3_stmt* stmt = nullptr;
        int rc = sqlite3_prepare_v2(db, sql, -1, &stmt, nullptr);
        if (rc == SQLITE_OK)
            while ((rc = sqlite3_step(stmt)) == SQLITE_ROW) row(stmt);
        if (rc != SQLITE_DONE && report.error.empty()) report.error = sqlite3_errmsg(db);
        sqlite3_finalize(stmt);
    };
    query("PRAGMA integrity_check", [&](sqlite3_stmt* s) {
        const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(s, 0));
        if (!report.integrity.empty()) report.integrity += "; ";
        report.integrity += text ? text : "";
    });
    query("SELECT key, value FROM progress", [&](sqlite3_stmt* s) {
        const auto* key = reinterpret_cast<const char*>(sqlite3_column_text(s, 0));
        report.rows[key ? key : ""] = sqlite3_column_double(s, 1);
    });
    sqlite3_close_v2(db);
    return report;
}

} // namespace testing_support
