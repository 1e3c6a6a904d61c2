#pragma once
// What a browser's storage asks of the store's folder beyond what a desktop's does: everything
// in it is loaded into memory at every start, so what is set aside must stay small.

#include <cstdint>
#include <filesystem>

namespace platform {

class Log;

/// Cut-off for a set-aside copy kept in a browser's storage: a few thousand times a real store.
inline constexpr std::uintmax_t kBrowserAsideBytes = 1u << 20;

/// Keeps, of the copies set aside beside `file` ("progress.db.corrupt-<time>", ".before-log-…",
/// with their -wal and -shm), only the newest set, each of its files cut to `maxBytes`; the
/// store itself and every other file are left alone. True when anything was removed or cut.
bool boundAsideCopies(const std::filesystem::path& file, std::uintmax_t maxBytes, Log& log);

} // namespace platform
