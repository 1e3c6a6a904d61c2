/*
 * Checks when a sliding wheel starts, continues and ends a skid mark, and what becomes of the
 * marks and smoke afterwards. Most tests use SkidBench, which switches the SkidMarks component off
 * and hands it one made-up ground contact at a time, so each slip value is exact. The component's
 * skiding flag and its current mark carry over from one contact to the next, which makes the order
 * of the slip calls part of each test. The last test uses a real car in a handbrake turn instead.
 */
#include <gtest/gtest.h>

#include "platform/physics/terrain_collider.h"
#include "platform/render/camera.h"
#include "platform/render/mesh_renderer.h"
#include "scenes/skid_trail.h"
#include "scenes/tyre_smoke.h"
#include "support/drive_rig.h"
#include "vehicle/skid_marks.h"

using namespace platform;
using game::SkidMarks;
using testing_support::DriveRig;
using testing_support::TestEngine;

namespace {

/// A wheel object with SkidMarks fed contact by contact, over ground tagged as asked.
struct SkidBench {
    TestEngine t;
    GameObject* wheel = nullptr;
    SkidMarks* skids = nullptr;
    TerrainCollider* ground = nullptr;

    explicit SkidBench(const char* groundTag = "Untagged", bool withRoadFx = true)
    {
        GameObject& g = t.scene().createObject("ground");
        g.setTag(groundTag);
        ground = &g.addComponent<TerrainCollider>();
        wheel = &t.scene().createObject("wheel");
        skids = &wheel->addComponent<SkidMarks>();
        skids->setEnabled(false); // fed by hand below
        // A prefab here is a name and a function that builds the object. SkidMarks renames the
        // object it gets, so marks are counted as "skid" and not as "mark".
        skids->skidMarkPrefab = {"mark", [](Scene& s) -> GameObject& { return s.createObject("mark"); }};
        if (withRoadFx) skids->roadFX = {"fx", [](Scene& s) -> GameObject& { return s.createObject("road fx"); }};
        t.step();
    }

    void slip(float sideways)
    {
        WheelHit hit;
        hit.normal = {0, 1, 0};
        hit.sidewaysSlip = sideways;
        // The road effect depends on the tag of the object that owns this collider.
        hit.collider = ground;
        skids->sample(hit);
    }
    std::size_t count(const char* name)
    {
        std::size_t n = 0;
        // Objects waiting to be destroyed are still in the scene's list and must not count.
        for (const auto& go : t.scene().objects())
            if (go->name() == name && !go->isDestroyPending()) ++n;
        return n;
    }
};

} // namespace

TEST(SkidMarksTest, StartsAboveOnSlipAndEndsAtOffSlip)
{
    SkidBench b;
    b.slip(0.07f);
    EXPECT_FALSE(b.skids->skiding) << "exactly 0.07 starts nothing";
    EXPECT_EQ(b.count("skid"), 0u);

    // Slip to either side counts by its size, so -0.0701 is just over the limit of 0.07.
    b.slip(-0.0701f);
    ASSERT_TRUE(b.skids->skiding);
    ASSERT_TRUE(b.skids->skid);
    GameObject& mark = *b.skids->skid;
    EXPECT_EQ(mark.name(), "skid");
    EXPECT_EQ(mark.transform().parent(), &b.wheel->transform()) << "starts on the wheel";

    // The second contact over the limit is the one that takes the mark off the wheel.
    b.slip(0.2f);
    EXPECT_EQ(mark.transform().parent(), nullptr) << "then follows as a free object";
    b.wheel->transform().setPosition({0, 0, 3});
    // 0.05 is too little to start a skid but too much to end one, so the state holds while the
    // mark stops following.
    b.slip(0.05f);
    EXPECT_TRUE(b.skids->skiding) << "between the limits the skid goes on";
    EXPECT_EQ(mark.transform().position(), Vec3(0, 0, 0)) << "but the mark waits";
    b.slip(0.09f);
    EXPECT_EQ(b.skids->skid.get(), &mark) << "the same mark jumps to the wheel";
    EXPECT_EQ(mark.transform().position(), Vec3(0, 0, 3));

    b.slip(0.0100001f);
    EXPECT_TRUE(b.skids->skiding);
    b.slip(0.01f);
    EXPECT_FALSE(b.skids->skiding) << "exactly 0.01 ends it";
    b.wheel->transform().setPosition({0, 0, 6});
    // 0.03 would have kept a running skid alive, but it cannot start a new one. The wheel is at 6
    // by now and the mark still at 3.
    b.slip(0.03f);
    EXPECT_EQ(mark.transform().position(), Vec3(0, 0, 3)) << "the mark stays where the skid ended";

    b.slip(0.5f);
    EXPECT_NE(b.skids->skid.get(), &mark) << "a new skid, a new mark";
    // The finished mark remains in the scene beside the new one.
    EXPECT_EQ(b.count("skid"), 2u);
}

