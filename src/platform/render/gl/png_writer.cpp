/*
 * Checks the pixel buffer, encodes it to PNG in memory, then writes the bytes to disk, reporting
 * the first step that fails through `error`.
 */
#include "platform/render/gl/png_writer.h"

#define STB_IMAGE_WRITE_IMPLEMENTATION
#define STB_IMAGE_WRITE_STATIC
#include <stb_image_write.h>

#include <cerrno>
#include <cstdio>
#include <cstring>

namespace platform::gl {

bool writePng(const std::string& path, int width, int height, const std::vector<std::uint8_t>& rgba, std::string& error)
{
    // Widening before multiplying keeps large sizes from overflowing int: 30000 x 30000 x 4 is 3.6
    // billion bytes. A buffer larger than needed is accepted.
    if (width <= 0 || height <= 0 || rgba.size() < static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 4) {
        error = "no picture to write";
        return false;
    }
    // Encoded in memory and written here, so that a failed write or close (a full disk) is
    // seen: the library's own file writer does not check them.
    std::vector<unsigned char> png;
    // Appends rather than assigns, so output delivered in several pieces still adds up in order.
    const auto append = [](void* out, void* data, int size) {
        auto& buffer = *static_cast<std::vector<unsigned char>*>(out);
        const auto* bytes = static_cast<const unsigned char*>(data);
        buffer.insert(buffer.end(), bytes, bytes + size);
    };
    if (!stbi_write_png_to_func(append, &png, width, height, 4, rgba.data(), width * 4)) {
        error = "cannot encode the picture";
        return false;
    }
    // Opening truncates an existing file, so this comes after encoding: a failed encode leaves the
    // old file as it was.
    std::FILE* file = std::fopen(path.c_str(), "wb");
    if (!file) {
        error = "cannot write " + path + ": " + std::strerror(errno);
        return false;
    }
    const bool written = std::fwrite(png.data(), 1, png.size(), file) == png.size() && std::fflush(file) == 0;
    // Kept because fclose may overwrite errno. fclose runs even after a failed write, so the
    // handle is released.
    const int writeErrno = errno;
    const bool closed = std::fclose(file) == 0;
    if (!written || !closed) {
        error = "cannot write " + path + ": " + std::strerror(written ? errno : writeErrno);
        return false;
    }
    return true;
}

} // namespace platform::gl
