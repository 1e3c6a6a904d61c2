#include "cameras/drag_camera.h"

#include "platform/engine.h"

namespace game {

void DragCamera::start() { startRoutine(findOrbitCamera()); }

platform::Routine DragCamera::findOrbitCamera()
{
    // The vehicle and its cameras are created during the first frame.
    co_await platform::endOfFrame();
    if (!cm) {
        if (platform::GameObject* orbit = scene().find(kOrbitCameraName)) cm = orbit->getComponent<CameraMove>();
    }
    if (!cm) setEnabled(false);
}

void DragCamera::EnableDrag(bool state)
{
    if (cm) cm->canDrag = state;
}

} // namespace game
