#pragma once

#include <cstdint>
#include <string>
#include <type_traits>

#include "platform/ref.h"
#include "platform/routine/routine.h"

namespace platform {

class Application;
class AudioSystem;
class Collider;
class Engine;
class GameObject;
class Input;
class Log;
class Physics;
class SavedStore;
class Scene;
class SceneManager;
class Screen;
class Time;
class Transform;
class UiSystem;
struct Collision;

/// The repeating hooks a component class overrides (bits). The engine walks only the components
/// that have a frame hook, and only while they are active and enabled; physics hands a contact
/// only to the components that have its hook.
enum ComponentHook : std::uint8_t {
    kFixedUpdateHook = 1,
    kUpdateHook = 2,
    kLateUpdateHook = 4,
    kTriggerEnterHook = 8,
    kTriggerStayHook = 16,
    kTriggerExitHook = 32,
    kCollisionEnterHook = 64,
};

/// Base of every game component. All hooks are optional; the engine calls them in the order of
/// Engine::step and catches any exception at the hook boundary (logged as an engine error).
class Component : public Object {
public:
    Component() = default;
    ~Component() override;

    virtual void awake() {}
    virtual void onEnable() {}
    virtual void onDisable() {}
    virtual void start() {}
    virtual void update() {}
    virtual void fixedUpdate() {}
    virtual void lateUpdate() {}
    virtual void onTriggerEnter(Collider&) {}
    virtual void onTriggerStay(Collider&) {}
    virtual void onTriggerExit(Collider&) {}
    virtual void onCollisionEnter(const Collision&) {}
    virtual void onDestroy() {}

    GameObject& gameObject() const { return *mOwner; }
    Transform& transform() const;
    bool enabled() const { return mEnabled; }
    void setEnabled(bool enabled);
    bool isActiveAndEnabled() const;
    /// Name of the concrete class, for log lines.
    const std::string& typeName() const;

    // Services of the engine that runs this component.
    Engine& engine() const;
    Scene& scene() const;
    Time& time() const;
    Input& input() const;
    SavedStore& store() const;
    SceneManager& scenes() const;
    Physics& physics() const;
    AudioSystem& audio() const;
    UiSystem& ui() const;
    Log& log() const;
    Screen& screen() const;
    Application& app() const;

    /// Runs `routine` at once up to its first wait; it then belongs to this component.
    RoutineHandle startRoutine(Routine routine);
    void stopRoutine(RoutineHandle& handle);
    void stopAllRoutines();
    bool isRunning(RoutineHandle handle) const;

    // Engine internals.
    void bind(GameObject& owner, std::uint8_t hooks)
    {
        mOwner = &owner;
        mHooks = hooks;
    }
    /// Place in the scene's order of components (1 for the first ever added): hooks run in it.
    std::uint64_t sceneOrder() const { return mSceneOrder; }
    void setSceneOrder(std::uint64_t order) { mSceneOrder = order; }
    std::uint8_t hooks() const { return mHooks; }
    bool has(ComponentHook hook) const { return (mHooks & hook) != 0; }
    bool awoken() const { return mAwoken; }
    bool started() const { return mStarted; }
    bool destroyPending() const { return mDestroyPending; }
    void markAwoken() { mAwoken = true; }
    void markStarted() { mStarted = true; }
    void markDestroyPending() { mDestroyPending = true; }
    bool enableNotified() const { return mEnableNotified; }
    void setEnableNotified(bool v) { mEnableNotified = v; }

private:
    GameObject* mOwner = nullptr;
    std::uint64_t mSceneOrder = 0;
    std::uint8_t mHooks = 0;
    bool mEnabled = true;
    bool mAwoken = false;
    bool mStarted = false;
    bool mDestroyPending = false;
    bool mEnableNotified = false; // onEnable was delivered and onDisable not yet
    mutable std::string mTypeName;
};

/// The repeating hooks class T overrides, found when it is added (a hook inherited unchanged
/// from Component is Component's own member).
template <typename T>
constexpr std::uint8_t hooksOf()
{
    using Step = void (Component::*)();
    using Trigger = void (Component::*)(Collider&);
    using Contact = void (Component::*)(const Collision&);
    std::uint8_t hooks = 0;
    if constexpr (!std::is_same_v<decltype(&T::fixedUpdate), Step>) hooks |= kFixedUpdateHook;
    if constexpr (!std::is_same_v<decltype(&T::update), Step>) hooks |= kUpdateHook;
    if constexpr (!std::is_same_v<decltype(&T::lateUpdate), Step>) hooks |= kLateUpdateHook;
    if constexpr (!std::is_same_v<decltype(&T::onTriggerEnter), Trigger>) hooks |= kTriggerEnterHook;
    if constexpr (!std::is_same_v<decltype(&T::onTriggerStay), Trigger>) hooks |= kTriggerStayHook;
    if constexpr (!std::is_same_v<decltype(&T::onTriggerExit), Trigger>) hooks |= kTriggerExitHook;
    if constexpr (!std::is_same_v<decltype(&T::onCollisionEnter), Contact>) hooks |= kCollisionEnterHook;
    return hooks;
}

} // namespace platform
