#include <gtest/gtest.h>

#include <cmath>

#include "aids/aid_settings.h"
#include "aids/guide_path.h"
#include "aids/mini_map.h"
#include "aids/parking_sensors.h"
#include "aids/reverse_guide.h"
#include "game/vehicle_type.h"
#include "platform/physics/collider.h"
#include "platform/render/camera.h"
#include "platform/render/mesh_renderer.h"
#include "scenes/level_aids.h"
#include "platform/scene/scene.h"
#include "platform/ui/ui_system.h"
#include "support/driving_level.h"
#include "support/screen_layout.h"

namespace {

using game::VehicleType;
using game::aids::ParkingSensors;
using testing_support::CourseFiles;
using testing_support::DrivingLevel;

/// The car starts facing a wall 6 m ahead; a wall also runs behind it, 5 m back.
constexpr const char* kBoxedIn = R"({"kind": "Car", "levels": [{
    "name": "Boxed", "minutes": 3, "seconds": 0,
    "course": {"min": [-30, -30], "max": [30, 30]},
    "spawn": {"position": [0, 0], "heading": 0},
    "parkPlace": {"position": [20, 20], "size": [3, 6]},
    "obstacles": [{"type": "wall", "position": [0, 8], "heading": 90, "length": 12},
                  {"type": "wall", "position": [0, -7], "heading": 90, "length": 12}]}]})";

template <typename T>
T& only(platform::Scene& scene)
{
    T* c = scene.findObjectOfType<T>(true);
    if (!c) throw std::runtime_error("missing aid component");
    return *c;
}

/// Drives with the pedal held until `done` or `frames` pass, then lets go.
template <typename Done>
void creep(DrivingLevel& level, Done done, int frames = 600)
{
    level.input().Throttle();
    for (int i = 0; i < frames && !done(); ++i) level.t.step();
    level.input().ThrottleRalease();
    // Stopped dead where it is: the test is about sensing, not braking.
    level.body().setVelocity(platform::Vec3(0.0f));
    level.body().setAngularVelocity(platform::Vec3(0.0f));
}

TEST(ParkingSensorsTest, BeepQuickensAsTheWallNearsAndTurnsSteadyAtTheEnd)
{
    // The gap between beeps, by distance: silent outside 1.5 m, a steady tone inside 0.3 m.
    EXPECT_LT(ParkingSensors::beepGap(1.6f), 0.0f);
    EXPECT_GT(ParkingSensors::beepGap(1.4f), ParkingSensors::beepGap(0.8f));
    EXPECT_GT(ParkingSensors::beepGap(0.8f), ParkingSensors::beepGap(0.35f));
    EXPECT_EQ(ParkingSensors::beepGap(0.2f), 0.0f);

    CourseFiles course(VehicleType::Car, kBoxedIn);
    DrivingLevel level(VehicleType::Car, course.path());
    level.open();
    auto& sensors = only<ParkingSensors>(level.t.scene());
    level.t.step();
    EXPECT_TRUE(std::isinf(sensors.distance(ParkingSensors::Front))) << "the wall starts out of range";
    EXPECT_FALSE(level.isActive("Sensor Strip"));

    creep(level, [&] { return sensors.distance(ParkingSensors::Front) < 1.2f; });
    level.t.step();
    const float d = sensors.distance(ParkingSensors::Front);
    ASSERT_LT(d, 1.5f);
    EXPECT_TRUE(level.isActive("Sensor Strip"));
    EXPECT_TRUE(std::isinf(sensors.distance(ParkingSensors::Rear))) << "the back wall is far behind";
    // The nose points at the wall's middle: the centre zone is the nearest.
    EXPECT_LE(sensors.zoneDistance(ParkingSensors::Front, ParkingSensors::Centre),
              sensors.zoneDistance(ParkingSensors::Front, ParkingSensors::Left) + 0.05f);
    const int beepsBefore = level.object("ParkingSensors")->getComponent<platform::AudioSource>()->playCount();
    level.seconds(1.0);
    EXPECT_GT(level.object("ParkingSensors")->getComponent<platform::AudioSource>()->playCount(), beepsBefore);
    EXPECT_EQ(level.manager()->CollisionCount, 0) << "sensing is not touching";
}

