#pragma once

#include <algorithm>
#include <cstdint>
#include <vector>

#include "platform/scene/component.h"

namespace platform {

/// Members of one per-frame hook (or of the start queue), kept in the order the components came
/// into the scene. A walk stays sound while the members change under it: each member is
/// visited once, in order, if it is still there when its turn comes, and a member added behind
/// the walk's position is visited in the same walk, just as a walk over the whole scene by
/// index would do.
class HookList {
public:
    void insert(Component& c);
    void erase(Component& c);
    bool contains(const Component& c) const;
    std::size_t size() const { return mItems.size(); }
    bool empty() const { return mItems.empty(); }

    template <typename F>
    void forEach(F&& visit)
    {
        std::uint64_t last = 0; // scene orders start at 1
        std::uint64_t seen = mVersion;
        std::size_t i = 0;
        for (;;) {
            if (seen != mVersion) {
                i = after(last);
                seen = mVersion;
            }
            if (i >= mItems.size()) return;
            Component& c = *mItems[i++];
            last = c.sceneOrder();
            visit(c);
        }
    }

private:
    /// Index of the first member that came into the scene after `order`.
    std::size_t after(std::uint64_t order) const;

    std::vector<Component*> mItems;
    std::uint64_t mVersion = 0;
};

} // namespace platform
