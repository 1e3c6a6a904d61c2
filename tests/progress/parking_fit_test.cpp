// What counts as parked, in the shipped level scenes with every shipped vehicle set down in
// the place: the whole body within the lines (0.15 m over at most), the nose along the place's
// heading within 12 degrees, and a trailer inside its own place.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "platform/physics/box_collider.h"
#include "platform/render/mesh_renderer.h"
#include "progress/parking_fit.h"
#include "scenes/vehicle_data.h"
#include "support/autopilot_levels.h"
#include "support/driving_level.h"

namespace {

using game::VehicleType;
using platform::Vec2;
using platform::Vec3;

/// A pose in the place's frame: metres across (right) and along its heading, degrees off it.
struct Pose {
    const char* what;
    float across, along, angle;
    bool parked;
};

/// Half of the room the vehicle has in its place, across and along.
struct Room {
    float across, along;
};

class SetDown {
public:
    SetDown(VehicleType kind, int level, int vehicle) : l(kind), mLevel(testing_support::shippedLevel(kind, level))
    {
        l.t.store().setInt(*game::keys::chosenVehicle(kind), vehicle);
        l.open(level, 1);
        mSpec = scenes::loadVehicles(VELMORA_SOURCE_DATA_DIR, kind).vehicles.at(static_cast<std::size_t>(vehicle));
        if (platform::GameObject* trailer = l.t.scene().findWithTag("Trailer")) {
            const platform::Transform& truck = l.player().transform();
            mTrailerOffset = truck.inverseTransformPoint(trailer->transform().position());
        }
    }

    Room room() const
    {
        const Vec2 size = mLevel.parkPlace.size;
        return {(size.x - mSpec.width) / 2, (size.y - mSpec.length) / 2};
    }
    /// Room left across the place when turned by `degrees` (negative: over the line).
    float roomTurned(float degrees) const
    {
        const float a = degrees * platform::kDegToRad;
        const float reach = mSpec.length / 2 * std::sin(a) + mSpec.width / 2 * std::cos(a);
        return mLevel.parkPlace.size.x / 2 + game::ParkingFit::kLineTolerance - reach;
    }

    /// Sets the vehicle down at `pose` (kinematic: it stays put) with its trailer straight
    /// behind, or turned by `trailerAngle`, and lets the physics report for `seconds`.
    void place(const Pose& pose, float trailerAngle = 0.0f, float seconds = 0.3f)
    {
        const float h = mLevel.parkPlace.pose.heading;
        const float rad = h * platform::kDegToRad;
        const Vec2 along{std::sin(rad), std::cos(rad)};
        const Vec2 across{along.y, -along.x};
        const Vec2 at = mLevel.parkPlace.pose.position + across * pose.across + along * pose.along;
        platform::GameObject& truck = l.player();
        truck.getComponent<platform::Rigidbody>()->setIsKinematic(true);
        const float y = truck.transform().position().y;
        truck.transform().setPositionAndRotation({at.x, y, at.y}, platform::quatFromEuler({0, h + pose.angle, 0}));
        if (platform::GameObject* trailer = l.t.scene().findWithTag("Trailer")) {
            // Turned about the truck's tow point, as the coupling lets it turn.
            trailer->getComponent<platform::Rigidbody>()->setIsKinematic(true);
            const Vec3 tow{0.0f, mTrailerOffset.y, -mSpec.length / 2};
            const platform::Quat turn = platform::quatFromEuler({0, h + pose.angle + trailerAngle, 0});
            const Vec3 where = truck.transform().transformPoint(tow) + turn * (mTrailerOffset - tow);
            trailer->transform().setPositionAndRotation(where, turn);
        }
        l.seconds(seconds);
    }

    bool parked() { return l.manager() && l.manager()->tFront && l.manager()->tBack; }
    bool completed() { return l.manager() && l.manager()->FinisheD; }
    platform::Color marker() { return l.manager()->ParkRenderer->ownMaterial().color; }
    /// Every level of the scene has its bar; the chosen one's is the only one that can show.
    bool holdBarShown()
    {
        for (const auto& go : l.t.scene().objects())
            if (go->name() == "HoldBar" && go->activeInHierarchy()) return true;
        return false;
    }

