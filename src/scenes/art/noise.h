#pragma once

#include <cstdint>

namespace scenes::art {

/// Integer hashing and tileable value noise: the same bits on every compiler and target, so a
/// generated texture is the same everywhere and tests can check it.
inline std::uint32_t hash(std::uint32_t x)
{
    x ^= x >> 16;
    x *= 0x7feb352dU;
    x ^= x >> 15;
    x *= 0x846ca68bU;
    x ^= x >> 16;
    return x;
}

inline std::uint32_t hash(int x, int y, std::uint32_t seed)
{
    return hash(static_cast<std::uint32_t>(x) * 0x9E3779B1U ^ hash(static_cast<std::uint32_t>(y) + seed * 0x85EBCA77U));
}

/// 0..1 from a hash.
inline float unit(std::uint32_t h) { return static_cast<float>(h >> 8) * (1.0f / 16777216.0f); }

/// Value noise at (x, y) in lattice cells, repeating every `period` cells: 0..1.
float valueNoise(float x, float y, int period, std::uint32_t seed);

/// Octaves of value noise, frequency doubling and amplitude halving each; `cells` lattice cells
/// across the tile at the first octave, so the sum tiles too. Roughly 0..1, mean 0.5.
float fbm(float u, float v, int cells, int octaves, std::uint32_t seed);

} // namespace scenes::art
