/*
 * Steps small scenes through the physics engine and checks which contact hooks fire, on which side
 * of a pair and how often. A Recorder on one or both objects turns the hooks into strings, counts
 * and copied collisions, which a test compares after stepping. Trigger tests mostly use a
 * kinematic body that is teleported by hand, so no force disturbs the overlap; collision tests use
 * falling or launched bodies. Setup comes before the first step, since enters are delivered while
 * the engine steps, whereas deactivating an object delivers its exit at once.
 */
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "platform/physics/box_collider.h"
#include "platform/physics/rigidbody.h"
#include "platform/physics/sphere_collider.h"
#include "support/physics_fixtures.h"
#include "support/test_engine.h"

using namespace platform;
using testing_support::makeBox;
using testing_support::makeGround;
using testing_support::TestEngine;

namespace {

/// Writes every contact hook it hears as "<hook> <other object's name>".
class Recorder : public Component {
public:
    // Kept in call order, so comparing the whole vector also catches duplicates, a wrong order and
    // extra events.
    std::vector<std::string> log;
    // Copies, so a test can read them after the step that reported them. The object, body and
    // collider pointers inside still refer to the scene and are good only while those objects
    // live.
    std::vector<Collision> collisions;
    int stays = 0;

    void onTriggerEnter(Collider& other) override { log.push_back("enter " + other.gameObject().name()); }
    // Stays are counted and not logged: one arrives per physics step, and the entries would break
    // the exact comparisons of the log.
    void onTriggerStay(Collider&) override { ++stays; }
    void onTriggerExit(Collider& other) override { log.push_back("exit " + other.gameObject().name()); }
    void onCollisionEnter(const Collision& c) override
    {
        log.push_back("collision " + c.gameObject->name());
        collisions.push_back(c);
    }
};

// The size is the full edge length, so Vec3(2.0f) at the origin spans -1 to 1 on each axis. The
// object gets no Rigidbody; an overlap is reported only if the other side brings one.
GameObject& makeTrigger(Scene& scene, Vec3 position, Vec3 size, const char* name = "trigger")
{
    GameObject& go = scene.createObject(name);
    go.transform().setPosition(position);
    go.addComponent<BoxCollider>(size).setIsTrigger(true);
    return go;
}

/// A kinematic box the test moves by hand.
Rigidbody& makeMover(Scene& scene, Vec3 position, const char* name = "mover")
{
    Rigidbody& rb = makeBox(scene, position, Vec3(1.0f), 1.0f, name);
    // Kinematic bodies ignore gravity and contact forces, so the mover stays exactly where a test
    // puts it, even when movers overlap each other.
    rb.setIsKinematic(true);
    return rb;
}

} // namespace

TEST(PhysicsTriggers, EnterStayExitAsABodyPassesThrough)
{
    TestEngine t;
    GameObject& zone = makeTrigger(t.scene(), Vec3(0, 0, 0), Vec3(2.0f));
    Recorder& atZone = zone.addComponent<Recorder>();
    Rigidbody& mover = makeMover(t.scene(), Vec3(-5, 0, 0));
    Recorder& atMover = mover.gameObject().addComponent<Recorder>();
    // The mover spans x from -5.5 to -4.5 and the zone begins at -1, so these steps must report
    // nothing.
    t.step(3);
    EXPECT_TRUE(atZone.log.empty());

    mover.transform().setPosition(Vec3(0, 0, 0));
    t.step(2);
    // Fatal on failure, because the stay counts below mean nothing without exactly one enter.
    ASSERT_EQ(atZone.log, std::vector<std::string>({"enter mover"}));
    EXPECT_EQ(atMover.log, std::vector<std::string>({"enter trigger"}));
    // The steps just run may already have counted stays, so the rate is measured as a difference
    // from here.
    const int staysBefore = atZone.stays;
    t.seconds(1.0); // 50 physics steps
    EXPECT_EQ(atZone.stays - staysBefore, 50);
    EXPECT_EQ(atMover.stays, atZone.stays);

    mover.transform().setPosition(Vec3(5, 0, 0));
    t.step(2);
    // The full log is compared again: a second enter during the 50 steps of overlap would show up
    // here.
    EXPECT_EQ(atZone.log, std::vector<std::string>({"enter mover", "exit mover"}));
    EXPECT_EQ(atMover.log, std::vector<std::string>({"enter trigger", "exit trigger"}));
}

