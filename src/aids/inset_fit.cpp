#include "aids/inset_fit.h"

#include "platform/ui/ui_system.h"

namespace game::aids {

void InsetFit::lateUpdate()
{
    if (!camera || !frame || !frame->activeInHierarchy()) return;
    const platform::ScreenRect screen = ui().screenRect();
    const platform::ScreenRect r = ui().rectOf(*frame);
    if (screen.width <= 0 || screen.height <= 0 || r.width <= 0 || r.height <= 0) return;
    camera->rect = {(r.x - screen.x) / screen.width, (r.y - screen.y) / screen.height, r.width / screen.width,
                    r.height / screen.height};
    camera->resetAspect(); // the picture follows the frame's own shape
}

} // namespace game::aids
