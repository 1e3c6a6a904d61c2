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
/// either: a temporary beside it, flushed to disk, renamed over the old one. A link at `path`
/// is replaced, never followed. False with `error` set when any step fails (the old file stays).
bool writeFileAtomically(const std::filesystem::path& path, std::span<const std::uint8_t> bytes, std::string& error);

/// The bytes of a regular file of at most `maxBytes`, opened without following a link and
/// without blocking (a FIFO or a device is refused, not waited on). Nullopt with `error` set
/// when the file is missing, not a regular file, too large or unreadable.
std::optional<std::vector<std::uint8_t>> readSmallFile(const std::filesystem::path& path, std::size_t maxBytes,
                                                       std::string& error);

} // namespace platform