TEST(PhysicsTriggers, SpawnedInsideEntersOnTheFirstStep)
{
    TestEngine t;
    GameObject& zone = makeTrigger(t.scene(), Vec3(0, 0, 0), Vec3(4.0f));
    Recorder& rec = zone.addComponent<Recorder>();
    // The box spans -0.5 to 0.5 inside a volume of -2 to 2, so the surfaces never cross. The enter
    // has to come from containment alone.
    Rigidbody& box = makeBox(t.scene(), Vec3(0, 0, 0), Vec3(1.0f), 1.0f, "inside");
    box.setUseGravity(false);
    t.step(2);
    EXPECT_EQ(rec.log, std::vector<std::string>({"enter inside"}));
}

TEST(PhysicsTriggers, BodyPassingBesideNeverEnters)
{
    TestEngine t;
    GameObject& zone = makeTrigger(t.scene(), Vec3(0, 0, 0), Vec3(2.0f));
    Recorder& rec = zone.addComponent<Recorder>();
    // A falling box 1.05 m to the side: its face passes 5 cm from the trigger's.
    makeBox(t.scene(), Vec3(2.05f, 3, 0), Vec3(1.0f), 1.0f, "beside");
    // Free fall covers about 11 m in 1.5 s, which takes the box from y = 3 down past the whole
    // height of the zone.
    t.seconds(1.5);
    EXPECT_TRUE(rec.log.empty());
    // Checked apart from the log, since a stay without an enter would leave no entry there.
    EXPECT_EQ(rec.stays, 0);
}

TEST(PhysicsTriggers, StaticCollidersNeverTriggerEachOther)
{
    TestEngine t;
    GameObject& zone = makeTrigger(t.scene(), Vec3(0, 0, 0), Vec3(10.0f));
    Recorder& rec = zone.addComponent<Recorder>();
    makeGround(t.scene()); // the ground crosses the volume but has no body
    // Neither the wall nor the ground has a Rigidbody, so both are static, as is the zone.
    GameObject& wall = t.scene().createObject("wall");
    wall.addComponent<BoxCollider>(Vec3(1.0f));
    t.seconds(0.5);
    EXPECT_TRUE(rec.log.empty());
}

TEST(PhysicsTriggers, ChildColliderOfABodyReportsItsOwnTag)
{
    TestEngine t;
    GameObject& zone = makeTrigger(t.scene(), Vec3(0, 0, 3), Vec3(1.0f), "front half");
    Recorder& atZone = zone.addComponent<Recorder>();
    Rigidbody& car = makeMover(t.scene(), Vec3(0, 0, 0), "car");
    Recorder& atCar = car.gameObject().addComponent<Recorder>();
    GameObject& marker = t.scene().createObject("marker", &car.gameObject());
    marker.setTag("Front");
    // The marker's box spans z from 1.9 to 2.1 and the zone starts at 2.5. After the car moves by
    // 1 it spans 2.9 to 3.1, while the car's own box ends at 1.5, so only the marker can enter.
    marker.transform().setLocalPosition(Vec3(0, 0, 2));
    marker.addComponent<BoxCollider>(Vec3(0.2f));
    std::vector<std::string> tags;
    struct TagReader : Component {
        // Dereferenced without a check in the handler, so it must be set before the first step,
        // and the vector must outlive the stepping.
        std::vector<std::string>* out = nullptr;
        void onTriggerEnter(Collider& other) override { out->push_back(other.gameObject().tag()); }
    };
    zone.addComponent<TagReader>().out = &tags;
    t.step(2);
    EXPECT_TRUE(atZone.log.empty());
    car.movePosition(Vec3(0, 0, 1)); // the marker reaches z = 3
    t.step(3);
    EXPECT_EQ(atZone.log, std::vector<std::string>({"enter marker"}));
    EXPECT_EQ(tags, std::vector<std::string>({"Front"}));
    // The body's object hears it too, with the trigger as the other side.
    EXPECT_EQ(atCar.log, std::vector<std::string>({"enter front half"}));
}

TEST(PhysicsTriggers, TriggersNeverPush)
{
    TestEngine t;
    makeTrigger(t.scene(), Vec3(0, 0, 0), Vec3(4.0f));
    Rigidbody& box = makeBox(t.scene(), Vec3(0, 3, 0));
    t.seconds(1.0);
    // One second of free fall covers about 4.9 m, from y = 3 to about -1.9. A box held up by the
    // volume would stop above its top at y = 2.
    EXPECT_LT(box.transform().position().y, -1.0f); // fell straight through
}

