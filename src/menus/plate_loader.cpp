/*
 * Loads one picture by number when the model starts and puts the same texture on both targets. The
 * routine waits frame by frame for the decoder, then logs skipped files before touching a
 * material.
 */
#include "menus/plate_loader.h"

#include "menus/plate_folder.h"
#include "platform/engine.h"
#include "platform/render/mesh_renderer.h"

namespace game {

void PlateLoader::start() { startRoutine(load()); }

platform::Routine PlateLoader::load()
{
    auto request = plateRequest(engine(), path, "PlateLoader");
    // A negative index must stop here, because ImageLoader uses -1 to ask for the first usable
    // picture.
    if (!request || FileIndex < 0) co_return;
    request->index = FileIndex;
    // Read and decoded off the frame; the garage goes on meanwhile.
    const auto pending = engine().pictures().request(*request);
    while (!pending->done()) co_await platform::nextFrame();
    const platform::PictureOutcome& picture = pending->outcome();
    reportPlate(engine(), picture, "PlateLoader");
    if (!picture.texture) co_return;
    platform::Ref<platform::MeshRenderer> first = target1->getComponent<platform::MeshRenderer>();
    first->ownMaterial().mainTexture = picture.texture;
    platform::Ref<platform::MeshRenderer> second = target2->getComponent<platform::MeshRenderer>();
    second->ownMaterial().mainTexture = picture.texture;
}

} // namespace game
