#include <gtest/gtest.h>

#include "progress/parking_trigger.h"
#include "progress/trigger_front_back.h"
#include "support/detector_level.h"

using namespace platform;
using game::TriggerFrontBack;
using game::TriggerType;
using testing_support::DetectorLevel;

namespace {

/// The two halves of a 6 m place along z: the front half is z in [0, 3], the back [-3, 0].
struct Place {
    DetectorLevel& l;
    Place(DetectorLevel& level) : l(level)
    {
        for (const auto& [type, z] : {std::pair{TriggerType::Front, 1.5f}, std::pair{TriggerType::Back, -1.5f}}) {
            auto& half = l.trigger<TriggerFrontBack>(type == TriggerType::Front ? "FrontHalf" : "BackHalf", {0, 0, z}, {3, 2, 3});
            half.manager = l.level;
            half.triggerType = type;
        }
    }
};

constexpr float kMarker = 0.15f; // half the marker's size
constexpr float kMargin = 0.15f; // contact margins of the physics // no verdict this close to an edge

/// 1 inside [lo, hi], 0 clear of it, -1 too close to call.
int inside(float z, float lo, float hi)
{
    if (z - kMarker > lo + kMargin && z + kMarker < hi - kMargin) return 1;
    if (z - kMarker > hi + kMargin || z + kMarker < lo - kMargin) return 0;
    return -1;
}

} // namespace

// Driving through the place: each flag is set exactly while its marker is in its own half.
TEST(DetectorParking, MarkersInTheirHalvesSetAndClearTheFlags)
{
    DetectorLevel l;
    Place place(l);
    Rigidbody& car = l.markedVehicle({0, 0, -8}, 4.4f);
    bool bothSeen = false;
    int checked = 0;
    for (int frame = 0; frame < 60 * 8; ++frame) {
        l.push(car, {0, 0, 2}, 1.0 / 60);
        const float z = car.gameObject().transform().position().z;
        const int front = inside(z + 2.05f, 0, 3), back = inside(z - 2.05f, -3, 0);
        if (front >= 0) {
            ASSERT_EQ(l.level->tFront, front == 1) << "centre at z = " << z;
            ++checked;
        }
        if (back >= 0) {
            ASSERT_EQ(l.level->tBack, back == 1) << "centre at z = " << z;
        }
        bothSeen = bothSeen || (l.level->tFront && l.level->tBack);
    }
    EXPECT_TRUE(bothSeen);
    EXPECT_GT(checked, 400);
    EXPECT_FALSE(l.level->tFront);
    EXPECT_FALSE(l.level->tBack);
}

TEST(DetectorParking, MarkerInTheWrongHalfSetsNothing)
{
    DetectorLevel l;
    Place place(l);
    // Turned round and slid in sideways: each marker only ever meets the other half.
    Rigidbody& car = l.markedVehicle({-8, 0, 0}, 4.4f, 180.0f);
    bool anySet = false;
    for (int frame = 0; frame < 60 * 4; ++frame) {
        l.push(car, {2, 0, 0}, 1.0 / 60);
        anySet = anySet || l.level->tFront || l.level->tBack;
    }
    EXPECT_NEAR(car.gameObject().transform().position().x, 0.0f, 0.1f);
    EXPECT_FALSE(anySet);
    l.t.seconds(5);
    EXPECT_FALSE(l.failedMenu->activeSelf());
    EXPECT_FALSE(l.level->FinisheD);
}

TEST(DetectorParking, OccupancyVolumesSetTheirFlagForTheVehicleAndItsTrailer)
{
    DetectorLevel l;
    bool game::ParkingManager::*flags[] = {&game::ParkingManager::t0, &game::ParkingManager::t1,
                                           &game::ParkingManager::t2, &game::ParkingManager::t3};
    for (int n = 1; n <= 5; ++n) {
        auto& volume = l.trigger<game::ParkingTrigger>("Occupancy", {10.0f * n, 0, 0}, {3, 2, 3});
        volume.tNum = n == 5 ? 7 : n;
        volume.tManager = l.level;
    }
    struct Case {
        const char* tag;
        bool counts;
    };
    for (const Case c : {Case{"Player", true}, Case{"Trailer", true}, Case{"Untagged", false}}) {
        SCOPED_TRACE(c.tag);
        for (int n = 1; n <= 5; ++n) {
            Rigidbody& b = l.body("visitor", c.tag, {10.0f * n, 0, 0}, Vec3(1.0f));
            l.t.step(3);
            for (int k = 0; k < 4; ++k) EXPECT_EQ(l.level.get()->*flags[k], c.counts && k == n - 1) << "volume " << n << " flag t" << k;
            l.place(b, {10.0f * n, 0, 50});
            l.t.step(2);
            for (int k = 0; k < 4; ++k) EXPECT_FALSE(l.level.get()->*flags[k]) << "cleared on leaving";
            l.t.scene().destroy(b.gameObject());
            l.t.step();
        }
    }
}
