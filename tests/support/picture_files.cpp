// Test pictures, written with the header-only writer kept private to this file.
#define STB_IMAGE_WRITE_STATIC
#define STB_IMAGE_WRITE_IMPLEMENTATION
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmissing-field-initializers"
#pragma GCC diagnostic ignored "-Wunused-function"
#pragma GCC diagnostic ignored "-Wshadow"
#include <stb/stb_image_write.h>
#pragma GCC diagnostic pop

#include "support/picture_files.h"

namespace testing_support {

namespace {
// The colour is packed with red in the top byte and alpha in the lowest: 0xFF8000FF gives the
// bytes 255, 128, 0, 255. Rows follow each other without padding.
std::vector<std::uint8_t> pixels(int width, int height, std::uint32_t rgba)
{
    std::vector<std::uint8_t> p(static_cast<std::size_t>(width * height) * 4);
    for (std::size_t i = 0; i < p.size(); i += 4) {
        p[i] = static_cast<std::uint8_t>(rgba >> 24);
        p[i + 1] = static_cast<std::uint8_t>(rgba >> 16);
        p[i + 2] = static_cast<std::uint8_t>(rgba >> 8);
        p[i + 3] = static_cast<std::uint8_t>(rgba);
    }
    return p;
}
} // namespace

bool writePng(const std::filesystem::path& file, int width, int height, std::uint32_t rgba)
{
    const auto p = pixels(width, height, rgba);
    // The last argument is the length of a row in bytes, which must match the unpadded rows of
    // pixels.
    return stbi_write_png(file.c_str(), width, height, 4, p.data(), width * 4) != 0;
}

bool writeJpeg(const std::filesystem::path& file, int width, int height, std::uint32_t rgba)
{
    const auto p = pixels(width, height, rgba);
    // JPEG has no alpha, so the writer ignores the fourth byte. Even at quality 95 the format is
    // lossy, so a decoded colour may differ slightly.
    return stbi_write_jpg(file.c_str(), width, height, 4, p.data(), 95) != 0;
}

} // namespace testing_support
