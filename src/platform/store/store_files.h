#pragma once

#include <filesystem>
#include <string>

namespace platform {

/// "progress.db.corrupt-20240131-142501" beside `file`, with "-2", "-3"... when taken.
std::filesystem::path asideName(const std::filesystem::path& file);

/// Renames `file` (a file, a directory, anything) and its "-wal" and "-shm" companions aside,
/// so that a damaged store is kept for a look and never overwritten. Returns the new path of
/// `file`, or an empty path (with `error` set) when `file` could not be moved.
std::filesystem::path moveAside(const std::filesystem::path& file, std::string& error);

} // namespace platform
