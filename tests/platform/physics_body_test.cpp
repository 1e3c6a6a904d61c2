/*
 * Checks rigid bodies and physics queries against results that can be worked out by hand. Tests
 * build boxes, grounds and compound objects in a scene, let time run in seconds or frames, and
 * read back positions and velocities. Frames last 1/60 s while physics steps last 0.02 s, so a
 * frame may contain no physics step, and many tolerances allow for that. Some calls, such as an
 * impulse, show at once, while movement needs a step.
 */
#include <cmath>

#include <gtest/gtest.h>

#include "platform/physics/box_collider.h"
#include "platform/physics/capsule_collider.h"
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
    // Free fall from 5 for half a second: 5 - 0.5 * 9.81 * 0.25 is about 3.77. The tolerance
    // covers the error of stepping in 0.02 s pieces.
    EXPECT_NEAR(box.transform().position().y, 5.0f - 0.5f * 9.81f * 0.5f * 0.5f, 0.1f);
    t.seconds(3.0);
    // The box is 1 high and the ground's top is at 0, so its centre rests at 0.5.
    EXPECT_NEAR(box.transform().position().y, 0.5f, 0.02f);
    EXPECT_LT(glm::length(box.velocity()), 0.05f);
    // Sleeping needs a longer spell at rest, hence the extra seconds.
    t.seconds(3.0);
    EXPECT_TRUE(box.isSleeping());
    // An impulse wakes the body and changes its velocity immediately, with no step between: 100 on
    // a mass of 1 gives 100.
    box.addForce(Vec3(0, 100, 0), ForceMode::Impulse);
    EXPECT_FALSE(box.isSleeping());
    EXPECT_NEAR(box.velocity().y, 100.0f, 1e-3f);
}

// A speed cap holds whatever sets the speed: the step's travel is cut with the velocity.
TEST(PhysicsBody, ASpeedCapHoldsTheVelocityAndTheTravelOfAStep)
{
    TestEngine t;
    Rigidbody& box = makeBox(t.scene(), Vec3(0, 5, 0));
    box.setUseGravity(false);
    box.setMaxSpeed(10.0f);
    t.step();
    box.setVelocity(Vec3(300.0f, 0, 0));
    const float before = box.transform().position().x;
    t.seconds(0.1); // five steps
    EXPECT_NEAR(glm::length(box.velocity()), 10.0f, 1e-3f);
    // At the cap, five steps cover 10 * 0.1 = 1 unit. The tolerance allows for one step more or
    // less, which is 0.2; a single uncapped step would travel 300 * 0.02 = 6.
    EXPECT_NEAR(box.transform().position().x - before, 10.0f * 0.1f, 0.21f);
    // Zero means unlimited, not motionless.
    box.setMaxSpeed(0.0f);
    box.setVelocity(Vec3(300.0f, 0, 0));
    t.seconds(0.1);
    EXPECT_GT(glm::length(box.velocity()), 299.0f) << "no cap, no limit";
}

TEST(PhysicsBody, ForceModesScaleByMassAndTime)
{
    struct Case {
        ForceMode mode;
        float mass;
        float expectedSpeed; // after one step of 0.02 s with 10 units along x
    };
    // Expected speeds are 0.1, 0.2, 5 and 10. Force and Impulse are divided by the mass of 2,
    // while Force and Acceleration are multiplied by the step time; VelocityChange uses neither.
    for (const Case& c : {Case{ForceMode::Force, 2.0f, 10.0f / 2.0f * 0.02f}, Case{ForceMode::Acceleration, 2.0f, 10.0f * 0.02f},
                          Case{ForceMode::Impulse, 2.0f, 10.0f / 2.0f}, Case{ForceMode::VelocityChange, 2.0f, 10.0f}}) {
        TestEngine t;
        Rigidbody& rb = makeBox(t.scene(), Vec3(0.0f), Vec3(1.0f), c.mass);
        rb.setUseGravity(false);
        t.step(1); // 1/60 s: no physics step yet
        rb.addForce(Vec3(10, 0, 0), c.mode);
        t.step(2); // one physics step
        EXPECT_NEAR(rb.velocity().x, c.expectedSpeed, 1e-4f) << static_cast<int>(c.mode);
        // Continuous forces last one step only.
        t.step(3);
        // Had the force stayed on the body, the speed would have kept growing over these frames.
        EXPECT_NEAR(rb.velocity().x, c.expectedSpeed, 1e-4f) << static_cast<int>(c.mode);
    }
}

