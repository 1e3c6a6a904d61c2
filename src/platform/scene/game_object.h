#pragma once

#include <memory>
#include <string>
#include <type_traits>
#include <utility>
#include <vector>

#include "platform/ref.h"
#include "platform/scene/component.h"
#include "platform/scene/transform.h"

namespace platform {

class Scene;

/// A node of the scene: name, tag, active flag, one transform and an ordered list of
/// components. Owned by its Scene; create with Scene::createObject.
class GameObject final : public Object {
public:
    GameObject(Scene& scene, std::string name);
    ~GameObject() override;

    const std::string& name() const { return mName; }
    void setName(std::string name) { mName = std::move(name); }
    const std::string& tag() const { return mTag; }
    void setTag(std::string tag);
    bool compareTag(std::string_view tag) const { return mTag == tag; }
    int layer() const { return mLayer; }
    void setLayer(int layer) { mLayer = layer; }

    bool activeSelf() const { return mActiveSelf; }
    bool activeInHierarchy() const { return mActiveInHierarchy; }
    /// Activates or deactivates this object; children follow in the hierarchy.
    void setActive(bool active);

    Transform& transform() { return mTransform; }
    const Transform& transform() const { return mTransform; }
    Scene& scene() const { return *mScene; }

    /// True once destroy() has been called on it or an ancestor; it goes at the end of the frame.
    bool isDestroyPending() const { return mDestroyPending; }

    template <typename T, typename... Args>
    T& addComponent(Args&&... args)
    {
        static_assert(std::is_base_of_v<Component, T>);
        auto owned = std::make_unique<T>(std::forward<Args>(args)...);
        T& ref = *owned;
        attach(std::move(owned), hooksOf<T>());
        return ref;
    }

    template <typename T>
    T* getComponent() const
    {
        for (const auto& c : mComponents)
            if (auto* t = dynamic_cast<T*>(c.get()); t && !isGone(*c)) return t;
        return nullptr;
    }

    template <typename T>
    std::vector<T*> getComponents() const
    {
        std::vector<T*> out;
        for (const auto& c : mComponents)
            if (auto* t = dynamic_cast<T*>(c.get()); t && !isGone(*c)) out.push_back(t);
        return out;
    }

    /// This object's component, or the first one found depth-first among active children.
    template <typename T>
    T* getComponentInChildren(bool includeInactive = false) const
    {
        if (T* t = getComponent<T>()) return t;
        for (Transform* child : mTransform.children()) {
            const GameObject& go = child->gameObject();
            if (!includeInactive && !go.activeInHierarchy()) continue;
            if (T* t = go.getComponentInChildren<T>(includeInactive)) return t;
        }
        return nullptr;
    }

    template <typename T>
    std::vector<T*> getComponentsInChildren(bool includeInactive = false) const
    {
        std::vector<T*> out;
        collectInChildren<T>(out, includeInactive);
        return out;
    }

    template <typename T>
    T* getComponentInParent() const
    {
        for (const Transform* t = &mTransform; t; t = t->parent())
            if (T* c = t->gameObject().getComponent<T>()) return c;
        return nullptr;
    }

    const std::vector<std::unique_ptr<Component>>& components() const { return mComponents; }

    // Engine internals.
    /// Place in the scene's order of objects (1 for the first ever created).
    std::uint64_t sceneOrder() const { return mSceneOrder; }
    void setSceneOrder(std::uint64_t order) { mSceneOrder = order; }
    void onParentChanged();
    void markDestroyPending();
    void removeComponent(Component& c);

private:
    friend class Scene;
    void attach(std::unique_ptr<Component> c, std::uint8_t hooks);
    void refreshActiveInHierarchy();
    static bool isGone(const Component& c);

    template <typename T>
    void collectInChildren(std::vector<T*>& out, bool includeInactive) const
    {
        for (T* t : getComponents<T>()) out.push_back(t);
        for (Transform* child : mTransform.children()) {
            const GameObject& go = child->gameObject();
            if (!includeInactive && !go.activeInHierarchy()) continue;
            go.collectInChildren<T>(out, includeInactive);
        }
    }

    Scene* mScene;
    std::uint64_t mSceneOrder = 0;
    std::string mName;
    std::string mTag = "Untagged";
    int mLayer = 0;
    bool mActiveSelf = true;
    bool mActiveInHierarchy = true;
    bool mDestroyPending = false;
    Transform mTransform;
    std::vector<std::unique_ptr<Component>> mComponents;
};

} // namespace platform
