#include "scenes/art/marks.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <memory>

#include "scenes/art/palette.h"

namespace scenes::art {

namespace {

using platform::Color;
using platform::Vec2;

float boxDistance(Vec2 p, Vec2 half, float radius)
{
    const Vec2 q = glm::abs(p) - half + Vec2(radius);
    return glm::length(glm::max(q, Vec2(0.0f))) + std::min(std::max(q.x, q.y), 0.0f) - radius;
}

/// Paints a square texture from a function of the point in [-0.5, 0.5]² (y up) and the size
/// of a texel there, over a transparent ground.
std::shared_ptr<platform::Texture> paint(const char* name, int size, const std::function<Color(Vec2, float)>& shade)
{
    auto t = std::make_shared<platform::Texture>();
    t->name = name;
    t->width = t->height = size;
    t->pixels.resize(static_cast<std::size_t>(size) * static_cast<std::size_t>(size) * 4);
    const float texel = 1.0f / static_cast<float>(size);
    for (int y = 0; y < size; ++y)
        for (int x = 0; x < size; ++x) {
            const Vec2 p{(static_cast<float>(x) + 0.5f) * texel - 0.5f, 0.5f - (static_cast<float>(y) + 0.5f) * texel};
            const Color c = shade(p, texel);
            const std::size_t i = (static_cast<std::size_t>(y) * static_cast<std::size_t>(size) + static_cast<std::size_t>(x)) * 4;
            const float rgba[4] = {c.r, c.g, c.b, c.a};
            for (int k = 0; k < 4; ++k) t->pixels[i + static_cast<std::size_t>(k)] = static_cast<std::uint8_t>(std::lround(std::clamp(rgba[k], 0.0f, 1.0f) * 255.0f));
        }
    return t;
}

/// Coverage of a shape by its signed distance, smoothed over a texel.
float cover(float distance, float texel) { return std::clamp(0.5f - distance / texel, 0.0f, 1.0f); }

Color over(Color below, Color above, float a) { return {glm::mix(below.r, above.r, a), glm::mix(below.g, above.g, a), glm::mix(below.b, above.b, a), below.a}; }

} // namespace

platform::TexturePtr makeGameMark(int size)
{
    const Color gold = hex(0xFFB400), ink = hex(0x141A22), line = hex(0xF5F7FA), edge = hex(0xC7850F);
    return paint("game mark", size, [=](Vec2 p, float texel) {
        const float tile = boxDistance(p, {0.46f, 0.46f}, 0.12f);
        Color c = gold;
        c.a = cover(tile, texel);
        // A darker rim just inside the edge, as a badge has.
        c = over(c, edge, cover(std::abs(tile + 0.03f) - 0.008f, texel));
        // The "P": a stem and a round bowl with a counter.
        const float stem = boxDistance(p - Vec2(-0.12f, 0.03f), {0.075f, 0.27f}, 0.02f);
        const Vec2 bowlCentre{0.02f, 0.1f};
        const float ring = std::abs(glm::length(p - bowlCentre) - 0.13f) - 0.068f;
        const float bowl = p.x < -0.12f ? 1.0f : ring;
        c = over(c, ink, cover(std::min(stem, bowl), texel));
        // Three bay lines under it.
        for (float x : {-0.22f, 0.0f, 0.22f}) c = over(c, line, cover(boxDistance(p - Vec2(x, -0.35f), {0.07f, 0.022f}, 0.01f), texel));
        // Black where clear, so the mark also sits on a dark wall drawn without blending.
        return Color{c.r * c.a, c.g * c.a, c.b * c.a, c.a};
    });
}

platform::TexturePtr makeRing(int size, float thickness)
{
    return paint("ring", size, [=](Vec2 p, float texel) {
        const float r = glm::length(p);
        const float d = std::abs(r - 0.5f * (1.0f - thickness / 2)) - 0.25f * thickness;
        return Color{1.0f, 1.0f, 1.0f, cover(d, texel)};
    });
}

} // namespace scenes::art