TEST(PhysicsBody, KinematicBodyFreezesFollowsItsTransformAndPushes)
{
    TestEngine t;
    makeGround(t.scene());
    Rigidbody& rb = makeBox(t.scene(), Vec3(0, 3, 0));
    t.seconds(0.3);
    // Switched in mid-fall, so the falling speed has to vanish as well as the effect of gravity.
    rb.setIsKinematic(true);
    const float y = rb.transform().position().y;
    rb.addForce(Vec3(0, 1000, 0), ForceMode::Impulse); // ignored
    t.seconds(1.0);
    EXPECT_FLOAT_EQ(rb.transform().position().y, y);
    EXPECT_EQ(rb.velocity(), Vec3(0.0f));

    // Moved by hand, it pushes a resting dynamic box aside.
    Rigidbody& other = makeBox(t.scene(), Vec3(3, 0.5f, 0), Vec3(1.0f), 1.0f, "other");
    rb.transform().setPosition(Vec3(0, 0.5f, 0));
    t.seconds(0.5);
    // The body's position advances only when a physics step runs. Sixty frames hold about 50
    // steps, each moving 0.05, which gives the 2.5 expected below rather than 3.
    for (int i = 0; i < 60; ++i) {
        rb.movePosition(rb.position() + Vec3(0.05f, 0, 0));
        t.step(1);
    }
    // With the pusher's centre near 2.5 its front face is near 3.0, so the centre of the other box
    // must be near 3.5 or beyond.
    EXPECT_GT(other.transform().position().x, 3.4f);
    EXPECT_NEAR(rb.transform().position().x, 2.5f, 0.35f);

    // Dynamic again, straight after a move: it starts at rest and falls from where it was left.
    rb.transform().setPosition(Vec3(-5, 2, 0));
    t.step(2);
    rb.movePosition(Vec3(-4, 2, 0));
    t.step(2);
    // The last move implied a speed along x. It must not carry over, or the box would drift away
    // from -5 while falling.
    rb.setIsKinematic(false);
    EXPECT_EQ(rb.velocity(), Vec3(0.0f));
    rb.transform().setPosition(Vec3(-5, 2, 0));
    t.seconds(1.5);
    EXPECT_NEAR(rb.transform().position().y, 0.5f, 0.02f);
    EXPECT_NEAR(rb.transform().position().x, -5.0f, 0.1f);
}

