#include "aids/inset_fit.h"

namespace game::aids {

namespace {
bool same(const platform::ScreenRect& a, const platform::ScreenRect& b)
{
    return a.x == b.x && a.y == b.y && a.width == b.width && a.height == b.height;
}
} // namespace

void InsetFit::lateUpdate()
{
    if (!camera || !frame || !frame->activeInHierarchy()) return;
    const platform::ScreenRect screen = ui().screenRect(), safe = ui().safeRect();
    if (mFitted && same(screen, mScreen) && same(safe, mSafe)) return;
    // Laying out the whole canvas to find one rectangle: only when the screen changed.
    const platform::ScreenRect r = ui().rectOf(*frame);
    if (screen.width <= 0 || screen.height <= 0 || r.width <= 0 || r.height <= 0) return;
    camera->rect = {(r.x - screen.x) / screen.width, (r.y - screen.y) / screen.height, r.width / screen.width,
                    r.height / screen.height};
    camera->resetAspect(); // the picture follows the frame's own shape
    mScreen = screen;
    mSafe = safe;
    mFitted = true;
}

} // namespace game::aids
