#pragma once

#include "platform/scene/component.h"

namespace game {

/// The light button of a level: switches the night lights of the vehicle tagged "Player".
class LightsOn final : public platform::Component {
public:
    void Lightson() { setLights(true); }
    void Lightsoff() { setLights(false); }

private:
    void setLights(bool on);
};

} // namespace game
