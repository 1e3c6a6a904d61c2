/*
 * Plays whole levels in their scenes, from loading to the level-end panel, and checks what the
 * player is left with: panels, clock, collisions, coins and saved progress. Autopilot runs begin
 * with startAutoplay, whose session finishAutoplay then steps to its end. Runs by hand use
 * DrivingLevel, which is opened first and then pressed, tapped and stepped. Small courses written
 * as JSON put a wall, an edge or a missing field where a test needs it. The command tests look at
 * the exit code, the printed line and the saved store.
 */
#include <gtest/gtest.h>

#include <regex>
#include <sstream>

#include "cameras/camera_manager.h"
#include "cameras/camera_move.h"
#include "game/saved_keys.h"
#include "platform/render/camera.h"
#include "autopilot/autopilot.h"
#include "autopilot/autoplay.h"
#include "progress/level_intro.h"
#include "progress/success.h"
#include "scenes/level_scene.h"
#include "scenes/registry.h"
#include "scenes/trailer_prefab.h"
#include "support/autopilot_levels.h"
#include "support/driving_level.h"
#include "support/screen_layout.h"

namespace {

using game::VehicleType;
using testing_support::CourseFiles;
using testing_support::DrivingLevel;

// Finds hidden objects too, which the checks on closed panels need. Objects about to be destroyed
// are passed over, so a leftover of the same name is not mistaken for the live one. Returns null
// if there is none.
platform::GameObject* anyObject(platform::Scene& scene, const std::string& name)
{
    for (const auto& go : scene.objects())
        if (go->name() == name && !go->isDestroyPending()) return go.get();
    return nullptr;
}

class LevelZeroTest : public ::testing::TestWithParam<VehicleType> {};

// Sets only the kind, so the run takes the request's own defaults, level 0 among them. A start
// error is checked first, since finishing a session that never started would tell nothing about
// the driving.
TEST_P(LevelZeroTest, AutopilotCompletesItCleanly)
{
    const VehicleType kind = GetParam();
    testing_support::TestEngine t;
    autopilot::AutoplayRequest request;
    request.kind = kind;
    const auto session = autopilot::startAutoplay(t.engine(), request, true);
    ASSERT_EQ(session.error, "");
    const auto result = autopilot::finishAutoplay(t.engine(), session);
    ASSERT_TRUE(result.completed) << result.failure;
    EXPECT_EQ(result.collisions, 0);
    const int award = testing_support::shippedAward(kind, 0, 0);
    EXPECT_EQ(result.coins, award);
    EXPECT_EQ(t->scenes().loadCount(), 2) << "the level scene's double load";

    // Award, unlock and best time are saved.
    auto& s = t.store();
    // A new store holds 1400 coins before the award.
    EXPECT_EQ(s.getInt("Coins"), 1400 + award);
    // The saved number counts open levels: with level 0 done, levels 0 and 1 are open, which makes
    // 2.
    EXPECT_EQ(s.getInt(*game::keys::levelsUnlocked(kind)), 2);
    const float minutes = s.getFloat(*game::keys::bestMinutes(kind, 0));
    const float seconds = s.getFloat(*game::keys::bestSeconds(kind, 0));
    EXPECT_GT(minutes * 60 + seconds, 0.0f);
    // The saved best time is time left on the clock, not time used, so it must print as the same
    // text as the result's.
    EXPECT_EQ(game::clockText(minutes, seconds), result.timeLeft);

    // The panel shows, the controls are gone and the vehicle stands frozen in the place.
    platform::Scene& scene = t.scene();
    EXPECT_TRUE(anyObject(scene, "FinishMenu")->activeInHierarchy());
    EXPECT_TRUE(anyObject(scene, "star3")->activeInHierarchy());
    EXPECT_EQ(anyObject(scene, "FinishScore")->getComponent<platform::Text>()->text, "Awarded Coins : " + std::to_string(award));
    EXPECT_FALSE(anyObject(scene, "Controller")->activeInHierarchy());
    platform::GameObject* player = scene.findWithTag("Player");
    ASSERT_NE(player, nullptr);
    EXPECT_TRUE(player->getComponent<platform::Rigidbody>()->isKinematic());
    auto* manager = scene.findWithTag("Manager")->getComponent<game::ParkingManager>();
    // Both ends of the vehicle must be registered in the place, not just one.
    EXPECT_TRUE(manager->tFront && manager->tBack);

    // The whole line has to match, so an extra or a missing field fails as well as a wrong value.
    EXPECT_TRUE(std::regex_match(autopilot::resultLine(result),
                                 std::regex("result: completed kind=(car|bus|truck) level=0 collisions=0 "
                                            "time_left=\\d\\d:\\d\\d coins=\\+" + std::to_string(award) + " steer=wheel")))
        << autopilot::resultLine(result);
}

TEST(LevelEndKeysTest, EscapeNeverPausesUnderTheLevelEndPanelOrTheLoadingCover)
{
    testing_support::TestEngine t;
    t->settings().adFillRate = 0.0; // no interstitial: Next reloads after its wait
    const auto session = autopilot::startAutoplay(t.engine(), {}, true);
    ASSERT_EQ(session.error, "");
    ASSERT_TRUE(autopilot::finishAutoplay(t.engine(), session).completed);
    platform::Scene& scene = t.scene();
    t.pressKey(platform::Key::Escape);
    EXPECT_FALSE(anyObject(scene, "PauseMenu")->activeInHierarchy()) << "no pause panel over the level-complete panel";

    t.click(*anyObject(scene, "Next"));
    ASSERT_TRUE(anyObject(scene, "LoadingScreen")->activeInHierarchy());
    // Counted before the wait, so that any load after it shows as a higher number.
    const int loads = t->scenes().loadCount();
    t.pressKey(platform::Key::Escape);
    EXPECT_FLOAT_EQ(t->time().timeScale(), 1.0f) << "the wait before the load must not stand still";
    // Covers both delays one after the other, with 0.2 s to spare for the load.
    t.seconds(game::Success::kAdDelay + game::Success::kNoAdDelay + 0.2);
    EXPECT_GT(t->scenes().loadCount(), loads) << "the next level loads";
    EXPECT_EQ(t.store().getInt("CarLevelID"), 1);
}

INSTANTIATE_TEST_SUITE_P(EveryKind, LevelZeroTest, ::testing::Values(VehicleType::Car, VehicleType::Bus, VehicleType::Truck));

/// A course whose spawn faces a wall a few metres away.
constexpr const char* kWallCourse = R"({"kind": "Car", "levels": [{
    "name": "Wall", "minutes": 3, "seconds": 0,
    "course": {"min": [-30, -30], "max": [30, 30]},
    "spawn": {"position": [0, 0], "heading": 0},
    "parkPlace": {"position": [20, 20], "size": [3, 6]},
    "obstacles": [{"type": "wall", "position": [0, 5], "heading": 90, "length": 12}]}]})";

