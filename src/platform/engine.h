#pragma once

#include <exception>
#include <filesystem>
#include <functional>
#include <mutex>
#include <vector>
#include <memory>
#include <string>

#include "platform/application.h"
#include "platform/image/picture_decoder.h"
#include "platform/audio/audio_system.h"
#include "platform/device.h"
#include "platform/input/input.h"
#include "platform/log.h"
#include "platform/physics/physics.h"
#include "platform/render/asset_cache.h"
#include "platform/render/render_settings.h"
#include "platform/routine/scheduler.h"
#include "platform/scene/component.h"
#include "platform/scene/scene.h"
#include "platform/scene/scene_manager.h"
#include "platform/screen.h"
#include "platform/settings.h"
#include "platform/store/saved_store.h"
#include "platform/strings.h"
#include "platform/time.h"
#include "platform/ui/ui_system.h"

namespace platform {

class AdsSdk;
class Analytics;

/// What a window or device adds to the frame: polling input before the frame and drawing it
/// after. Headless engines have none.
class Presenter {
public:
    virtual ~Presenter() = default;
    virtual void pollEvents(Engine& engine) = 0;
    virtual void render(Engine& engine) = 0;
};

struct EngineConfig {
    /// Folder of progress.db and the shared-storage map; empty keeps everything in memory.
    std::filesystem::path dataDir;
    /// Folder of vehicles/, levels/ and settings.json.
    std::filesystem::path contentDir;
    bool devMode = false;
    bool logEcho = true;
};

/// Owns every service of the game and runs one frame per step(). Several engines may live in
/// one process; nothing is global.
class Engine {
public:
    explicit Engine(EngineConfig config = {});
    ~Engine();
    Engine(const Engine&) = delete;
    Engine& operator=(const Engine&) = delete;

    /// One frame:
    ///  1. apply a pending scene load and wake the new objects;
    ///  2. poll input and dispatch UI pointer events;
    ///  3. start() on components that became active and enabled;
    ///  4. fixed steps (0.02 s of scaled time each): fixedUpdate, physics, contact events;
    ///  5. update(), then routines waiting on time, a frame or a predicate;
    ///  6. lateUpdate();
    ///  7. render (when a presenter is set), then end-of-frame routines;
    ///  8. destroy what was marked, with onDestroy.
    void step(double unscaledDt);
    /// Steps `frames` frames of `dt` each.
    void run(int frames, double dt = 1.0 / 60.0);
    /// Steps until `seconds` of unscaled time have passed.
    void runFor(double seconds, double dt = 1.0 / 60.0);

    const EngineConfig& config() const { return mConfig; }
    bool devMode() const { return mConfig.devMode; }

    Time& time() { return mTime; }
    Log& log() { return mLog; }
    Input& input() { return mInput; }
    Screen& screen() { return mScreen; }
    Application& app() { return mApp; }
    SavedStore& store() { return *mStore; }
    Settings& settings() { return mSettings; }
    SceneManager& scenes() { return mScenes; }
    Scene& scene() { return mScene; }
    RoutineScheduler& routines() { return mRoutines; }
    Physics& physics() { return *mPhysics; }
    AudioSystem& audio() { return mAudio; }
    UiSystem& ui() { return mUi; }
    RenderSettings& renderSettings() { return mRenderSettings; }
    QualitySettings& quality() { return mQuality; }
    AssetCache& assets() { return mAssets; }
    AdsSdk& ads() { return *mAds; }
    Analytics& analytics() { return *mAnalytics; }
    PictureDecoder& pictures() { return mPictures; }
    Device& device() { return mDevice; }

    /// Replaces the store (tests open files; the app opens the data folder).
    void setStore(std::unique_ptr<SavedStore> store);
    void setPresenter(std::unique_ptr<Presenter> presenter) { mPresenter = std::move(presenter); }
    Presenter* presenter() { return mPresenter.get(); }

    /// Benchmarks only: when on, the engine adds up the wall time of its physics steps (the
    /// frame itself never reads a clock otherwise).
    void measurePhysicsTime(bool on) { mMeasurePhysics = on; }
    /// Seconds spent in Physics::step since measuring began.
    double physicsSeconds() const { return mPhysicsSeconds; }

    /// Runs a hook; an exception ends it with an engine error naming component, object and hook.
    template <typename F>
    void invoke(Component& c, const char* hook, F&& f)
    {
        try {
            f();
        } catch (const std::exception& e) {
            reportHookError(c, hook, e.what());
        } catch (...) {
            reportHookError(c, hook, "unknown exception");
        }
    }
    /// Runs one handler of `widget`'s `event`; an exception ends that handler only, with an
    /// engine error naming the handler's component and object (`owner`, when it was bound to
    /// one) and the widget's.
    template <typename F>
    void invokeHandler(Component& widget, const char* event, Component* owner, F&& f)
    {
        try {
            f();
        } catch (const std::exception& e) {
            reportHandlerError(widget, event, owner, e.what());
        } catch (...) {
            reportHandlerError(widget, event, owner, "unknown exception");
        }
    }
    /// Runs a callback outside a component (posted tasks, SDK handlers) with the same guard.
    void invokeGuarded(const char* what, const std::function<void()>& f);

    /// Called by SDK dispatchers: work to run on the main loop at the start of the next frame.
    void post(std::function<void()> task);

private:
    void reportHookError(Component& c, const char* hook, const char* what);
    void reportHandlerError(Component& widget, const char* event, Component* owner, const char* what);
    void runHook(ComponentHook hook, const char* name, void (Component::*method)());
    void runFixedSteps();
    void runPostedTasks();

    EngineConfig mConfig;
    Log mLog;
    Time mTime;
    Input mInput;
    Screen mScreen;
    Application mApp;
    Settings mSettings;
    RenderSettings mRenderSettings;
    QualitySettings mQuality;
    AssetCache mAssets;
    std::unique_ptr<SavedStore> mStore;
    RoutineScheduler mRoutines;
    AudioSystem mAudio;
    UiSystem mUi;
    std::unique_ptr<Physics> mPhysics;
    Scene mScene;
    SceneManager mScenes;
    std::unique_ptr<Presenter> mPresenter;
    PictureDecoder mPictures;
    Device mDevice;
    double mFixedAccumulator = 0.0;
    bool mMeasurePhysics = false;
    double mPhysicsSeconds = 0.0;
    std::mutex mPostedMutex;
    std::vector<std::function<void()>> mPosted;
    // Last: their threads hand tasks to mPosted, so they stop before it goes.
    std::unique_ptr<AdsSdk> mAds;
    std::unique_ptr<Analytics> mAnalytics;
};

} // namespace platform
