// Plate pictures from shared storage are untrusted: any bytes must decode to a picture within the
// limits or give an error; never a crash, never a picture larger than the limits allow.
#include <cstddef>
#include <cstdint>

#include "platform/image/picture_loader.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    // Small limits keep each run quick; the checks are the same at any size.
    platform::PictureLimits limits;
    limits.maxWidth = 512;
    limits.maxHeight = 512;
    const platform::PictureResult result = platform::decodePicture(data, size, "fuzz", limits);
    if (result.ok()) {
        const auto& t = *result.texture;
        if (t.width <= 0 || t.height <= 0 || t.width > limits.maxWidth || t.height > limits.maxHeight) __builtin_trap();
        if (t.pixels.size() != static_cast<std::size_t>(t.width) * static_cast<std::size_t>(t.height) * 4) __builtin_trap();
    } else if (result.error.empty()) {
        __builtin_trap();
    }
    return 0;
}
