#include <gtest/gtest.h>

#include "platform/physics/box_collider.h"
#include "platform/physics/rigidbody.h"
#include "platform/physics/sphere_collider.h"
#include "platform/physics/terrain_collider.h"
#include "support/physics_fixtures.h"
#include "support/test_engine.h"

using namespace platform;
using testing_support::makeBox;
using testing_support::makeGround;
using testing_support::TestEngine;

TEST(PhysicsBody, BoxFallsAndRestsOnGround)
{
    TestEngine t;
    makeGround(t.scene());
    Rigidbody& box = makeBox(t.scene(), Vec3(0, 5, 0));
    t.seconds(0.5);
    // Free fall: y = 5 - g t^2 / 2 at the last whole fixed step.
    EXPECT_NEAR(box.transform().position().y, 5.0f - 0.5f * 9.81f * 0.5f * 0.5f, 0.1f);
    t.seconds(3.0);
    EXPECT_NEAR(box.transform().position().y, 0.5f, 0.02f);
    EXPECT_LT(glm::length(box.velocity()), 0.05f);
}
