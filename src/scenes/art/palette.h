/*
 * Turns 24-bit RGB literals into named colours that are fixed at compile time. The hex function
 * scales the three bytes to 0..1, and each palette entry is a constant built with it, so nothing
 * is computed at run time and no entry can change. The channels keep their sRGB values as written;
 * there is no conversion to linear light here.
 */
#pragma once

#include <cstdint>

#include "platform/math.h"

namespace scenes::art {

/// The game's palette as display (sRGB) colours; docs/art.md gives every entry's use and the
/// contrast of the pairs that must read against each other.
constexpr platform::Color hex(std::uint32_t rgb, float alpha = 1.0f)
{
    // Red sits in bits 16 to 23, green in 8 to 15 and blue in 0 to 7. Higher bits are masked away,
    // so alpha comes only from its own argument. For example 0xF0BE2C gives 240, 190 and 44, or
    // about 0.94, 0.75 and 0.17.
    return {static_cast<float>((rgb >> 16) & 0xFF) / 255.0f, static_cast<float>((rgb >> 8) & 0xFF) / 255.0f,
            static_cast<float>(rgb & 0xFF) / 255.0f, alpha};
}

namespace palette {
inline constexpr platform::Color kLineWhite = hex(0xE9E9E2);
inline constexpr platform::Color kLineYellow = hex(0xF0BE2C);
inline constexpr platform::Color kKerbRed = hex(0xC23A30);
inline constexpr platform::Color kKerbConcrete = hex(0xA9A69F);
inline constexpr platform::Color kConcrete = hex(0xB8B4AA);
inline constexpr platform::Color kSand = hex(0xD8B98F);
inline constexpr platform::Color kBrick = hex(0xB8674B);
inline constexpr platform::Color kRender = hex(0x93A7B7);
inline constexpr platform::Color kSlate = hex(0x50545B);
inline constexpr platform::Color kTerracotta = hex(0x9C4F38);
inline constexpr platform::Color kParapet = hex(0xE8E2D6);
inline constexpr platform::Color kGlassTint = hex(0x1D2A36);
inline constexpr platform::Color kFoliage[3] = {hex(0x4E8A3A), hex(0x3F7431), hex(0x6FA443)};
inline constexpr platform::Color kBark = hex(0x6B4A33);
inline constexpr platform::Color kTyre = hex(0x1B1B1D);
inline constexpr platform::Color kTrim = hex(0x2A2C30);
inline constexpr platform::Color kRim = hex(0xB5B9BF);
inline constexpr platform::Color kCone = hex(0xF26A1B);
inline constexpr platform::Color kBand = hex(0xF2F2F2);
inline constexpr platform::Color kBarrier = hex(0xC9363B);
inline constexpr platform::Color kCurtain = hex(0x356A9A);
inline constexpr platform::Color kLampHead = hex(0xFFF4DE);
inline constexpr platform::Color kTailLamp = hex(0x8E0F14);
inline constexpr platform::Color kIndicator = hex(0xFF9418);
inline constexpr platform::Color kLampPool = hex(0xFFC27A);
inline constexpr platform::Color kLitWindow = hex(0xFFD68C);
inline constexpr platform::Color kHill = hex(0x5E7F57);
inline constexpr platform::Color kCloud = hex(0xFFFFFF);
} // namespace palette

} // namespace scenes::art