TEST(LevelPanelsTest, WithoutAnAdManagerThePanelsStillLeave)
{
    DrivingLevel level;
    level.open();
    platform::Scene& scene = level.t.scene();
    scene.destroy(*scene.findWithTag("Ads"));
    // The destroyed object is gone only after a frame, so the check for its absence comes after
    // this step.
    level.t.step();
    ASSERT_EQ(scene.findWithTag("Ads"), nullptr);
    level.tap("Pause");
    ASSERT_TRUE(level.isActive("PauseMenu"));
    const int loads = level.t->scenes().loadCount();
    // The full path picks the Retry button of the pause panel and no other of that name.
    level.t.click(*scene.find("Canvas/PauseMenu/Box/Retry"));
    level.seconds(1.0);
    EXPECT_GT(level.t->scenes().loadCount(), loads) << "Retry is stuck under the loading cover";
}

TEST(LevelClockTest, TheClockWaitsUntilTheFadeInIsOver)
{
    DrivingLevel level;
    level.open();
    game::ParkingManager* manager = level.manager();
    ASSERT_TRUE(manager && manager->timeLimit);
    const float full = manager->minutes * 59.0f + manager->seconds;
    // With 59 to the minute the sum does not jump when the clock goes from 2:00 to 1:59: 2 * 59 +
    // 0 and 1 * 59 + 59 are both 118. Differences of this sum can therefore be read as seconds.
    const auto clock = [&] { return manager->minutes * 59.0f + manager->seconds; };
    const auto shown = [&] { return level.object("TimeDownMenu Label")->getComponent<platform::Text>()->text; };
    EXPECT_EQ(shown(), game::clockText(manager->minutes, manager->seconds)) << "the full time shows during the fade";
    // The alpha of the cover's colour: near 1 it hides the level, near 0 it is clear.
    const auto darkness = [&] { return level.object("StartFade")->getComponent<platform::Image>()->color.a; };
    EXPECT_GT(darkness(), 0.25f) << "the cover starts dark";
    int fadeFrames = 0;
    // The limit of 600 frames ends the loop if the fade never goes away; the check after the loop
    // then fails.
    for (; level.isActive("StartFade") && fadeFrames < 600; ++fadeFrames) {
        level.t.step();
        ASSERT_FLOAT_EQ(clock(), full) << "after " << fadeFrames << " frames of fade";
        // It lifts while it stays, so the opening sweep shows undimmed.
        if (fadeFrames == 90) {
            // After about 1.5 s the cover is clear although it is still active, and it has to stay
            // active for more than 120 frames.
            EXPECT_LT(darkness(), 0.01f);
        }
    }
    EXPECT_GT(fadeFrames, 120) << "the fade is on screen for a while";
    ASSERT_FALSE(level.isActive("StartFade"));
    level.seconds(2.0);
    EXPECT_NEAR(clock(), full - 2.0f, 0.05f);

    // Any other part of the intro (a camera sweep) holds the clock the same way.
    auto* intro = level.t.scene().findObjectOfType<game::LevelIntro>();
    ASSERT_NE(intro, nullptr);
    // Hold and release go by name, so both calls need the same text.
    intro->hold("camera sweep");
    level.seconds(1.0);
    EXPECT_NEAR(clock(), full - 2.0f, 0.05f);
    intro->release("camera sweep");
    level.seconds(1.0);
    // Two seconds ran before the hold and one after it; the second that was held does not count.
    EXPECT_NEAR(clock(), full - 3.0f, 0.05f);
}

