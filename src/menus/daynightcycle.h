#pragma once

#include <string_view>

#include "platform/math.h"
#include "platform/render/material.h"
#include "platform/scene/component.h"
#include "platform/scene/game_object.h"

namespace game {

/// Switches the scene between its day and night look every frame from the saved flag.
class daynightcycle final : public platform::Component {
public:
    static constexpr std::string_view kDayColor = "#DFF7FE";
    static constexpr std::string_view kNightColor = "#050505";

    platform::Ref<platform::GameObject> daybtn;
    platform::Ref<platform::GameObject> Nightbtn;
    platform::MaterialPtr daysky;
    platform::MaterialPtr nightsky;
    platform::Ref<platform::GameObject> directionallight;
    platform::Color daycolor;
    platform::Color nightcolor;
    bool bConverted = false;

    void update() override;

    /// Writes "daynight" = 0: the next frame shows the day look.
    void StartNight();
    /// Writes "daynight" = 3: the next frame shows the night look.
    void StartDay();

    /// "#RRGGBB" or "#RRGGBBAA" into `out`; false (and `out` unchanged) for anything else.
    static bool parseHtmlColor(std::string_view text, platform::Color& out);
};

} // namespace game
