#pragma once

#include "platform/render/camera.h"
#include "platform/scene/component.h"

namespace game {

/// Keeps the drawing distance of two cameras at the saved quality's value, every frame.
class camerafar final : public platform::Component {
public:
    platform::Ref<platform::Camera> maincamera;
    platform::Ref<platform::Camera> animcamera;

    void update() override;
};

} // namespace game
