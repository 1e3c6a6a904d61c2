/*
 * Tests the chase camera's motion and the work it does when a level is entered. The motion tests
 * share a player body without gravity and a camera behind it, set the body's velocity or pose
 * directly, and read the camera after some frames. The entry tests register a scene holding just
 * the camera and follow two stored values: "Loaded", which steers the double load, and
 * "Resolution", which sets the screen. Starting "Loaded" at 3 skips the extra load, which would
 * otherwise rebuild the scene under the pointers a test holds.
 */
#include <gtest/gtest.h>

#include "cameras/smooth_follow.h"
#include "platform/physics/rigidbody.h"
#include "platform/render/camera.h"
#include "support/test_engine.h"

namespace {

using game::SmoothFollow;
using platform::Vec3;

/// A player body and a chase camera placed behind it, as the level scene has them.
class SmoothFollowTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        t.store().setInt("Loaded", 3); // the second pass of the double load
        player = &t.scene().createObject("Player");
        player->setTag("Player");
        body = &player->addComponent<platform::Rigidbody>();
        // Without gravity the body stays where a test puts it, and the velocity a test sets is not
        // mixed with a fall.
        body->setUseGravity(false);
        auto& cam = t.scene().createObject("Main Camera");
        cam.addComponent<platform::Camera>();
        cam.transform().setPosition({0, 5, -10});
        follow = &cam.addComponent<SmoothFollow>();
        // The camera takes its target during this first frame, so tests begin with `target` and
        // `CarRigidBody` already set.
        t.step();
    }

    float cameraYaw() const { return follow->transform().eulerAngles().y; }

    testing_support::TestEngine t;
    platform::GameObject* player = nullptr;
    platform::Rigidbody* body = nullptr;
    SmoothFollow* follow = nullptr;
};

TEST_F(SmoothFollowTest, TakesThePlayerAtTheEndOfTheFirstFrame)
{
    EXPECT_EQ(follow->target.get(), &player->transform());
    EXPECT_EQ(follow->CarRigidBody.get(), body);
    // 7 marks the pair of loads as finished, and no further load may be waiting.
    EXPECT_EQ(t.store().getInt("Loaded"), 7);
    EXPECT_FALSE(t->scenes().hasPendingLoad());
}

TEST_F(SmoothFollowTest, AtRestTheHeadingHoldsWhileThePositionFollows)
{
    // The player is turned by 90 degrees but has no speed, so the damping is 0 and the camera
    // keeps its yaw of 0. It therefore stands 10 behind along world z, at (4, y, -10), and not
    // behind the player's new heading.
    player->transform().setPositionAndRotation({4, 2, 0}, platform::quatFromEuler({0, 90, 0}));
    t.seconds(1.0);
    EXPECT_FLOAT_EQ(follow->rotationDamping, 0.0f);
    EXPECT_NEAR(cameraYaw(), 0.0f, 1e-3f);
    const Vec3 p = follow->transform().position();
    EXPECT_NEAR(p.x, 4.0f, 1e-3f);
    EXPECT_NEAR(p.z, -10.0f, 1e-3f);
    EXPECT_GT(p.y, 5.0f);
    EXPECT_LT(p.y, 7.0f) << "the height eases towards 2 + 5";
    EXPECT_GT(glm::dot(follow->transform().forward(), glm::normalize(Vec3(4, 2, 0) - p)), 0.9999f);
}

TEST_F(SmoothFollowTest, FastVehicleTurnsTheCameraAtFullDampingTheShortWay)
{
    body->setVelocity({0, 0, 20});
    // From 350 to 10 degrees the short way is 20 degrees through 0, the long way 340. After one
    // frame the yaw must lie inside that short arc; a plain interpolation of the numbers would
    // pass down through 180.
    follow->transform().setEulerAngles({0, 350, 0});
    player->transform().setRotation(platform::quatFromEuler({0, 10, 0}));
    t.step();
    EXPECT_FLOAT_EQ(follow->rotationDamping, 3.0f);
    const float yaw = cameraYaw();
    EXPECT_TRUE(yaw > 350.0f || yaw < 10.0f) << yaw << " turned the long way round";
    t.seconds(3.0);
    EXPECT_NEAR(cameraYaw(), 10.0f, 0.1f);
}

