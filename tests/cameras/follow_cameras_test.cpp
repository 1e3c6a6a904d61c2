/*
 * Tests three camera components on small hand-built scenes, with a tagged Player at the origin
 * where one is needed. A follow camera is left running until it settles, and its place and facing
 * are checked. The orbit camera is driven by a simulated finger and mouse wheel, and its yaw `x`,
 * pitch `y`, distance and transform are read back. Dragging has to be switched on through
 * `canDrag` first, which is also the flag the drag area flips. Engine time moves on just by `step`
 * and `seconds`, so every check comes after the frames it depends on.
 */
#include <gtest/gtest.h>

#include "cameras/camera_move.h"
#include "cameras/drag_camera.h"
#include "cameras/smooth_follow2.h"
#include "platform/render/camera.h"
#include "support/test_engine.h"

namespace {

using game::CameraMove;
using platform::Vec3;

// The tag matters as much as the name: the orbit test looks the player up with `findWithTag`, so
// an untagged object would not count as the player.
platform::GameObject& addPlayer(testing_support::TestEngine& t, Vec3 at = {0, 0, 0})
{
    auto& player = t.scene().createObject("Player");
    player.setTag("Player");
    player.transform().setPosition(at);
    return player;
}

// With the target at the origin facing +z, "in front" means a positive z. The camera starts behind
// and to the side at (10, 10, -10) and must end at (0, 3, 3): 3 ahead, 3 up. Five seconds give the
// smoothing time to come within a millimetre.
TEST(SmoothFollow2Test, InFrontSettlesAheadAndAboveFacingTheTarget)
{
    testing_support::TestEngine t;
    addPlayer(t);
    auto& cam = t.scene().createObject("Follow");
    cam.transform().setPosition({10, 10, -10});
    auto& follow = cam.addComponent<game::SmoothFollow2>();
    follow.followBehind = false;
    t.seconds(5.0);
    const Vec3 p = cam.transform().position();
    EXPECT_NEAR(p.x, 0.0f, 1e-3f);
    EXPECT_NEAR(p.y, 3.0f, 1e-3f);
    EXPECT_NEAR(p.z, 3.0f, 1e-3f);
    const Vec3 towards = glm::normalize(Vec3(0, 0, 0) - p);
    EXPECT_GT(glm::dot(cam.transform().forward(), towards), 0.999f);
}

TEST(SmoothFollow2Test, WithoutPlayerStaysPut)
{
    testing_support::TestEngine t;
    auto& cam = t.scene().createObject("Follow");
    cam.transform().setPosition({1, 2, 3});
    cam.addComponent<game::SmoothFollow2>();
    t.seconds(1.0);
    EXPECT_EQ(cam.transform().position(), Vec3(1, 2, 3));
}

// Each test gets a fresh engine, player and orbit camera. `orbit` points into the scene held by
// `t`, so it must not be used after a scene reload.
class CameraMoveTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        addPlayer(t, {0, 0, 0});
        // The drag area test never hands this camera over; it expects the lookup to find it, so
        // the object name must stay as it is.
        auto& go = t.scene().createObject("Camera-4-Orbit");
        go.addComponent<platform::Camera>();
        go.transform().setEulerAngles({45, 0, 0});
        orbit = &go.addComponent<CameraMove>();
        t.seconds(0.4); // the start-up wait takes the target
    }

    /// One finger moved by `delta` pixels over one frame.
    void drag(platform::Vec2 delta)
    {
        // Down, move and up each get a frame of their own, so the middle frame sees a finger that
        // was already down and has moved by exactly `delta`. Merging the steps would leave no
        // movement to measure.
        t->input().fingerDown(1, {600, 300});
        t.step();
        t->input().fingerMove(1, platform::Vec2(600, 300) + delta);
        t.step();
        t->input().fingerUp(1);
        t.step();
    }

    testing_support::TestEngine t;
    CameraMove* orbit = nullptr;
};

