/*
 * Checks the ways of moving about on foot or in flight, by touch pads, keys and mouse, and the
 * wind direction sent to materials. The old town fixture loads the real scene and lets the walker
 * settle; the free-look fixture starts from a bare scene in which each test puts together what it
 * needs. Input is set on the engine and then stepped, since the controls react to it during a
 * frame. The finger and mouse helpers do both, while keys are set by hand and stay down until they
 * are released.
 */
#include <cmath>

#include "menu_fixture.h"
#include "platform/engine.h"
#include "platform/physics/character_controller.h"
#include "platform/physics/terrain_collider.h"
#include "platform/render/camera.h"
#include "vehicle/character_control.h"
#include "vehicle/mobile_control.h"
#include "vehicle/player.h"
#include "vehicle/wind.h"

namespace menus_test {
namespace {

using platform::GameObject;
using platform::Vec2;
using platform::Vec3;

// Brings an angle above 180 down by one turn, so that a small turn to the other side reads as a
// small negative number: 350 becomes -10. Values up to 180 pass unchanged.
float signedAngle(float degrees) { return degrees > 180.0f ? degrees - 360.0f : degrees; }

class OldTownTest : public MenuTest {
protected:
    void SetUp() override
    {
        load("MapOld");
        t.seconds(0.5); // the walker settles on the street
    }
    // Looked up afresh on each call, so no reference outlives a scene load. The scene must contain
    // the control, as the result is dereferenced unchecked.
    game::MobileControl& pads() { return *t.scene().findObjectOfType<game::MobileControl>(); }
    GameObject& walker() { return widget("Walker"); }
    float yaw() { return walker().transform().eulerAngles().y; }
    // Each finger helper runs one frame after its event, so that a press, a move and a release
    // reach the pads as separate frames.
    void down(int finger, Vec2 p)
    {
        t->input().fingerDown(finger, p);
        t.step();
    }
    void move(int finger, Vec2 p)
    {
        t->input().fingerMove(finger, p);
        t.step();
    }
    void up(int finger)
    {
        t->input().fingerUp(finger);
        t.step();
    }
};

TEST_F(OldTownTest, LeftHalfWalksRightHalfLooks)
{
    const float half = static_cast<float>(t->screen().width() / 2);
    const Vec3 start = walker().transform().position();
    const float startYaw = yaw();

    down(1, {half - 300, 200});
    EXPECT_TRUE(pads().toqueAnalogic);
    EXPECT_FALSE(pads().toqueLook);
    move(1, {half - 300, 400}); // push the move pad forward, past its edge
    // The finger went 200 pixels up, past the edge of the pad, yet the deflection is held to
    // length 1. Up on the screen becomes z, the walker's forward direction.
    EXPECT_NEAR(glm::length(pads().inputVectorAnalogic), 1.0f, 1e-4f);
    EXPECT_GT(pads().inputVectorAnalogic.z, 0.99f);

    down(2, {half + 1, 300}); // just right of the middle: the look pad
    EXPECT_TRUE(pads().toqueLook);
    move(2, {half + 61, 300});
    EXPECT_GT(pads().inputVectorLook.x, 0.0f);
    const float turned = pads().inputVectorLook.x;
    // The look pad sets an angle and not a turning speed: a deflection of 0.25 means 45 degrees
    // from the view at the touch, however long it is held.
    EXPECT_NEAR(signedAngle(yaw() - startYaw), 180.0f * turned, 0.5f);

    t.seconds(1.0);
    const Vec3 walked = walker().transform().position() - start;
    // Height is left out, so that ups and downs of the street do not count as walking.
    EXPECT_GT(glm::length(Vec3(walked.x, 0, walked.z)), 2.0f);

    // Letting go of the look pad keeps the view; letting go of the move pad stops.
    up(2);
    EXPECT_FALSE(pads().toqueLook);
    EXPECT_FLOAT_EQ(pads().inputVectorLook.x, turned);
    up(1);
    EXPECT_FALSE(pads().toqueAnalogic);
    EXPECT_EQ(pads().inputVectorAnalogic, Vec3(0.0f));
    EXPECT_EQ(pads().joystickImgAnalog->gameObject().getComponent<platform::RectTransform>()->anchoredPosition, Vec2(0.0f));
    const Vec3 stopped = walker().transform().position();
    t.seconds(0.5);
    EXPECT_LT(glm::length(walker().transform().position() - stopped), 0.01f);
}

TEST_F(OldTownTest, ASecondFingerOnAHeldPadIsIgnored)
{
    down(1, {200, 200});
    move(1, {200, 260});
    const Vec3 deflection = pads().inputVectorAnalogic;
    // The pad is placed under the finger that presses it, so a second finger that was wrongly
    // accepted would show up as a moved pad.
    const Vec2 padAt = pads().imgAnalog->gameObject().getComponent<platform::RectTransform>()->anchoredPosition;
    down(3, {500, 100});
    move(3, {560, 100});
    EXPECT_EQ(pads().inputVectorAnalogic, deflection);
    EXPECT_EQ(pads().imgAnalog->gameObject().getComponent<platform::RectTransform>()->anchoredPosition, padAt);
    up(3);
    EXPECT_TRUE(pads().toqueAnalogic) << "the second finger released the first one's pad";
}

TEST_F(OldTownTest, AFingerThatCrossesTheMiddleStillLetsGoOfItsPad)
{
    down(1, {300, 200});
    move(1, {300, 300});
    move(1, {900, 300}); // slides over to the look half
    // The finger is over the look half when it lifts. The release has to go by the finger's number
    // and not by its position, or the walker would keep going.
    up(1);
    EXPECT_FALSE(pads().toqueAnalogic);
    EXPECT_EQ(pads().inputVectorAnalogic, Vec3(0.0f));
}

TEST_F(OldTownTest, TouchingTheLookPadAgainStartsFromTheCurrentView)
{
    down(2, {900, 300});
    move(2, {960, 300});
    up(2);
    const float afterFirst = yaw();
    down(2, {900, 300}); // the pad moves under the finger: no deflection, no jump
    // The new touch starts with no deflection and is measured from the view as it is now. Measured
    // from the first touch's starting view, it would swing the walker back.
    EXPECT_NEAR(signedAngle(yaw() - afterFirst), 0.0f, 0.5f);
    up(2);
}

TEST_F(OldTownTest, ModeButtonsSwitchBetweenPadsKeysAndFlying)
{
    click("OldTownCanvas/KeysMode");
    EXPECT_FALSE(shown("OldTownCanvas/TouchPads"));
    EXPECT_TRUE(walker().getComponent<game::CharacterControl>()->enabled());
    EXPECT_TRUE(t->app().cursorLocked());
    click("OldTownCanvas/FlyMode");
    EXPECT_TRUE(shown("Viewer"));
    EXPECT_FALSE(shown("Walker/Camera"));
    EXPECT_FALSE(t->app().cursorVisible());
    // Touch mode comes last because it has to undo what both other modes did to the cursor: it
    // must be free and visible again.
    click("OldTownCanvas/TouchMode");
    EXPECT_TRUE(shown("OldTownCanvas/TouchPads"));
    EXPECT_FALSE(shown("Viewer"));
    EXPECT_FALSE(t->app().cursorLocked());
    EXPECT_TRUE(t->app().cursorVisible());
}

// ---- Keyboard-and-mouse walking, flying viewer, wind

class FreeLookTest : public MenuTest {
protected:
    void SetUp() override
    {
        // Placing the mouse and stepping before any control exists keeps the jump to this position
        // from counting as the first mouse movement.
        t->input().setMousePosition(mMouse);
        t.step();
    }
    // Builds the ground, a body just above it and a child camera, but no control: each test adds
    // that itself. The child's name matters, since cameraPitch finds the camera by it.
    GameObject& body()
    {
        GameObject& ground = t.scene().createObject("Ground");
        ground.addComponent<platform::TerrainCollider>();
        GameObject& go = t.scene().createObject("Body");
        go.transform().setPosition({0, 1, 0});
        go.addComponent<platform::CharacterController>();
        t.scene().createObject("Camera", &go).addComponent<platform::Camera>();
        return go;
    }
    /// Moves the mouse by `dy` pixels over one frame.
    void mouse(Vec2 delta)
    {
        // The engine takes positions and not movements, so the movement is added to the last
        // position sent.
        mMouse += delta;
        t->input().setMousePosition(mMouse);
        t.step();
    }
    // Looking up is a negative pitch, which may be read back as 290 degrees; the signed form gives
    // -70.
    float cameraPitch(GameObject& go) { return signedAngle(go.transform().find("Camera")->localEulerAngles().x); }

