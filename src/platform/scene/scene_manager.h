#pragma once

#include <functional>
#include <map>
#include <string>
#include <vector>

namespace platform {

class Engine;
class Scene;

/// Scene registry and loading by name. A load takes effect at the start of the next frame.
class SceneManager {
public:
    using Builder = std::function<void(Scene&)>;
    /// Builds what the player sees in place of a scene whose builder failed (bad content):
    /// the failed scene's name and the builder's message.
    using FailureScreen = std::function<void(Scene&, const std::string& sceneName, const std::string& error)>;

    explicit SceneManager(Engine& engine) : mEngine(engine) {}

    void registerScene(const std::string& name, Builder builder);
    bool isRegistered(const std::string& name) const { return mBuilders.count(name) != 0; }
    std::vector<std::string> registeredNames() const;

    /// Requests the scene; an unknown name logs an error and changes nothing.
    void loadScene(const std::string& name);
    /// Requests a fresh load of the active scene.
    void reloadActive();
    const std::string& activeSceneName() const;
    bool hasPendingLoad() const { return !mPending.empty(); }
    const std::string& pendingLoad() const { return mPending; }
    int loadCount() const { return mLoadCount; }
    /// Without a failure screen a failed scene stays half built.
    void setFailureScreen(FailureScreen screen) { mFailureScreen = std::move(screen); }
    /// Adds to every scene once it is built (or its failure screen is): what all of a run's
    /// scenes share on top of their own content, such as the fade-in from dark.
    void setAfterBuild(Builder addition) { mAfterBuild = std::move(addition); }

    // Engine internals: applies the pending load, if any. True when a scene was loaded.
    bool applyPending();
    /// Loads at once, for tests and start-up.
    void loadNow(const std::string& name);

private:
    Engine& mEngine;
    std::map<std::string, Builder> mBuilders;
    std::string mPending;
    int mLoadCount = 0;
    FailureScreen mFailureScreen;
    Builder mAfterBuild;
};

} // namespace platform