TEST_F(CameraMoveTest, StartTakesThePlayerAndTheStartYaw)
{
    EXPECT_EQ(orbit->target.get(), &t.scene().findWithTag("Player")->transform());
    // The yaw starts at -15 although the object was given a yaw of 0, while the pitch of 45 does
    // come from the transform.
    EXPECT_FLOAT_EQ(orbit->x, -15.0f);
    EXPECT_NEAR(orbit->y, 45.0f, 1e-3f);
}

TEST_F(CameraMoveTest, DoesNotMoveWhileDraggingIsForbidden)
{
    const Vec3 before = orbit->transform().position();
    drag({100, 40});
    t->input().addMouseScroll(3.0f);
    t.step();
    EXPECT_EQ(orbit->transform().position(), before);
    EXPECT_FLOAT_EQ(orbit->x, -15.0f);
}

TEST_F(CameraMoveTest, PitchStopsAtItsLimits)
{
    // Pitch changes by 1.5 degrees a pixel, against the sign of the drag. That makes -40 pixels
    // +60 degrees and 60 pixels -90 degrees, enough to overshoot the limits of 80 and 10 in turn.
    orbit->canDrag = true;
    drag({0, -40}); // 45 + 60 would be 105
    EXPECT_FLOAT_EQ(orbit->y, 80.0f);
    drag({0, 60}); // 80 - 90 would be -10
    EXPECT_FLOAT_EQ(orbit->y, 10.0f);
}

TEST_F(CameraMoveTest, ScrollZoomsWithinItsRange)
{
    orbit->canDrag = true;
    orbit->distance = 1.0f;
    t->input().addMouseScroll(1.0f); // the axis reads 0.1
    t.step();
    EXPECT_NEAR(orbit->distance, 1.1f, 1e-5f);
    // At the upper end one more notch would give 1.6, so the value has to stay at exactly 1.5.
    orbit->distance = 1.5f;
    t->input().addMouseScroll(1.0f);
    t.step();
    EXPECT_FLOAT_EQ(orbit->distance, 1.5f);
}

TEST_F(CameraMoveTest, OrbitsAroundTheTargetAtItsDistance)
{
    orbit->canDrag = true;
    drag({20, 0});
    const Vec3 p = orbit->transform().position();
    // The target sits at the origin, so the length of the camera's position is its distance from
    // the target.
    EXPECT_NEAR(glm::length(p), orbit->distance, 1e-4f);
    EXPECT_GT(glm::dot(orbit->transform().forward(), glm::normalize(-p)), 0.9999f);
}

TEST_F(CameraMoveTest, SpeedZeroHoldsThePlaceButTurns)
{
    orbit->canDrag = true;
    orbit->cameraSpeed = 0;
    const Vec3 before = orbit->transform().position();
    drag({50, 0});
    EXPECT_EQ(orbit->transform().position(), before);
    EXPECT_NE(orbit->x, -15.0f);
    const platform::Quat wanted = platform::quatFromEuler({orbit->y, orbit->x, 0.0f});
    // A quaternion and its negative describe the same rotation, so the sign of the dot product is
    // dropped before comparing.
    EXPECT_GT(std::fabs(glm::dot(orbit->transform().rotation(), wanted)), 0.9999f);
}

TEST_F(CameraMoveTest, DragAreaFindsTheOrbitCameraByName)
{
    auto& area = t.scene().createObject("DragArea").addComponent<game::DragCamera>();
    t.step(2);
    EXPECT_EQ(area.cm.get(), orbit);
    area.EnableDrag(true);
    EXPECT_TRUE(orbit->canDrag);
    area.EnableDrag(false);
    EXPECT_FALSE(orbit->canDrag);
}

// With no orbit camera in the scene, the component must switch itself off, and a later
// `EnableDrag` must pass without logging an error.
TEST(DragCameraTest, WithoutOrbitCameraDisablesItselfAndIgnoresCalls)
{
    testing_support::TestEngine t;
    auto& area = t.scene().createObject("DragArea").addComponent<game::DragCamera>();
    t.step(2);
    EXPECT_FALSE(area.enabled());
    area.EnableDrag(true);
    EXPECT_EQ(t.log().errorCount(), 0u);
}

} // namespace
