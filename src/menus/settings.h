#pragma once

#include <optional>
#include <string>

#include "platform/scene/component.h"
#include "platform/ui/widgets.h"

namespace game {

/// The graphics settings panel: quality level and screen resolution, both saved.
class Settings final : public platform::Component {
public:
    platform::Ref<platform::Text> qualityState;
    platform::Ref<platform::Text> resolutionState;

    void start() override;

    void SetQualityLevel(int id);
    void SetResolution(int id);

    /// "Fastest", "Good" or "Fantastic" for the three offered levels 0, 3 and 5.
    static std::optional<std::string> qualityLabel(int quality);
    /// "506", "720P" or "1080P" for the three offered heights.
    static std::optional<std::string> resolutionLabel(int resolution);
};

} // namespace game
