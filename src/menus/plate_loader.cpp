#include "menus/plate_loader.h"

#include "menus/plate_folder.h"
#include "platform/engine.h"
#include "platform/image/picture_loader.h"
#include "platform/render/mesh_renderer.h"

namespace game {

void PlateLoader::start() { startRoutine(load()); }

platform::Routine PlateLoader::load()
{
    const auto folder = plateFolder(engine(), path, "PlateLoader");
    if (!folder) co_return;
    const auto files = plateFiles(*folder);
    if (FileIndex < 0 || FileIndex >= static_cast<int>(files.size())) co_return;
    const auto& file = files[static_cast<std::size_t>(FileIndex)];
    platform::PictureResult picture = platform::loadPicture(file);
    co_await platform::nextFrame();
    if (!picture.ok()) {
        log().warning("PlateLoader: skipped " + file.filename().string() + ": " + picture.error);
        co_return;
    }
    platform::Ref<platform::MeshRenderer> first = target1->getComponent<platform::MeshRenderer>();
    first->ownMaterial().mainTexture = picture.texture;
    platform::Ref<platform::MeshRenderer> second = target2->getComponent<platform::MeshRenderer>();
    second->ownMaterial().mainTexture = picture.texture;
}

} // namespace game
