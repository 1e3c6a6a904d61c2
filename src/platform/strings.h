#pragma once

#include <string>
#include <string_view>
#include <typeinfo>

namespace platform {

/// printf-style formatting into a std::string (the toolchain's library has no <format>).
std::string format(const char* fmt, ...) __attribute__((format(printf, 1, 2)));

/// Readable class name of a type, without the namespace: "ParkingManager".
std::string shortTypeName(const std::type_info& type);

/// Shortest general form of a float, as a player reads it: 2 -> "2", 2.5 -> "2.5".
std::string shortestFloat(float value);

/// Shortest text that reads back as exactly `value`: 10 -> "10", 2.5 -> "2.5", 0.1 -> "0.1".
std::string shortestDouble(double value);

/// The longest start of `text` of at most `maxBytes` that ends between two UTF-8 characters.
std::size_t cutBetweenCharacters(std::string_view text, std::size_t maxBytes);

/// `text` for quoting in a message: at most `maxBytes` (cut between characters, "..." after), so
/// a name of megabytes in a data file never makes a message of megabytes.
std::string quotable(std::string_view text, std::size_t maxBytes = 60);

} // namespace platform
