#pragma once

#include <cstdint>
#include <vector>

#include "platform/scene/game_object.h"

namespace platform {

/// GameObject::getComponentsInChildren<T>() (active children) of one object, looked up again
/// only when something at or below that object changed (Transform::treeVersion). For
/// components that want the same answer every frame.
template <typename T>
class ChildrenLookup {
public:
    const std::vector<T*>& of(const GameObject& root)
    {
        const std::uint64_t version = root.transform().treeVersion();
        if (&root != mRoot || version != mVersion || !mFound) {
            mItems = root.getComponentsInChildren<T>();
            mRoot = &root;
            mVersion = version;
            mFound = true;
        }
        return mItems;
    }

private:
    const GameObject* mRoot = nullptr;
    std::uint64_t mVersion = 0;
    bool mFound = false;
    std::vector<T*> mItems;
};

} // namespace platform
