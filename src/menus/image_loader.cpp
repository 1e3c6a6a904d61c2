#include "menus/image_loader.h"

#include <filesystem>
#include <system_error>

#include "menus/plate_folder.h"
#include "platform/engine.h"
#include "platform/image/picture_loader.h"

namespace game {

void ImageLoader::start() { startRoutine(load()); }

platform::Routine ImageLoader::load()
{
    const auto folder = plateFolder(engine(), path, "ImageLoader");
    if (!folder) co_return;
    std::error_code ec;
    if (!std::filesystem::exists(*folder, ec)) {
        std::filesystem::create_directories(*folder, ec);
        if (ec) {
            log().warning("ImageLoader: cannot create the plate folder " + folder->string() + ": " + ec.message());
            co_return;
        }
    }
    // The first file that is a usable picture; anything else is skipped.
    for (const auto& file : plateFiles(*folder)) {
        platform::PictureResult picture = platform::loadPicture(file);
        co_await platform::nextFrame();
        if (!picture.ok()) {
            log().warning("ImageLoader: skipped " + file.filename().string() + ": " + picture.error);
            continue;
        }
        Plate->sprite = picture.texture;
        co_return;
    }
}

} // namespace game