TEST(SkidMarksTest, RoadEffectOnlyOnRoadsAndOnlyWhenSet)
{
    struct Case {
        const char* tag;
        bool fx;
        std::size_t effects;
    };
    // An effect needs both a road under the wheel and a prefab to build it from; the last two
    // cases each lack one.
    for (const Case c : {Case{"Road", true, 1}, Case{"Untagged", true, 0}, Case{"Road", false, 0}}) {
        SCOPED_TRACE(testing::Message() << c.tag << (c.fx ? " with" : " without") << " road effect");
        SkidBench b(c.tag, c.fx);
        b.slip(0.3f);
        // The first contact makes the objects and the second sets them free, which the parent
        // check below relies on.
        b.slip(0.3f);
        EXPECT_EQ(b.count("skid"), 1u);
        EXPECT_EQ(b.count("road fx"), c.effects);
        if (c.effects) {
            EXPECT_EQ(b.skids->road->transform().parent(), nullptr) << "follows free like the mark";
        }
    }
}

TEST(SkidMarksTest, MarkThatCannotBeMadeIsTriedAgainQuietly)
{
    SkidBench b;
    // With nothing to build a mark from, the skid must not count as started, or the next contact
    // would take it for a running one and never make the mark.
    b.skids->skidMarkPrefab = {};
    b.slip(0.3f);
    EXPECT_FALSE(b.skids->skiding);
    b.skids->skidMarkPrefab = {"mark", [](Scene& s) -> GameObject& { return s.createObject("mark"); }};
    b.slip(0.3f);
    EXPECT_TRUE(b.skids->skiding);
    EXPECT_EQ(b.t.log().errorCount(), 0u);
}

// A handbrake turn lays ribbons behind the rear wheels; they go a while after the skid.
TEST(SkidMarksTest, HandbrakeTurnLeavesMarksThatFadeAway)
{
    DriveRig r(game::VehicleType::Car, 1);
    for (const auto& go : r.t.scene().objects())
        if (go->name() == "ground") go->setTag("Road");
    // A view from high on one side, and an inset the smoke must not turn to.
    GameObject& eye = r.t.scene().createObject("View");
    eye.transform().setPosition({12, 9, -6});
    eye.transform().lookAt({0, 0, 20});
    eye.addComponent<platform::Camera>();
    GameObject& inset = r.t.scene().createObject("Inset");
    inset.transform().setPosition({0, 40, 0});
    inset.transform().lookAt({0, 0, 1});
    // Covers 30 % of the width and height, and looks almost straight down.
    inset.addComponent<platform::Camera>().rect = {0.7f, 0.7f, 0.3f, 0.3f};
    r.drive(4.0, 0, 1, 0, 0);
    // Full steer with the handbrake on and no throttle makes the rear wheels slide sideways.
    r.drive(1.5, 1, 0, 0, 1);
    std::vector<scenes::SkidTrail*> trails;
    for (auto* trail : r.t.scene().findObjectsOfType<scenes::SkidTrail>())
        if (trail->gameObject().name() == "skid") trails.push_back(trail);
    ASSERT_FALSE(trails.empty());
    std::size_t longest = 0;
    for (auto* trail : trails) longest = std::max(longest, trail->pointCount());
    EXPECT_GT(longest, 4u) << "the ribbon follows the wheel's path";
    // Soft smoke puffed where the tyres slide, its sprites turned to the camera of the view.
    const Vec3 view = eye.transform().forward();
    int sprites = 0;
    for (auto* smoke : r.t.scene().findObjectsOfType<scenes::TyreSmoke>()) {
        const auto* drawn = smoke->transform().find("smoke sprites")->gameObject().getComponent<platform::MeshRenderer>();
        ASSERT_TRUE(drawn && drawn->mesh);
        // Each sprite must face the main view to within about 8 degrees. Turned to the inset
        // instead, the product would be near -0.32 and fail.
        for (const auto& v : drawn->mesh->vertices) EXPECT_LT(glm::dot(v.normal, view), -0.99f);
        sprites += static_cast<int>(smoke->puffCount());
    }
    EXPECT_GT(sprites, 0);
    r.drive(3.0, 0, 0, 0, 1);
    // Nothing is driven during this wait, so the marks and the smoke have time to run out and be
    // removed.
    r.t.seconds(15.0);
    std::size_t left = 0;
    for (const auto& go : r.t.scene().objects())
        if (go->name() == "skid" || go->name() == "tyre smoke") ++left;
    EXPECT_EQ(left, 0u);
}