// Drives into the same wall four times. The first three hits must leave the run going, and the
// fourth must end it with the panel up, the vehicle frozen, and no coins or levels gained
// afterwards.
TEST(LevelFailTest, FourthCollisionFailsTheLevel)
{
    CourseFiles course(VehicleType::Car, kWallCourse);
    DrivingLevel level(VehicleType::Car, course.path());
    level.open();
    auto& in = level.input();
    // Reads the number from the text on screen, so the display is tested together with the count.
    auto hits = [&] { return std::stoi(level.object("CollisionCount")->getComponent<platform::Text>()->text); };
    // Into the wall, back off, wait out the wall's 3-second pause, again.
    for (int round = 1; round <= 4; ++round) {
        in.Throttle();
        // Throttle is let go in the frame in which the hit shows, or after 300 frames without one.
        // The exact comparison after it also catches one bump counted twice.
        for (int i = 0; i < 300 && hits() < round; ++i) level.t.step();
        in.ThrottleRalease();
        ASSERT_EQ(hits(), round);
        if (round < 4) {
            EXPECT_FALSE(level.isActive("FailedMenu"));
            in.ToggleReverse();
            in.Throttle();
            // Backing off for 0.8 s and standing for 2.5 s makes 3.3 s, longer than the wall's
            // pause of 3 s. With a shorter wait the next bump could go uncounted.
            level.seconds(0.8);
            in.ThrottleRalease();
            // The call flips the gear, so it is needed a second time to drive forwards again.
            in.ToggleReverse();
            level.seconds(2.5);
        }
    }
    // Gives the level one more frame to react to the fourth hit.
    level.t.step();
    EXPECT_TRUE(level.isActive("FailedMenu"));
    EXPECT_EQ(level.manager(), nullptr) << "the level controller is removed";
    EXPECT_TRUE(level.body().isKinematic());
    // Taken after the failure and compared ten seconds later, so a late award would show.
    const int coins = level.t.store().getInt("Coins");
    level.seconds(10.0);
    EXPECT_EQ(level.t.store().getInt("Coins"), coins);
    EXPECT_EQ(level.t.store().getInt("CarLevelNum"), 1);
}

