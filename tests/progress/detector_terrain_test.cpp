#include <gtest/gtest.h>

#include "progress/level_failedcollider.h"
#include "support/detector_level.h"

using namespace platform;
using testing_support::DetectorLevel;

// Anything that falls into the out-of-terrain volume ends the run; the level clock runs on.
TEST(DetectorTerrain, AnyBodyInTheVolumeEndsTheRun)
{
    for (const char* tag : {"Player", "Untagged"}) {
        SCOPED_TRACE(tag);
        DetectorLevel l;
        Rigidbody& car = l.body("vehicle", "Player", {0, 0, -30}, {1.8f, 1.4f, 4.0f});
        auto& volume = l.trigger<game::LevelFailedcollider>("OutOfTerrain", {0, -8, 0}, {100, 10, 100});
        GameObject& panel = l.t.scene().createObject("Outofterrain");
        panel.setActive(false);
        GameObject& pause = l.t.scene().createObject("PauseButton");
        volume.Outofterrain = panel;
        volume.pause = pause;
        volume.TimerCountMen = l.holdPanel;
        l.holdPanel->setActive(true);
        volume.AlarmSound = l.alarm;
        volume.clipLost = l.level->clipLost;
        l.t.step();

        Rigidbody& faller = std::string(tag) == "Player" ? car : l.body("crate", tag, {10, 0, 0}, Vec3(1.0f));
        l.push(faller, {0, -10, 0}, 1.0);
        EXPECT_TRUE(panel.activeSelf());
        EXPECT_FALSE(pause.activeSelf());
        EXPECT_TRUE(car.isKinematic()) << "the vehicle freezes whatever fell in";
        EXPECT_TRUE(l.bannerShown());
        EXPECT_FALSE(l.holdPanel->activeSelf());
        EXPECT_EQ(l.alarm->clip, l.level->clipLost);
        EXPECT_TRUE(l.alarm->isPlaying());
        EXPECT_TRUE(l.level && l.level->enabled()) << "the level controller keeps its clock";
    }
}
