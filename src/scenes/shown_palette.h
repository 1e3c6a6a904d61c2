#pragma once

#include <array>
#include <functional>
#include <vector>

#include "menus/color_picker.h"
#include "platform/scene/component.h"
#include "platform/ui/widgets.h"

namespace scenes {

/// Each vehicle has a first paint of its own: the garage's swatches and its colour picker show
/// the palette of the vehicle on show, so the picker and the model list the same colours in the
/// same order for whichever vehicle is painted.
class ShownPalette final : public platform::Component {
public:
    std::vector<std::array<platform::Color, 8>> palettes;
    platform::Ref<game::ColorPicker> picker;
    std::vector<platform::Ref<platform::Image>> swatches;
    /// The vehicle on show, an index into `palettes`.
    std::function<int()> shown;

    void update() override;

private:
    int mApplied = -1;
};

} // namespace scenes