TEST(LevelFailTest, LeavingTheTerrainEndsTheRun)
{
    CourseFiles course(VehicleType::Car, R"({"kind": "Car", "levels": [{
        "name": "Edge", "minutes": 1, "seconds": 0,
        "course": {"min": [-10, -10], "max": [10, 12]},
        "spawn": {"position": [0, 0], "heading": 0},
        "parkPlace": {"position": [-6, -6], "size": [3, 6]}}]})");
    DrivingLevel level(VehicleType::Car, course.path());
    level.open();
    level.press("Accelerator");
    for (int i = 0; i < 600 && !level.isActive("Outofterrain"); ++i) level.t.step();
    ASSERT_TRUE(level.isActive("Outofterrain"));
    EXPECT_FALSE(level.isActive("Pause"));
    EXPECT_TRUE(level.body().isKinematic());
    // The course ends at z = 12 in front of the spawn. Being beyond 9 shows that the run ended at
    // the edge the car was driven towards, and not near its start.
    EXPECT_GT(level.player().transform().position().z, 9.0f);
    // The clock runs on and times out later.
    ASSERT_NE(level.manager(), nullptr);
    level.release();
    // The level lasts one minute, so 62 more seconds outlast the clock however much of it the
    // drive had used.
    level.seconds(62.0);
    EXPECT_TRUE(level.isActive("FailedMenu"));
}

TEST(GuidanceArrowTest, HelperButtonShowsTheArrowPointingAtThePlace)
{
    DrivingLevel level;
    level.open(1);
    EXPECT_FALSE(level.isActive("Helper"));
    level.tap("HelperToggle");
    level.seconds(0.1);
    platform::GameObject* arrow = level.object("Helper");
    ASSERT_TRUE(arrow && arrow->activeInHierarchy());
    const platform::Vec3 place = level.t.scene().findWithTag("ParkPlace")->transform().position();
    platform::Vec3 towards = place - arrow->transform().position();
    towards.y = 0;
    platform::Vec3 facing = arrow->transform().forward();
    facing.y = 0;
    EXPECT_GT(glm::dot(glm::normalize(facing), glm::normalize(towards)), 0.999f);
}

TEST(LevelCamerasTest, CameraButtonCyclesThroughTheFiveCameras)
{
    DrivingLevel level;
    level.open();
    // The manager collects its cameras 0.3 s into the level; before that the list could not be
    // checked.
    level.seconds(0.4);
    auto* manager = level.t.scene().findObjectOfType<game::CameraManager>();
    ASSERT_EQ(manager->Cams.size(), 5u);
    for (const auto& cam : manager->Cams) ASSERT_TRUE(cam);
    // Five taps make one full round. After each tap exactly one camera may be on, and it must be
    // the one CameraID points to.
    for (const char* tag : {"Camera1", "Camera2", "Camera3", "Camera4", "MainCamera"}) {
        level.tap("Camera");
        int on = 0;
        for (const auto& cam : manager->Cams) on += cam->enabled() ? 1 : 0;
        EXPECT_EQ(on, 1);
        EXPECT_EQ(manager->Cams[static_cast<std::size_t>(manager->CameraID)]->gameObject().tag(), tag);
    }
    // Other code finds the orbit camera by this name, so renaming it would break the dragging.
    EXPECT_TRUE(level.player().transform().find("Camera-4-Orbit")) << "the orbit camera's name for the drag area";
}

// A drag of 60 pixels must carry the camera round the vehicle at a constant distance, and dragging
// must be allowed only while the finger is down.
TEST(LevelCamerasTest, DragAreaOrbitsTheOrbitCamera)
{
    DrivingLevel level;
    level.open();
    level.seconds(0.4);
    auto* orbit = level.player().transform().find("Camera-4-Orbit")->gameObject().getComponent<game::CameraMove>();
    ASSERT_NE(orbit, nullptr);
    EXPECT_EQ(orbit->target.get(), &level.player().transform());
    const platform::Vec3 before = orbit->transform().position();
    level.t->input().fingerDown(3, {640, 500});
    level.t.step();
    EXPECT_TRUE(orbit->canDrag);
    level.t->input().fingerMove(3, {700, 500});
    level.t.step();
    const platform::Vec3 turned = orbit->transform().position();
    EXPECT_GT(glm::length(turned - before), 1.0f);
    // The camera circles a point yOffset above the vehicle's position, not the position itself.
    const platform::Vec3 centre = level.player().transform().position() + platform::Vec3(0, orbit->yOffset, 0);
    EXPECT_NEAR(glm::length(turned - centre), orbit->distance, 0.05f);
    level.t->input().fingerUp(3);
    level.t.step();
    EXPECT_FALSE(orbit->canDrag);
}

