/*
 * Pushes plain boxes into cones and parked cars and reads back what the level made of it: the
 * count, its text, the alarm, the failed panel and the banner. A contact goes from the obstacle to
 * the level controller, which counts it and ends the level at the fourth. Each test builds its own
 * level, so the counts start afresh. Ending the level removes the controller, so obstacles have to
 * cope with contacts after it is gone.
 */
#include <gtest/gtest.h>

#include "progress/collision_item.h"
#include "progress/collision_item_car.h"
#include "support/detector_level.h"

using namespace platform;
using game::CollisionItem;
using game::CollisionItemCar;
using testing_support::DetectorLevel;

namespace {

/// A body tagged `tag` 3 m in front of an obstacle row at z = 0, ready to be pushed in.
Rigidbody& approach(DetectorLevel& l, const char* tag = "Player", float x = 0.0f, Vec3 size = {1.8f, 1.4f, 4.0f})
{
    // The body's centre sits half its length behind the gap: a 4 m car is placed at z = -5, which
    // puts its front face at -3.
    return l.body("mover", tag, {x, 0, -3.0f - size.z / 2}, size);
}

/// Drives `b` into whatever stands at z = 0 and back out again.
void bump(DetectorLevel& l, Rigidbody& b)
{
    // At 4 m/s the 3 m gap closes in about 0.75 s, so the rest of the second presses against the
    // obstacle. The way back is 2.4 m, enough to end the contact.
    l.push(b, {0, 0, 4}, 1.0);
    l.push(b, {0, 0, -4}, 0.6);
}

} // namespace

TEST(DetectorCollision, EachObstacleCountsOnceInThreeSeconds)
{
    DetectorLevel l;
    l.solid<CollisionItem>("cone", {0, 0, 0.5f}, {2, 2, 1});
    Rigidbody& car = approach(l);
    l.push(car, {0, 0, 4}, 1.0);
    EXPECT_EQ(l.level->CollisionCount, 1);
    EXPECT_EQ(l.countText->text, "1");
    EXPECT_TRUE(l.alarm->isPlaying());
    l.push(car, {0, 0, 1}, 1.0); // leaning on it: the same contact
    EXPECT_EQ(l.level->CollisionCount, 1);
    l.push(car, {0, 0, -4}, 0.3);
    // The pushes up to the end of this one add up to 2.7 s, so the new contact is bound to fall
    // within three seconds of the counted one.
    l.push(car, {0, 0, 4}, 0.4); // a new contact 2.x s after the counted one
    EXPECT_EQ(l.level->CollisionCount, 1);
    l.push(car, {0, 0, -4}, 0.4);
    l.t.seconds(1.0);
    // An ignored contact must not restart the three seconds. This touch comes at most 2.6 s after
    // the ignored one but over 3.1 s after the counted one, so it counts only if the time runs
    // from the counted hit.
    l.push(car, {0, 0, 4}, 0.8); // more than 3 s later
    EXPECT_EQ(l.level->CollisionCount, 2);
    EXPECT_EQ(l.countText->text, "2");
}

TEST(DetectorCollision, TwoObstaclesAtOnceCountTwo)
{
    DetectorLevel l;
    l.solid<CollisionItem>("left", {-1.5f, 0, 0.5f}, {2, 2, 1});
    l.solid<CollisionItemCar>("right", {1.5f, 0, 0.5f}, {2, 2, 1});
    // At 5 m wide the body spans x from -2.5 to 2.5 and meets both obstacles in the same push. One
    // waiting time shared between obstacles would leave the count at 1.
    Rigidbody& wide = approach(l, "Player", 0.0f, {5.0f, 1.4f, 4.0f});
    l.push(wide, {0, 0, 4}, 1.0);
    EXPECT_EQ(l.level->CollisionCount, 2);
}

TEST(DetectorCollision, OnlyTheVehicleCounts)
{
    DetectorLevel l;
    l.solid<CollisionItem>("cone", {-3, 0, 0.5f}, {2, 2, 1});
    l.solid<CollisionItemCar>("parked", {3, 0, 0.5f}, {2, 2, 1});
    for (const char* tag : {"Trailer", "Untagged"}) {
        Rigidbody& a = approach(l, tag, -3.0f);
        Rigidbody& b = approach(l, tag, 3.0f);
        bump(l, a);
        bump(l, b);
        EXPECT_EQ(l.level->CollisionCount, 0) << tag;
    }
}

