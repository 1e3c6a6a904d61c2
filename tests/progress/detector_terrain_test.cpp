/*
 * Drops a body into the volume under the level and checks whether the run ends, once for each tag.
 * Ending shows one panel, hides the pause button and the hold panel, plays the lost clip and
 * freezes the vehicle, but the level controller stays enabled, unlike after a fourth collision.
 */
#include <gtest/gtest.h>

#include "progress/level_failedcollider.h"
#include "support/detector_level.h"

using namespace platform;
using testing_support::DetectorLevel;

// The player's vehicle or its trailer in the out-of-terrain volume ends the run; the level clock
// runs on. Anything else falling in (a thrown cone) ends nothing.
TEST(DetectorTerrain, OnlyThePlayersRigInTheVolumeEndsTheRun)
{
    const struct {
        const char* tag;
        bool ends;
    } cases[] = {{"Player", true}, {"Trailer", true}, {"Untagged", false}, {"Road", false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.tag);
        DetectorLevel l;
        Rigidbody& car = l.body("vehicle", "Player", {0, 0, -30}, {1.8f, 1.4f, 4.0f});
        auto& volume = l.trigger<game::LevelFailedcollider>("OutOfTerrain", {0, -8, 0}, {100, 10, 100});
        GameObject& panel = l.t.scene().createObject("Outofterrain");
        panel.setActive(false);
        GameObject& pause = l.t.scene().createObject("PauseButton");
        volume.Outofterrain = panel;
        volume.pause = pause;
        volume.TimerCountMen = l.holdPanel;
        // Switched on first, so that finding it off later shows the volume closed it.
        l.holdPanel->setActive(true);
        volume.AlarmSound = l.alarm;
        volume.clipLost = l.level->clipLost;
        l.t.step();

        // In the other rows a separate crate falls while the car stays up at y = 0, so the Trailer
        // row shows the car freezing without having entered the volume itself.
        Rigidbody& faller = std::string(c.tag) == "Player" ? car : l.body("crate", c.tag, {10, 0, 0}, Vec3(1.0f));
        // The volume reaches from y = -13 to -3; ten metres down from 0 ends inside it.
        l.push(faller, {0, -10, 0}, 1.0);
        EXPECT_EQ(panel.activeSelf(), c.ends);
        EXPECT_EQ(car.isKinematic(), c.ends) << "the vehicle freezes when the rig falls in";
        EXPECT_TRUE(l.level && l.level->enabled()) << "the level controller keeps its clock";
        if (!c.ends) continue;
        EXPECT_FALSE(pause.activeSelf());
        EXPECT_TRUE(l.bannerShown());
        EXPECT_FALSE(l.holdPanel->activeSelf());
        EXPECT_EQ(l.alarm->clip, l.level->clipLost);
        EXPECT_TRUE(l.alarm->isPlaying());
    }
}
