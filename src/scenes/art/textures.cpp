/*
 * Paints the scenery and effect textures in code, texel by texel, from seeded noise and hashes, so
 * equal arguments give equal pixels. The make functions do the painting: blank allocates, put
 * writes a texel, and fill runs a colour recipe over the ground textures. The functions taking an
 * Engine go through cached, which asks the asset store for a recipe under its name and version.
 * Sizes and seeds are not part of that key, so changing one calls for a new kRecipeVersion as
 * well. Alpha is opacity in the blob, glow, smoke and skid textures but a window mask in the
 * facade.
 */
#include "scenes/art/textures.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <string>

#include "platform/engine.h"
#include "scenes/art/noise.h"

namespace scenes::art {

namespace {

using platform::Texture;
using platform::TexturePtr;

/// Bumped whenever a recipe changes, so a cached texture is never an old recipe's.
constexpr int kRecipeVersion = 1;
constexpr int kGroundSize = 256;
constexpr int kFacadeSize = 256;
constexpr int kBlobSize = 64;
/// Darkness under the middle of a vehicle: enough to seat it, light enough beside a sun shadow.
constexpr float kBlobAlpha = 0.45f;

struct Rgb {
    float r, g, b;
};
constexpr Rgb hex(std::uint32_t v)
{
    return {static_cast<float>((v >> 16) & 0xFF) / 255.0f, static_cast<float>((v >> 8) & 0xFF) / 255.0f,
            static_cast<float>(v & 0xFF) / 255.0f};
}
Rgb mix(Rgb a, Rgb b, float t) { return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t}; }
Rgb scaled(Rgb a, float k) { return {a.r * k, a.g * k, a.b * k}; }

// Clamping first matters because recipes scale colours by factors above 1, which would otherwise
// wrap round to dark values.
std::uint8_t byte(float v) { return static_cast<std::uint8_t>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255.0f)); }

std::shared_ptr<Texture> blank(std::string name, int w, int h)
{
    auto t = std::make_shared<Texture>();
    t->name = std::move(name);
    t->width = w;
    t->height = h;
    t->pixels.assign(static_cast<std::size_t>(w) * static_cast<std::size_t>(h) * 4, 255);
    return t;
}

// x and y must lie inside the texture; row 0 comes first in memory.
void put(Texture& t, int x, int y, Rgb c, float a = 1.0f)
{
    const std::size_t i = (static_cast<std::size_t>(y) * static_cast<std::size_t>(t.width) + static_cast<std::size_t>(x)) * 4;
    t.pixels[i] = byte(c.r);
    t.pixels[i + 1] = byte(c.g);
    t.pixels[i + 2] = byte(c.b);
    t.pixels[i + 3] = byte(a);
}

void fill(Texture& t, const std::function<Rgb(float u, float v, int x, int y)>& f)
{
    for (int y = 0; y < t.height; ++y)
        for (int x = 0; x < t.width; ++x)
            put(t, x, y, f((static_cast<float>(x) + 0.5f) / static_cast<float>(t.width), (static_cast<float>(y) + 0.5f) / static_cast<float>(t.height), x, y));
}

// Eases from 0 at e0 to 1 at e1, flat at both ends; the two must differ, as their distance is the
// divisor.
float smooth(float e0, float e1, float x)
{
    const float t = std::clamp((x - e0) / (e1 - e0), 0.0f, 1.0f);
    return t * t * (3.0f - 2.0f * t);
}

// Asphalt: fine grain, light and dark aggregate chips, low-frequency tar patches and wear.
Rgb asphalt(float u, float v, int x, int y, std::uint32_t seed)
{
    const Rgb base = hex(0x3B3E44), fresh = hex(0x2C2E33), worn = hex(0x4B4E54);
    float k = 1.0f + (fbm(u, v, 16, 4, seed) - 0.5f) * 0.12f;
    const float patch = fbm(u, v, 3, 3, seed + 7);
    Rgb c = base;
    c = mix(c, fresh, smooth(0.58f, 0.64f, patch) * 0.35f);
    c = mix(c, worn, smooth(0.55f, 0.75f, fbm(u, v, 2, 2, seed + 13)) * 0.3f);
    // One hash per texel decides both kinds of chip, so a texel is never light and dark at once.
    // If its values spread evenly over 0 to 1, 1.5% become light and 2% dark. The seed offsets
    // keep chips, patches and wear from lining up.
    const float chip = unit(hash(x, y, seed + 29));
    if (chip > 0.985f) k += 0.22f + 0.15f * unit(hash(x, y, seed + 31));
    else if (chip < 0.02f) k -= 0.14f;
    return scaled(c, k);
}

