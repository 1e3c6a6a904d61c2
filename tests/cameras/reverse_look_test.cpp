// The chase camera turns to look over the tail while reversing, and back when driving on.
#include <gtest/gtest.h>

#include "aids/aid_settings.h"
#include "cameras/reverse_look.h"
#include "support/driving_level.h"

namespace {

using testing_support::DrivingLevel;

/// +1 when the main camera stands behind the vehicle, -1 when ahead of it (looking back).
float cameraSide(DrivingLevel& level)
{
    platform::GameObject* camera = level.object("Main Camera");
    const platform::Vec3 d = level.player().transform().position() - camera->transform().position();
    const platform::Vec3 f = level.player().transform().forward();
    // Both vectors are flattened to the ground before normalizing, so the camera's height does not
    // weaken the result. The value is the cosine of the angle between them: the 0.9 used below
    // allows about 26 degrees off the line.
    return glm::dot(glm::normalize(platform::Vec3(d.x, 0.0f, d.z)), glm::normalize(platform::Vec3(f.x, 0.0f, f.z)));
}

} // namespace

TEST(ReverseLook, TurnsOverTheTailAfterHalfASecondOfReversingAndBackWhenDrivingOn)
{
    DrivingLevel level;
    level.open(0);
    level.seconds(6.0); // the opening sweep
    EXPECT_GT(cameraSide(level), 0.9f) << "behind the vehicle";

    level.input().ToggleReverse();
    level.input().Throttle();
    // 0.4 s stays under the half second of reversing that turns the camera; the 2 s that follow
    // cover both the rest of the wait and the swing.
    level.seconds(0.4);
    EXPECT_GT(cameraSide(level), 0.9f) << "a short reverse leaves the camera alone";
    level.seconds(2.0);
    EXPECT_LT(cameraSide(level), -0.9f) << "ahead, looking the way the vehicle backs";

    level.input().ThrottleRalease();
    // The gear is still in reverse here. The vehicle is merely braked, which must not count as
    // driving on.
    level.input().Brake(true);
    level.seconds(1.0);
    EXPECT_LT(cameraSide(level), -0.9f) << "standing still keeps the view";
    level.input().Brake(false);
    level.input().ToggleReverse();
    level.input().Throttle();
    level.seconds(3.0);
    EXPECT_GT(cameraSide(level), 0.9f) << "back behind once driving forwards";
}

TEST(ReverseLook, SwitchedOffTheCameraStaysBehind)
{
    DrivingLevel level;
    // The setting is stored before the level opens, because the component is then expected to be
    // absent from the scene altogether rather than present and idle.
    game::aids::setOn(level.t.store(), game::aids::Aid::LookBack, false);
    level.open(0);
    EXPECT_EQ(level.t.scene().findObjectOfType<game::ReverseLook>(), nullptr);
    level.seconds(6.0);
    level.input().ToggleReverse();
    level.input().Throttle();
    level.seconds(3.0);
    EXPECT_GT(cameraSide(level), 0.9f);
}
