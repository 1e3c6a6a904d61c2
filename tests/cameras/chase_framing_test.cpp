#include <gtest/gtest.h>

#include <cmath>

#include "cameras/chase_framing.h"
#include "platform/render/camera.h"
#include "support/driving_level.h"

namespace {

using game::ChaseFraming;
using platform::Vec3;

// As the vehicle nears its place the chase camera rises and looks ahead, so the place shows over
// the vehicle; far from it the chase camera is as the level set it. (The place is moved rather
// than the vehicle: the same distances, without teleporting a body.)
TEST(ChaseFraming, TheCameraRisesAndLooksAheadNearThePlace)
{
    testing_support::DrivingLevel level;
    level.open();
    level.t.pressKey(platform::Key::Space); // past the opening sweep
    auto& framing = *level.t.scene().findObjectOfType<ChaseFraming>();
    game::SmoothFollow& chase = *framing.chase;
    platform::Transform& place = *framing.place;
    platform::Transform& vehicle = level.player().transform();
    const auto* camera = chase.gameObject().getComponent<platform::Camera>();
    const auto cameraHeight = [&] { return chase.transform().position().y - vehicle.position().y; };

    place.setPosition(vehicle.position() + vehicle.forward() * 10.0f * chase.distance);
    level.seconds(3.0);
    const float baseHeight = chase.height;
    EXPECT_FLOAT_EQ(framing.closeness(), 0.0f);
    EXPECT_NEAR(cameraHeight(), baseHeight, 0.1f);

    place.setPosition(vehicle.position() + vehicle.forward() * 0.5f * chase.distance);
    level.seconds(3.0);
    EXPECT_FLOAT_EQ(framing.closeness(), 1.0f);
    EXPECT_NEAR(cameraHeight(), baseHeight + ChaseFraming::kLift * chase.distance, 0.1f);
    // It looks at a point ahead of the vehicle, and the place's far end is in the picture.
    const Vec3 look = chase.transform().position() + chase.transform().forward() * 100.0f;
    EXPECT_GT(glm::dot(look - vehicle.position(), vehicle.forward()), 0.0f);
    const Vec3 farEnd = place.position() + vehicle.forward() * 3.0f;
    const platform::Vec4 clip = camera->projectionMatrix() * camera->viewMatrix() * platform::Vec4(farEnd, 1.0f);
    ASSERT_GT(clip.w, 0.0f);
    EXPECT_LT(std::fabs(clip.y / clip.w), 0.8f);

    // Driving away undoes it.
    place.setPosition(vehicle.position() + vehicle.forward() * 10.0f * chase.distance);
    level.seconds(3.0);
    EXPECT_NEAR(cameraHeight(), baseHeight, 0.1f);
}

} // namespace