// Grass: two greens blended by noise, per-blade value jitter and a few yellow flecks.
Rgb grass(float u, float v, int x, int y, std::uint32_t seed)
{
    const Rgb light = hex(0x6A9F45), dark = hex(0x4F7F36), fleck = hex(0x9DB04A);
    Rgb c = mix(dark, light, smooth(0.3f, 0.7f, fbm(u, v, 4, 4, seed)));
    const float h = unit(hash(x, y, seed + 3));
    if (h > 0.98f) c = fleck;
    return scaled(c, 0.92f + 0.16f * unit(hash(x, y, seed + 5)));
}

// Concrete: slabs of 1 m with darkened seams and a soft fringe, mottled and speckled.
Rgb concrete(float u, float v, int x, int y, std::uint32_t seed)
{
    const Rgb base = hex(0xB8B4AA), seam = hex(0x8C8880);
    const float k = 1.0f + (fbm(u, v, 4, 4, seed) - 0.5f) * 0.10f + (unit(hash(x, y, seed + 9)) - 0.5f) * 0.06f;
    // Two slabs per tile each way.
    const float su = std::fmod(u * 2.0f, 1.0f), sv = std::fmod(v * 2.0f, 1.0f);
    // Distance to the nearest seam in texels of a kGroundSize texture: a slab is 128 texels wide,
    // so the first texel centre gives 0.5 and becomes seam, the next 1.5 and falls in the fringe,
    // which fades from 0.9 to full brightness at 4.
    const float edge = std::min(std::min(su, 1.0f - su), std::min(sv, 1.0f - sv)) * static_cast<float>(kGroundSize) / 2.0f;
    Rgb c = scaled(base, k);
    if (edge < 1.0f) c = seam;
    else if (edge < 4.0f) c = scaled(c, 0.9f + 0.1f * (edge - 1.0f) / 3.0f);
    return c;
}

// Paving: 0.2 × 0.1 m setts in stretcher bond, each its own shade, with mortar joints.
Rgb paving(float u, float v, int, int, std::uint32_t seed)
{
    const Rgb stone = hex(0xA59A8C), mortar = hex(0x7A746C);
    constexpr float kRows = 20.0f, kColumns = 10.0f; // per 2 m tile
    const float row = std::floor(v * kRows);
    // Odd rows move by half a stone. kRows must be even, or the bond would break where the tile
    // repeats vertically.
    const float shift = std::fmod(row, 2.0f) * 0.5f;
    const float col = std::floor(u * kColumns + shift);
    const float fu = u * kColumns + shift - col, fv = v * kRows - row;
    // A stone is twice as long as high, so doubling fu puts both distances in units of 0.1 m; the
    // 0.06 limit is then 6 mm on every side of a stone.
    const float joint = std::min(std::min(fu, 1.0f - fu) * 2.0f, std::min(fv, 1.0f - fv));
    // The % 10 joins stones cut by the tile's edge: in row 1, u = 0.98 gives column 10 and u =
    // 0.02 column 0, two halves of one stone that must share a shade.
    const float shade = 0.88f + 0.2f * unit(hash(static_cast<int>(col) % 10, static_cast<int>(row), seed));
    if (joint < 0.06f) return mortar;
    return scaled(stone, shade * (1.0f + (fbm(u, v, 8, 2, seed) - 0.5f) * 0.08f));
}

TexturePtr cached(platform::Engine& engine, const std::string& recipe, const std::function<TexturePtr()>& make)
{
    return engine.assets().get<Texture>("texture " + recipe + " v" + std::to_string(kRecipeVersion), make);
}

} // namespace

// Metres one repeat covers. The recipes rely on it: concrete draws two 1 m slabs and paving twenty
// 0.1 m rows per tile.
float groundTile(GroundKind kind) { return kind == GroundKind::Asphalt ? 4.0f : 2.0f; }

