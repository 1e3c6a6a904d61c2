// The gear indicator's letters, read at the size of their pixel grid: a "D" with square corners
// reads as "0" on a small screen.
#include <gtest/gtest.h>

#include "scenes/level_controls.h"

namespace {

// Whether the letter's cell (gx, gy) of its 5 x 7 grid is lit (gy 0 at the top).
bool lit(const platform::Texture& t, int gx, int gy)
{
    const int scale = t.width / 9; // five columns and a two-cell margin each side
    const int x = (gx + 2) * scale + scale / 2, y = (gy + 2) * scale + scale / 2;
    return t.pixels[static_cast<std::size_t>((y * t.width + x) * 4 + 1)] > 200;
}

TEST(GearLetter, DHasAStraightBackAndARoundedFront)
{
    const auto d = scenes::makeLetterSprite('D', platform::Color::white());
    for (int gy = 0; gy < 7; ++gy) EXPECT_TRUE(lit(*d, 0, gy)) << "the back is a full stem, row " << gy;
    // The bowl rounds off on the right: its front is lit along the middle rows only, or the
    // letter is a rectangle with the corners nicked, which reads as 0.
    int front = 0;
    for (int gy = 0; gy < 7; ++gy) front += lit(*d, 4, gy) ? 1 : 0;
    EXPECT_TRUE(lit(*d, 4, 3));
    EXPECT_LE(front, 3);
    const auto r = scenes::makeLetterSprite('R', platform::Color::white());
    EXPECT_NE(d->pixels, r->pixels);
}

} // namespace