// The fourth counted collision fails the level and removes the controller; from then on the
// obstacles leave contacts alone.
TEST(DetectorCollision, FourthCollisionWithAnObstacleFailsTheLevelAndFreezesTheVehicle)
{
    DetectorLevel l;
    // Cones stand 4 m apart at x = 0 to 16, so a 1.8 m car touches one at a time. Using a
    // different cone for each hit keeps the three-second wait out of the way, and the fifth is
    // kept for after the failure.
    for (int i = 0; i < 5; ++i) l.solid<CollisionItem>("cone", {4.0f * i, 0, 0.5f}, {2, 2, 1});
    Rigidbody& car = approach(l);
    EXPECT_FALSE(l.bannerShown());
    for (int i = 0; i < 3; ++i) {
        l.place(car, {4.0f * i, 0, -5});
        bump(l, car);
    }
    EXPECT_EQ(l.countText->text, "3");
    EXPECT_FALSE(l.failedMenu->activeSelf());
    EXPECT_FALSE(car.isKinematic());

    l.place(car, {12, 0, -5});
    l.push(car, {0, 0, 4}, 1.0);
    EXPECT_EQ(l.countText->text, "4");
    EXPECT_TRUE(l.failedMenu->activeSelf());
    EXPECT_TRUE(car.isKinematic());
    EXPECT_TRUE(l.bannerShown());
    // The handle tests false once its object is gone, so nothing may be read through l.level from
    // here on.
    EXPECT_FALSE(l.level) << "the level controller is gone";

    const std::size_t errors = l.t.log().errorCount();
    // The failure left the car kinematic. It is made dynamic again so that it can really run into
    // the fifth cone; otherwise the checks below would prove nothing.
    car.setIsKinematic(false);
    l.place(car, {16, 0, -5});
    bump(l, car);
    EXPECT_EQ(l.countText->text, "4");
    EXPECT_EQ(l.t.log().errorCount(), errors) << "later contacts do not reach the removed controller";
}

TEST(DetectorCollision, ParkedCarSoundsItsAlarmAndFailsWithoutFreezing)
{
    DetectorLevel l;
    auto& parked = l.solid<CollisionItemCar>("parked", {0, 0, 1.0f}, {2, 1.5f, 2});
    auto& siren = parked.gameObject().addComponent<AudioSource>();
    siren.clip = makeSilentClip("siren", 10.0f);
    siren.playOnAwake = false;
    for (int i = 0; i < 2; ++i) {
        auto& light = l.t.scene().createObject("alarm light", &parked.gameObject()).addComponent<Light>();
        parked.AlarmLights.emplace_back(light);
    }
    parked.AlarmDelay = 0.5f;
    l.t.step();

    // Steps the level at 60 frames a second and counts how often the first light changes between
    // on and off, checking on each frame that the second light agrees with it.
    auto toggles = [&](double seconds) {
        int n = 0;
        bool last = parked.AlarmLights[0]->enabled();
        for (int f = 0; f < static_cast<int>(seconds * 60); ++f) {
            l.t.step();
            if (parked.AlarmLights[0]->enabled() != last) ++n;
            last = parked.AlarmLights[0]->enabled();
            EXPECT_EQ(parked.AlarmLights[1]->enabled(), last) << "all lights switch together";
        }
        return n;
    };

    Rigidbody& car = approach(l);
    EXPECT_EQ(toggles(1.0), 0) << "quiet until hit";
    l.push(car, {0, 0, 4}, 0.9);
    EXPECT_EQ(l.level->CollisionCount, 1);
    EXPECT_TRUE(siren.isPlaying());
    l.push(car, {0, 0, -4}, 0.5);
    // With AlarmDelay at 0.5 s, two seconds hold 2.0 / 0.5 = 4 switches.
    EXPECT_EQ(toggles(2.0), 4) << "one alarm: a switch every AlarmDelay";
    l.t.seconds(1.0);
    // Over three seconds have gone by since the first hit (0.5 + 2.0 + 1.0), so this one counts
    // and starts a second alarm.
    l.push(car, {0, 0, 4}, 0.9);
    EXPECT_EQ(l.level->CollisionCount, 2);
    l.push(car, {0, 0, -4}, 0.5);
    // Two alarms make about eight switches in two seconds; asking for seven leaves room for one
    // that falls just outside the window.
    EXPECT_GE(toggles(2.0), 7) << "two alarms run side by side over the same lights";

    // Setting the count by hand makes the next hit the fourth without two more drives.
    l.level->CollisionCount = 3;
    l.t.seconds(3.0);
    l.push(car, {0, 0, 4}, 0.9);
    EXPECT_TRUE(l.failedMenu->activeSelf());
    EXPECT_TRUE(l.bannerShown());
    EXPECT_FALSE(car.isKinematic()) << "a parked car does not freeze the vehicle";
    EXPECT_FALSE(l.level);
}

TEST(DetectorCollision, WithoutAnAdManagerTheFourthCollisionStillEndsTheLevel)
{
    DetectorLevel l;
    l.solid<CollisionItem>("cone", {0, 0, 0.5f}, {2, 2, 1});
    l.t.scene().destroy(*l.t.scene().findWithTag("Ads"));
    l.t.step();
    l.level->CollisionCount = 3;
    Rigidbody& car = approach(l);
    l.push(car, {0, 0, 4}, 1.0);
    EXPECT_TRUE(l.failedMenu->activeSelf());
    EXPECT_FALSE(l.level) << "a failed level must not run on to a completion";
}
