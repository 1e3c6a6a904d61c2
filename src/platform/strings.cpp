/*
 * Small text helpers for messages and numbers: printf formatting, readable type names, short
 * number forms and cuts that respect UTF-8. They keep no state between calls, so they can be used
 * in any order. quotable relies on cutBetweenCharacters to decide where a long text ends; the
 * others stand alone.
 */
#include "platform/strings.h"

#include <charconv>
#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <cxxabi.h>
#include <memory>

namespace platform {

std::string format(const char* fmt, ...)
{
    va_list args;
    va_start(args, fmt);
    va_list copy;
    va_copy(copy, args);
    // This pass only measures, and it uses up the list it reads, so it gets the copy and args
    // stays unread for the writing pass. A negative size, an encoding error, ends in an empty
    // string.
    const int size = std::vsnprintf(nullptr, 0, fmt, copy);
    va_end(copy);
    std::string out(size > 0 ? static_cast<std::size_t>(size) : 0, '\0');
    if (size > 0) std::vsnprintf(out.data(), out.size() + 1, fmt, args);
    va_end(args);
    return out;
}

std::string shortTypeName(const std::type_info& type)
{
    int status = 0;
    std::unique_ptr<char, void (*)(void*)> demangled(
        abi::__cxa_demangle(type.name(), nullptr, nullptr, &status), std::free);
    std::string name = (status == 0 && demangled) ? demangled.get() : type.name();
    const auto colon = name.rfind("::");
    return colon == std::string::npos ? name : name.substr(colon + 2);
}

std::string shortestFloat(float value)
{
    char buffer[32];
    std::snprintf(buffer, sizeof buffer, "%g", static_cast<double>(value));
    return buffer;
}

std::string shortestDouble(double value)
{
    char buffer[64];
#if defined(__cpp_lib_to_chars) && __cpp_lib_to_chars >= 201611L
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
    return std::string(buffer, result.ptr);
#else
    // A library without floating-point to_chars (the browser build's): the fewest significant
    // digits that read back as the same double.
    for (int digits = 1; digits < 17; ++digits) {
        // 0.1 already reads back at one digit, while 1.0 / 3 needs sixteen.
        std::snprintf(buffer, sizeof buffer, "%.*g", digits, value);
        if (std::strtod(buffer, nullptr) == value) return buffer;
    }
    // Seventeen significant digits identify every double. NaN also lands here, since it equals
    // nothing.
    std::snprintf(buffer, sizeof buffer, "%.17g", value);
    return buffer;
#endif
}

std::string quotable(std::string_view text, std::size_t maxBytes)
{
    if (text.size() <= maxBytes) return std::string(text);
    return std::string(text.substr(0, cutBetweenCharacters(text, maxBytes))) + "...";
}

std::size_t cutBetweenCharacters(std::string_view text, std::size_t maxBytes)
{
    if (text.size() <= maxBytes) return text.size();
    // text[cut] is the first byte left out, so it must begin a character. For "aé" (three bytes)
    // and maxBytes 2, text[2] is the second byte of é, and cut drops to 1.
    std::size_t cut = maxBytes;
    // A continuation byte (10xxxxxx) is inside a character.
    while (cut > 0 && (static_cast<unsigned char>(text[cut]) & 0xC0) == 0x80) --cut;
    return cut;
}

} // namespace platform
