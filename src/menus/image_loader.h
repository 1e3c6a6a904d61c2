#pragma once

#include <string>

#include "platform/routine/routine.h"
#include "platform/scene/component.h"
#include "platform/ui/widgets.h"

namespace game {

/// Shows the first plate picture of the plate folder on a screen image; creates the folder
/// (inside the user's data folder) when it is missing.
class ImageLoader final : public platform::Component {
public:
    platform::Ref<platform::Image> Plate;
    std::string path = "/mnt/sdcard/Velmora/Plate/";

    void start() override;

private:
    platform::Routine load();
};

} // namespace game