TEST(ParkingSensorsTest, SwitchedOffInSettingsBuildsNoSensors)
{
    DrivingLevel level(VehicleType::Car);
    game::aids::setOn(level.t.store(), game::aids::Aid::Sensors, false);
    level.open();
    EXPECT_EQ(level.t.scene().findObjectOfType<ParkingSensors>(true), nullptr);
    EXPECT_NE(level.t.scene().findObjectOfType<game::aids::ReverseGuide>(true), nullptr) << "the others stay on";
    EXPECT_EQ(level.t.store().getInt("Aids.SensorsOff"), 1);
}

TEST(ReverseGuideTest, ShowsTheRearViewOnlyInReverseWithLinesThatBendWithTheWheel)
{
    DrivingLevel level(VehicleType::Car);
    level.open();
    auto& guide = only<game::aids::ReverseGuide>(level.t.scene());
    level.t.step();
    EXPECT_FALSE(guide.showing());
    EXPECT_FALSE(guide.rearCamera->enabled());

    level.input().ToggleReverse();
    level.t.step(2);
    ASSERT_TRUE(guide.showing());
    EXPECT_TRUE(guide.rearCamera->enabled());
    EXPECT_TRUE(level.isActive("Rear View Frame"));
    // Straight wheels: the lines run straight back from the tail, one body width apart.
    const auto straight = guide.tracks();
    ASSERT_GE(straight.left.size(), 2u);
    const platform::Vec2 back = straight.left.back() - straight.left.front();
    EXPECT_NEAR(std::hypot(back.x, back.y), game::aids::ReverseGuide::kLength, 0.05f);
    EXPECT_NEAR(back.x, 0.0f, 0.05f) << "spawned heading 0, so straight back is -z";
    EXPECT_LT(back.y, 0.0f);

    // Full lock to the right: reversing, the tail swings to the right (+x) on the same circle.
    level.press("SteerRight");
    level.seconds(0.6);
    const auto& bent = guide.tracks();
    EXPECT_GT(bent.left.back().x, straight.left.back().x + 0.5f);
    level.release();

    level.input().ToggleReverse();
    level.t.step(2);
    EXPECT_FALSE(guide.showing());
    EXPECT_FALSE(level.isActive("Rear View Frame"));
}

TEST(GuidePathTest, ATrailerFollowsTheHitchAndKeepsItsDrawbarLength)
{
    game::aids::GuideGeometry g;
    g.wheelbase = 4.0f;
    g.rearAxle = {0.0f, 0.0f};
    g.towing = true;
    g.hitchBehindAxle = 2.0f;
    g.trailerAxle = {0.0f, -8.0f}; // drawbar 6 m
    g.steerDegrees = 0.0f;
    const auto straight = game::aids::reversePath(g, 6.0f, 0.25f);
    // Straight back: the trailer's tail goes straight back too.
    EXPECT_NEAR(straight.left.back().x - straight.left.front().x, 0.0f, 1e-3f);
    EXPECT_NEAR(straight.left.front().y - straight.left.back().y, 6.0f, 0.05f);

    // Steering right while reversing takes the truck's tail right and pushes a drawbar trailer
    // the other way round: the skill a player learns.
    g.steerDegrees = 15.0f;
    const auto bent = game::aids::reversePath(g, 6.0f, 0.25f);
    g.towing = false;
    g.halfWidth = 1.2f;
    g.rearOverhang = 1.0f;
    const auto truckOnly = game::aids::reversePath(g, 6.0f, 0.25f);
    const float trailerSide = bent.left.back().x - bent.left.front().x;
    const float truckSide = truckOnly.left.back().x - truckOnly.left.front().x;
    EXPECT_LT(trailerSide, 0.0f);
    EXPECT_GT(truckSide, 0.0f);
}

TEST(MiniMapTest, StaysNorthUpAboveTheVehicleWhileItTurns)
{
    DrivingLevel level(VehicleType::Car);
    level.open();
    auto& map = only<game::aids::MiniMap>(level.t.scene());
    level.press("SteerLeft");
    level.input().Throttle();
    level.seconds(2.0);
    level.input().ThrottleRalease();
    level.release();
    const platform::Vec3 p = level.player().transform().position();
    const auto& cam = map.mapCamera->transform();
    EXPECT_TRUE(map.mapCamera->enabled());
    EXPECT_NEAR(cam.position().x, p.x, 0.01f);
    EXPECT_NEAR(cam.position().z, p.z, 0.01f);
    EXPECT_GT(cam.position().y, p.y + 20.0f);
    // Looking straight down, with +z at the top of the picture whatever the vehicle's heading.
    EXPECT_NEAR(cam.forward().y, -1.0f, 1e-3f);
    EXPECT_NEAR((cam.rotation() * platform::Vec3(0, 1, 0)).z, 1.0f, 1e-3f);

    // The arrow shows the heading, and the place's pin stays inside the frame on its bearing.
    const platform::Vec3 f = level.player().transform().forward();
    const float bearing = std::atan2(f.x, f.z) * 180.0f / 3.14159265f;
    const int turn = (static_cast<int>(std::lround(bearing / 15.0f)) % 24 + 24) % 24;
    EXPECT_EQ(map.arrow->sprite, game::aids::MiniMap::arrowSprites()[static_cast<std::size_t>(turn)]);
    EXPECT_NE(turn, 0) << "the car turned";
    ASSERT_TRUE(map.pin->gameObject().activeInHierarchy());
    const platform::Vec2 half = 0.5f * map.frame->getComponent<platform::RectTransform>()->sizeDelta;
    EXPECT_LE(std::fabs(map.pin->anchoredPosition.x), half.x);
    EXPECT_LE(std::fabs(map.pin->anchoredPosition.y), half.y);
}

