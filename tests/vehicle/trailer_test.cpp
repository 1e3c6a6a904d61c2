#include <gtest/gtest.h>

#include "platform/physics/rigidbody.h"
#include "scenes/vehicle_prefab.h"
#include "support/physics_fixtures.h"
#include "support/test_engine.h"
#include "vehicle/trailer.h"

using namespace platform;
using testing_support::TestEngine;

TEST(TrailerTest, KeepsItsWheelsRollingOnlyOnTheGround)
{
    TestEngine t;
    testing_support::makeGround(t.scene());
    GameObject& go = t.scene().instantiate(scenes::trailerPrefab(), {0, 0, 0}, Quat(1, 0, 0, 0));
    EXPECT_EQ(go.tag(), "Trailer");
    auto& trailer = *go.getComponent<game::Trailer>();
    auto& body = *go.getComponent<Rigidbody>();
    t.seconds(2.0);
    EXPECT_EQ(trailer.rigid.get(), &body);
    EXPECT_EQ(body.interpolation(), RigidbodyInterpolation::Interpolate);
    EXPECT_LT(glm::distance(body.centerOfMass(), trailer.centerOfMass), 1e-5f);
    EXPECT_LT(glm::length(body.velocity()), 0.01f) << "stands on its wheels and legs";
    ASSERT_EQ(trailer.Wheel_Colliders.size(), 4u);
    for (std::size_t i = 0; i < 4; ++i) {
        EXPECT_TRUE(trailer.Wheel_Colliders[i]->isGrounded()) << i;
        EXPECT_FLOAT_EQ(trailer.Wheel_Colliders[i]->motorTorque, game::Trailer::kRollingTorque);
        Vec3 p;
        Quat q;
        trailer.Wheel_Colliders[i]->getWorldPose(p, q);
        EXPECT_LT(glm::distance(p, trailer.Wheel_Transforms[i]->position()), 1e-4f);
    }

    go.transform().setPosition({0, 5, 0});
    t.step(3);
    for (auto& wheel : trailer.Wheel_Colliders) {
        EXPECT_FALSE(wheel->isGrounded());
        EXPECT_EQ(wheel->motorTorque, 0.0f);
    }
}

TEST(TrailerTest, MissingWheelMeshEndsTheStep)
{
    TestEngine t;
    testing_support::makeGround(t.scene());
    GameObject& go = t.scene().instantiate(scenes::trailerPrefab(), {0, 0, 0}, Quat(1, 0, 0, 0));
    auto& trailer = *go.getComponent<game::Trailer>();
    trailer.Wheel_Transforms.pop_back();
    t.step(2);
    EXPECT_TRUE(t.log().contains(LogLevel::Error, "Trailer"));
}
