/*
 * Builds an engine on the source tree's content with the built-in settings, and turns a key or a
 * touch into whole frames, so that the press and its release fall in different frames.
 */
#include "support/test_engine.h"

namespace testing_support {

namespace {
platform::EngineConfig quietConfig()
{
    platform::EngineConfig c;
    c.logEcho = false;
    c.contentDir = VELMORA_SOURCE_DATA_DIR;
    return c;
}
} // namespace

TestEngine::TestEngine() : TestEngine(quietConfig()) {}

TestEngine::TestEngine(platform::EngineConfig config) : mEngine(std::make_unique<platform::Engine>(std::move(config)))
{
    // The built-in settings, not data/settings.json: tests must not change with the shipped file.
    platform::applySettings(*mEngine);
}

void TestEngine::pressKey(platform::Key key)
{
    mEngine->input().setKey(key, true);
    step();
    mEngine->input().setKey(key, false);
    step();
}

void TestEngine::tap(platform::Vec2 p)
{
    mEngine->input().fingerDown(42, p);
    step();
    mEngine->input().fingerUp(42);
    step();
}

// Taps the widget's centre point, so whatever lies on top there takes the touch instead.
void TestEngine::click(const platform::GameObject& widget) { tap(mEngine->ui().centerOf(widget)); }

} // namespace testing_support
