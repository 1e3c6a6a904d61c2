/*
 * Builds a small trailer by hand and checks that its component sets up the rigid body, keeps
 * grounded wheels turning freely and moves the wheel meshes along with their colliders. The engine
 * is stepped first and the results are read afterwards. The second test breaks the wheel lists on
 * purpose to see how the failure is reported.
 */
#include <cmath>

#include <gtest/gtest.h>

#include "platform/physics/box_collider.h"
#include "platform/physics/rigidbody.h"
#include "support/physics_fixtures.h"
#include "support/test_engine.h"
#include "vehicle/trailer.h"

using namespace platform;
using testing_support::TestEngine;

namespace {

/// A 3 t box on two axles that stands on its own, with its wheel meshes.
game::Trailer& buildTrailer(Scene& scene)
{
    GameObject& root = scene.createObject("Trailer");
    root.setTag("Trailer");
    root.addComponent<Rigidbody>().setMass(3000.0f);
    // Two metres high and centred at 2, so its underside is a metre above the ground.
    root.addComponent<BoxCollider>(Vec3(2.4f, 2.0f, 7.0f), Vec3(0, 2.0f, 0));
    auto& trailer = root.addComponent<game::Trailer>();
    trailer.centerOfMass = {0.0f, 1.6f, 0.2f};
    // A quarter of the 3000 kg rests on each wheel.
    const float corner = 750.0f, travel = 0.2f, radius = 0.5f;
    for (const float z : {2.6f, -2.6f}) {
        for (const float x : {-1.0f, 1.0f}) {
            GameObject& wc = scene.createObject("WheelCollider", &root);
            // 0.5 + 0.1 = 0.6 m up, which leaves the suspension at half its travel when the wheel
            // touches the ground.
            wc.transform().setLocalPosition({x, radius + 0.5f * travel, z});
            auto& w = wc.addComponent<WheelCollider>();
            w.radius = radius;
            w.suspensionDistance = travel;
            // Stiffness is 75000. The damper is 0.8 of critical: 1.6 * sqrt(75000 * 750) = 12000.
            w.suspensionSpring = {corner * 100.0f, 2.0f * 0.8f * std::sqrt(corner * 100.0f * corner), 0.5f};
            GameObject& mesh = scene.createObject("Wheel", &root);
            // Collider and mesh are paired by index, so both lists must grow together.
            trailer.Wheel_Colliders.emplace_back(w);
            trailer.Wheel_Transforms.emplace_back(mesh.transform());
        }
    }
    return trailer;
}

} // namespace

TEST(TrailerTest, KeepsItsWheelsRollingOnlyOnTheGround)
{
    TestEngine t;
    testing_support::makeGround(t.scene());
    game::Trailer& trailer = buildTrailer(t.scene());
    auto& body = *trailer.gameObject().getComponent<Rigidbody>();
    t.seconds(2.0);
    EXPECT_EQ(trailer.rigid.get(), &body);
    EXPECT_EQ(body.interpolation(), RigidbodyInterpolation::Interpolate);
    EXPECT_LT(glm::distance(body.centerOfMass(), trailer.centerOfMass), 1e-5f);
    EXPECT_LT(glm::length(body.velocity()), 0.01f);
    for (std::size_t i = 0; i < 4; ++i) {
        EXPECT_TRUE(trailer.Wheel_Colliders[i]->isGrounded()) << i;
        EXPECT_FLOAT_EQ(trailer.Wheel_Colliders[i]->motorTorque, game::Trailer::kRollingTorque);
        Vec3 p;
        Quat q;
        trailer.Wheel_Colliders[i]->getWorldPose(p, q);
        EXPECT_LT(glm::distance(p, trailer.Wheel_Transforms[i]->position()), 1e-4f);
    }

    trailer.transform().setPosition({0, 5, 0});
    // Three steps are too short to fall back: the trailer drops about a centimetre from 5 m up.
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
    game::Trailer& trailer = buildTrailer(t.scene());
    // Four colliders now face three meshes. The step must still return, with the failure in the
    // log as an error naming the trailer.
    trailer.Wheel_Transforms.pop_back();
    t.step(2);
    EXPECT_TRUE(t.log().contains(LogLevel::Error, "Trailer"));
}
