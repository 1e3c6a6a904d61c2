/*
 * Drives a ParkingManager inside a small scene and checks what it leaves in the saved store, the
 * panels, the texts and the audio source. Level builds that scene, wires the manager's fields and
 * runs one frame, so a test starts from a manager already at work. A test then sets the two
 * parking flags, lets game time pass and reads the results. The timing checks count frames at 60
 * to the second, around a hold of four seconds. Store values that a test changes must be set after
 * Level is built, because its constructor writes its own.
 */
#include <gtest/gtest.h>

#include "platform/physics/rigidbody.h"
#include "progress/parking_manager.h"
#include "support/test_engine.h"

using namespace platform;
using game::ParkingManager;
using game::VehicleType;
using testing_support::TestEngine;

namespace {

/// A level object as the level scenes build it: the manager with its panels, texts and marker.
struct Level {
    // Declared first, so the engine is destroyed last. The raw pointers below refer to objects the
    // engine's scene holds, and Level frees none of them.
    TestEngine t;
    ParkingManager* pm = nullptr;
    GameObject *finish, *hold, *controls, *failed, *clockPanel, *star1, *star2, *star3;
    Text *countdown, *award, *best, *current, *clock;
    MeshRenderer* marker;
    Rigidbody* vehicle = nullptr;

    // The defaults give level 0 with no time limit and 0:59 on the clock, which is why the first
    // test reads 00:59 at the end.
    explicit Level(int levelId = 0, bool timeLimit = false, float minutes = 0.0f, float seconds = 59.0f)
    {
        // The coin checks are written against this balance: 1403 means an award of three.
        t.store().setInt("Coins", 1400);
        t.store().setInt("CarLevelID", levelId);
        t.store().setInt("CarLevelNum", 1);
        // The clock settings are captured by copy, so the builder does not depend on constructor
        // parameters that end with this call. The members are reached through the Level itself,
        // which therefore has to stay in place while the scene can be built.
        t->scenes().registerScene("L", [&, timeLimit, minutes, seconds](Scene& s) {
            auto panel = [&](const char* name, bool active) {
                auto& go = s.createObject(name);
                go.setActive(active);
                return &go;
            };
            auto text = [&](const char* name) { return &s.createObject(name).addComponent<Text>(); };
            finish = panel("Finish", false);
            hold = panel("Hold", false);
            controls = panel("Controls", true);
            failed = panel("Failed", false);
            clockPanel = panel("ClockPanel", true);
            star1 = panel("star1", false);
            star2 = panel("star2", false);
            star3 = panel("star3", false);
            countdown = text("Countdown");
            award = text("Award");
            best = text("Best");
            current = text("Current");
            clock = text("Clock");
            marker = &s.createObject("Marker").addComponent<MeshRenderer>();
            marker->material = makeMaterial("marker", Color::white());
            auto& player = s.createObject("Vehicle");
            // No field below hands the vehicle to the manager; the tag is what marks it. The tests
            // later expect its body to be kinematic.
            player.setTag("Player");
            vehicle = &player.addComponent<Rigidbody>();

            auto& manager = s.createObject("Manager");
            manager.setTag("Manager");
            pm = &manager.addComponent<ParkingManager>();
            pm->FinishMenu = finish;
            pm->TimerCountMen = hold;
            pm->Controller = controls;
            pm->FailedMenu = failed;
            pm->TimeDownMenu = clockPanel;
            pm->star1 = star1;
            pm->star2 = star2;
            pm->star3 = star3;
            pm->CountDownText = countdown;
            pm->FinishScoreText = award;
            pm->bestTime = best;
            pm->currentTime = current;
            pm->_text = clock;
            pm->ParkRenderer = marker;
            // Two separate clips, so that a test can tell success from failure by which one the
            // audio source holds.
            pm->clipSucces = makeSilentClip("success", 2.0f);
            pm->clipLost = makeSilentClip("lost", 2.0f);
            pm->vType = VehicleType::Car;
            pm->timeLimit = timeLimit;
            pm->minutes = minutes;
            pm->seconds = seconds;
        });
        t->scenes().loadNow("L");
        // Runs one frame so that checks made straight after construction see the manager's first
        // update, such as the hidden clock panel.
        t.step();
    }

    // Stands in for the parking sensors by writing their flags directly, without moving the
    // vehicle. The manager reacts on a later step, so step before checking.
    void park(bool front, bool back)
    {
        pm->tFront = front;
        pm->tBack = back;
    }
    int coins() { return t.store().getInt("Coins"); }
};

} // namespace

