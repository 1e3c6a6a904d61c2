/*
 * Turns the bytes of a PNG or JPEG file into an RGBA8 texture, with the cheap checks first. The
 * file's size is compared with the limit, then its first bytes, then the width and height in its
 * header, and only after that does a decoder run. The decoded size must match the header, since
 * the limits were checked against the header. The result is scaled down if it exceeds the fit box.
 * The browser build decodes with stb and the others with SDL_image, and both share the steps
 * before and the scaling after.
 */
#include "platform/image/picture_loader.h"

#include <algorithm>
#include <cstddef>
#include <cstring>
#include <memory>
#include <utility>
#include <vector>

#ifdef __EMSCRIPTEN__
// The browser build has no SDL_image: stb's decoder, for PNG and JPEG only, behind the same
// header checks and limits as the desktop's.
#define STBI_ONLY_PNG
#define STBI_ONLY_JPEG
#define STBI_NO_STDIO
#define STB_IMAGE_IMPLEMENTATION
#include <stb_image.h>
#else
#include <SDL.h>
#include <SDL_image.h>
#endif

namespace platform {

namespace {

// Each byte is widened before its shift; as a plain int, a first byte of 0x80 or more would be
// shifted into the sign bit.
std::uint32_t bigEndian32(const std::uint8_t* p)
{
    return (std::uint32_t{p[0]} << 24) | (std::uint32_t{p[1]} << 16) | (std::uint32_t{p[2]} << 8) | p[3];
}

std::uint32_t bigEndian16(const std::uint8_t* p) { return (std::uint32_t{p[0]} << 8) | p[1]; }

// Needs 24 bytes: 8 of signature, 4 of chunk length, 4 of chunk type, then 4 each for width and
// height, at offsets 16 and 20.
std::optional<PictureHeader> pngHeader(const std::uint8_t* d, std::size_t n, std::string& error)
{
    // Signature, then the IHDR chunk must come first: length 13, "IHDR", width, height.
    if (n < 24 || std::memcmp(d + 12, "IHDR", 4) != 0) {
        error = "PNG without a leading IHDR chunk";
        return std::nullopt;
    }
    const std::uint32_t w = bigEndian32(d + 16);
    const std::uint32_t h = bigEndian32(d + 20);
    // The upper bound is the largest int, so the casts below cannot turn a size negative.
    if (w == 0 || h == 0 || w > 0x7fffffffu || h > 0x7fffffffu) {
        error = "PNG with an impossible size";
        return std::nullopt;
    }
    return PictureHeader{PictureFormat::Png, static_cast<int>(w), static_cast<int>(h)};
}

bool isStartOfFrame(std::uint8_t marker)
{
    // SOF0..SOF15 but not DHT (C4), JPG (C8) and DAC (CC).
    return marker >= 0xC0 && marker <= 0xCF && marker != 0xC4 && marker != 0xC8 && marker != 0xCC;
}

// Hops from segment to segment until one holds the frame size, without decoding anything. It
// starts at 2, behind the start-of-image marker. For FF E0 00 10 at offset 2, the length is read
// at 4 as 16, and the next marker is expected at 4 + 16 = 20.
std::optional<PictureHeader> jpegHeader(const std::uint8_t* d, std::size_t n, std::string& error)
{
    std::size_t i = 2;
    while (i + 1 < n) {
        if (d[i] != 0xFF) {
            error = "JPEG with a broken marker";
            return std::nullopt;
        }
        std::uint8_t marker = d[i + 1];
        if (marker == 0xFF) { // fill byte
            // Steps one byte, not two, because the second FF may itself begin the marker.
            ++i;
            continue;
        }
        i += 2;
        if (marker == 0x01 || (marker >= 0xD0 && marker <= 0xD7)) continue; // no length
        if (marker == 0xD9 || marker == 0xDA) break;                          // end or scan before a frame
        if (i + 2 > n) break;
        const std::uint32_t length = bigEndian16(d + i);
        // The length counts its own two bytes, so less than 2 is impossible, and 0 would leave the
        // walk standing at the same place.
        if (length < 2) {
            error = "JPEG with a broken segment";
            return std::nullopt;
        }
        if (isStartOfFrame(marker)) {
            // From `i` on lie the length (2 bytes), the sample precision (1), the height (2) and
            // the width (2), 7 in all. Height comes before width, the other way round than in PNG.
            if (length < 7 || i + 7 > n) break;
            const std::uint32_t h = bigEndian16(d + i + 3);
            const std::uint32_t w = bigEndian16(d + i + 5);
            if (w == 0 || h == 0) {
                error = "JPEG with an impossible size";
                return std::nullopt;
            }
            return PictureHeader{PictureFormat::Jpeg, static_cast<int>(w), static_cast<int>(h)};
        }
        // May jump beyond the data when the file is cut short; the loop condition then ends the
        // walk with the missing frame error.
        i += length;
    }
    error = "JPEG without a frame header";
    return std::nullopt;
}

// Scales RGBA8 rows down by averaging each destination pixel's whole source area.
void scaleDown(const std::uint8_t* src, int srcW, int srcH, int pitch, Texture& out)
{
    // Gives the half-open range of source rows or columns behind destination index `i`. Shrinking
    // 5 columns to 2 gives 0 to 2 and 2 to 5, so the ranges meet without gap or overlap. The
    // product is taken in long long to keep it from overflowing int, and a range holds at least
    // one element, so the area divided by below is not zero.
    const auto span = [](int i, int from, int to) {
        const int first = static_cast<int>(static_cast<long long>(i) * from / to);
        const int last = static_cast<int>(static_cast<long long>(i + 1) * from / to);
        return std::pair{first, std::max(first + 1, last)};
    };
    out.pixels.assign(static_cast<std::size_t>(out.width) * static_cast<std::size_t>(out.height) * 4, 0);
    std::uint8_t* dst = out.pixels.data();
    for (int y = 0; y < out.height; ++y) {
        const auto [y0, y1] = span(y, srcH, out.height);
        for (int x = 0; x < out.width; ++x, dst += 4) {
            const auto [x0, x1] = span(x, srcW, out.width);
            std::uint64_t sum[4] = {0, 0, 0, 0};
            for (int sy = y0; sy < y1; ++sy) {
                // Rows are found through `pitch`, because a surface may pad its rows beyond width
                // * 4 bytes.
                const std::uint8_t* p = src + static_cast<std::ptrdiff_t>(pitch) * sy + static_cast<std::ptrdiff_t>(x0) * 4;
                for (int sx = x0; sx < x1; ++sx, p += 4)
                    for (int c = 0; c < 4; ++c) sum[c] += p[c];
            }
            const auto area = static_cast<std::uint64_t>(y1 - y0) * static_cast<std::uint64_t>(x1 - x0);
            // Adding half the area rounds to nearest: a sum of 10 over 4 pixels gives (10 + 2) / 4
            // = 3, where plain division would give 2.
            for (int c = 0; c < 4; ++c) dst[c] = static_cast<std::uint8_t>((sum[c] + area / 2) / area);
        }
    }
}

// The size that fits `w` x `h` within the fit box, keeping the shape; never larger than it was.
void fitSize(int w, int h, const PictureLimits& limits, int& outW, int& outH)
{
    outW = w;
    outH = h;
    // A zero or negative value on either side of the box turns fitting off altogether.
    if (limits.fitWidth <= 0 || limits.fitHeight <= 0 || (w <= limits.fitWidth && h <= limits.fitHeight)) return;
    // The tighter side decides. 2048x1024 in a 512x512 box gives min(0.25, 0.5) = 0.25, so
    // 512x256.
    const double scale = std::min(static_cast<double>(limits.fitWidth) / w, static_cast<double>(limits.fitHeight) / h);
    // A very flat picture could round down to nothing: 4096x2 in a 512x512 box has height 0.25,
    // which becomes 1.
    outW = std::max(1, static_cast<int>(w * scale));
    outH = std::max(1, static_cast<int>(h * scale));
}

#ifndef __EMSCRIPTEN__
struct SurfaceDeleter {
    void operator()(SDL_Surface* s) const { SDL_FreeSurface(s); }
};
using SurfacePtr = std::unique_ptr<SDL_Surface, SurfaceDeleter>;
#endif

} // namespace

// Picks the parser by signature. kNotAPicture is given only when neither signature fits; a damaged
// PNG or JPEG gets another text, and readPicture relies on that difference.
std::optional<PictureHeader> readPictureHeader(const std::uint8_t* data, std::size_t size, std::string& error)
{
    static constexpr std::uint8_t kPng[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    if (size >= 8 && std::memcmp(data, kPng, 8) == 0) return pngHeader(data, size, error);
    if (size >= 3 && data[0] == 0xFF && data[1] == 0xD8 && data[2] == 0xFF) return jpegHeader(data, size, error);
    error = kNotAPicture;
    return std::nullopt;
}

PictureResult readPicture(ConfinedFolder::File& file, const std::string& name, const PictureLimits& limits)
{
    PictureResult result;
    // A negative size is refused before the cast, which would turn it into a huge unsigned number.
    if (file.id().size < 0 || static_cast<std::uintmax_t>(file.id().size) > limits.maxBytes) {
        result.error = "larger than " + std::to_string(limits.maxBytes) + " bytes";
        return result;
    }
    // Enough for both signatures: a folder of anything else costs one small read a file.
    constexpr std::size_t kSignatureBytes = 8;
    std::vector<std::uint8_t> data = file.read(kSignatureBytes);
    std::string error;
    // Eight bytes are too few for a whole header, so a real PNG or JPEG fails here as well, but
    // with another error, and goes on. Only kNotAPicture ends the read early.
    if (!readPictureHeader(data.data(), data.size(), error) && error == kNotAPicture) {
        result.error = error;
        return result;
    }
    // One byte beyond its size, in case the file grew since its size was taken.
    const auto wanted = static_cast<std::size_t>(file.id().size) + 1;
    // Continues after the signature. The test keeps the subtraction from wrapping when the file
    // grew at once: a file listed with 2 bytes has `wanted` 3, yet 8 may already have been read.
    const std::vector<std::uint8_t> rest = file.read(wanted > data.size() ? wanted - data.size() : 0);
    data.insert(data.end(), rest.begin(), rest.end());
    // An unchanged file of 1000 bytes yields 1000 against a `wanted` of 1001. Reaching 1001 means
    // it grew after its size was taken.
    if (data.size() >= wanted) {
        result.error = "changed while it was read";
        return result;
    }
    return decodePicture(data.data(), data.size(), name, limits);
}

PictureResult decodePicture(const std::uint8_t* data, std::size_t size, const std::string& name,
                            const PictureLimits& limits)
{
    PictureResult result;
    // Checked here too, because callers may pass bytes that did not come through readPicture.
    if (size > limits.maxBytes) {
        result.error = "larger than " + std::to_string(limits.maxBytes) + " bytes";
        return result;
    }
    const auto header = readPictureHeader(data, size, result.error);
    if (!header) return result;
    if (header->width > limits.maxWidth || header->height > limits.maxHeight) {
        result.error = "picture of " + std::to_string(header->width) + "x" + std::to_string(header->height) +
                       " is larger than " + std::to_string(limits.maxWidth) + "x" + std::to_string(limits.maxHeight);
        return result;
    }

#ifdef __EMSCRIPTEN__
    int w = 0, h = 0, channels = 0;
    // The 4 asks for RGBA whatever the file holds, so the pixel copy and the scaling can count on
    // 4 bytes a pixel.
    std::unique_ptr<stbi_uc, decltype(&stbi_image_free)> decoded(
        stbi_load_from_memory(data, static_cast<int>(size), &w, &h, &channels, 4), &stbi_image_free);
    if (!decoded) {
        result.error = std::string("cannot be decoded: ") + stbi_failure_reason();
        return result;
    }
    // The limits were applied to the header's size, so a decoder that arrives at another one is
    // not accepted.
    if (w != header->width || h != header->height) {
        result.error = "decoded size differs from its header";
        return result;
    }
    auto texture = std::make_shared<Texture>();
    texture->name = name;
    fitSize(w, h, limits, texture->width, texture->height);
    if (texture->width != w || texture->height != h)
        scaleDown(decoded.get(), w, h, w * 4, *texture);
    else
        texture->pixels.assign(decoded.get(), decoded.get() + static_cast<std::size_t>(w) * static_cast<std::size_t>(h) * 4);
#else
    // Reads from `data` in place without copying it, so `data` must stay valid until the decoder
    // is done.
    SDL_RWops* rw = SDL_RWFromConstMem(data, static_cast<int>(size));
    if (!rw) {
        result.error = std::string("cannot be opened: ") + SDL_GetError();
        return result;
    }
    // The format found in the header chooses the loader, so SDL_image does not guess the type
    // itself. These loaders leave the stream open, so it is closed below whether or not decoding
    // worked.
    SurfacePtr decoded(header->format == PictureFormat::Png ? IMG_LoadPNG_RW(rw) : IMG_LoadJPG_RW(rw));
    SDL_RWclose(rw);
    if (!decoded) {
        result.error = std::string("cannot be decoded: ") + IMG_GetError();
        return result;
    }
    if (decoded->w != header->width || decoded->h != header->height) {
        result.error = "decoded size differs from its header";
        return result;
    }
    // RGBA32 means the bytes R, G, B, A in memory order on any machine, which is the order the
    // texture gets.
    SurfacePtr rgba(SDL_ConvertSurfaceFormat(decoded.get(), SDL_PIXELFORMAT_RGBA32, 0));
    if (!rgba) {
        result.error = std::string("cannot be converted: ") + SDL_GetError();
        return result;
    }

    auto texture = std::make_shared<Texture>();
    texture->name = name;
    fitSize(rgba->w, rgba->h, limits, texture->width, texture->height);
    // SDL allows access to the pixels of some surfaces only between lock and unlock, so both the
    // scaling and the copy stay within the pair.
    if (SDL_LockSurface(rgba.get()) != 0) {
        result.error = std::string("cannot be read back: ") + SDL_GetError();
        return result;
    }
    const auto* src = static_cast<const std::uint8_t*>(rgba->pixels);
    if (texture->width != rgba->w || texture->height != rgba->h) {
        scaleDown(src, rgba->w, rgba->h, rgba->pitch, *texture);
    } else {
        const std::size_t rowBytes = static_cast<std::size_t>(rgba->w) * 4;
        texture->pixels.resize(rowBytes * static_cast<std::size_t>(rgba->h));
        // Copied row by row, since the surface's pitch may be larger than rowBytes while the
        // texture's rows lie close together.
        for (int y = 0; y < rgba->h; ++y)
            std::memcpy(texture->pixels.data() + rowBytes * static_cast<std::size_t>(y),
                        src + static_cast<std::size_t>(rgba->pitch) * static_cast<std::size_t>(y), rowBytes);
    }
    SDL_UnlockSurface(rgba.get());
#endif
    texture->version = 1;
    result.texture = std::move(texture);
    return result;
}

} // namespace platform