TexturePtr makeGround(GroundKind kind, int size, std::uint32_t seed)
{
    // Indexed by the kind's number, so the order has to follow the enum.
    static constexpr const char* kNames[] = {"asphalt", "grass", "concrete", "paving"};
    auto t = blank(kNames[static_cast<int>(kind)], size, size);
    t->grazing = true;
    fill(*t, [&](float u, float v, int x, int y) {
        switch (kind) {
        case GroundKind::Asphalt: return asphalt(u, v, x, y, seed);
        case GroundKind::Grass: return grass(u, v, x, y, seed);
        case GroundKind::Concrete: return concrete(u, v, x, y, seed);
        case GroundKind::Paving: return paving(u, v, x, y, seed);
        }
        return Rgb{1, 1, 1};
    });
    return t;
}

TexturePtr makeBlobShadow(int size)
{
    auto t = blank("blob shadow", size, size);
    for (int y = 0; y < size; ++y)
        for (int x = 0; x < size; ++x) {
            const float px = std::fabs((static_cast<float>(x) + 0.5f) / static_cast<float>(size) * 2.0f - 1.0f);
            const float py = std::fabs((static_cast<float>(y) + 0.5f) / static_cast<float>(size) * 2.0f - 1.0f);
            // Rounded-rectangle distance: 0 inside the core, 1 at the quad's edge.
            const float qx = std::max(px - 0.55f, 0.0f), qy = std::max(py - 0.55f, 0.0f);
            // The core of 0.55 and the ramp of 0.45 add up to 1, so alpha reaches 0 exactly at the
            // quad's edge. Halfway down the ramp, at px = 0.775 and py = 0, d is 0.5 and alpha
            // half of kBlobAlpha. In the corners d exceeds 1 and smooth clamps it.
            const float d = std::sqrt(qx * qx + qy * qy) / 0.45f;
            put(*t, x, y, {0, 0, 0}, kBlobAlpha * (1.0f - smooth(0.0f, 1.0f, d)));
        }
    return t;
}

TexturePtr makeGlow(int size)
{
    auto t = blank("glow", size, size);
    for (int y = 0; y < size; ++y)
        for (int x = 0; x < size; ++x) {
            const float px = (static_cast<float>(x) + 0.5f) / static_cast<float>(size) * 2.0f - 1.0f;
            const float py = (static_cast<float>(y) + 0.5f) / static_cast<float>(size) * 2.0f - 1.0f;
            // Without the limit the square below would rise again outside the circle: a corner has
            // d near 1.41, which would give an alpha of about 0.17.
            const float d = std::min(1.0f, std::sqrt(px * px + py * py));
            put(*t, x, y, {1, 1, 1}, (1.0f - d) * (1.0f - d));
        }
    return t;
}

TexturePtr makeFacade(int size, std::uint32_t seed)
{
    auto t = blank("facade", size, size);
    constexpr int kBays = 4;
    const Rgb wall = hex(0xFFFFFF), course = hex(0xE6E2DA), glass = hex(0x1D2A36), frame = hex(0xD9D6CF);
    const Rgb glassTop = hex(0x5F7F99);
    const float cell = static_cast<float>(size) / kBays; // texels per 3 m bay
    for (int y = 0; y < size; ++y)
        for (int x = 0; x < size; ++x) {
            const int bx = static_cast<int>(static_cast<float>(x) / cell), by = static_cast<int>(static_cast<float>(y) / cell);
            const float fx = (static_cast<float>(x) - static_cast<float>(bx) * cell) / cell * 3.0f; // metres in the bay
            const float fy = (static_cast<float>(y) - static_cast<float>(by) * cell) / cell * 3.0f;  // from the top
            // Later tests overwrite earlier ones, so the order is wall, frame, glass, sill.
            Rgb c = std::fmod(fy, 0.3f) < 0.03f ? course : wall;
            float alpha = 1.0f;
            const bool inFrame = fx > 0.8f && fx < 2.2f && fy > 0.6f && fy < 2.2f;
            const bool inGlass = fx > 0.9f && fx < 2.1f && fy > 0.7f && fy < 2.1f;
            if (inFrame) c = frame;
            if (inGlass) {
                c = mix(glassTop, glass, (fy - 0.7f) / 1.4f);
                // Hashed by bay and storey, not by texel, so a whole window is lit or dark
                // together; the same windows recur in every repeat of the texture.
                if (unit(hash(bx, by, seed)) > 0.6f) alpha = 0.0f; // lit at night
            }
            if (fy > 2.2f && fy < 2.3f && fx > 0.75f && fx < 2.25f) c = scaled(frame, 0.85f); // sill
            put(*t, x, y, c, alpha);
        }
    return t;
}