    Vec2 mMouse{640, 360};
};

TEST_F(FreeLookTest, PitchIsClampedButTheStoredValueRunsFree)
{
    GameObject& go = body();
    auto& walk = go.addComponent<game::CharacterControl>();
    t.step();
    EXPECT_TRUE(t->app().cursorLocked());
    for (int i = 0; i < 20; ++i) mouse({0, 60}); // look far up
    // Twenty frames of looking up carry the stored pitch more than 40 degrees past the limit,
    // while the camera below stops at -70.
    EXPECT_LT(walk.xRotation, -70.0f - 40.0f);
    EXPECT_NEAR(cameraPitch(go), -70.0f, 0.01f);

    // Back down a little: still past the limit, the camera does not move.
    const float stored = walk.xRotation;
    mouse({0, -60});
    EXPECT_GT(walk.xRotation, stored);
    EXPECT_LT(walk.xRotation, -70.0f);
    EXPECT_NEAR(cameraPitch(go), -70.0f, 0.01f);

    // Far enough down and it follows again.
    while (walk.xRotation < -60.0f) mouse({0, -60});
    EXPECT_NEAR(cameraPitch(go), walk.xRotation, 0.01f);
}

TEST_F(FreeLookTest, KeyboardWalkRunsWithShift)
{
    GameObject& go = body();
    go.addComponent<game::CharacterControl>();
    t.seconds(0.3);
    const Vec3 start = go.transform().position();
    t->input().setKey(platform::Key::W, true);
    t.seconds(2.0); // the axis eases in, then walks at 10 m/s
    const float walked = go.transform().position().z - start.z;
    // Two seconds at full speed would be 20 m; the lower bound leaves room for the ease-in.
    EXPECT_GT(walked, 12.0f);
    t->input().setKey(platform::Key::LeftShift, true);
    // Measured only now, with the forward axis already eased in, so the next second shows the
    // running speed of 16 m/s alone.
    const float before = go.transform().position().z;
    t.seconds(1.0);
    EXPECT_NEAR(go.transform().position().z - before, 16.0f, 0.5f);
}

TEST_F(FreeLookTest, ViewerFliesAlongItsOwnAxes)
{
    GameObject& go = t.scene().createObject("Viewer");
    go.addComponent<game::Player>();
    t.step();
    EXPECT_FALSE(t->app().cursorVisible());
    t->input().setKey(platform::Key::W, true);
    t.seconds(1.0);
    EXPECT_NEAR(go.transform().position().z, 3.0f, 0.1f);
    t->input().setKey(platform::Key::W, false);
    t->input().setKey(platform::Key::E, true);
    t->input().setKey(platform::Key::LeftShift, true);
    t.seconds(1.0);
    // Flight along the viewer's own up axis, with Shift doubling the 3 units a second seen above
    // to 6.
    EXPECT_NEAR(go.transform().position().y, 6.0f, 0.1f);
    t->input().setKey(platform::Key::E, false);
    t->input().setKey(platform::Key::LeftShift, false);
    t.step();
    mouse({50, 0}); // Mouse X 5 units: 5 * 120 / 60 = 10 degrees of yaw
    EXPECT_NEAR(go.transform().eulerAngles().y, 10.0f, 0.01f);
}

TEST_F(FreeLookTest, WindIsSentOnTheFirstFrameAndThenOnlyWhenTurning)
{
    GameObject& go = t.scene().createObject("Wind");
    go.transform().setEulerAngles({0, 90, 0});
    auto& wind = go.addComponent<game::Wind>();
    auto leaves = platform::makeMaterial("Leaves", platform::Color::green());
    wind.animatedMaterials = {leaves};
    wind.Factor = 2.0f;
    t.step();
    EXPECT_NE(wind.windDirectionPropertyID, 0);
    platform::Vec4 sent = leaves->getVector("_WindDirection");
    // A yaw of 90 degrees turns forward from z to x, and the factor scales it: (1, 0, 0) times 2.
    EXPECT_NEAR(sent.x, 2.0f, 1e-5f);
    EXPECT_NEAR(sent.z, 0.0f, 1e-5f);

    // A value the wind would not send itself: if it is still there three frames later, nothing was
    // written in between.
    leaves->setVector("_WindDirection", {9, 9, 9, 9});
    t.step(3);
    EXPECT_EQ(leaves->getVector("_WindDirection"), platform::Vec4(9, 9, 9, 9)) << "sent again without a turn";

    go.transform().setEulerAngles({0, 0, 0});
    t.step();
    sent = leaves->getVector("_WindDirection");
    EXPECT_NEAR(sent.x, 0.0f, 1e-5f);
    EXPECT_NEAR(sent.z, 2.0f, 1e-5f);
}

} // namespace
} // namespace menus_test