TEST(LevelCamerasTest, VehicleWithoutItsFrontCameraLeavesTheSlotDark)
{
    DrivingLevel level;
    // The scene is loaded by hand here, because the front camera has to be destroyed early, before
    // the manager collects it.
    level.t.store().setInt("Loaded", 3);
    scenes::registerScenes(level.t.engine());
    level.t->scenes().loadScene("CarLevel");
    level.t.step();
    // Gone before the cameras are collected, 0.3 s into the level.
    platform::GameObject* front = level.t.scene().findWithTag("Camera3");
    ASSERT_NE(front, nullptr);
    level.t.scene().destroy(*front);
    level.seconds(0.5);
    EXPECT_TRUE(level.t.log().contains("Please add front view camera to car"));
    auto* manager = level.t.scene().findObjectOfType<game::CameraManager>();
    // Three taps lead to slot 3, the one left empty. The manager stops there and does not skip it.
    for (int i = 0; i < 3; ++i) level.tap("Camera");
    EXPECT_EQ(manager->CameraID, 3);
    for (const auto& cam : manager->Cams) {
        // The empty slot has no camera to ask. The others must all be off, so no camera draws
        // until the next tap moves on to slot 4.
        if (cam) {
            EXPECT_FALSE(cam->enabled());
        }
    }
    level.tap("Camera");
    EXPECT_TRUE(manager->Cams[4]->enabled());
}

TEST(TrailerTest, TruckLevelTowsItsTrailerIntoThePlace)
{
    testing_support::TestEngine t;
    autopilot::AutoplayRequest request;
    request.kind = VehicleType::Truck;
    request.level = 10; // the first trailer level
    const auto session = autopilot::startAutoplay(t.engine(), request, true);
    ASSERT_TRUE(session.level.trailer);
    // Lets the level build its trailer before the hitch is looked for.
    t.step(3);
    auto* hitch = t.scene().findObjectOfType<scenes::TowHitch>();
    ASSERT_NE(hitch, nullptr);
    EXPECT_EQ(hitch->gameObject().tag(), "Trailer");
    const auto result = autopilot::finishAutoplay(t.engine(), session);
    EXPECT_TRUE(result.completed) << result.failure;
    // Searched for again, since an object found before the run need not outlive it.
    hitch = t.scene().findObjectOfType<scenes::TowHitch>();
    ASSERT_NE(hitch, nullptr);
    EXPECT_LT(hitch->gap(), 0.1f) << "still coupled";
    const platform::Transform& truck = t.scene().findWithTag("Player")->transform();
    // The dot product is the distance along the truck's own axis, and a negative one is behind it:
    // the hitch must be more than 5 m back.
    EXPECT_LT(glm::dot(hitch->transform().position() - truck.position(), truck.forward()), -5.0f) << "behind the truck";
}