TexturePtr ground(platform::Engine& engine, GroundKind kind)
{
    return cached(engine, "ground " + std::to_string(static_cast<int>(kind)),
                  [kind] { return makeGround(kind, kGroundSize, 1u + static_cast<std::uint32_t>(kind)); });
}
TexturePtr blobShadow(platform::Engine& engine) { return cached(engine, "blob", [] { return makeBlobShadow(kBlobSize); }); }
TexturePtr makeSmoke(int frameSize, int frames, std::uint32_t seed)
{
    auto t = blank("smoke", frameSize * frames, frameSize * frames);
    const int count = frames * frames;
    for (int f = 0; f < count; ++f) {
        // Runs from 0 at the first frame to 1 at the last; `frames` must be at least 2, or this
        // divides zero by zero.
        const float age = static_cast<float>(f) / static_cast<float>(count - 1);
        // Dense and round when young, thin and ragged when old.
        const float density = 0.85f * (1.0f - age) * (1.0f - age) + 0.04f;
        const float ragged = 0.25f + 0.45f * age;
        // Frames fill the sheet row by row: with 4 a side, frame 5 lands in column 1 of row 1.
        const int ox = (f % frames) * frameSize, oy = (f / frames) * frameSize;
        for (int y = 0; y < frameSize; ++y)
            for (int x = 0; x < frameSize; ++x) {
                const float u = (static_cast<float>(x) + 0.5f) / static_cast<float>(frameSize) - 0.5f;
                const float v = (static_cast<float>(y) + 0.5f) / static_cast<float>(frameSize) - 0.5f;
                const float n = fbm(u + 0.5f, v + 0.5f, 4, 3, seed + static_cast<std::uint32_t>(f) * 7u);
                // Reaches 1 at the middle of a cell's side before the noise moves the outline in
                // or out, by more as the puff ages.
                const float r = std::sqrt(u * u + v * v) * 2.0f + (n - 0.5f) * ragged;
                const float a = std::clamp(1.0f - r, 0.0f, 1.0f);
                const float shade = 0.82f + 0.18f * n;
                put(*t, ox + x, oy + y, {shade, shade, shade}, density * a * a * (3.0f - 2.0f * a));
            }
    }
    return t;
}

TexturePtr makeSkid(int width, int height)
{
    auto t = blank("skid", width, height);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            const float u = (static_cast<float>(x) + 0.5f) / static_cast<float>(width);
            const float v = (static_cast<float>(y) + 0.5f) / static_cast<float>(height);
            // Soft edges over the outer sixth; grooves run along the mark every fifth of it.
            const float edge = std::clamp(std::min(u, 1.0f - u) * 6.0f, 0.0f, 1.0f);
            // The fraction is 0.5 at u = 0.1, 0.3, 0.5, 0.7 and 0.9, which makes five grooves,
            // each 3.2% of the width.
            const float groove = std::fabs(std::fmod(u * 5.0f, 1.0f) - 0.5f) < 0.08f ? 0.55f : 1.0f;
            // Six ripples along the length. The sine is 0 at both v = 0 and v = 1, so marks laid
            // end to end join without a step.
            const float blocks = 0.85f + 0.15f * std::fabs(std::sin(v * 6.2831853f * 3.0f));
            put(*t, x, y, {0.05f, 0.05f, 0.055f}, edge * edge * (3.0f - 2.0f * edge) * groove * blocks);
        }
    return t;
}

TexturePtr glow(platform::Engine& engine) { return cached(engine, "glow", [] { return makeGlow(kBlobSize); }); }
TexturePtr facade(platform::Engine& engine) { return cached(engine, "facade", [] { return makeFacade(kFacadeSize, 11u); }); }
TexturePtr smoke(platform::Engine& engine) { return cached(engine, "smoke", [] { return makeSmoke(64, kSmokeFrames, 5u); }); }
TexturePtr skid(platform::Engine& engine) { return cached(engine, "skid", [] { return makeSkid(32, 64); }); }

} // namespace scenes::art
