/*
 * Keeps a stack of open panels with the front one last, and a list of the covered objects it hid.
 * Each pass drops closed panels, stacks newly opened ones, then hides or restores the covered
 * objects.
 */
#include "menus/front_panel.h"

#include <algorithm>

namespace game {

void FrontPanel::arrange()
{
    std::erase_if(mOpen, [](const platform::Ref<platform::GameObject>& p) { return !p; });
    // The front panel closed: the one under it comes back.
    while (!mOpen.empty() && !mOpen.back()->activeSelf()) {
        mOpen.pop_back();
        if (!mOpen.empty()) mOpen.back()->setActive(true);
    }
    for (const auto& panel : panels) {
        // The front panel is active and already stacked, so without the search it would be stacked
        // again.
        if (!panel || !panel->activeSelf() || std::find(mOpen.begin(), mOpen.end(), panel) != mOpen.end()) continue;
        if (!mOpen.empty()) mOpen.back()->setActive(false);
        mOpen.push_back(panel);
    }
    if (!mOpen.empty()) {
        for (const auto& go : covered)
            if (go && go->activeSelf()) {
                go->setActive(false);
                if (std::find(mHidden.begin(), mHidden.end(), go) == mHidden.end()) mHidden.push_back(go);
            }
    } else if (!mHidden.empty()) {
        for (const auto& go : mHidden)
            if (go) go->setActive(true);
        mHidden.clear();
    }
}

} // namespace game
