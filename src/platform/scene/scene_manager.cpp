/*
 * Maps scene names to builder functions and swaps the content of the engine's single Scene. A
 * request only stores a name; applyPending() consumes it and loadNow() unloads, builds and wakes.
 * Persistent objects stay through the swap.
 */
#include "platform/scene/scene_manager.h"

#include "platform/engine.h"

namespace platform {

void SceneManager::registerScene(const std::string& name, Builder builder) { mBuilders[name] = std::move(builder); }

std::vector<std::string> SceneManager::registeredNames() const
{
    std::vector<std::string> names;
    for (const auto& [name, builder] : mBuilders) names.push_back(name);
    return names;
}

void SceneManager::loadScene(const std::string& name)
{
    if (!isRegistered(name)) {
        mEngine.log().error("scene '" + name + "' is not a scene of this game; staying in '" + activeSceneName() + "'");
        return;
    }
    mPending = name;
}

void SceneManager::reloadActive()
{
    if (!activeSceneName().empty()) loadScene(activeSceneName());
}

const std::string& SceneManager::activeSceneName() const { return mEngine.scene().name(); }

bool SceneManager::applyPending()
{
    if (mPending.empty()) return false;
    const std::string name = std::move(mPending);
    // Emptied before loading, so that a loadScene() made while the scene builds or wakes is kept
    // for the next applyPending().
    mPending.clear();
    loadNow(name);
    return true;
}

void SceneManager::loadNow(const std::string& name)
{
    auto it = mBuilders.find(name);
    if (it == mBuilders.end()) {
        mEngine.log().error("scene '" + name + "' is not a scene of this game");
        return;
    }
    Scene& scene = mEngine.scene();
    scene.unloadAll(true);
    scene.setName(name);
    ++mLoadCount;
    // Held through the builder, any failure screen and the shared addition, so components first
    // wake when all of that content is in place.
    scene.suspendWaking();
    try {
        it->second(scene);
    } catch (const std::exception& e) {
        mEngine.log().error("engine error: building scene '" + name + "' failed: " + e.what());
        // The run has met a fault: however it ends, it must not end as a healthy one.
        mEngine.app().reportFault();
        if (mFailureScreen) {
            // Clears what the failed builder left behind, again sparing persistent objects, so the
            // failure screen is not mixed with half a scene.
            scene.unloadAll(true);
            const std::string error = e.what();
            mEngine.invokeGuarded("failure screen", [&] { mFailureScreen(scene, name, error); });
        }
    }
    if (mAfterBuild) mEngine.invokeGuarded("scene addition", [&] { mAfterBuild(scene); });
    scene.resumeWaking();
    // Checkpoint between scenes, where a short stall is not seen, never in the middle of a level.
    mEngine.store().checkpoint();
    mEngine.log().info("scene loaded: " + name);
}

} // namespace platform