// The course has no spawn. The test follows that one fault through the log, the failure screen
// with its button back to the map, and the command's exit code.
TEST(LevelDataErrorTest, BadCourseStopsTheSceneWithFileLevelAndField)
{
    CourseFiles course(VehicleType::Bus, R"({"kind": "Bus", "levels": [{
        "name": "Broken", "minutes": 1, "seconds": 0,
        "course": {"min": [-30, -30], "max": [30, 30]},
        "parkPlace": {"position": [0, 10], "size": [4, 14]}}]})");
    // The engine takes its configuration when it is constructed, so it is built on the spot by a
    // lambda called at once.
    testing_support::TestEngine t([&] {
        platform::EngineConfig c;
        c.logEcho = false;
        c.contentDir = course.path();
        return c;
    }());
    scenes::registerScenes(t.engine());
    t->scenes().loadScene("BusLevel");
    t.step(2);
    EXPECT_TRUE(t.log().contains(platform::LogLevel::Error, "levels/bus.json: level 0 (\"Broken\"): field 'spawn': missing"));
    // No vehicle may be created from a course that failed to load.
    EXPECT_EQ(t.scene().findWithTag("Player"), nullptr);

    // The player is told, in words and with the file's own message, and has a way back.
    EXPECT_TRUE(t->app().faulted()) << "the run must not end as a healthy one";
    platform::GameObject* detail = t.scene().find("FailureCanvas/Failure/Detail");
    ASSERT_NE(detail, nullptr) << "a blank screen with no way out";
    EXPECT_NE(detail->getComponent<platform::Text>()->text.find("field 'spawn': missing"), std::string::npos);
    // The failure screen must fit at each tested screen shape, and each fault is reported as a
    // failure of its own.
    for (const std::string& fault : testing_support::layoutFaultsAtEveryShape(t.engine())) ADD_FAILURE() << fault;
    t.click(*t.scene().find("FailureCanvas/Failure/MenuButton"));
    t.step();
    EXPECT_EQ(t.scene().name(), "MapChoose");

    scenes::AppOptions options;
    options.autoplay = true;
    options.kind = "bus";
    platform::EngineConfig config;
    config.contentDir = course.path();
    std::ostringstream out;
    // The same broken file ends the command with 2, the code also returned for a level that does
    // not exist or is locked.
    EXPECT_EQ(autopilot::runAutopilotCommand(options, config, out), 2);
}

// A course whose car starts in its place gives the autopilot no route to drive: it parks it
// where it stands (it once read the first leg of an empty route).
TEST(AutoplayCommandTest, ASpawnInThePlaceIsParkedWithoutARoute)
{
    CourseFiles course(VehicleType::Car, R"({"kind": "Car", "levels": [{
        "name": "Home", "minutes": 1, "seconds": 0,
        "course": {"min": [-20, -20], "max": [20, 20]},
        "spawn": {"position": [0, 0], "heading": 0},
        "parkPlace": {"position": [0, 0], "heading": 0, "size": [3, 6]}}]})");
    platform::EngineConfig config;
    config.contentDir = course.path();
    testing_support::TestEngine t(config);
    const autopilot::AutoplayResult r = autopilot::finishAutoplay(t.engine(), autopilot::startAutoplay(t.engine(), {}, true));
    EXPECT_EQ(r.error, "");
    EXPECT_TRUE(r.completed) << r.failure;
}

TEST(AutoplayCommandTest, QuitRequestEndsTheRunAtTheNextFrame)
{
    platform::EngineConfig config;
    config.contentDir = VELMORA_SOURCE_DATA_DIR;
    testing_support::TestEngine t(config);
    const autopilot::AutoplaySession session = autopilot::startAutoplay(t.engine(), {}, true);
    t.step(30); // the level is up and the car on its way
    ASSERT_NE(t.scene().findObjectOfType<autopilot::Autopilot>(), nullptr);
    t->app().quit(); // as a stop signal asks
    // Taken right after the request and compared exactly below, so even one more frame would fail
    // the test.
    const double asked = t->time().time();
    const autopilot::AutoplayResult r = autopilot::finishAutoplay(t.engine(), session);
    EXPECT_TRUE(r.stopped);
    EXPECT_FALSE(r.completed);
    EXPECT_EQ(r.failure, "stopped");
    EXPECT_EQ(t->time().time(), asked) << "stepped on after the request";
    // Searching backwards from position 0 can match only at the start, so this checks how the line
    // begins.
    EXPECT_EQ(autopilot::resultLine(r).rfind("result: stopped kind=car level=0 ", 0), 0u) << autopilot::resultLine(r);
}

TEST(AutoplayCommandTest, ResultLineAndExitCodes)
{
    scenes::AppOptions options;
    options.autoplay = true;
    options.kind = "car";
    platform::EngineConfig config;
    config.contentDir = VELMORA_SOURCE_DATA_DIR;

    std::ostringstream out;
    EXPECT_EQ(autopilot::runAutopilotCommand(options, config, out), 0);
    EXPECT_EQ(out.str().rfind("result: completed kind=car level=0 collisions=0 time_left=", 0), 0u) << out.str();

    // No level has this number. The command refuses it with code 2 and prints no result line.
    options.level = 99;
    std::ostringstream none;
    EXPECT_EQ(autopilot::runAutopilotCommand(options, config, none), 2);
    EXPECT_EQ(none.str(), "");
}