TEST(PhysicsTriggers, LeavingTheWorldEndsOverlapsWithAnExitToTheOtherSide)
{
    TestEngine t;
    GameObject& zone = makeTrigger(t.scene(), Vec3(0, 0, 0), Vec3(2.0f));
    Recorder& atZone = zone.addComponent<Recorder>();
    Rigidbody& a = makeMover(t.scene(), Vec3(0, 0, 0), "deactivated");
    Rigidbody& b = makeMover(t.scene(), Vec3(0.2f, 0, 0), "destroyed");
    Rigidbody& c = makeMover(t.scene(), Vec3(-0.2f, 0, 0), "disabled");
    t.step(2);
    // Only the count is checked, so the order in which three simultaneous enters arrive is left
    // open.
    ASSERT_EQ(atZone.log.size(), 3u);
    atZone.log.clear();

    // No step runs before the next check: deactivation itself must deliver the exit.
    a.gameObject().setActive(false);
    EXPECT_EQ(atZone.log, std::vector<std::string>({"exit deactivated"}));
    // Destruction is requested before the collider is disabled, yet its exit is expected last,
    // because the object leaves the world later than the call.
    t.scene().destroy(b.gameObject());
    c.gameObject().getComponent<BoxCollider>()->setEnabled(false);
    t.step(2);
    EXPECT_EQ(atZone.log, std::vector<std::string>({"exit deactivated", "exit disabled", "exit destroyed"}));

    // Back in the world: a fresh enter.
    atZone.log.clear();
    a.gameObject().setActive(true);
    t.step(2);
    EXPECT_EQ(atZone.log, std::vector<std::string>({"enter deactivated"}));
}

TEST(PhysicsTriggers, AHandlerThatDeactivatesTheOtherSideIsSafe)
{
    TestEngine t;
    struct Killer : Component {
        // Changes the set of overlaps while the engine is still delivering events for it, which is
        // the situation under test.
        void onTriggerEnter(Collider& other) override { other.gameObject().setActive(false); }
    };
    GameObject& zone = makeTrigger(t.scene(), Vec3(0, 0, 0), Vec3(2.0f));
    zone.addComponent<Killer>();
    Recorder& rec = zone.addComponent<Recorder>();
    makeMover(t.scene(), Vec3(0, 0, 0), "one");
    makeMover(t.scene(), Vec3(0.1f, 0, 0), "two");
    t.step(3);
    // Both entered and left within the step; nothing after.
    EXPECT_EQ(rec.log.size(), 4u);
    t.step(3);
    EXPECT_EQ(rec.log.size(), 4u);
}

TEST(PhysicsCollisions, EnterReportsTheOtherSideTagAndImpactSpeed)
{
    TestEngine t;
    GameObject& ground = makeGround(t.scene());
    ground.setTag("Road");
    Recorder& atGround = ground.addComponent<Recorder>();
    // The ball's lower face starts at 5.0 and lands after about 1 s, so the second half of the run
    // is resting contact.
    Rigidbody& ball = makeBox(t.scene(), Vec3(0, 5.5f, 0), Vec3(1.0f), 2.0f, "ball");
    ball.gameObject().setTag("Player");
    Recorder& atBall = ball.gameObject().addComponent<Recorder>();
    t.seconds(2.0);
    ASSERT_EQ(atBall.collisions.size(), 1u); // resting contact counts once
    ASSERT_EQ(atGround.collisions.size(), 1u);
    const Collision& seenByBall = atBall.collisions[0];
    EXPECT_EQ(seenByBall.gameObject, &ground);
    EXPECT_EQ(seenByBall.gameObject->tag(), "Road");
    EXPECT_EQ(seenByBall.rigidbody, nullptr);
    // Fell 5 m: about sqrt(2 g h) = 9.9 m/s; the ground approaches the ball from below.
    EXPECT_NEAR(seenByBall.relativeVelocity.y, 9.9f, 0.4f);
    // The normal points from the other object towards the one that receives the hook: up for the
    // ball, down for the ground.
    EXPECT_NEAR(seenByBall.normal.y, 1.0f, 1e-3f);
    EXPECT_NEAR(seenByBall.point.y, 0.0f, 0.05f);
    const Collision& seenByGround = atGround.collisions[0];
    EXPECT_EQ(seenByGround.gameObject->tag(), "Player");
    EXPECT_EQ(seenByGround.rigidbody, &ball);
    // Relative velocity is the other side's minus the receiver's own, hence -9.9 - 0 here and 0 -
    // (-9.9) for the ball.
    EXPECT_NEAR(seenByGround.relativeVelocity.y, -9.9f, 0.4f);
    EXPECT_NEAR(seenByGround.normal.y, -1.0f, 1e-3f);
}

