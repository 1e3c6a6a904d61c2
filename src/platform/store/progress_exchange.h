#pragma once
// Moving the saved progress to another device: handing the store's file out, and taking one in.

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <string>

namespace platform {

class Log;
class SavedStore;

/// A saved progress is a few KiB; a file past this is refused before it is opened.
inline constexpr std::uintmax_t kMaxProgressFileBytes = 4u << 20;

/// Bytes the store's file takes on the device (with its log); 0 when there is none.
std::uintmax_t progressFileBytes(const std::filesystem::path& storeFile);

/// Writes `store`'s file, complete (its log folded in), to `out` (replaced when it is there).
/// False with `error` set when progress is not kept in a file or the copy fails.
bool exportProgress(SavedStore& store, const std::filesystem::path& storeFile, const std::filesystem::path& out,
                    std::string& error);

struct ImportOutcome {
    bool imported = false;
    std::size_t keys = 0;
    /// Why the file was refused, for the player.
    std::string reason;
};

/// Replaces every saved value of `store` by those of the progress file `candidate`, checked as a
/// progress.db found in the data folder is (a database, whole, the store's table, each value an
/// int or a float): only its values are taken, never the file. A file that is not ours is
/// refused with the reason and nothing changes. The progress replaced is first copied aside
/// beside `storeFile` ("progress.db.before-import-<time>") when it is kept in a file.
ImportOutcome importProgress(SavedStore& store, const std::filesystem::path& storeFile,
                             const std::filesystem::path& candidate, Log& log);

} // namespace platform
