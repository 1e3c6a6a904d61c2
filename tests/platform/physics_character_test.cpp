/*
 * Checks a character controller that is moved by a walking component, not by forces: standing,
 * falling, sliding along walls, climbing a low step and setting off triggers. Helpers build the
 * person and the static blocks. A test sets the walker's speed and lets time run; each frame the
 * walker passes that speed to simpleMove(), and the test then reads the position and contact
 * state.
 */
#include <gtest/gtest.h>

#include "platform/physics/box_collider.h"
#include "platform/physics/character_controller.h"
#include "support/physics_fixtures.h"
#include "support/test_engine.h"

using namespace platform;
using testing_support::makeGround;
using testing_support::TestEngine;

namespace {

/// Walks its controller at a constant speed each frame, like the on-foot controls do.
struct Walker : Component {
    // Set by the test at any moment and picked up in the next update.
    Vec3 speed{0.0f};
    bool grounded = false;
    void update() override { grounded = gameObject().getComponent<CharacterController>()->simpleMove(speed); }
};

// Plain pointers into the scene, which owns the objects; they are valid only while the engine and
// the person exist.
struct Person {
    GameObject* go;
    CharacterController* cc;
    Walker* walker;
};

Person makePerson(Scene& scene, Vec3 feet)
{
    GameObject& go = scene.createObject("person");
    go.transform().setPosition(feet);
    CharacterController& cc = go.addComponent<CharacterController>();
    cc.setHeight(1.8f);
    cc.setRadius(0.4f);
    // Half of the 1.8 height, which puts the capsule's bottom at the object's origin, so the
    // position's y is the height of the feet.
    cc.setCenter(Vec3(0, 0.9f, 0));
    Walker& w = go.addComponent<Walker>();
    return {&go, &cc, &w};
}

GameObject& makeBlock(Scene& scene, Vec3 centre, Vec3 size)
{
    GameObject& go = scene.createObject("block");
    go.transform().setPosition(centre);
    go.addComponent<BoxCollider>(size);
    return go;
}

} // namespace

TEST(CharacterController, WalksOnGroundWithGravityAndFallsOffALedge)
{
    TestEngine t;
    makeBlock(t.scene(), Vec3(0, -0.5f, 0), Vec3(10, 1, 10)); // floor top at 0, edge at x = 5
    Person p = makePerson(t.scene(), Vec3(0, 0.5f, 0));
    t.seconds(1.0);
    EXPECT_TRUE(p.cc->isGrounded());
    EXPECT_NEAR(p.go->transform().position().y, 0.0f, 0.05f);

    p.walker->speed = Vec3(2, 5, 0); // y is ignored
    t.seconds(1.0);
    EXPECT_NEAR(p.go->transform().position().x, 2.0f, 0.1f);
    EXPECT_NEAR(p.go->transform().position().y, 0.0f, 0.05f);
    EXPECT_TRUE(p.walker->grounded);

    // Walking on at 2 per second takes 1.5 s from x = 2 to the edge, which leaves about a second
    // of falling.
    t.seconds(2.5); // past the edge at x = 5
    EXPECT_FALSE(p.cc->isGrounded());
    EXPECT_LT(p.go->transform().position().y, -1.0f);
}

TEST(CharacterController, SlidesAlongWallsAndClimbsOnlySmallSteps)
{
    TestEngine t;
    makeGround(t.scene());
    makeBlock(t.scene(), Vec3(3, 1, 0), Vec3(1, 2, 20));      // wall at x = 2.5
    makeBlock(t.scene(), Vec3(0, 0.1f, 5), Vec3(4, 0.2f, 2));  // step 0.2 high from z = 4
    Person p = makePerson(t.scene(), Vec3(0, 0.0f, 0));
    t.step(5);
    p.walker->speed = Vec3(2, 0, 1); // into the wall at an angle
    t.seconds(2.0);
    // The radius of 0.4 keeps the centre about that far from the wall face at 2.5; the limit of
    // 2.11 grants 0.01 of slack.
    EXPECT_LT(p.go->transform().position().x, 2.5f - 0.39f);
    // Free movement along z would reach 2 in two seconds, so the wall may take only a little of
    // it.
    EXPECT_GT(p.go->transform().position().z, 1.5f); // kept moving along it
    EXPECT_TRUE(hasFlag(p.cc->collisionFlags(), CollisionFlags::Sides));

    p.walker->speed = Vec3(0, 0, 2);
    // Moved clear of the wall and facing the step: 1.5 s at 2 per second leads from z = 2 to about
    // 5, onto the block that spans 4 to 6.
    p.go->transform().setPosition(Vec3(0, 0, 2));
    t.seconds(1.5);
    EXPECT_GT(p.go->transform().position().z, 4.5f);
    EXPECT_NEAR(p.go->transform().position().y, 0.2f, 0.05f); // up on the step
}

TEST(CharacterController, TriggersSeeTheController)
{
    TestEngine t;
    makeGround(t.scene());
    struct Count : Component {
        int enters = 0;
        void onTriggerEnter(Collider&) override { ++enters; }
    };
    GameObject& zone = t.scene().createObject("zone");
    zone.transform().setPosition(Vec3(3, 1, 0));
    zone.addComponent<BoxCollider>(Vec3(1, 2, 4)).setIsTrigger(true);
    Count& count = zone.addComponent<Count>();
    Person p = makePerson(t.scene(), Vec3(0, 0, 0));
    p.walker->speed = Vec3(2, 0, 0);
    t.seconds(2.0);
    // The zone spans x from 2.5 to 3.5 and the walk covers about 4, so contact lasts many frames
    // but must count as one entry.
    EXPECT_EQ(count.enters, 1);
}