TEST(PhysicsCollisions, ChildColliderHitReachesTheBodyWithItsObject)
{
    TestEngine t;
    GameObject& obstacle = t.scene().createObject("cone");
    obstacle.addComponent<BoxCollider>(Vec3(1.0f));
    Recorder& atObstacle = obstacle.addComponent<Recorder>();
    GameObject& car = t.scene().createObject("car");
    car.setTag("Player");
    car.transform().setPosition(Vec3(0, 0, -3));
    GameObject& shell = t.scene().createObject("shell", &car);
    // The collider sits on a child without a body, and exists before the parent gets its
    // Rigidbody. It must still count as part of that body.
    shell.addComponent<BoxCollider>(Vec3(1.0f));
    Rigidbody& rb = car.addComponent<Rigidbody>();
    rb.setUseGravity(false);
    // The gap between shell and cone is 2 m, so at 4 m/s they meet after about 0.5 s, well inside
    // the run.
    rb.setVelocity(Vec3(0, 0, 4));
    t.seconds(1.0);
    ASSERT_EQ(atObstacle.collisions.size(), 1u);
    // The other side's object is the body's, so its tag is the car's.
    EXPECT_EQ(atObstacle.collisions[0].gameObject, &car);
    EXPECT_EQ(&atObstacle.collisions[0].collider->gameObject(), &shell);
    EXPECT_NEAR(atObstacle.collisions[0].relativeVelocity.z, 4.0f, 0.1f);
}

// A body pulled clear and back within the grace of a dropped contact (0.1 s) is a new contact:
// the grace bridges only a contact whose bodies stayed touching.
TEST(PhysicsCollisions, PulledClearAndBackWithinAFewStepsIsANewContact)
{
    for (float gap : {0.06f, 0.15f, 0.24f}) {
        SCOPED_TRACE(gap);
        TestEngine t;
        GameObject& wall = t.scene().createObject("wall");
        wall.addComponent<BoxCollider>(Vec3(1.0f));
        Recorder& atWall = wall.addComponent<Recorder>();
        Rigidbody& box = makeBox(t.scene(), Vec3(0, 0, -1.1f), Vec3(1.0f), 1.0f, "box");
        box.setUseGravity(false);
        box.setVelocity(Vec3(0, 0, 1.0f));
        // The faces start 0.1 m apart and close at 1 m/s, so contact is due after about 5 steps.
        // The cap of 30 ends the loop if it never comes.
        for (int i = 0; i < 30 && atWall.collisions.empty(); ++i) t.step();
        ASSERT_EQ(atWall.collisions.size(), 1u);
        t.step(3); // leaning on it: the same contact
        ASSERT_EQ(atWall.collisions.size(), 1u);
        const Vec3 touching = box.transform().position();
        box.transform().setPosition(touching - Vec3(0, 0, gap));
        // Two steps away last 0.04 s and the two after the return end at 0.08 s, all within the
        // 0.1 s grace.
        t.step(2);
        box.transform().setPosition(touching);
        t.step(2);
        EXPECT_EQ(atWall.collisions.size(), 2u);
    }
}

TEST(PhysicsCollisions, KinematicAgainstStaticReportsNothing)
{
    TestEngine t;
    GameObject& wall = t.scene().createObject("wall");
    wall.addComponent<BoxCollider>(Vec3(1.0f));
    Recorder& rec = wall.addComponent<Recorder>();
    // The mover already reaches 0.5 m into the wall and later goes deeper, so overlap is certain
    // and only the lack of a dynamic body explains the silence.
    Rigidbody& mover = makeMover(t.scene(), Vec3(0.5f, 0, 0));
    t.step(3);
    mover.transform().setPosition(Vec3(0.2f, 0, 0));
    t.step(3);
    EXPECT_TRUE(rec.log.empty());
}

TEST(PhysicsCollisions, ExceptionInAHandlerIsLoggedAndOthersStillRun)
{
    TestEngine t;
    struct Thrower : Component {
        void onCollisionEnter(const Collision&) override { throw MissingReference("missing reference to manager"); }
    };
    GameObject& ground = makeGround(t.scene());
    ground.addComponent<Thrower>();
    // Added after Thrower on the same object: if handlers run in that order, an exception that
    // ended the dispatch would leave this one without its collision.
    Recorder& rec = ground.addComponent<Recorder>();
    makeBox(t.scene(), Vec3(0, 1, 0));
    t.seconds(1.0);
    EXPECT_EQ(rec.collisions.size(), 1u);
    bool logged = false;
    for (const auto& line : t.log().lines())
        if (line.text.find("onCollisionEnter") != std::string::npos) logged = true;
    EXPECT_TRUE(logged);
}
