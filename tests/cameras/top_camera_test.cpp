/*
 * Checks that the top camera's picture holds what a driver needs for parking. Each case opens a
 * real level for one vehicle kind, runs a frame, and projects world points through the matrices of
 * the camera mounted on the vehicle. The points are the vehicle's two end markers, a spot ahead of
 * it and, where the level has a trailer, the trailer's rear.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "platform/render/camera.h"
#include "support/driving_level.h"

namespace {

using platform::Vec3;

bool inPicture(const platform::Camera& cam, Vec3 point)
{
    const platform::Vec4 clip = cam.projectionMatrix() * cam.viewMatrix() * platform::Vec4(point, 1.0f);
    // `w` must be positive before the division counts: a point behind the camera has a negative
    // `w`, and dividing by it could bring the point back inside the -1 to 1 range as if it were
    // visible.
    return clip.w > 0.0f && std::fabs(clip.x / clip.w) < 1.0f && std::fabs(clip.y / clip.w) < 1.0f;
}

struct Rig {
    game::VehicleType kind;
    int level;
};

class TopCamera : public testing::TestWithParam<Rig> {};

// Parking by the top camera needs both ends of what is being parked in the picture, the
// trailer's included, and the way ahead.
TEST_P(TopCamera, SeesBothEndsAndTheWayAhead)
{
    testing_support::DrivingLevel level(GetParam().kind);
    level.open(GetParam().level);
    level.t.step();
    platform::Transform& vehicle = level.player().transform();
    const auto* cam = vehicle.find("Camera2")->gameObject().getComponent<platform::Camera>();
    ASSERT_NE(cam, nullptr);
    for (const char* end : {"Front", "Back"})
        EXPECT_TRUE(inPicture(*cam, vehicle.find(end)->position())) << "the vehicle's " << end;
    EXPECT_TRUE(inPicture(*cam, vehicle.position() + vehicle.forward() * 15.0f)) << "15 m ahead";
    if (platform::GameObject* trailer = level.t.scene().findWithTag("Trailer")) {
        // The trailer's rear is measured from its own origin and heading, so the point stays right
        // when the trailer stands at an angle to the truck. 3.2 has to match the trailer's length
        // behind its origin.
        const Vec3 rear = trailer->transform().position() - trailer->transform().forward() * 3.2f;
        EXPECT_TRUE(inPicture(*cam, rear)) << "the trailer's rear";
    }
}

INSTANTIATE_TEST_SUITE_P(EveryKind, TopCamera,
                         testing::Values(Rig{game::VehicleType::Car, 0}, Rig{game::VehicleType::Bus, 0},
                                         Rig{game::VehicleType::Truck, 0}, Rig{game::VehicleType::Truck, 10}));

} // namespace