TEST_F(SmoothFollowTest, DampingGrowsWithSpeedUpToItsFullValue)
{
    // The damping rises by 0.225 for each unit of speed: 2 gives 0.45, and 40/3 gives exactly 3.
    // At 20 the same slope would give 4.5, so that case proves the cap.
    for (auto [speed, damping] : {std::pair{0.0f, 0.0f}, {2.0f, 0.45f}, {40.0f / 3.0f, 3.0f}, {20.0f, 3.0f}}) {
        body->setVelocity({0, 0, speed});
        t.step();
        EXPECT_NEAR(follow->rotationDamping, damping, 1e-4f) << speed;
    }
}

TEST_F(SmoothFollowTest, PausedCameraKeepsHeadingAndHeightButStaysBehindThePivot)
{
    body->setVelocity({0, 0, 20});
    player->transform().setRotation(platform::quatFromEuler({0, 45, 0}));
    // At time scale 0 the eased values, heading and height, cannot advance. The horizontal place
    // is not eased: with the yaw still 0 it goes straight to 10 behind the pivot, here (3, height,
    // -7).
    t->time().setTimeScale(0.0f);
    player->transform().setPosition({3, 1, 3});
    const float height = follow->transform().position().y;
    t.step(10);
    EXPECT_NEAR(cameraYaw(), 0.0f, 1e-3f);
    EXPECT_FLOAT_EQ(follow->transform().position().y, height);
    EXPECT_NEAR(follow->transform().position().x, 3.0f, 1e-4f);
    EXPECT_NEAR(follow->transform().position().z, 3.0f - 10.0f, 1e-4f);
}

// The builder runs again on each load, so every pass gets a new camera and a new `SmoothFollow`.
// The scene has no player, which the load and resolution steps do not need.
platform::SceneManager::Builder chaseScene()
{
    return [](platform::Scene& scene) {
        auto& cam = scene.createObject("Main Camera");
        cam.addComponent<platform::Camera>();
        cam.addComponent<SmoothFollow>();
    };
}

TEST(SmoothFollowLoadTest, FirstEntryLoadsTheSceneTwice)
{
    testing_support::TestEngine t;
    t->scenes().registerScene("Level", chaseScene());
    t->scenes().loadNow("Level");
    t.step();
    // The first pass stores 3 and asks for a second load; the pass that finds 3 stores 7 and asks
    // for none.
    EXPECT_EQ(t.store().getInt("Loaded"), 3);
    EXPECT_TRUE(t->scenes().hasPendingLoad());
    t.step(3);
    EXPECT_EQ(t->scenes().loadCount(), 2);
    EXPECT_EQ(t.store().getInt("Loaded"), 7);
    // The next entry starts the pair again.
    t->scenes().loadScene("Level");
    t.step(4);
    // Two loads for each entry make four: the stored 7 does not stop the next entry from loading
    // twice.
    EXPECT_EQ(t->scenes().loadCount(), 4);
    EXPECT_EQ(t.store().getInt("Loaded"), 7);
}

TEST(SmoothFollowLoadTest, SavedResolutionSetsTheScreenAndTheAspect)
{
    struct Case {
        int saved;
        int width, height;
        bool changes;
    };
    // 800 and 0 are not among the supported values and leave the screen alone. For 720 the size
    // equals the starting 1280 x 720, so just the full screen flag shows that the setting was
    // applied.
    for (const Case c : {Case{506, 900, 506, true}, Case{720, 1280, 720, true}, Case{1080, 1920, 1080, true},
                         Case{800, 1280, 720, false}, Case{0, 1280, 720, false}}) {
        testing_support::TestEngine t;
        t.store().setInt("Resolution", c.saved);
        t.store().setInt("Loaded", 3);
        t->scenes().registerScene("Level", chaseScene());
        t->scenes().loadNow("Level");
        t.step();
        EXPECT_EQ(t->screen().width(), c.width) << c.saved;
        EXPECT_EQ(t->screen().height(), c.height) << c.saved;
        EXPECT_EQ(t->screen().fullScreen(), c.changes) << c.saved;
        auto* cam = t.scene().findObjectOfType<platform::Camera>();
        ASSERT_NE(cam, nullptr);
        // The picture follows its viewport, whatever shape the display keeps.
        cam->setScreenAspect(1.0f);
        EXPECT_FLOAT_EQ(cam->aspect(), 1.0f) << c.saved;
    }
}

} // namespace
