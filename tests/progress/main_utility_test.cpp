/*
 * Checks what the menu component does at start and on key presses, through the values it leaves in
 * the store. A stored FirstRun of 3 marks the defaults as written, so tests either start from an
 * empty store or set that marker beforehand. Scenes are registered first, then loaded and stepped
 * once so that the component has started before anything is read.
 */
#include <limits>

#include <gtest/gtest.h>

#include "platform/render/camera.h"
#include "progress/main_utility.h"
#include "support/test_engine.h"

using namespace platform;
using testing_support::TestEngine;

namespace {
void menuScene(Scene& s)
{
    auto& cam = s.createObject("Main Camera");
    cam.setTag("MainCamera");
    cam.addComponent<Camera>();
    s.createObject("Menu").addComponent<game::MainUtility>();
}

EngineConfig devConfig()
{
    EngineConfig c;
    c.logEcho = false;
    c.devMode = true;
    return c;
}
} // namespace

TEST(MainUtility, FirstRunWritesTheDefaultsOnce)
{
    TestEngine t;
    t->scenes().registerScene("Menu", menuScene);
    t->scenes().loadScene("Menu");
    t.step();
    auto& s = t.store();
    EXPECT_EQ(s.getInt("FirstRun"), 3);
    for (const char* k : {"CarLevelNum", "BusLevelNum", "TruckLevelNum"}) EXPECT_EQ(s.getInt(k), 1) << k;
    for (const char* k : {"Car0", "Bus0", "Truck0", "AmbientSound", "Sea"}) EXPECT_EQ(s.getInt(k), 3) << k;
    EXPECT_EQ(s.getInt("Coins"), 1400);
    EXPECT_EQ(t->screen().width(), 1280);
    EXPECT_TRUE(t->screen().fullScreen());
    EXPECT_FLOAT_EQ(t.scene().findWithTag("MainCamera")->getComponent<Camera>()->forcedAspect(), 0.0f)
        << "the picture follows its viewport";

    // A value other than the default 1400 makes a second writing of the defaults visible after the
    // reload.
    s.setInt("Coins", 5);
    t->scenes().reloadActive();
    t.step();
    EXPECT_EQ(s.getInt("Coins"), 5);
}

// The marker is in the store before the scene loads, so the coin and level keys stay unset and
// read as 0.
TEST(MainUtility, FirstRunDoneElsewhereWritesNothing)
{
    TestEngine t;
    t.store().setInt("FirstRun", 3);
    t->scenes().registerScene("Menu", menuScene);
    t->scenes().loadNow("Menu");
    t.step();
    EXPECT_EQ(t.store().getInt("Coins"), 0);
    EXPECT_EQ(t.store().getInt("CarLevelNum"), 0);
}

// Each E press adds 14000 coins, so two give 1400 + 28000 = 29400 in developer mode. H clears the
// progress there, and the marker must go with it, or the reload would not bring Car0 back to 3.
TEST(MainUtility, DeveloperShortcutsOnlyInDeveloperMode)
{
    for (const bool dev : {false, true}) {
        SCOPED_TRACE(dev);
        EngineConfig c = devConfig();
        c.devMode = dev;
        TestEngine t(c);
        t->scenes().registerScene("Menu", menuScene);
        t->scenes().loadNow("Menu");
        t.step();
        t.pressKey(Key::E);
        t.pressKey(Key::E);
        EXPECT_EQ(t.store().getInt("Coins"), dev ? 1400 + 28000 : 1400);
        t.pressKey(Key::H);
        EXPECT_EQ(t.store().getInt("Car0"), dev ? 0 : 3);
        t->scenes().reloadActive();
        t.step();
        EXPECT_EQ(t.store().getInt("Car0"), 3); // defaults written again on the next start
    }
}

TEST(MainUtility, TheCoinShortcutHoldsAtTheTopOfTheRange)
{
    TestEngine t(devConfig());
    t->scenes().registerScene("Menu", menuScene);
    t->scenes().loadNow("Menu");
    t.step();
    // Only 100 below the limit, so adding 14000 would overflow an int; the result must stop at the
    // maximum instead.
    t.store().setInt("Coins", std::numeric_limits<int>::max() - 100);
    t.pressKey(Key::E);
    EXPECT_EQ(t.store().getInt("Coins"), std::numeric_limits<int>::max());
}

// The start no longer needs the main camera (its aspect follows the viewport), so a scene
// without one still gets the first-run defaults.
TEST(MainUtility, WithoutAMainCameraTheFirstRunIsStillWritten)
{
    TestEngine t;
    t->scenes().registerScene("Bare", [](Scene& s) { s.createObject("Menu").addComponent<game::MainUtility>(); });
    t->scenes().loadNow("Bare");
    t.step();
    EXPECT_EQ(t.log().errorCount(), 0u);
    EXPECT_EQ(t.store().getInt("FirstRun"), 3);
}