TEST(PhysicsBody, CentreOfMassFromCollidersAndSetByHand)
{
    TestEngine t;
    GameObject& go = t.scene().createObject("body");
    // The part has no rigid body of its own, so its collider counts towards the body of its
    // parent.
    GameObject& part = t.scene().createObject("part", &go);
    part.transform().setLocalPosition(Vec3(2, 0, 0));
    part.addComponent<BoxCollider>(Vec3(1.0f));
    go.addComponent<BoxCollider>(Vec3(1.0f));
    Rigidbody& rb = go.addComponent<Rigidbody>();
    rb.setUseGravity(false);
    t.step(1);
    // Two equal boxes at x = 0 and x = 2: centred between them.
    EXPECT_NEAR(rb.centerOfMass().x, 1.0f, 1e-5f);
    EXPECT_NEAR(rb.worldCenterOfMass().x, 1.0f, 1e-5f);

    // Setting the centre by hand overrides the one computed from the colliders. Only the pivot
    // changes, so the object's origin must stay at 0.
    rb.setCenterOfMass(Vec3(2, 0, 0));
    t.step(1);
    EXPECT_NEAR(go.transform().position().x, 0.0f, 1e-5f); // the object does not jump
    // Spinning about the centre of mass leaves that point where it is; the origin circles it.
    rb.setAngularVelocity(Vec3(0, 3.14159265f, 0));
    t.seconds(1.0); // half a turn
    EXPECT_NEAR(rb.worldCenterOfMass().x, 2.0f, 1e-3f);
    EXPECT_NEAR(go.transform().position().x, 4.0f, 0.02f);

    // A push through the centre of mass does not turn it.
    rb.setAngularVelocity(Vec3(0.0f));
    rb.addForceAtPosition(Vec3(0, 0, 10), rb.worldCenterOfMass(), ForceMode::Impulse);
    EXPECT_LT(glm::length(rb.angularVelocity()), 1e-4f);
    // The same push one unit to the side has a lever arm, so it also turns the body.
    rb.addForceAtPosition(Vec3(0, 0, 10), rb.worldCenterOfMass() + Vec3(1, 0, 0), ForceMode::Impulse);
    EXPECT_GT(glm::length(rb.angularVelocity()), 0.1f);
    // Spin adds nothing at the centre of mass, so the point velocity there equals the linear
    // velocity even while the body turns.
    EXPECT_NEAR(glm::length(rb.getPointVelocity(rb.worldCenterOfMass()) - rb.velocity()), 0.0f, 1e-4f);
}

// A teleport holds in a step that rebuilds some other body (a collider switched off there).
TEST(PhysicsBody, ATeleportHoldsWhileAnotherBodyIsRebuilt)
{
    TestEngine t;
    Rigidbody& moved = makeBox(t.scene(), Vec3(0.0f), Vec3(1.0f), 1.0f, "moved");
    Rigidbody& other = makeBox(t.scene(), Vec3(5, 0, 0), Vec3(1.0f), 1.0f, "other");
    for (Rigidbody* rb : {&moved, &other}) rb->setUseGravity(false);
    t.step(3);
    moved.transform().setPosition(Vec3(0, 0, 20));
    // Changing the collider makes this body be rebuilt in the same frame in which the teleport has
    // to be taken over. The old simulated pose of the first body must not overwrite its new one.
    other.gameObject().getComponent<BoxCollider>()->setEnabled(false);
    t.step();
    EXPECT_NEAR(moved.transform().position().z, 20.0f, 1e-3f);
}

TEST(PhysicsBody, TeleportKeepsVelocityAndFreezeRotationHolds)
{
    TestEngine t;
    Rigidbody& rb = makeBox(t.scene(), Vec3(0.0f));
    rb.setUseGravity(false);
    rb.setFreezeRotation(true);
    rb.setVelocity(Vec3(1, 0, 0));
    t.step(3);
    // The jump must not count as movement or reset the speed: one more second at 1 unit per second
    // leads from 10 to 11.
    rb.transform().setPosition(Vec3(10, 0, 0));
    t.seconds(1.0);
    EXPECT_NEAR(rb.transform().position().x, 11.0f, 0.05f);
    // An off-centre push would normally cause spin. With rotation frozen the angular velocity has
    // to be exactly zero, not merely small.
    rb.addForceAtPosition(Vec3(0, 0, 50), rb.worldCenterOfMass() + Vec3(0.5f, 0, 0), ForceMode::Impulse);
    t.seconds(0.5);
    EXPECT_EQ(rb.angularVelocity(), Vec3(0.0f));
    EXPECT_TRUE(rb.freezeRotation());
}

TEST(PhysicsBody, DragSlowsByTheUsualFactor)
{
    TestEngine t;
    Rigidbody& rb = makeBox(t.scene(), Vec3(0.0f));
    rb.setUseGravity(false);
    rb.setDrag(2.0f);
    rb.setVelocity(Vec3(10, 0, 0));
    t.seconds(1.0); // 50 steps
    // Every step divides the speed by 1 + 2 * 0.02 = 1.04. After 50 steps 10 has dropped to about
    // 1.41.
    EXPECT_NEAR(rb.velocity().x, 10.0f * std::pow(1.0f / (1.0f + 2.0f * 0.02f), 50.0f), 0.05f);
}

