/*
 * Draws a small picture of a wheel on the CPU. The tyre is painted first as a flat disc, then the
 * rim mesh's triangles are rasterised over it with a depth buffer and one fixed light. Both passes
 * use the same scale and centre, so rim and tyre line up. Pixels that neither pass reaches stay
 * fully transparent.
 */
#include "scenes/rim_thumbnails.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "scenes/art/wheels.h"
#include "scenes/vehicle_model.h"

namespace scenes {

using platform::Vec3;

namespace {

// A car's wheel, as the garage's cars wear them.
constexpr float kTyreRadius = 0.33f, kTyreWidth = 0.22f;

// Clamping first keeps a highlight above 1 at 255 instead of letting it wrap; 0.5 gives 127.5,
// rounded to 128.
std::uint8_t byte(float v) { return static_cast<std::uint8_t>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255.0f)); }

} // namespace

platform::TexturePtr rimThumbnail(int design, int size)
{
    // A design outside 0 to 3 is drawn as the nearest one, here and for the colour, while the
    // texture's name keeps the number passed in.
    const platform::MeshPtr mesh = art::rim(std::clamp(design, 0, 3), kTyreRadius, kTyreWidth, false);
    const platform::Color colour = kRimColors[static_cast<std::size_t>(std::clamp(design, 0, 3))];
    auto tex = std::make_shared<platform::Texture>();
    tex->name = "Rim Thumbnail " + std::to_string(design);
    tex->width = tex->height = size;
    tex->pixels.assign(static_cast<std::size_t>(size * size * 4), 0);
    // Larger x is nearer to the viewer, so minus infinity lets the first triangle on a pixel win.
    std::vector<float> depth(static_cast<std::size_t>(size * size), -std::numeric_limits<float>::infinity());
    // Seen from +x (the face): picture x along -z, picture y down along -y.
    const float scale = 0.5f * static_cast<float>(size) / (kTyreRadius * 1.04f);
    auto toPixel = [&](const Vec3& p) { return platform::Vec2(0.5f * static_cast<float>(size) - p.z * scale, 0.5f * static_cast<float>(size) - p.y * scale); };
    // The tyre: a dark ring round the rim with a lighter shoulder.
    for (int y = 0; y < size; ++y)
        for (int x = 0; x < size; ++x) {
            const float dx = (static_cast<float>(x) + 0.5f) / scale - kTyreRadius * 1.04f;
            const float dy = (static_cast<float>(y) + 0.5f) / scale - kTyreRadius * 1.04f;
            const float r = std::hypot(dx, dy);
            if (r > kTyreRadius) continue;
            std::uint8_t* px = &tex->pixels[static_cast<std::size_t>((y * size + x) * 4)];
            // Brightest, 0.15, at 85% of the radius, falling to 0.09 at the outer edge and at 70%,
            // and flat further in.
            const float shade = 0.09f + 0.06f * std::clamp(1.0f - std::fabs(r - 0.85f * kTyreRadius) / (0.15f * kTyreRadius), 0.0f, 1.0f);
            px[0] = px[1] = px[2] = byte(shade);
            px[3] = 255;
        }
    const Vec3 light = glm::normalize(Vec3(0.8f, 0.45f, 0.35f));
    const auto& v = mesh->vertices;
    for (std::size_t i = 0; i + 2 < mesh->indices.size(); i += 3) {
        const auto& a = v[mesh->indices[i]], &b = v[mesh->indices[i + 1]], &c = v[mesh->indices[i + 2]];
        const Vec3 normal = glm::normalize(a.normal + b.normal + c.normal);
        if (normal.x < -0.2f) continue; // the rim's back
        const platform::Vec2 pa = toPixel(a.position), pb = toPixel(b.position), pc = toPixel(c.position);
        // Twice the signed area; the sign depends on the winding. Dividing the weights by it makes
        // them positive inside for either winding, and the test below drops slivers that would
        // divide by almost zero.
        const float area = (pb.x - pa.x) * (pc.y - pa.y) - (pb.y - pa.y) * (pc.x - pa.x);
        if (std::fabs(area) < 1e-6f) continue;
        // The bounding box is cut to the picture, so the loops below never index outside the pixel
        // and depth buffers.
        const int x0 = std::max(0, static_cast<int>(std::floor(std::min({pa.x, pb.x, pc.x}))));
        const int x1 = std::min(size - 1, static_cast<int>(std::ceil(std::max({pa.x, pb.x, pc.x}))));
        const int y0 = std::max(0, static_cast<int>(std::floor(std::min({pa.y, pb.y, pc.y}))));
        const int y1 = std::min(size - 1, static_cast<int>(std::ceil(std::max({pa.y, pb.y, pc.y}))));
        // Faces turned away from the light keep 0.35, so no part of the rim goes black.
        const float lit = 0.35f + 0.65f * std::max(0.0f, glm::dot(normal, light));
        for (int y = y0; y <= y1; ++y)
            for (int x = x0; x <= x1; ++x) {
                const float px = static_cast<float>(x) + 0.5f, py = static_cast<float>(y) + 0.5f;
                const float w0 = ((pb.x - px) * (pc.y - py) - (pb.y - py) * (pc.x - px)) / area;
                const float w1 = ((pc.x - px) * (pa.y - py) - (pc.y - py) * (pa.x - px)) / area;
                const float w2 = 1.0f - w0 - w1;
                if (w0 < 0 || w1 < 0 || w2 < 0) continue;
                // The view has no perspective, so blending the corners' x linearly gives the exact
                // depth.
                const float near = w0 * a.position.x + w1 * b.position.x + w2 * c.position.x;
                float& d = depth[static_cast<std::size_t>(y * size + x)];
                if (near <= d) continue;
                d = near;
                std::uint8_t* out = &tex->pixels[static_cast<std::size_t>((y * size + x) * 4)];
                // The squared term adds a pale sheen mostly to bright faces: 0.12 at full light
                // but only about 0.015 at 0.35.
                out[0] = byte(colour.r * lit + 0.12f * lit * lit);
                out[1] = byte(colour.g * lit + 0.12f * lit * lit);
                out[2] = byte(colour.b * lit + 0.12f * lit * lit);
                out[3] = 255;
            }
    }
    return tex;
}

} // namespace scenes
