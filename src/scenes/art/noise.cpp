/*
 * Makes smooth pseudo-random values that tile: valueNoise blends the hashed corners of a lattice
 * cell, and fbm sums octaves of it.
 */
#include "scenes/art/noise.h"

#include <cmath>

namespace scenes::art {

namespace {
float fade(float t) { return t * t * (3.0f - 2.0f * t); }
int wrap(int i, int period) { return ((i % period) + period) % period; }
} // namespace

float valueNoise(float x, float y, int period, std::uint32_t seed)
{
    const float fx = std::floor(x), fy = std::floor(y);
    // With a period of 8, cell -1 wraps to 7 and the neighbour of 7 wraps to 0, so opposite edges
    // of the tile meet. The period must be above zero.
    const int x0 = wrap(static_cast<int>(fx), period), y0 = wrap(static_cast<int>(fy), period);
    const int x1 = wrap(x0 + 1, period), y1 = wrap(y0 + 1, period);
    const float tx = fade(x - fx), ty = fade(y - fy);
    const float a = unit(hash(x0, y0, seed)), b = unit(hash(x1, y0, seed));
    const float c = unit(hash(x0, y1, seed)), d = unit(hash(x1, y1, seed));
    const float top = a + (b - a) * tx, bottom = c + (d - c) * tx;
    return top + (bottom - top) * ty;
}

float fbm(float u, float v, int cells, int octaves, std::uint32_t seed)
{
    float sum = 0.0f, amplitude = 0.5f, norm = 0.0f;
    int period = cells;
    for (int o = 0; o < octaves; ++o) {
        sum += amplitude * valueNoise(u * static_cast<float>(period), v * static_cast<float>(period), period, seed + static_cast<std::uint32_t>(o) * 101U);
        norm += amplitude;
        amplitude *= 0.5f;
        period *= 2;
    }
    // Divides by the summed amplitudes, 0.875 for three octaves, to return to 0..1. With no
    // octaves norm would stay zero, so at least one is needed.
    return sum / norm;
}

} // namespace scenes::art
