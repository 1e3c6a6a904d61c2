#pragma once

#include <vector>

#include "platform/render/camera.h"
#include "platform/scene/component.h"

namespace game {

/// Keeps exactly one of the level's cameras rendering: the main camera and the vehicle's four
/// (dashboard, top, front, orbit). The camera button steps through them in a fixed cycle.
class CameraManager final : public platform::Component {
public:
    static constexpr int kSlots = 5;
    static constexpr float kLookupDelay = 0.3f;

    /// Slot 0 main camera, 1 to 4 the vehicle's cameras; the start-up fills these five.
    std::vector<platform::Ref<platform::Camera>> Cams = std::vector<platform::Ref<platform::Camera>>(kSlots);
    int CameraID = 0;

    void start() override;

    /// The camera button: the next slot, wrapping to 0.
    void NextCam();

    /// True once the start-up routine has filled the slots and run the enabling pass.
    bool ready() const { return mReady; }

private:
    platform::Routine collectCameras();
    void fillSlot(int slot, const char* tag, const char* missingLine);
    void enableSelected();

    bool mReady = false;
};

} // namespace game