TEST(PhysicsBody, GravityCanBeChanged)
{
    TestEngine t;
    Rigidbody& rb = makeBox(t.scene(), Vec3(0.0f));
    t->physics().setGravity(Vec3(0, 0, -2));
    t.seconds(1.0);
    EXPECT_NEAR(rb.velocity().z, -2.0f, 0.05f);
    // A y speed of zero shows that the new gravity replaces the default instead of adding to it.
    EXPECT_NEAR(rb.velocity().y, 0.0f, 1e-4f);
}

TEST(PhysicsQueries, RaycastFindsTheNearestSolidCollider)
{
    TestEngine t;
    GameObject& ground = makeGround(t.scene());
    GameObject& zone = t.scene().createObject("zone");
    zone.transform().setPosition(Vec3(0, 3, 0));
    zone.addComponent<BoxCollider>(Vec3(2.0f)).setIsTrigger(true);
    GameObject& car = t.scene().createObject("car");
    car.transform().setPosition(Vec3(5, 1, 0));
    car.addComponent<Rigidbody>().setUseGravity(false);
    GameObject& roof = t.scene().createObject("roof", &car);
    roof.transform().setLocalPosition(Vec3(0, 0.5f, 0));
    roof.addComponent<BoxCollider>(Vec3(1, 0.2f, 1));

    RaycastHit hit;
    // The direction has length 3, yet the hit distance is 10: distances are in world units and do
    // not depend on the length of the direction.
    ASSERT_TRUE(t->physics().raycast(Vec3(0, 10, 0), Vec3(0, -3, 0), 100.0f, hit)); // through the trigger
    EXPECT_EQ(&hit.collider->gameObject(), &ground);
    EXPECT_NEAR(hit.distance, 10.0f, 1e-3f);
    EXPECT_NEAR(hit.normal.y, 1.0f, 1e-5f);
    // The ground is 10 away, so a ray of length 9 ends short of it. A zero direction, tried next,
    // reports no hit instead of failing.
    EXPECT_FALSE(t->physics().raycast(Vec3(0, 10, 0), Vec3(0, -1, 0), 9.0f, hit));
    EXPECT_FALSE(t->physics().raycast(Vec3(0, 10, 0), Vec3(0.0f), 100.0f, hit));

    ASSERT_TRUE(t->physics().raycast(Vec3(5, 10, 0), Vec3(0, -1, 0), 100.0f, hit));
    EXPECT_EQ(&hit.collider->gameObject(), &roof);
    // Car at 1, roof 0.5 above it, plus half the roof's thickness of 0.2, gives 1.6.
    EXPECT_NEAR(hit.point.y, 1.6f, 1e-3f);

    // Hits come back ordered from near to far, so the roof is first.
    const auto all = t->physics().raycastAll(Vec3(5, 10, 0), Vec3(0, -1, 0), 100.0f);
    ASSERT_EQ(all.size(), 2u);
    EXPECT_EQ(&all[0].collider->gameObject(), &roof);
    EXPECT_EQ(&all[1].collider->gameObject(), &ground);
    // The last argument names a body to leave out, and that covers colliders on its child objects
    // too.
    const auto past = t->physics().raycastAll(Vec3(5, 10, 0), Vec3(0, -1, 0), 100.0f, car.getComponent<Rigidbody>());
    ASSERT_EQ(past.size(), 1u) << "the car's own roof is skipped";
    EXPECT_EQ(&past[0].collider->gameObject(), &ground);

    // Unlike the rays above, an overlap query does report triggers.
    const auto near = t->physics().overlapSphere(Vec3(0, 3, 0), 0.5f);
    ASSERT_EQ(near.size(), 1u);
    EXPECT_EQ(&near[0]->gameObject(), &zone);
}

