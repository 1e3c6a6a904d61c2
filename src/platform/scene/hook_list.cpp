/*
 * Keeps component pointers sorted by scene order through binary searches, so that a walk that sees
 * mVersion change can find its place again from the last order it visited. Insert and erase bump
 * that version only when the list really changed.
 */
#include "platform/scene/hook_list.h"

namespace platform {

std::size_t HookList::after(std::uint64_t order) const
{
    const auto it = std::upper_bound(mItems.begin(), mItems.end(), order,
                                     [](std::uint64_t o, const Component* c) { return o < c->sceneOrder(); });
    return static_cast<std::size_t>(it - mItems.begin());
}

void HookList::insert(Component& c)
{
    // Components mostly arrive in scene order: the end is the usual place.
    auto it = mItems.end();
    if (!mItems.empty() && mItems.back()->sceneOrder() > c.sceneOrder())
        it = mItems.begin() + static_cast<std::ptrdiff_t>(after(c.sceneOrder()));
    // Only the slot just before the insertion point can already hold this component, so a second
    // insert leaves list and version alone.
    if (it != mItems.begin() && *(it - 1) == &c) return;
    mItems.insert(it, &c);
    ++mVersion;
}

void HookList::erase(Component& c)
{
    const auto it = std::lower_bound(mItems.begin(), mItems.end(), c.sceneOrder(),
                                     [](const Component* m, std::uint64_t o) { return m->sceneOrder() < o; });
    if (it == mItems.end() || *it != &c) return;
    mItems.erase(it);
    ++mVersion;
}

bool HookList::contains(const Component& c) const
{
    const auto it = std::lower_bound(mItems.begin(), mItems.end(), c.sceneOrder(),
                                     [](const Component* m, std::uint64_t o) { return m->sceneOrder() < o; });
    return it != mItems.end() && *it == &c;
}

} // namespace platform
