#pragma once

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace testing_support {

/// Writes a `width` x `height` picture filled with one colour; false on failure.
bool writePng(const std::filesystem::path& file, int width, int height, std::uint32_t rgba);
bool writeJpeg(const std::filesystem::path& file, int width, int height, std::uint32_t rgba);

inline void writeText(const std::filesystem::path& file, const std::string& content)
{
    std::ofstream(file, std::ios::binary) << content;
}

/// A PNG signature and IHDR that claim `width` x `height`, with no pixels after them.
inline std::vector<std::uint8_t> pngHeaderClaiming(std::uint32_t width, std::uint32_t height)
{
    std::vector<std::uint8_t> b = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n', 0, 0, 0, 13, 'I', 'H', 'D', 'R'};
    for (std::uint32_t v : {width, height})
        for (int shift = 24; shift >= 0; shift -= 8) b.push_back(static_cast<std::uint8_t>(v >> shift));
    for (std::uint8_t rest : {8, 6, 0, 0, 0, 0, 0, 0, 0}) b.push_back(rest); // depth, RGBA, ..., CRC
    return b;
}

inline void writeBytes(const std::filesystem::path& file, const std::vector<std::uint8_t>& bytes)
{
    std::ofstream(file, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()),
                                                static_cast<std::streamsize>(bytes.size()));
}

} // namespace testing_support
