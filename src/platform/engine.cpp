/*
 * Builds the services and drives them through one frame per step: scene change and posted work
 * first, then input, starts, fixed steps, updates, drawing and destruction. Component hooks run
 * guarded, so a thrown exception is logged and the frame goes on. Other threads hand in work
 * through post(), which queues it under a lock for the main loop.
 */
#include "platform/engine.h"

#include <chrono>

#include "platform/ads_sdk/ads_sdk.h"
#include "platform/analytics/analytics.h"
#include "platform/audio/audio_source.h"

namespace platform {

namespace {
// A long hitch must not turn into a burst of physics steps (a third of a second at most).
constexpr int kMaxFixedStepsPerFrame = 17;
} // namespace

// Members are built in the order the header declares them, so mLog and mTime exist before the
// services that take them. A constructor given *this must not use members declared after its own.
Engine::Engine(EngineConfig config)
    : mConfig(std::move(config)),
      mApp(mLog),
      mStore(SavedStore::openInMemory(mLog)),
      mRoutines(mTime, mLog),
      mAudio(mTime),
      mUi(*this),
      mPhysics(std::make_unique<Physics>(*this)),
      mScene(*this),
      mScenes(*this),
      mAds(std::make_unique<AdsSdk>(*this)),
      mAnalytics(std::make_unique<Analytics>(*this))
{
    mLog.setEcho(mConfig.logEcho);
}

Engine::~Engine()
{
    // Run every onDestroy while the services still exist.
    mScene.unloadAll(false);
    // Reset only after the scene is unloaded, since ads() and analytics() dereference these
    // pointers and an onDestroy may call them.
    mAds.reset();
    mAnalytics.reset();
}

void Engine::setStore(std::unique_ptr<SavedStore> store)
{
    // Null is ignored, so store() can dereference without a check. A replacement destroys the old
    // store, and references to it dangle.
    if (store) mStore = std::move(store);
}

void Engine::reportHookError(Component& c, const char* hook, const char* what)
{
    mLog.error(format("engine error: %s on '%s' in %s: %s", c.typeName().c_str(), c.gameObject().name().c_str(),
                      hook, what));
}

void Engine::reportHandlerError(Component& widget, const char* event, Component* owner, const char* what)
{
    if (!owner) {
        reportHookError(widget, event, what);
        return;
    }
    mLog.error(format("engine error: %s on '%s' in %s of %s on '%s': %s", owner->typeName().c_str(),
                      owner->gameObject().name().c_str(), event, widget.typeName().c_str(),
                      widget.gameObject().name().c_str(), what));
}

void Engine::invokeGuarded(const char* what, const std::function<void()>& f)
{
    try {
        f();
    } catch (const std::exception& e) {
        mLog.error(format("engine error: in %s: %s", what, e.what()));
    } catch (...) {
        mLog.error(format("engine error: in %s: unknown exception", what));
    }
}

void Engine::post(std::function<void()> task)
{
    std::lock_guard lock(mPostedMutex);
    mPosted.push_back(std::move(task));
}

void Engine::runPostedTasks()
{
    std::vector<std::function<void()>> tasks;
    {
        std::lock_guard lock(mPostedMutex);
        // Swapping lets the tasks run without the lock: one that calls post() would otherwise lock
        // a mutex its own thread holds. What it posts waits for the next frame.
        tasks.swap(mPosted);
    }
    for (auto& t : tasks) invokeGuarded("posted task", t);
}

void Engine::runHook(ComponentHook hook, const char* name, void (Component::*method)())
{
    // Only the active and enabled components that have the hook: the rest cost nothing.
    mScene.withHook(hook).forEach([&](Component& c) {
        // Checked at each call, so a component disabled by an earlier hook is skipped, as is one
        // whose start() has not run yet.
        if (c.started() && c.isActiveAndEnabled()) invoke(c, name, [&] { (c.*method)(); });
    });
}

void Engine::runFixedSteps()
{
    mFixedAccumulator += static_cast<double>(mTime.deltaTime());
    const double dt = mTime.fixedDeltaTime();
    int steps = 0;
    // Small tolerance: 1/60 s frames must give exactly 5 steps in 6 frames, not drift.
    while (mFixedAccumulator + 1e-9 >= dt && steps < kMaxFixedStepsPerFrame) {
        mFixedAccumulator -= dt;
        ++steps;
        mTime.setInFixedStep(true);
        runHook(kFixedUpdateHook, "fixedUpdate", &Component::fixedUpdate);
        if (mMeasurePhysics) {
            const auto t0 = std::chrono::steady_clock::now();
            mPhysics->step(static_cast<float>(dt));
            mPhysicsSeconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
        } else {
            mPhysics->step(static_cast<float>(dt));
        }
        mTime.advanceFixed();
        mTime.setInFixedStep(false);
        mRoutines.resumeFixedStep();
    }
    // At the cap the backlog is dropped: with 0.02 s steps, a 1 s frame runs 17 steps (0.34 s) and
    // discards the other 0.66 s. Below the cap the remainder carries over, so a 0.05 s frame runs
    // two steps and keeps 0.01 s.
    if (steps == kMaxFixedStepsPerFrame) mFixedAccumulator = 0.0;
}

void Engine::step(double unscaledDt)
{
    mTime.beginFrame(unscaledDt);

    // 1. Scene load, SDK events handed over by their threads.
    mScenes.applyPending();
    mAds->update();
    mAnalytics->update();
    runPostedTasks();

    // 2. Input and UI pointers.
    if (mPresenter) mPresenter->pollEvents(*this);
    mInput.beginFrame(static_cast<float>(unscaledDt));
    mUi.dispatch(mInput);

    // 3. Start.
    mScene.startPending();

    // 4. Physics.
    runFixedSteps();

    // 5. Update, then routines.
    runHook(kUpdateHook, "update", &Component::update);
    mRoutines.resumeFramePhase();

    // 6. Late update.
    runHook(kLateUpdateHook, "lateUpdate", &Component::lateUpdate);

    // 7. Render, end of frame.
    mAudio.update();
    if (mPresenter) mPresenter->render(*this);
    mRoutines.resumeEndOfFrame();

    // 8. Destroy.
    mScene.flushDestroyed();
}

void Engine::run(int frames, double dt)
{
    for (int i = 0; i < frames; ++i) step(dt);
}

void Engine::runFor(double seconds, double dt)
{
    // Rounds to the nearest frame, so a quotient just under 60 still gives 60; 0.04 s at 1/60 s is
    // 2.4 and gives 2. dt must not be zero.
    const auto frames = static_cast<int>(seconds / dt + 0.5);
    run(frames, dt);
}

} // namespace platform
