#include "menus/image_loader.h"

#include "menus/plate_folder.h"
#include "platform/engine.h"

namespace game {

void ImageLoader::start() { startRoutine(load()); }

platform::Routine ImageLoader::load()
{
    auto request = plateRequest(engine(), path, "ImageLoader");
    if (!request) co_return;
    request->createFolder = true;
    request->index = -1; // the first file that is a usable picture; anything else is skipped
    // Read and decoded off the frame; the garage goes on meanwhile.
    const auto pending = engine().pictures().request(*request);
    while (!pending->done()) co_await platform::nextFrame();
    const platform::PictureOutcome& picture = pending->outcome();
    reportPlate(engine(), picture, "ImageLoader");
    if (picture.texture) Plate->sprite = picture.texture;
}

} // namespace game
