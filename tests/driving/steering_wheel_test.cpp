/*
 * Plays one finger on a steering wheel picture and checks the angle and the clamped value that the
 * wheel reports. The fixture builds canvas, picture and wheel component. Its press, move and
 * release helpers each send one finger event and then run one frame, so an expectation reads the
 * state after that frame. Points are given as clockwise degrees and a radius, the terms in which
 * the wheel's angle is checked.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "platform/ui/widgets.h"
#include "support/test_engine.h"
#include "vehicle/steering_wheel.h"

namespace {

using platform::Vec2;

/// A wheel of 200 × 200 reference pixels in the middle of a 1280 × 720 screen: centre (640, 360).
class SteeringWheelTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        auto& canvas = t.scene().createObject("Canvas");
        canvas.addComponent<platform::Canvas>();
        auto& picture = t.scene().createObject("Wheel", &canvas);
        auto& rect = picture.addComponent<platform::RectTransform>();
        rect.sizeDelta = {200, 200};
        auto& image = picture.addComponent<platform::Image>();
        wheel = &t.scene().createObject("SteeringWheel").addComponent<game::SteeringWheel>();
        // Set before the first step, because the tests expect the centre and the handlers to be in
        // place when SetUp ends.
        wheel->UI_Element = image;
        t.step();
    }

    /// The point at `degrees` clockwise from the top, `radius` pixels from the centre.
    static Vec2 at(float degrees, float radius = 80.0f)
    {
        // Sine goes to x and cosine to y, so 0 degrees is straight up and 90 is to the right:
        // at(90) is (720, 360).
        const float r = degrees * platform::kDegToRad;
        return Vec2(640, 360) + radius * Vec2(std::sin(r), std::cos(r));
    }

    void press(Vec2 p)
    {
        // The same finger id is used in all three helpers, so down, move and up belong to one
        // touch.
        t->input().fingerDown(3, p);
        t.step();
    }
    void move(Vec2 p)
    {
        t->input().fingerMove(3, p);
        t.step();
    }
    void release()
    {
        t->input().fingerUp(3);
        t.step();
    }

    testing_support::TestEngine t;
    game::SteeringWheel* wheel = nullptr;
};

TEST_F(SteeringWheelTest, CentreIsTakenFromTheWidgetAndHandlersAreRegistered)
{
    EXPECT_EQ(wheel->centerPoint, Vec2(640, 360));
    EXPECT_EQ(wheel->rectT.get(), wheel->UI_Element->gameObject().getComponent<platform::RectTransform>());
    auto* trigger = wheel->UI_Element->gameObject().getComponent<platform::EventTrigger>();
    ASSERT_NE(trigger, nullptr);
    EXPECT_EQ(trigger->onPointerDown.size(), 1u);
    EXPECT_EQ(trigger->onDrag.size(), 1u);
    EXPECT_EQ(trigger->onPointerUp.size(), 1u);
}

TEST_F(SteeringWheelTest, ClockwiseOnEitherSideTurnsRight)
{
    press(at(0));
    EXPECT_TRUE(wheel->wheelBeingHeld);
    move(at(90));
    EXPECT_NEAR(wheel->GetAngle(), 90.0f, 0.01f);
    // The value is the angle over the full lock: 90 / 200 = 0.45.
    EXPECT_NEAR(wheel->GetClampedValue(), 0.45f, 1e-4f);
    move(at(170));
    move(at(250)); // on the left side, still clockwise
    EXPECT_NEAR(wheel->GetAngle(), 200.0f, 0.01f) << "clamped at the full lock";
    EXPECT_FLOAT_EQ(wheel->GetClampedValue(), 1.0f);
    // The picture turns the other way round the screen's axis.
    EXPECT_NEAR(wheel->UI_Element->transform().localEulerAngles().z, 360.0f - 200.0f, 0.01f);
}

TEST_F(SteeringWheelTest, AnticlockwiseClampsAtFullLeft)
{
    press(at(0));
    // The moves add up to 240 degrees, past the lock of 200, in steps of at most 61. The third
    // point is -179, just short of the exact bottom.
    for (float a : {-60.0f, -120.0f, -180.0f + 1.0f, -240.0f}) move(at(a));
    EXPECT_NEAR(wheel->GetAngle(), -200.0f, 0.01f);
    EXPECT_FLOAT_EQ(wheel->GetClampedValue(), -1.0f);
}

TEST_F(SteeringWheelTest, FingerNearTheCentreDoesNotTurnTheWheel)
{
    press(at(0, 15));
    move(at(90, 15));
    // Radii of 15 and 19.5 pixels both count as near the centre; 60 does not.
    move(at(160, 19.5f));
    EXPECT_FLOAT_EQ(wheel->GetAngle(), 0.0f);
    // Leaving the dead zone turns from the angle last seen inside it.
    move(at(200, 60));
    EXPECT_NEAR(wheel->GetAngle(), 0.0f, 0.01f) << "160 and 200 both lie 20 degrees from the bottom";
    move(at(270, 60));
    EXPECT_NEAR(wheel->GetAngle(), 70.0f, 0.01f);
}

TEST_F(SteeringWheelTest, ReleasedWheelReturnsToTheCentreAtItsSpeed)
{
    press(at(0));
    move(at(100));
    ASSERT_NEAR(wheel->GetAngle(), 100.0f, 0.01f);
    release(); // the release frame already turns back
    EXPECT_FALSE(wheel->wheelBeingHeld);
    // With the release frame this makes 28 frames, 28 / 60 = 0.47 s. Three more make 0.52 s, so
    // 100 degrees must take longer than the first and no longer than the second.
    t.step(27);
    EXPECT_GT(wheel->GetAngle(), 0.0f) << "0.47 s after release";
    t.step(3);
    EXPECT_FLOAT_EQ(wheel->GetAngle(), 0.0f) << "0.52 s after release";
}

TEST_F(SteeringWheelTest, HeldWheelStaysTurned)
{
    press(at(0));
    move(at(-45));
    // No finger event arrives in these 60 frames, so a wheel that sprang back while held would
    // show here.
    t.step(60);
    EXPECT_NEAR(wheel->GetAngle(), -45.0f, 0.01f);
}

} // namespace
