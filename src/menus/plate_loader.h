#pragma once

#include <string>

#include "platform/routine/routine.h"
#include "platform/scene/component.h"
#include "platform/scene/game_object.h"

namespace game {

/// On a vehicle model: puts picture number `FileIndex` of the plate folder on both plate
/// surfaces. A missing folder, too few files or a file that is not a picture change nothing.
class PlateLoader final : public platform::Component {
public:
    platform::Ref<platform::GameObject> target1;
    platform::Ref<platform::GameObject> target2;
    int FileIndex = 0;
    std::string path = "/mnt/sdcard/Velmora/Plate/";

    void start() override;

private:
    platform::Routine load();
};

} // namespace game
