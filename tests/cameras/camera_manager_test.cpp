/*
 * Checks how CameraManager picks one camera from a list and steps through it. The manager finds
 * its cameras by tag a short while after the scene starts, so a typical test builds the cameras,
 * adds the manager, lets time pass and then calls NextCam. rendering() turns the enabled flags
 * into one slot number that can be compared with CameraID. Further tests cover missing cameras, a
 * list too short or too long, a press before the lookups, and a follow script on a camera that is
 * switched off.
 */
#include <gtest/gtest.h>

#include "cameras/camera_manager.h"
#include "cameras/smooth_follow2.h"
#include "platform/render/camera.h"
#include "support/test_engine.h"

namespace {

using game::CameraManager;
using platform::Camera;

class CameraManagerTest : public ::testing::Test {
protected:
    Camera& addCamera(const char* tag)
    {
        auto& go = t.scene().createObject(tag);
        go.setTag(tag);
        return go.addComponent<Camera>();
    }

    /// Main camera and the four vehicle cameras, in slot order.
    std::vector<Camera*> addAllCameras()
    {
        std::vector<Camera*> cams;
        // The order is the slot order, so an index into the returned list can be compared directly
        // with CameraID.
        for (const char* tag : {"MainCamera", "Camera1", "Camera2", "Camera3", "Camera4"}) cams.push_back(&addCamera(tag));
        return cams;
    }

    CameraManager& addManager(int cameraId = 0)
    {
        auto& manager = t.scene().createObject("Cameras").addComponent<CameraManager>();
        manager.CameraID = cameraId;
        return manager;
    }

    /// Index of the one enabled camera, -1 for none, -2 for more than one.
    static int rendering(const std::vector<Camera*>& cams)
    {
        int found = -1;
        // The first enabled camera stores its index; another one turns that into -2, which then
        // stays. With slots 1 and 3 enabled, `found` goes -1, 1, -2.
        for (std::size_t i = 0; i < cams.size(); ++i)
            if (cams[i] && cams[i]->enabled()) found = found == -1 ? static_cast<int>(i) : -2;
        return found;
    }

    testing_support::TestEngine t;
};

TEST_F(CameraManagerTest, StartsOnTheSelectedCameraAndCyclesThroughAllFive)
{
    auto cams = addAllCameras();
    auto& manager = addManager();
    // The lookups come between 0.2 s and 0.4 s after the start, so this first wait ends before
    // them and the second after.
    t.seconds(0.2);
    EXPECT_FALSE(manager.ready());
    EXPECT_EQ(rendering(cams), -2) << "before the lookups the cameras render as the scene set them";
    t.seconds(0.2);
    ASSERT_TRUE(manager.ready());
    EXPECT_EQ(rendering(cams), 0);
    for (int expected : {1, 2, 3, 4, 0}) {
        manager.NextCam();
        EXPECT_EQ(rendering(cams), expected);
        EXPECT_EQ(manager.CameraID, expected);
    }
}

TEST_F(CameraManagerTest, SceneStartValueFourShowsTheOrbitCameraThenWrapsToMain)
{
    auto cams = addAllCameras();
    auto& manager = addManager(4);
    t.seconds(0.5);
    EXPECT_EQ(rendering(cams), 4);
    manager.NextCam();
    EXPECT_EQ(rendering(cams), 0);
}

TEST_F(CameraManagerTest, MissingCameraIsLoggedAndLeavesTheScreenWithoutListedCamera)
{
    std::vector<Camera*> cams;
    for (const char* tag : {"MainCamera", "Camera1", "Camera2"}) cams.push_back(&addCamera(tag));
    // A null keeps Camera4 at index 4, in line with its slot.
    cams.push_back(nullptr);
    cams.push_back(&addCamera("Camera4"));
    auto& manager = addManager();
    t.seconds(0.5);
    EXPECT_TRUE(t.log().contains("Please add front view camera to car"));
    EXPECT_FALSE(t.log().contains("Please add orbit view camera to car"));
    EXPECT_TRUE(manager.Cams[3].isNull());
    // Three presses go 0, 1, 2, 3. The empty slot is not skipped: it is selected and no listed
    // camera renders.
    manager.NextCam();
    manager.NextCam();
    manager.NextCam();
    EXPECT_EQ(manager.CameraID, 3);
    EXPECT_EQ(rendering(cams), -1);
    manager.NextCam();
    EXPECT_EQ(rendering(cams), 4);
}

TEST_F(CameraManagerTest, EveryMissingTagHasItsOwnLine)
{
    addManager();
    t.seconds(0.5);
    for (const char* line : {"Please drag ManCamera prefab to scene", "Please add dashboard camera to car",
                             "Please add top view camera to car", "Please add front view camera to car",
                             "Please add orbit view camera to car"})
        EXPECT_TRUE(t.log().contains(line)) << line;
}

TEST_F(CameraManagerTest, ShortListIsAnErrorButFillsTheSlotsItHas)
{
    auto cams = addAllCameras();
    auto& manager = addManager();
    manager.Cams.resize(3);
    t.seconds(0.5);
    EXPECT_TRUE(t.log().contains(platform::LogLevel::Error, "has 3 camera slots"));
    ASSERT_EQ(manager.Cams.size(), 3u);
    EXPECT_EQ(manager.Cams[2].get(), cams[2]);
    EXPECT_EQ(rendering({cams[0], cams[1], cams[2]}), 0);
    for (int expected : {1, 2, 0}) {
        manager.NextCam();
        EXPECT_EQ(manager.CameraID, expected);
    }
}

TEST_F(CameraManagerTest, SixthSceneSlotJoinsTheCycleUntouched)
{
    auto cams = addAllCameras();
    auto& extra = t.scene().createObject("Extra").addComponent<Camera>();
    auto& manager = addManager();
    manager.Cams.resize(6);
    // Set by hand, since the five tags fill the first five slots; the check after the wait shows
    // that the lookups leave this one alone.
    manager.Cams[5] = extra;
    cams.push_back(&extra);
    t.seconds(0.5);
    EXPECT_EQ(manager.Cams[5].get(), &extra);
    for (int i = 0; i < 5; ++i) manager.NextCam();
    EXPECT_EQ(rendering(cams), 5);
    manager.NextCam();
    EXPECT_EQ(rendering(cams), 0);
}

TEST_F(CameraManagerTest, PressDuringTheStartWaitIsKept)
{
    auto cams = addAllCameras();
    auto& manager = addManager();
    // Two steps end before the lookups, so the press moves the start from slot 0 to 1 before a
    // camera is chosen.
    t.step(2);
    manager.NextCam();
    t.seconds(0.5);
    EXPECT_EQ(rendering(cams), 1);
}

TEST_F(CameraManagerTest, CameraSwitchedOffKeepsFollowing)
{
    auto cams = addAllCameras();
    auto& player = t.scene().createObject("Player");
    player.setTag("Player");
    auto& follow = cams[1]->gameObject().addComponent<game::SmoothFollow2>();
    addManager();
    t.seconds(0.5);
    ASSERT_FALSE(cams[1]->enabled());
    const platform::Vec3 before = cams[1]->transform().position();
    player.transform().setPosition({20, 0, 0});
    t.seconds(1.0);
    EXPECT_EQ(follow.target.get(), &player.transform());
    // The player moved 20 along x; more than 10 gained in a second shows that the script still
    // runs although its camera is disabled.
    EXPECT_GT(cams[1]->transform().position().x, before.x + 10.0f);
}

} // namespace
