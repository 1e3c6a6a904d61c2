#pragma once

#include <filesystem>
#include <map>
#include <string>
#include <vector>

namespace testing_support {

/// What SQLite itself says of a progress file, read without the game's store in between.
struct RawDbReport {
    bool opened = false;
    std::string integrity;              // "ok", or SQLite's complaint
    std::map<std::string, double> rows; // key -> value column (NULL reads 0)
    std::vector<std::string> tables;    // every table in the schema, by name
    std::string error;
};

/// Opens `file` read-only, runs PRAGMA integrity_check and reads the progress table. Nothing
/// is recovered or checkpointed into the file: it is judged as the last writer left it.
RawDbReport inspectReadOnly(const std::filesystem::path& file);

/// Another program's database at `file` (page size `pageSize`, made by `sql`) whose last
/// commits are still in its "-wal" file, as a killed writer leaves it. Returns the log's path.
std::filesystem::path makeDatabaseWithLog(const std::filesystem::path& file, int pageSize, const std::string& sql);

/// Another program's database at `file`, complete (no log), made by `sql`.
void makeDatabase(const std::filesystem::path& file, const std::string& sql);

} // namespace testing_support
