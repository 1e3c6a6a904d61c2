#pragma once

#include <memory>

#include "platform/engine.h"
#include "platform/ui/widgets.h"

namespace testing_support {

/// A headless engine with an in-memory store and quiet log, stepped at a fixed 1/60 s.
class TestEngine {
public:
    TestEngine();
    explicit TestEngine(platform::EngineConfig config);

    platform::Engine& engine() { return *mEngine; }
    platform::Engine* operator->() { return mEngine.get(); }
    platform::Scene& scene() { return mEngine->scene(); }
    platform::SavedStore& store() { return mEngine->store(); }
    platform::Log& log() { return mEngine->log(); }

    void step(int frames = 1) { mEngine->run(frames); }
    void seconds(double s) { mEngine->runFor(s); }

    /// Presses and releases `key` over two frames.
    void pressKey(platform::Key key);
    /// Presses and lifts a finger at the centre of a UI object (two frames).
    void click(const platform::GameObject& widget);
    void tap(platform::Vec2 screenPoint);

private:
    std::unique_ptr<platform::Engine> mEngine;
};

} // namespace testing_support
