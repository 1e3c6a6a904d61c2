/*
 * Tests what happens when vehicles drive into cones, using courses written as JSON for the
 * purpose. A course is put in place first, a level is opened on it, and the vehicle is then driven
 * frame by frame through its inputs. Collisions are read from the counter on the screen, while the
 * cone's speed, tilt and height come from its body and transform. Extremes are gathered on every
 * frame, since a cone may tip or jump and settle again before the run ends.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "platform/ui/widgets.h"
#include "progress/level_result.h"
#include "support/driving_level.h"
#include "support/vehicle_cases.h"

namespace {

using game::VehicleType;
using testing_support::CourseFiles;
using testing_support::DrivingLevel;

/// A straight run with a cone on the line, and one of every other obstacle off to the side.
constexpr const char* kConeCourse = R"({"kind": "Car", "levels": [{
    "name": "Cone", "minutes": 3, "seconds": 0,
    "course": {"min": [-30, -30], "max": [30, 60]},
    "spawn": {"position": [0, 0], "heading": 0},
    "parkPlace": {"position": [20, -20], "size": [3, 6]},
    "obstacles": [
        {"type": "cone", "position": [0, 12]},
        {"type": "barrier", "position": [-12, 10], "heading": 0, "length": 4},
        {"type": "wall", "position": [12, 10], "heading": 0, "length": 4},
        {"type": "pillar", "position": [-12, 30]}],
    "parkedCars": [{"position": [12, 30], "heading": 0, "color": [0.8, 0.1, 0.1]}]}]})";

// Reads the number the player sees, so the count and its display are tested together. The text
// must begin with a number, or `std::stoi` throws.
int hits(DrivingLevel& level) { return std::stoi(level.object("CollisionCount")->getComponent<platform::Text>()->text); }

} // namespace

// A cone hit at speed is knocked over and away: one collision, and the car drives on.
TEST(ConeTest, KnockedConeTopplesAndSlidesCountsOnceAndBarelySlowsTheCar)
{
    // Declared before the level and so destroyed after it: the course stays in place for as long
    // as the level built from its path exists.
    CourseFiles course(VehicleType::Car, kConeCourse);
    DrivingLevel level(VehicleType::Car, course.path());
    level.open();
    platform::GameObject& cone = *level.object("Cone 0");
    const platform::Vec3 placed = cone.transform().position();
    auto& in = level.input();
    in.Throttle();
    float before = 0.0f;
    for (int i = 0; i < 600 && hits(level) == 0; ++i) {
        // The speed is taken before each step, so when the loop ends it still holds the value from
        // just before the hit.
        before = level.forwardSpeed();
        level.t.step();
    }
    ASSERT_EQ(hits(level), 1);
    // Makes sure the hit came at driving speed; a slow nudge would make the checks on toppling and
    // sliding meaningless.
    EXPECT_GT(before * game::kMsToKph, 25.0f);
    float lowest = 1.0f; // the cone's up axis, most tipped
    for (int i = 0; i < 60; ++i) {
        level.t.step();
        lowest = std::min(lowest, cone.transform().up().y);
    }
    // One second after the hit, with the throttle still down, the car must have kept at least 70
    // percent of its speed. The cone is then watched for two more seconds before braking.
    EXPECT_GT(level.forwardSpeed(), 0.7f * before) << "a cone never stops a car dead";
    for (int i = 0; i < 120; ++i) {
        level.t.step();
        lowest = std::min(lowest, cone.transform().up().y);
    }
    in.ThrottleRalease();
    in.Brake(true);
    level.seconds(4.0);
    EXPECT_EQ(hits(level), 1) << "the knocked cone counted once";
    EXPECT_GT(glm::distance(cone.transform().position(), placed), 1.0f) << "the cone slid away";
    // The y part of the up axis is 1 when the cone stands, 0 when it lies flat and negative once
    // it has tipped past its side.
    EXPECT_LT(lowest, 0.0f) << "the cone was knocked over";
}

TEST(ConeTest, OnlyConesMoveEveryOtherObstacleStandsSolid)
{
    CourseFiles course(VehicleType::Car, kConeCourse);
    DrivingLevel level(VehicleType::Car, course.path());
    level.open();
    const struct {
        const char* name;
        bool moves;
    } cases[] = {{"Cone 0", true}, {"Barrier 1", false}, {"Wall 2", false}, {"Pillar 3", false}, {"Parked Car 0", false}};
    for (const auto& c : cases) {
        platform::GameObject* go = level.object(c.name);
        ASSERT_NE(go, nullptr) << c.name;
        const platform::Rigidbody* body = go->getComponent<platform::Rigidbody>();
        // An obstacle counts as movable when it has a body that is not kinematic. Having no body
        // and having a kinematic one both mean that it stands solid.
        EXPECT_EQ(body != nullptr && !body->isKinematic(), c.moves) << c.name;
    }
}

namespace {

/// A straight run on open ground with cones across the line 20 m on, at `xs` across.
std::string conesAcross(VehicleType kind, const std::vector<float>& xs)
{
    // The comma goes in front of every cone except the first, as JSON allows none after the last.
    // The course runs to 150, leaving room to stop well beyond the cones.
    std::string cones;
    for (float x : xs) cones += std::string(cones.empty() ? "" : ", ") + R"({"type": "cone", "position": [)" + std::to_string(x) + ", 20]}";
    return R"({"kind": ")" + std::string(game::kindPrefix(kind)) + R"(", "levels": [{"name": "Cones", "minutes": 3, "seconds": 0,
        "course": {"min": [-40, -30], "max": [40, 150]}, "spawn": {"position": [0, 0], "heading": 0},
        "parkPlace": {"position": [30, -20], "size": [4, 14]}, "obstacles": [)" + cones + "]}]}";
}

// Each parameter is a vehicle kind and an index into that kind's vehicle list, so every model is a
// test of its own with its own name.
class EveryVehicleConeTest : public ::testing::TestWithParam<testing_support::VehicleCase> {};

// Every vehicle, one cone and two side by side, met square and with a corner, at speed and at a
// walking pace that pushes them along: each cone counts once, none is thrown faster than a hard
// hit throws one or ends up in the ground, and the run goes on.
TEST_P(EveryVehicleConeTest, EachConeCountsOnceAndStaysACone)
{
    const auto [kind, index] = GetParam();
    const auto model = scenes::loadVehicles(VELMORA_SOURCE_DATA_DIR, kind).vehicles.at(static_cast<std::size_t>(index));
    // Puts the cone 0.1 m inside the vehicle's side, so that the corner catches it: a width of 2 m
    // gives 0.9. With the full half width the cone's centre would be level with the side and might
    // just be brushed.
    const float corner = model.width / 2 - 0.1f;
    const struct {
        const char* what;
        std::vector<float> xs;
    } layouts[] = {{"one, square", {0.0f}}, {"one, at a corner", {corner}},
                   {"two, square", {-0.3f, 0.3f}}, {"two, at a corner", {corner - 0.5f, corner}}};
    for (const auto& layout : layouts) {
        for (bool slow : {false, true}) {
            SCOPED_TRACE(std::string(layout.what) + (slow ? ", pushed slowly" : ", at speed"));
            CourseFiles course(kind, conesAcross(kind, layout.xs));
            DrivingLevel level(kind, course.path());
            // The chosen vehicle has to be stored before `open`, which builds the player from it.
            // Otherwise the cone would be placed for one model's width and hit by another.
            level.t.store().setInt(*game::keys::chosenVehicle(kind), index);
            level.open();
            auto& in = level.input();
            in.Throttle();
            float fastest = 0.0f, lowest = 0.0f;
            // The slow run gets 12 seconds (720 frames) and the fast one 7 (420), as pushing at
            // walking pace takes longer to cover the same ground.
            for (int frame = 0; frame < 60 * (slow ? 12 : 7); ++frame) {
                const float v = level.forwardSpeed();
                // Braking starts once the vehicle's origin is its own length and 10 m past the
                // cones: for a 12 m vehicle at z = 42. This test comes first, so the slow run's
                // speed control cannot press the throttle again afterwards.
                if (level.player().transform().position().z > 20.0f + model.length + 10.0f) {
                    in.ThrottleRalease();
                    in.Brake(true);
                } else if (slow && v > 2.0f) {
                    // The slow run lifts off above 2 and presses again below 1.5. Between the two
                    // nothing changes, which keeps the throttle from flickering on and off each
                    // frame.
                    in.ThrottleRalease();
                } else if (slow && v < 1.5f) {
                    in.Throttle();
                }
                level.t.step();
                for (std::size_t k = 0; k < layout.xs.size(); ++k) {
                    platform::GameObject& cone = *level.object("Cone " + std::to_string(k));
                    // Taken on every frame for each cone, because a launch or a dip below the
                    // ground may last just a few frames and would be gone by the end.
                    fastest = std::max(fastest, glm::length(cone.getComponent<platform::Rigidbody>()->velocity()));
                    lowest = std::min(lowest, cone.transform().position().y);
                }
            }
            // Two cones must give exactly two hits, even when one is pushed along and touched
            // again and again.
            EXPECT_EQ(hits(level), static_cast<int>(layout.xs.size()));
            EXPECT_LE(fastest, 20.0f) << "a cone is knocked, not launched";
            EXPECT_GT(lowest, -0.05f) << "no cone sinks into the ground";
            const auto* report = level.object("Manager") ? level.object("Manager")->getComponent<game::LevelReport>() : nullptr;
            ASSERT_NE(report, nullptr);
            // The level must still be in play after the hits. If it has ended, the message names
            // the outcome that ended it.
            EXPECT_TRUE(report->running()) << game::outcomeText(report->result().outcome);
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Vehicles, EveryVehicleConeTest, ::testing::ValuesIn(testing_support::everyVehicle()),
                         testing_support::vehicleCaseName);

} // namespace

