#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>

#include "platform/image/confined_folder.h"
#include "platform/render/material.h"

namespace platform {

/// What an untrusted picture may be. Checked from the file size and the header before any
/// pixel buffer exists.
struct PictureLimits {
    std::uintmax_t maxBytes = 16u * 1024u * 1024u;
    int maxWidth = 4096;
    int maxHeight = 4096;
    /// A decoded picture larger than this is scaled down (keeping its shape) to fit: the size
    /// it is shown at. 0 keeps the decoded size.
    int fitWidth = 0;
    int fitHeight = 0;
};

enum class PictureFormat { Png, Jpeg };

/// The error of bytes that are neither a PNG nor a JPEG picture.
inline constexpr const char* kNotAPicture = "not a PNG or JPEG picture";

struct PictureHeader {
    PictureFormat format = PictureFormat::Png;
    int width = 0;
    int height = 0;
};

/// A decoded picture, or why there is none.
struct PictureResult {
    TexturePtr texture;
    std::string error;
    bool ok() const { return texture != nullptr; }
};

/// Format and size from the first bytes of a PNG or JPEG file; nullopt (with `error`) for
/// anything else or a header that does not hold together.
std::optional<PictureHeader> readPictureHeader(const std::uint8_t* data, std::size_t size, std::string& error);

/// Reads and decodes an opened file of a shared folder into RGBA8 pixels (first row at the
/// top), through its descriptor only. Files that are too large, not such a picture, or broken
/// give an error and no texture; a file that is not a picture is told from its first bytes,
/// without reading the rest. Never throws.
PictureResult readPicture(ConfinedFolder::File& file, const std::string& name, const PictureLimits& limits = {});

/// The same for bytes already read; `name` becomes the texture's name.
PictureResult decodePicture(const std::uint8_t* data, std::size_t size, const std::string& name,
                            const PictureLimits& limits = {});

} // namespace platform
