#pragma once

#include "menus/garage_camera.h"
#include "platform/scene/component.h"

namespace scenes {

/// Turns the vehicle on show (tagged "Player") and the disc under it slowly about the vertical,
/// while the camera stands at its first station; at the others (paint, rims, the rear) it eases
/// back to face the way the vehicle came, so the side the player looks at is the side asked for.
class Turntable final : public platform::Component {
public:
    float degreesPerSecond = 9.0f;
    platform::Ref<game::GarageCamera> camera;

    void update() override;
    float angle() const { return mAngle; }

private:
    float mAngle = 0.0f;
};

} // namespace scenes