    testing_support::DrivingLevel l;

private:
    scenes::LevelData mLevel;
    scenes::VehicleSpec mSpec;
    Vec3 mTrailerOffset{0.0f};
};

constexpr float kOver = 0.3f; // past a line, metres: twice the tolerance

std::vector<Pose> posesFor(const Room& r)
{
    return {
        {"0.3 m over the right line", r.across + kOver, 0, 0, false},
        {"0.3 m over the left line", -r.across - kOver, 0, 0, false},
        {"0.3 m over the front line", 0, r.along + kOver, 0, false},
        {"0.3 m over the back line", 0, -r.along - kOver, 0, false},
        {"the drawn bumper 0.2 m over the front line", 0, r.along + 0.2f, 0, false},
        {"the drawn bumper 0.2 m over the back line", 0, -r.along - 0.2f, 0, false},
        {"at the front of the paint", 0, r.along - 0.05f, 0, true},
        {"at the back of the paint", 0, -r.along + 0.05f, 0, true},
        {"15 degrees askew", 0, 0, 15, false},
        {"crosswise", 0, 0, 90, false},
        {"facing the wrong way", 0, 0, 180, false},
        {"a tyre on the side line", r.across + 0.1f, 0, 0, true},
        {"10 degrees askew, if its corners stay in", 0, 0, 10, true},
        {"centred and straight", 0, 0, 0, true},
    };
}

struct Case {
    VehicleType kind;
    int level;
    const char* place;
};

class ParkingFitTest : public ::testing::TestWithParam<Case> {};

// Every shipped vehicle of the kind, at offsets and angles in a nose-in and a nose-out place,
// and in the tightest kerbside slot between parked cars (over its kerb line, or facing back):
// only a body within the lines and a nose along the heading holds the place; a held place is
// green, shows the hold bar, and completes the level.
TEST_P(ParkingFitTest, OnlyAVehicleInsideTheLinesHoldsThePlace)
{
    const Case c = GetParam();
    const auto catalog = scenes::loadVehicles(VELMORA_SOURCE_DATA_DIR, c.kind);
    for (int v = 0; v < static_cast<int>(catalog.vehicles.size()); ++v) {
        SetDown d(c.kind, c.level, v);
        for (const Pose& pose : posesFor(d.room())) {
            SCOPED_TRACE(catalog.vehicles[static_cast<std::size_t>(v)].name + ", " + pose.what);
            // A wide vehicle in a tight place may not have 0.1 m to spare: that pose is not its.
            if (pose.parked && std::fabs(pose.across) > 0.0f && d.room().across < 0.1f) continue;
            // Turned, a long vehicle's corners reach over the side lines: only then is it out.
            Pose p = pose;
            if (p.parked && p.angle != 0.0f) {
                if (std::fabs(d.roomTurned(p.angle)) < 0.05f) continue; // too close to call
                p.parked = d.roomTurned(p.angle) > 0.0f;
            }
            d.place(p);
            EXPECT_EQ(d.parked(), p.parked);
            EXPECT_EQ(d.marker().g == 1.0f && d.marker().r == 0.0f, p.parked) << "green only while parked";
            EXPECT_EQ(d.holdBarShown(), p.parked) << "the hold bar shows only while parked";
        }
        // Still centred: the hold runs out and the level is won.
        d.place({"centred", 0, 0, 0, true}, 0.0f, game::ParkingManager::kHoldSeconds + 0.5f);
        EXPECT_TRUE(d.completed()) << catalog.vehicles[static_cast<std::size_t>(v)].name;
    }
}

INSTANTIATE_TEST_SUITE_P(Places, ParkingFitTest,
                         ::testing::Values(Case{VehicleType::Car, 0, "NoseIn"}, Case{VehicleType::Car, 5, "NoseOut"},
                                           Case{VehicleType::Car, 19, "Kerbside"},
                                           Case{VehicleType::Bus, 0, "NoseIn"}, Case{VehicleType::Bus, 5, "NoseOut"},
                                           Case{VehicleType::Bus, 4, "LongLayBy"},
                                           Case{VehicleType::Truck, 0, "NoseIn"}, Case{VehicleType::Truck, 5, "NoseOut"}),
                         [](const ::testing::TestParamInfo<Case>& i) {
                             return std::string(game::kindPrefix(i.param.kind)) + i.param.place;
                         });

// Once held, the limits widen a little (so the suspension settling on the brake cannot restart the
// countdown), and only for the vehicle that holds the place: one arriving there does not hold it.
TEST(ParkingFitHoldTest, AHeldPlaceToleratesALittleMoreThanAFreshOne)
{
    SetDown d(VehicleType::Car, 0, 0);
    const Room r = d.room();
    const float line = game::ParkingFit::kLineTolerance + game::ParkingFit::kLineHysteresis / 2;
    const float askew = game::ParkingFit::kHeadingTolerance + game::ParkingFit::kHeadingHysteresis / 2;
    ASSERT_GT(d.roomTurned(askew), 0.05f) << "the small car's corners stay in when turned";
    const struct {
        const char* what;
        Pose pose;
    } widened[] = {{"a little further over the front line", {"", 0, r.along + line, 0, true}},
                   {"a little further over the side line", {"", r.across + line, 0, 0, true}},
                   {"a little more askew", {"", 0, 0, askew, true}}};
    for (const auto& w : widened) {
        SCOPED_TRACE(w.what);
        d.place({"centred", 0, 0, 0, true}, 0.0f, 1.0f);
        ASSERT_TRUE(d.parked());
        d.place(w.pose);
        EXPECT_TRUE(d.parked()) << "held: the widened limits";
        d.place({"out", 0, r.along + kOver, 0, false});
        ASSERT_FALSE(d.parked());
        d.place(w.pose);
        EXPECT_FALSE(d.parked()) << "arriving: the plain limits";
    }
}

// The hold shows at the place, not over it: a ring over the far end lights round as the hold
// runs, the outline shows, and none of it is left once the vehicle leaves.
TEST(HoldRingTest, FillsRoundAsTheHoldRunsAndGoesWhenThePlaceIsLeft)
{
    SetDown d(VehicleType::Car, 0, 0);
    auto shown = [&](const std::string& prefix) {
        int n = 0;
        for (const auto& go : d.l.t.scene().objects())
            if (go->name().rfind(prefix, 0) == 0 && go->activeInHierarchy()) ++n;
        return n;
    };
    auto lit = [&] { return shown("RingPiece"); };
    d.place({"centred", 0, 0, 0, true}, 0.0f, 1.0f);
    const int early = lit();
    EXPECT_GT(early, 0);
    EXPECT_GT(shown("HoldOutline"), 0);
    d.place({"centred", 0, 0, 0, true}, 0.0f, 1.5f);
    EXPECT_GT(lit(), early) << "more of the ring as the hold runs";
    d.place({"0.3 m over the front line", 0, d.room().along + kOver, 0, false}, 0.0f, 0.2f);
    EXPECT_EQ(lit(), 0);
    EXPECT_FALSE(d.l.isActive("HoldFill"));
}

// A trailer level: the truck alone in its place is not parked while the trailer stands
// outside its own; with both in, the level completes.
TEST(ParkingFitTrailerTest, TheTrailerMustStandInItsOwnPlace)
{
    constexpr int kFirstTrailerLevel = 10;
    const auto catalog = scenes::loadVehicles(VELMORA_SOURCE_DATA_DIR, VehicleType::Truck);
    for (int v = 0; v < static_cast<int>(catalog.vehicles.size()); ++v) {
        SCOPED_TRACE(catalog.vehicles[static_cast<std::size_t>(v)].name);
        SetDown d(VehicleType::Truck, kFirstTrailerLevel, v);
        ASSERT_NE(d.l.t.scene().findWithTag("Trailer"), nullptr);
        d.place({"trailer folded", 0, 0, 0, false}, 25.0f);
        EXPECT_FALSE(d.parked()) << "trailer folded out of its place";
        d.place({"straight", 0, 0, 0, true}, 0.0f, game::ParkingManager::kHoldSeconds + 0.5f);
        EXPECT_TRUE(d.completed());
    }
}

} // namespace