TEST(ParkingManager, CleanRunAwardsThreeCoinsAfterAFourSecondHold)
{
    Level l;
    // Without a time limit the manager hides the clock panel, although the scene built it active.
    EXPECT_FALSE(l.clockPanel->activeSelf());
    EXPECT_EQ(l.countdown->text, "3");
    l.park(true, true);
    l.t.step();
    EXPECT_TRUE(l.hold->activeSelf());
    EXPECT_EQ(l.marker->material->color, Color::green());
    EXPECT_EQ(l.countdown->text, "3");
    l.t.step(60);
    EXPECT_EQ(l.countdown->text, "2");
    // 1 + 60 + 178 makes 239 frames with both flags set, one short of the 240 that fill four
    // seconds. The two frames that follow cross the limit.
    l.t.step(60 * 3 - 2);
    EXPECT_EQ(l.coins(), 1400); // not yet: the hold lasts 4 s of game time
    l.t.step(2);
    EXPECT_EQ(l.coins(), 1403);
    EXPECT_EQ(l.award->text, "Awarded Coins : 3");
    EXPECT_TRUE(l.star3->activeSelf());
    EXPECT_FALSE(l.star2->activeSelf());
    EXPECT_TRUE(l.finish->activeSelf());
    EXPECT_FALSE(l.hold->activeSelf());
    EXPECT_FALSE(l.countdown->gameObject().activeSelf());
    EXPECT_FALSE(l.controls->activeSelf());
    EXPECT_TRUE(l.pm->As->isPlaying());
    EXPECT_EQ(l.pm->As->clip, l.pm->clipSucces);
    // With no time limit the clock never ran down, so the time left is still the starting 0:59. No
    // best time was stored, so this run becomes the best as well.
    EXPECT_EQ(l.current->text, "CurrentTime : 00:59");
    EXPECT_EQ(l.best->text, "Best Time : 00:59");
    // Level 0 was the only unlocked level, so finishing it raises the count from 1 to 2.
    EXPECT_EQ(l.t.store().getInt("CarLevelNum"), 2);
    EXPECT_TRUE(l.vehicle->isKinematic());

    // The controller stops; a second check finds the award already given.
    l.t.step(600);
    EXPECT_EQ(l.coins(), 1403);
    l.pm->startRoutine(l.pm->CheckTimeToFinisheD());
    // Both flags are still set and five seconds outlast the hold, so a second award would have
    // reached the store by now.
    l.t.seconds(5);
    EXPECT_EQ(l.coins(), 1403);
}

// Each collision takes one coin off three: one leaves 2, two leave 1, three leave 0. The star
// shown matches the coins, and at zero there is no star and the lost clip plays.
TEST(ParkingManager, AwardFollowsTheCollisionCount)
{
    struct Case {
        int collisions;
        int coins;
        const char* star;
        bool success;
    };
    const Case cases[] = {{1, 2, "star2", true}, {2, 1, "star1", true}, {3, 0, nullptr, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.collisions);
        Level l;
        l.pm->CollisionCount = c.collisions;
        l.park(true, true);
        // Slightly more than the four-second hold, so the award is in without depending on the
        // exact frame.
        l.t.seconds(4.2);
        EXPECT_EQ(l.coins(), 1400 + c.coins);
        EXPECT_EQ(l.award->text, "Awarded Coins : " + std::to_string(c.coins));
        for (GameObject* star : {l.star1, l.star2, l.star3})
            EXPECT_EQ(star->activeSelf(), c.star && star->name() == c.star) << star->name();
        EXPECT_EQ(l.pm->As->clip, c.success ? l.pm->clipSucces : l.pm->clipLost);
        EXPECT_TRUE(l.finish->activeSelf()); // three collisions still complete the level
        // The time is saved even when no coin is earned. The trailing 0 in the key is the level
        // id.
        EXPECT_FLOAT_EQ(l.t.store().getFloat("CarSeconds0"), 59.0f);
    }
}

// Checks that a broken hold leaves no time behind: the next one has to last the full four seconds
// again.
TEST(ParkingManager, LeavingBeforeFourSecondsCancelsTheHold)
{
    Level l;
    l.park(true, true);
    l.t.seconds(3.9);
    // Losing one of the two flags is enough to cancel.
    l.park(true, false);
    l.t.step();
    EXPECT_FALSE(l.hold->activeSelf());
    EXPECT_EQ(l.countdown->text, "3");
    EXPECT_EQ(l.marker->material->color, Color::white());
    // 3.9 s and 2 s add up to more than four, so a timer that had survived the cancel would pay
    // out here.
    l.t.seconds(2);
    EXPECT_EQ(l.coins(), 1400);
    l.park(true, true);
    // Had the first 3.9 s been kept, the award would come almost at once. The coins move only
    // after 0.2 s more, at 4.1 s of the new hold.
    l.t.seconds(3.9);
    EXPECT_EQ(l.coins(), 1400);
    l.t.seconds(0.2);
    EXPECT_EQ(l.coins(), 1403);
}

