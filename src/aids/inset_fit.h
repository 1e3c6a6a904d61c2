#pragma once

#include "platform/render/camera.h"
#include "platform/scene/component.h"
#include "platform/scene/game_object.h"
#include "platform/ui/ui_system.h"

namespace game::aids {

/// Keeps an inset camera's viewport on the frame drawn round it. The frame is laid out by the
/// canvas (scaled to fit, kept out of a notch), so on a 4:3 screen or beside a notch a viewport
/// fixed in screen fractions lands beside its frame.
class InsetFit final : public platform::Component {
public:
    platform::Ref<platform::Camera> camera;
    platform::Ref<platform::GameObject> frame;

    void lateUpdate() override;

private:
    // The screen the viewport was last fitted to: the frame moves only when this changes.
    platform::ScreenRect mScreen, mSafe;
    bool mFitted = false;
};

} // namespace game::aids