namespace {

// A deck is driven on like the ground, and going over its open edge is a fall that ends the
// run as leaving the course does (the level's own proof drives up its ramp without one).
TEST(DeckTest, DrivingOffTheDeckIsAFall)
{
    constexpr int kRampLevel = 15;
    const scenes::LevelData level = testing_support::shippedLevel(VehicleType::Car, kRampLevel);
    ASSERT_FALSE(level.decks.empty());
    const scenes::DeckData& deck = level.decks.front();
    testing_support::DrivingLevel l(VehicleType::Car);
    l.open(kRampLevel, 1);
    auto terrainPanel = [&] { return l.isActive("Outofterrain"); };

    // On the deck, well inside its edges: it stands there.
    platform::GameObject& car = l.player();
    car.transform().setPositionAndRotation({deck.pose.position.x, deck.height + 0.6f, deck.pose.position.y},
                                           platform::quatFromEuler({0, 90, 0}));
    l.seconds(1.5);
    EXPECT_NEAR(car.transform().position().y, deck.height, 0.5f) << "the deck holds the car up";
    EXPECT_FALSE(terrainPanel());

    // Over the side edge: it falls, and the run ends.
    car.transform().setPositionAndRotation({deck.pose.position.x + deck.size.x / 2 + 1.2f, deck.height + 0.6f,
                                            deck.pose.position.y},
                                           platform::quatFromEuler({0, 90, 0}));
    l.seconds(1.5);
    EXPECT_LT(car.transform().position().y, deck.height - 0.2f) << "nothing holds it up past the edge";
    EXPECT_TRUE(terrainPanel()) << "leaving the deck is a fall";
}

} // namespace
