#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace platform {

/// Writes `bytes` to `path` so that a reader finds the old file or the new one, never a part of
/// either: a temporary beside it, flushed to disk, renamed over the old one. Neither a link at
/// `path` nor a link in place of its folder is followed. False with `error` set when any step
/// fails (the old file stays).
bool writeFileAtomically(const std::filesystem::path& path, std::span<const std::uint8_t> bytes, std::string& error);

/// The bytes of a regular file of at most `maxBytes`, opened without following a link (at the
/// file or its folder) and without blocking (a FIFO or a device is refused, not waited on). Nullopt with `error` set
/// when the file is missing, not a regular file, too large or unreadable.
std::optional<std::vector<std::uint8_t>> readSmallFile(const std::filesystem::path& path, std::size_t maxBytes,
                                                       std::string& error);

/// Makes sure `folder` is a folder of its own: made when missing; a link (never followed) or a
/// file in its place is renamed to "<folder>.corrupt-<time>" first, as the store does with its
/// files, and `note` says so. False with `error` set when that cannot be done.
bool ensureOwnFolder(const std::filesystem::path& folder, std::string& note, std::string& error);

/// Removes what a killed write left in `folder`: every "*.tmp", a folder of that name too.
/// Returns how many were removed.
int clearTemporaries(const std::filesystem::path& folder);

} // namespace platform
