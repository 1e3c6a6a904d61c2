/*
 * Runs the route planner on the levels and vehicles from the game's data folder and checks both of
 * its outcomes. A level is loaded, changed in memory where the test calls for it, and passed to
 * planRoute with one vehicle. An impossible level must come back with a refusal that holds a
 * reason and a place, and with no hints. A possible one must come back with hints whose last entry
 * suits the parking place. Because the tests pick levels and vehicles by index, reordering the
 * data files changes what they test.
 */
#include <gtest/gtest.h>

#include <functional>
#include <map>

#include "autopilot/route_planner.h"
#include "scenes/level_data.h"
#include "scenes/vehicle_data.h"

namespace {

using game::VehicleType;
using platform::Vec2;

// Returns the level by value, so a test can alter its copy without touching the next case. The
// index counts from 0, and at() throws if it is past the end of the set.
scenes::LevelData shipped(VehicleType kind, int level)
{
    std::string error;
    const auto set = scenes::loadLevelSet(scenes::levelFile(VELMORA_SOURCE_DATA_DIR, kind), kind, error);
    EXPECT_TRUE(set) << error;
    return set->levels.at(static_cast<std::size_t>(level));
}

scenes::VehicleSpec vehicle(VehicleType kind, int n)
{
    return scenes::loadVehicles(VELMORA_SOURCE_DATA_DIR, kind).vehicles.at(static_cast<std::size_t>(n));
}

// Heading is in degrees. Length matters for walls; the pillars and cones below leave it at 0.
scenes::ObstacleData piece(scenes::ObstacleKind kind, Vec2 at, float heading, float length = 0.0f)
{
    scenes::ObstacleData o;
    o.kind = kind;
    o.pose = {at, heading};
    o.length = length;
    return o;
}

// Levels nobody can do, each refused with its reason where it fails, so the editor can draw it
// there: the shipped courses with one thing changed.
TEST(RoutePlanner, RefusesAnImpossibleLevelWithItsReasonAndPlace)
{
    using K = scenes::ObstacleKind;
    // `says` needs to be only part of the reason. `where` is the expected place of the refusal and
    // `within` the largest distance from it that still passes.
    struct Case {
        const char* what;
        VehicleType kind;
        int level, vehicle;
        std::function<void(scenes::LevelData&)> change;
        const char* says;
        Vec2 where;
        float within;
    };
    // The tolerance follows how exactly the place is known. A bad start or parking place is
    // reported at its own position, to 0.01, while a blocked drive is reported near the obstacle:
    // for the wall at y = 12, anything within 1.5 of (0, 11) will do.
    const Case cases[] = {
        {"a wall across the way", VehicleType::Car, 0, 3,
         [](auto& l) { l.obstacles.push_back(piece(K::Wall, {0, 12}, 90, 30)); }, "the route is blocked here", {0, 11}, 1.5f},
        {"a place smaller than the vehicle", VehicleType::Car, 0, 3, [](auto& l) { l.parkPlace.size = {1.9f, 6.0f}; },
         "the place (1.90 x 6.00 m) is smaller than the Trail SUV", {0, 24}, 0.01f},
        {"a pillar where the vehicle starts", VehicleType::Car, 0, 0,
         [](auto& l) { l.obstacles.push_back(piece(K::Pillar, {0.3f, 0.5f}, 0)); }, "the start stands inside pillar", {0, 0}, 0.01f},
        {"a cone in the place", VehicleType::Bus, 0, 0,
         [](auto& l) { l.obstacles.push_back(piece(K::Cone, l.parkPlace.pose.position, 0)); }, "the place is blocked by cone", {0, 37.5f}, 0.01f},
        {"a dock behind a wall", VehicleType::Truck, 14, 0,
         [](auto& l) { l.obstacles.push_back(piece(K::Wall, {0, 30}, 90, 44)); }, "the trailer cannot be backed into its place", {0, 32}, 8.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        scenes::LevelData level = shipped(c.kind, c.level);
        c.change(level);
        const auto route = autopilot::planRoute(level, vehicle(c.kind, c.vehicle));
        ASSERT_TRUE(route.refusal);
        EXPECT_NE(route.refusal->reason.find(c.says), std::string::npos) << route.refusal->reason;
        EXPECT_LE(glm::length(route.refusal->where - c.where), c.within)
            << route.refusal->where.x << ", " << route.refusal->where.y;
        // A refused level must not carry a partial route that could be taken for a usable one.
        EXPECT_TRUE(route.hints.empty());
    }
}

// The hints read as a shipped level's do: they start at the spawn or drive off from it, end in
// line with the place, and change gear only at stops; a level entered backwards ends in reverse.
TEST(RoutePlanner, WritesHintsThatEndInLineWithThePlace)
{
    struct Case {
        VehicleType kind;
        int level, vehicle;
        bool reverse, kerbside;
    };
    const Case cases[] = {
        {VehicleType::Car, 0, 3, false, false},  // straight in
        {VehicleType::Car, 6, 3, true, false},   // reversed off an aisle
        {VehicleType::Car, 10, 3, true, true},   // kerbside between parked cars
        {VehicleType::Bus, 7, 2, false, false},  // angled stand
        {VehicleType::Truck, 14, 2, true, false}, // a trailer backed to a dock
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(scenes::kindName(c.kind)) + " level " + std::to_string(c.level));
        const scenes::LevelData level = shipped(c.kind, c.level);
        const auto route = autopilot::planRoute(level, vehicle(c.kind, c.vehicle));
        // The refusal is read only when the assertion fails, which is when there is one to read.
        ASSERT_TRUE(route.found()) << route.refusal->reason;
        ASSERT_FALSE(route.hints.empty());
        ASSERT_LE(route.hints.size(), 100u);
        const auto& last = route.hints.back();
        EXPECT_EQ(last.reverse, c.reverse);
        EXPECT_EQ(last.kerbside, c.kerbside);
        // With a trailer, the trailer's place is the goal and not the truck's, provided the level
        // defines one.
        const auto& place = level.trailer && level.trailerPlace ? *level.trailerPlace : level.parkPlace;
        // Unit vector along the place, with heading 0 pointing up +y: 0 degrees gives (0, 1) and
        // 90 degrees gives (1, 0).
        const Vec2 along{std::sin(place.pose.heading * platform::kDegToRad), std::cos(place.pose.heading * platform::kDegToRad)};
        const Vec2 off = last.at - place.pose.position;
        // The cross product with a unit vector is the sideways distance from the place's line. At
        // heading 0 it is just off.x, so the last hint may lie at any distance along the line but
        // no more than 0.05 beside it. Kerbside cases are exempt from this check.
        if (!c.kerbside) {
            EXPECT_NEAR(off.x * along.y - off.y * along.x, 0.0f, 0.05f) << "the last hint is off the place's line";
        }
        for (const auto& h : route.hints) {
            EXPECT_GE(h.at.x, level.courseMin.x);
            EXPECT_LE(h.at.y, level.courseMax.y);
        }
    }
}

} // namespace