TEST(ParkingManager, CompletingTheLastUnlockedLevelUnlocksTheNext)
{
    // With three levels unlocked, the ids 0 to 2 are open. Finishing id 2, the last of them,
    // raises the count to 4, while replaying id 1 leaves it at 3.
    for (const auto& [level, expected] : {std::pair{2, 4}, std::pair{1, 3}}) {
        Level l(level);
        // Replaces the 1 written by the constructor. The manager has to honour a count that
        // changed after the scene loaded.
        l.t.store().setInt("CarLevelNum", 3);
        l.park(true, true);
        l.t.seconds(4.2);
        EXPECT_EQ(l.t.store().getInt("CarLevelNum"), expected) << "level " << level;
    }
}

// The saved time is time left, so the larger one wins, and minutes weigh before seconds. 2:10
// replaces 1:30 although 10 is below 30, and 0:50 does not although 50 is above it.
TEST(ParkingManager, BestTimeKeepsTheMostTimeLeft)
{
    struct Case {
        float minutes, seconds;
        float storedMinutes, storedSeconds;
    };
    // Stored 1:30.0 before each run.
    const Case cases[] = {{1, 45.3f, 1, 45.3f}, {2, 10.0f, 2, 10.0f}, {1, 20.0f, 1, 30.0f}, {0, 50.0f, 1, 30.0f}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.minutes << ":" << c.seconds);
        // The time limit is off, so the clock stands still and the manager compares exactly the
        // values of the case.
        Level l(0, false, c.minutes, c.seconds);
        l.t.store().setFloat("CarMinutes0", 1.0f);
        l.t.store().setFloat("CarSeconds0", 30.0f);
        l.park(true, true);
        l.t.seconds(4.2);
        EXPECT_FLOAT_EQ(l.t.store().getFloat("CarMinutes0"), c.storedMinutes);
        EXPECT_FLOAT_EQ(l.t.store().getFloat("CarSeconds0"), c.storedSeconds);
    }
}

// Starting at 1:59, the clock holds 59 + 59 = 118 seconds, since a new minute begins at 59 and not
// at 60.
TEST(ParkingManager, ClockCountsFiftyNineSecondMinutesThenFails)
{
    Level l(0, true, 1.0f, 59.0f);
    EXPECT_TRUE(l.clockPanel->activeSelf());
    // The constructor's single frame has already taken a sixtieth of a second, and the text drops
    // fractions, so 58.98 shows as 58.
    EXPECT_EQ(l.clock->text, "01:58");
    l.t.seconds(58.5);
    EXPECT_EQ(l.clock->text, "01:00");
    // 59.5 s have gone by: the first minute ended at 59 and the next one has lost about half a
    // second.
    l.t.seconds(1.0);
    EXPECT_EQ(l.clock->text, "00:58");
    // At 116.5 s about 1.5 s remain, so the level must still be running. The next two seconds pass
    // the end at 118.
    l.t.seconds(57.0);
    EXPECT_FALSE(l.failed->activeSelf());
    l.t.seconds(2.0);
    EXPECT_TRUE(l.failed->activeSelf());
    EXPECT_EQ(l.clock->text, "00:00");
    EXPECT_FALSE(l.pm->enabled());
    EXPECT_FALSE(l.controls->activeSelf());
    EXPECT_EQ(l.pm->As->clip, l.pm->clipLost);
    EXPECT_EQ(l.coins(), 1400);
    EXPECT_TRUE(l.vehicle->isKinematic());
}

// The clock ends after two seconds, halfway through the hold. Six seconds are long enough for the
// hold to have paid out had the failure not stopped it.
TEST(ParkingManager, TimeOutCancelsAPendingHold)
{
    Level l(0, true, 0.0f, 2.0f);
    l.park(true, true);
    l.t.seconds(6);
    EXPECT_TRUE(l.failed->activeSelf());
    EXPECT_FALSE(l.finish->activeSelf());
    EXPECT_EQ(l.coins(), 1400);
    EXPECT_EQ(l.t.store().getInt("CarLevelNum"), 1);
}

TEST(ParkingManager, ClockText)
{
    // Seconds are cut, not rounded: 7.9 gives 07.
    EXPECT_EQ(game::clockText(2, 7.9f), "02:07");
    EXPECT_EQ(game::clockText(12, 45.3f), "12:45");
    // A value slightly below zero must still print as zero, without a minus sign.
    EXPECT_EQ(game::clockText(0, -0.01f), "00:00");
}