// Prepares a player with only level 0 open, then asks for a locked level, for a bus not owned and
// for a run that is allowed. The coins at the end are 100 plus a single award, so the two refused
// runs changed nothing.
TEST(AutoplayCommandTest, SavedProgressIsPlayedOnlyWhereItsOwnerCould)
{
    testing_support::TempDir dir;
    scenes::AppOptions options;
    options.autoplay = true;
    options.kind = "bus";
    options.dataDir = dir.path();
    platform::EngineConfig config;
    config.contentDir = VELMORA_SOURCE_DATA_DIR;
    {
        // The inner scope closes the store before the command runs. If it stayed open the folder
        // would count as busy, and the command would play in memory without this progress.
        platform::Log log;
        log.setEcho(false);
        auto store = platform::SavedStore::open(dir / "progress.db", log);
        // A player's progress: the menus' first run is done.
        store->setInt("FirstRun", 3);
        store->setInt("BusLevelNum", 1);
        store->setInt("Bus0", 3);
        store->setInt("Coins", 100);
    }
    std::ostringstream out;
    options.level = 1;
    EXPECT_EQ(autopilot::runAutopilotCommand(options, config, out), 2) << "level 1 is locked";
    options.level = 0;
    options.vehicle = 2;
    EXPECT_EQ(autopilot::runAutopilotCommand(options, config, out), 2) << "bus 2 is not owned";
    // Names no particular bus, so the command has to find one the player owns.
    options.vehicle = -1;
    EXPECT_EQ(autopilot::runAutopilotCommand(options, config, out), 0) << out.str();
    platform::Log log;
    log.setEcho(false);
    // Opened again from the file, which shows that the progress was written and not just held in
    // memory.
    auto store = platform::SavedStore::open(dir / "progress.db", log);
    EXPECT_EQ(store->getInt("Coins"), 100 + testing_support::shippedAward(VehicleType::Bus, 0, 0));
    EXPECT_EQ(store->getInt("BusLevelNum"), 2);
}

} // namespace

// A folder never played in is a new install: the run gets the menus' first run and plays
// level 0; a folder in use by another copy is played in memory the same way (and kept as it
// was), not refused as if level 0 were locked. The first-run control, the arrows, parks too.
TEST(AutoplayCommandTest, ANewOrBusyFolderPlaysLevelZeroAsANewInstall)
{
    testing_support::TempDir dir;
    scenes::AppOptions options;
    options.autoplay = true;
    options.kind = "car";
    // This folder does not exist yet inside the temporary one, as on a first start.
    options.dataDir = dir / "new";
    platform::EngineConfig config;
    config.contentDir = VELMORA_SOURCE_DATA_DIR;
    std::ostringstream out;
    EXPECT_EQ(autopilot::runAutopilotCommand(options, config, out), 0) << out.str();
    EXPECT_NE(out.str().find("result: completed kind=car level=0 collisions=0"), std::string::npos) << out.str();
    EXPECT_NE(out.str().find("steer=arrows"), std::string::npos) << "the first run's control: " << out.str();
    {
        platform::Log log;
        log.setEcho(false);
        // Serves twice: it reads what the first run saved, and by staying open until the end of
        // the scope it keeps the folder busy for the runs below.
        auto store = platform::SavedStore::open(options.dataDir / "progress.db", log);
        EXPECT_EQ(store->getInt("CarLevelNum"), 2) << "the new install's progress is kept";

        // Busy: this store holds the folder while another copy plays it.
        options.level = 1;
        std::ostringstream busy;
        // The saved progress has level 1 open by now, so the refusal shows that a busy folder's
        // progress is not used.
        EXPECT_EQ(autopilot::runAutopilotCommand(options, config, busy), 2) << "level 1 is locked in a new install";
        options.level = 0;
        EXPECT_EQ(autopilot::runAutopilotCommand(options, config, busy), 0) << busy.str();
        EXPECT_NE(busy.str().find("result: completed kind=car level=0"), std::string::npos) << busy.str();
    }
}