// The arrow's pictures point where they say: the tip up for north, right for east.
TEST(MiniMapTest, TheArrowPicturesPointAlongTheirBearing)
{
    const auto& sprites = game::aids::MiniMap::arrowSprites();
    auto lit = [](const platform::Texture& t, int x, int y) { return t.pixels[static_cast<std::size_t>((y * t.width + x) * 4 + 3)] > 0; };
    const platform::Texture& north = *sprites[0];
    const platform::Texture& east = *sprites[6];
    const int n = north.width;
    EXPECT_TRUE(lit(north, n / 2, n / 8)) << "tip near the top";
    EXPECT_FALSE(lit(north, n / 2, n - n / 8)) << "the notch at the bottom";
    EXPECT_TRUE(lit(east, n - n / 8, n / 2)) << "tip near the right";
    EXPECT_FALSE(lit(east, n / 8, n / 2));
}

// The map's picture lies inside the frame the canvas draws for it on every screen shape: the
// canvas scales and moves its widgets (4:3, a notch), a viewport in fixed fractions did not.
TEST(MiniMapTest, ThePictureFillsItsFrameOnEveryScreenShape)
{
    DrivingLevel level(VehicleType::Car);
    level.open();
    auto& map = only<game::aids::MiniMap>(level.t.scene());
    platform::Engine& engine = level.t.engine();
    for (const auto& shape : testing_support::kScreenShapes) {
        SCOPED_TRACE(shape.name);
        engine.screen().reportSize(shape.width, shape.height);
        engine.screen().setSafeInsets(shape.notch);
        level.t.step(2);
        ASSERT_TRUE(map.frame->activeInHierarchy());
        const platform::ScreenRect frame = engine.ui().rectOf(*map.frame);
        const platform::Vec4 view = map.mapCamera->rect;
        const float w = static_cast<float>(shape.width), h = static_cast<float>(shape.height);
        EXPECT_NEAR(view.x * w, frame.x, 1.0f);
        EXPECT_NEAR(view.y * h, frame.y, 1.0f);
        EXPECT_NEAR(view.z * w, frame.width, 1.0f);
        EXPECT_NEAR(view.w * h, frame.height, 1.0f);
        EXPECT_EQ(map.mapCamera->forcedAspect(), 0.0f) << "the picture takes the frame's shape, not squashed";
    }
}

} // namespace

namespace {

TEST(RouteTest, TheFirstLevelsOfEachKindShowTheWayOnTheGround)
{
    for (const game::VehicleType kind : {game::VehicleType::Car, game::VehicleType::Bus, game::VehicleType::Truck}) {
        SCOPED_TRACE(static_cast<int>(kind));
        for (const int level : {0, scenes::kRouteLevels}) {
            DrivingLevel play(kind);
            play.open(level);
            const bool shown = play.t.scene().find("Route") != nullptr;
            EXPECT_EQ(shown, level < scenes::kRouteLevels) << "level " << level;
            if (!shown) continue;
            const auto* forward = play.object("Route Forward")->getComponent<platform::MeshRenderer>();
            ASSERT_NE(forward, nullptr);
            EXPECT_GT(forward->mesh->indices.size(), 12u) << "several chevrons";
            EXPECT_TRUE(play.object("Route Forward")->getComponentsInChildren<platform::Collider>(true).empty());
        }
    }
    DrivingLevel off;
    game::aids::setOn(off.t.store(), game::aids::Aid::Route, false);
    off.open(0);
    EXPECT_EQ(off.t.scene().find("Route"), nullptr);
}

} // namespace
