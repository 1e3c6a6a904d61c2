#pragma once

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "platform/math.h"
#include "platform/scene/component.h"
#include "platform/scene/game_object.h"
#include "platform/scene/hook_list.h"

namespace platform {

class Engine;

/// A named recipe for a tree of objects (a "model template"). instantiate() builds, places and
/// then wakes it.
struct Prefab {
    std::string name;
    std::function<GameObject&(Scene&)> build;
};

/// Every live object of the game: those of the active scene and those kept alive across loads.
/// Object and component destruction is deferred to the end of the frame.
class Scene {
public:
    explicit Scene(Engine& engine);
    ~Scene();
    Scene(const Scene&) = delete;
    Scene& operator=(const Scene&) = delete;

    Engine& engine() const { return mEngine; }
    /// Name of the active scene ("" before the first load).
    const std::string& name() const { return mName; }

    GameObject& createObject(std::string name, GameObject* parent = nullptr);
    GameObject& instantiate(const Prefab& prefab, Vec3 position, Quat rotation);
    GameObject& instantiate(const Prefab& prefab, Vec3 position, Quat rotation, GameObject* parent);

    /// First active object with that name (or path "a/b" from a root object).
    GameObject* find(std::string_view name) const;
    /// First object with that name, active or not: for finding once an object that is switched
    /// on and off, then asking it.
    GameObject* findIncludingInactive(std::string_view name) const;
    /// First active object with that tag (a lookup among the objects that carry it).
    GameObject* findWithTag(std::string_view tag) const;
    std::vector<GameObject*> findObjectsWithTag(std::string_view tag) const;

    template <typename T>
    T* findObjectOfType(bool includeInactive = false) const
    {
        for (const auto& go : mObjects) {
            if (go->isDestroyPending() || (!includeInactive && !go->activeInHierarchy())) continue;
            if (T* t = go->getComponent<T>()) return t;
        }
        return nullptr;
    }

    template <typename T>
    std::vector<T*> findObjectsOfType(bool includeInactive = false) const
    {
        std::vector<T*> out;
        for (const auto& go : mObjects) {
            if (go->isDestroyPending() || (!includeInactive && !go->activeInHierarchy())) continue;
            for (T* t : go->getComponents<T>()) out.push_back(t);
        }
        return out;
    }

    /// Removes the object and its children at the end of the frame.
    void destroy(GameObject& object);
    void destroy(Component& component);
    /// Keeps this root object (and its children) alive across scene loads.
    void dontDestroyOnLoad(GameObject& object);
    bool isPersistent(const GameObject& object) const;

    std::size_t objectCount() const { return mObjects.size(); }
    const std::vector<std::unique_ptr<GameObject>>& objects() const { return mObjects; }
    const std::vector<Component*>& components() const { return mComponents; }
    /// The active and enabled components that have the frame hook (fixed update, update or late
    /// update), in scene order, started or not.
    HookList& withHook(ComponentHook hook);

    // Engine internals.
    void suspendWaking() { ++mWakeSuspended; }
    void resumeWaking();
    void componentAttached(Component& c);
    void activeChanged(GameObject& go);
    void enabledChanged(Component& c);
    void startPending();
    void flushDestroyed();
    void unloadAll(bool keepPersistent);
    void setName(std::string name) { mName = std::move(name); }
    void tagChanged(GameObject& go, const std::string& oldTag);

private:
    void wake(Component& c);
    void disableAndDestroy(Component& c);
    /// onEnable / onDisable with the bookkeeping of the frame's lists.
    void deliverEnable(Component& c);
    void deliverDisable(Component& c);

    Engine& mEngine;
    std::string mName;
    std::vector<std::unique_ptr<GameObject>> mObjects;
    std::uint64_t mLastObjectOrder = 0;
    struct TagHash {
        using is_transparent = void;
        std::size_t operator()(std::string_view s) const { return std::hash<std::string_view>{}(s); }
    };
    /// Objects by tag, each list in creation order; "Untagged", which nearly all carry, is left
    /// out and found by walking the scene.
    std::unordered_map<std::string, std::vector<GameObject*>, TagHash, std::equal_to<>> mTagged;
    const std::vector<GameObject*>* taggedWith(std::string_view tag) const;
    std::vector<Component*> mComponents;
    std::uint64_t mLastOrder = 0;
    HookList mFixedUpdates, mUpdates, mLateUpdates;
    /// Enabled since their last walk and not started: start() candidates.
    HookList mToStart;
    std::vector<Ref<Component>> mPendingWake;
    std::vector<const GameObject*> mPersistent;
    int mWakeSuspended = 0;
    bool mHasDestroyPending = false;
};

} // namespace platform
