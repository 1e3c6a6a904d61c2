// The rim buttons show the rims themselves: each design's own picture, in its colour, in a tyre.
#include <gtest/gtest.h>

#include <cmath>

#include "scenes/rim_thumbnails.h"
#include "scenes/vehicle_model.h"

namespace {

TEST(RimThumbnail, EachDesignIsItsOwnRimInItsColourInsideADarkTyre)
{
    constexpr int kSize = 64;
    std::vector<std::vector<std::uint8_t>> seen;
    for (int design = 0; design < 4; ++design) {
        SCOPED_TRACE(design);
        const auto tex = scenes::rimThumbnail(design, kSize);
        ASSERT_EQ(tex->width, kSize);
        // Four bytes a pixel, row after row, with alpha at offset 3: pixel (32, 1) starts at byte
        // (64 + 32) * 4 = 384.
        auto at = [&](int x, int y) { return &tex->pixels[static_cast<std::size_t>((y * kSize + x) * 4)]; };
        EXPECT_EQ(at(0, 0)[3], 0) << "outside the tyre stays clear";
        const std::uint8_t* tyre = at(kSize / 2, 1);
        EXPECT_EQ(tyre[3], 255);
        // The three channels together stay below 180, an average under 60 of 255.
        EXPECT_LT(tyre[0] + tyre[1] + tyre[2], 3 * 60) << "the tyre is dark";
        // Somewhere on the face, the rim's own colour, lit.
        const platform::Color c = scenes::kRimColors[static_cast<std::size_t>(design)];
        int matching = 0;
        for (int y = kSize / 4; y < 3 * kSize / 4; ++y)
            for (int x = kSize / 4; x < 3 * kSize / 4; ++x) {
                const std::uint8_t* p = at(x, y);
                const float r = p[0] / 255.0f, g = p[1] / 255.0f, b = p[2] / 255.0f;
                const float len = std::sqrt(r * r + g * g + b * b), want = std::sqrt(c.r * c.r + c.g * c.g + c.b * c.b);
                // The cosine between the two colours compares hue and ignores brightness, so a
                // shaded pixel at half the rim's colour still scores 1. Nearly black pixels are
                // left out, as their hue says little and their length is a divisor.
                if (len > 0.1f && want > 0.01f && (r * c.r + g * c.g + b * c.b) / (len * want) > 0.97f) ++matching;
            }
        // 64 * 64 / 40 is 102, so at least 103 of the 1024 pixels in the middle square must match.
        EXPECT_GT(matching, kSize * kSize / 40);
        // Each design is compared with those before it, which covers every pair by the last round.
        for (const auto& other : seen) EXPECT_NE(other, tex->pixels) << "designs look alike";
        seen.push_back(tex->pixels);
    }
}

} // namespace