TEST(PhysicsQueries, HeightFieldCarriesBodiesAndAnswersRays)
{
    TestEngine t;
    GameObject& land = t.scene().createObject("land");
    // The height field starts at its object's position and extends towards +x and +z, so 21
    // samples spaced 1 apart reach from -10 to 10.
    land.transform().setPosition(Vec3(-10, 0, -10));
    std::vector<float> heights;
    for (int r = 0; r < 21; ++r)
        for (int c = 0; c < 21; ++c) heights.push_back(0.1f * static_cast<float>(c)); // rises along x
    TerrainCollider& terrain = land.addComponent<TerrainCollider>();
    terrain.setHeightField(21, 21, heights, 1.0f, 1.0f);
    // Takes coordinates relative to the field's corner and interpolates between samples: 12.5
    // columns * 0.1 = 1.25. The ray below uses world x = 2.5, the same spot.
    EXPECT_FLOAT_EQ(terrain.heightAt(12.5f, 3.0f), 1.25f);

    RaycastHit hit;
    ASSERT_TRUE(t->physics().raycast(Vec3(2.5f, 10, -7), Vec3(0, -1, 0), 100.0f, hit));
    EXPECT_NEAR(hit.point.y, 1.25f, 1e-3f);
    EXPECT_EQ(hit.collider, &terrain);

    GameObject& ball = t.scene().createObject("ball");
    ball.transform().setPosition(Vec3(0, 5, 0));
    ball.addComponent<SphereCollider>(0.5f);
    ball.addComponent<Rigidbody>();
    t.seconds(2.0);
    // The surface under the start is at 1.0 and the radius is 0.5, so the centre would sit near
    // 1.5; the lower limit leaves room for rolling downhill.
    EXPECT_GT(ball.transform().position().y, 0.9f);  // on the slope, not through it
    EXPECT_LT(ball.transform().position().x, -0.05f); // rolling down towards -x

    // A grid needs at least two samples each way, and the number of heights must match its size: 2
    // by 2 with three values is refused.
    EXPECT_THROW(terrain.setHeightField(1, 2, {0.0f, 0.0f}, 1.0f, 1.0f), std::invalid_argument);
    EXPECT_THROW(terrain.setHeightField(2, 2, {0.0f, 0.0f, 0.0f}, 1.0f, 1.0f), std::invalid_argument);
}

TEST(PhysicsBody, ChildCollidersJoinTheBodyAndLeaveWithTheirObject)
{
    TestEngine t;
    makeGround(t.scene());
    GameObject& go = t.scene().createObject("plank");
    go.transform().setPosition(Vec3(0, 2, 0));
    // Added before any collider exists, so the legs created next have to join a body that is
    // already there.
    Rigidbody& rb = go.addComponent<Rigidbody>();
    GameObject& left = t.scene().createObject("left", &go);
    left.transform().setLocalPosition(Vec3(-1, 0, 0));
    left.addComponent<CapsuleCollider>(0.25f, 1.0f, 1);
    GameObject& right = t.scene().createObject("right", &go);
    right.transform().setLocalPosition(Vec3(1, 0, 0));
    right.addComponent<CapsuleCollider>(0.25f, 1.0f, 1);
    t.seconds(2.0);
    // Stands on both legs, level.
    EXPECT_NEAR(go.transform().position().y, 0.5f, 0.02f);
    EXPECT_NEAR(std::abs(glm::dot(go.transform().up(), Vec3(0, 1, 0))), 1.0f, 1e-3f);
    EXPECT_EQ(left.getComponent<CapsuleCollider>()->attachedRigidbody(), &rb);

    // Without its rigid body the parts stay as static colliders where they are.
    t.scene().destroy(rb);
    t.step(2);
    EXPECT_EQ(left.getComponent<CapsuleCollider>()->attachedRigidbody(), nullptr);
    Rigidbody& box = makeBox(t.scene(), Vec3(-1, 3, 0), Vec3(0.4f));
    t.seconds(2.0);
    // The leg's top is at 0.5 + 0.5 = 1.0, and half of the 0.4 box adds 0.2.
    EXPECT_NEAR(box.transform().position().y, 1.2f, 0.03f); // on top of the left leg
}
