/*
 * Checks the recording of an attempt, its replay, and the ghost file kept from the best run.
 * PlayedLevel lets the autopilot finish the first car level; the recorder's poses from that run
 * then feed the replay test and are compared with the ghost on disk. The file tests need no level:
 * they encode ghosts, damage or misplace the bytes, and expect decodeGhost or loadGhost to refuse
 * them with a reason. The folder tests go through offerGhost, which decides whether a run replaces
 * the stored ghost and tidies the folder as it writes.
 */
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "support/scene_lookup.h"
#include "aids/ghost_file.h"
#include "aids/ghost_vehicle.h"
#include "aids/hit_feedback.h"
#include "aids/replay_player.h"
#include "aids/replay_recorder.h"
#include "platform/physics/collider.h"
#include "platform/physics/rigidbody.h"
#include "platform/render/mesh_renderer.h"
#include "platform/scene/scene.h"
#include "autopilot/autoplay.h"
#include "support/autopilot_levels.h"
#include "support/disk_game.h"
#include "support/temp_dir.h"

namespace {

using game::aids::Ghost;
using game::aids::PackedPose;
using testing_support::DiskGame;
using testing_support::TempDir;

template <typename T>
T* only(platform::Scene& scene)
{
    return scene.findObjectOfType<T>(true);
}

/// The first car level played to the end by the autopilot, on a store and data folder on disk.
struct PlayedLevel {
    // Order matters: `game` is built from the folder's path, and members are destroyed in reverse,
    // so the game shuts down before `dir` goes.
    TempDir dir{"velmora-replay"};
    DiskGame game{dir.path()};
    autopilot::AutoplayResult result;

    /// `saved` false: the run's progress is not saved, as in a second copy of the game.
    explicit PlayedLevel(bool saved = true)
    {
        if (!saved) {
            // The store is swapped before the autopilot starts, so the whole run plays on one that
            // carries the notice and keeps its data in memory.
            auto store = platform::SavedStore::openInMemory(game.t.log());
            store->setNotice("PROGRESS NOT SAVED: THE GAME IS ALREADY RUNNING");
            game.t->setStore(std::move(store));
        }
        const auto session = autopilot::startAutoplay(game.t.engine(), {}, true);
        // A constructor cannot use ASSERT, so a failed start is thrown; gtest reports the
        // exception as a test failure.
        if (!session.error.empty()) throw std::runtime_error(session.error);
        result = autopilot::finishAutoplay(game.t.engine(), session);
        game.t.step(3); // the recorder sees the panel at its next physics step
    }
    platform::Scene& scene() { return game.t.scene(); }
    template <typename T>
    T& must()
    {
        T* c = only<T>(scene());
        if (!c) throw std::runtime_error("no aid component in " + scene().name());
        return *c;
    }
    game::aids::ReplayPlayer& player() { return must<game::aids::ReplayPlayer>(); }
    game::aids::ReplayRecorder& recorder() { return must<game::aids::ReplayRecorder>(); }
};

TEST(ReplayTest, PlaysTheAttemptBackFromItsPosesWithEveryControl)
{
    PlayedLevel played;
    ASSERT_TRUE(played.result.completed);
    auto& recorder = played.recorder();
    const auto& rec = recorder.recording();
    ASSERT_TRUE(recorder.ended());
    EXPECT_TRUE(rec.completed);
    ASSERT_GT(rec.seconds(), 5.0f);
    EXPECT_LT(static_cast<double>(rec.bytes()) / rec.seconds() * 60.0, 1024.0 * 1024.0) << "a minute stays under 1 MB";
    EXPECT_EQ(rec.wheelCount, 4);
    // The panel says how well the car stood.
    const auto& standing = played.must<game::aids::HitFeedback>();
    EXPECT_LT(standing.offCentre(), 1.0f);
    EXPECT_LT(standing.offStraight(), 12.0f);
    EXPECT_EQ(testing_support::objectNamed(played.scene(), "Standing").getComponent<platform::Text>()->text.rfind("Stood ", 0), 0u);

    // REPLAY on the level-complete panel hides the panel and plays from the start.
    platform::Transform* button = testing_support::objectNamed(played.scene(), "FinishMenu").transform().find("Replay");
    ASSERT_NE(button, nullptr);
    // Taken before the replay starts, so errors logged by the run itself are not blamed on the
    // replay at the end.
    const std::size_t errorsBefore = played.game.errors().size();
    played.game.t.click(button->gameObject());
    auto& player = played.player();
    ASSERT_TRUE(player.active());
    EXPECT_FALSE(testing_support::objectNamed(played.scene(), "FinishMenu").activeSelf());
    // The replay moves the same vehicle object that was driven, which is why its colliders must be
    // off and why its pose can be compared with the recording.
    platform::GameObject& car = *recorder.vehicle();
    EXPECT_NEAR(glm::length(car.transform().position() - rec.vehicle[1].position()), 0.0f, 0.5f) << "back at the start";
    for (const auto* c : car.getComponentsInChildren<platform::Collider>(true)) EXPECT_FALSE(c->enabled()) << "the replay touches nothing";

    // One second at x1, then x2: the playhead moves by game time times the speed.
    const float t0 = player.playhead();
    played.game.t.seconds(1.0);
    EXPECT_NEAR(player.playhead() - t0, 1.0f, 0.05f);
    played.game.t.click(testing_support::objectNamed(played.scene(), "Replay Speed"));
    EXPECT_EQ(player.speed(), 2.0f);
    const float t1 = player.playhead();
    played.game.t.seconds(1.0);
    EXPECT_NEAR(player.playhead() - t1, 2.0f, 0.1f);
    // Frame under the playhead: seconds times the recording rate, cut down to a whole index. The
    // cut drops up to one frame of motion, so the check leaves 0.3 m.
    const std::size_t f = static_cast<std::size_t>(player.playhead() * game::aids::Recording::kRate);
    EXPECT_NEAR(glm::length(car.transform().position() - rec.vehicle[f].position()), 0.0f, 0.3f) << "the car is where it was";

    // Pause holds it; a seek moves it.
    played.game.t.click(testing_support::objectNamed(played.scene(), "Replay Play"));
    EXPECT_FALSE(player.playing());
    const float held = player.playhead();
    played.game.t.seconds(0.5);
    EXPECT_EQ(player.playhead(), held);
    // Seeking to the full length lands on the last pose, and must also work while paused; the step
    // lets the car be placed.
    player.seek(rec.seconds());
    played.game.t.step();
    EXPECT_NEAR(glm::length(car.transform().position() - rec.vehicle.back().position()), 0.0f, 0.01f);

    // Five level cameras, then the free orbit one, then round again.
    for (int i = 0; i < 4; ++i) played.game.t.click(testing_support::objectNamed(played.scene(), "Replay Camera"));
    EXPECT_FALSE(player.onFreeCamera());
    played.game.t.click(testing_support::objectNamed(played.scene(), "Replay Camera"));
    EXPECT_TRUE(player.onFreeCamera());
    EXPECT_TRUE(player.freeCamera->enabled());
    player.Orbit({200.0f, 0.0f});
    played.game.t.step();
    EXPECT_NEAR(glm::length(player.freeCamera->transform().position() - car.transform().position()), 12.0f, 1.5f);

    played.game.t.click(testing_support::objectNamed(played.scene(), "Replay Back"));
    EXPECT_FALSE(player.active());
    EXPECT_TRUE(testing_support::objectNamed(played.scene(), "FinishMenu").activeSelf());
    EXPECT_FALSE(player.freeCamera->enabled());
    EXPECT_EQ(played.game.t.store().getInt("Coins"), 1400 + testing_support::shippedAward(game::VehicleType::Car, 0, 0))
        << "a replay awards nothing";
    played.game.t.seconds(0.5);
    const auto errors = played.game.errors();
    EXPECT_EQ(errors.size(), errorsBefore) << "the live vehicle's step stays quiet: " << (errors.empty() ? "" : errors.back());
}

TEST(GhostTest, TheBestRunComesBackAsAGhostThatTouchesNothing)
{
    PlayedLevel played;
    ASSERT_TRUE(played.result.completed);
    const auto path = game::aids::ghostPath(played.dir.path(), 0, 0);
    ASSERT_TRUE(std::filesystem::exists(path));
    std::string why;
    const auto ghost = game::aids::loadGhost(played.dir.path(), 0, 0, why);
    ASSERT_TRUE(ghost) << why;
    // One pose per recorded frame, nothing thinned out. This is what lets the number of poses
    // stand for the time of a run.
    EXPECT_EQ(ghost->poses.size(), played.recorder().recording().frames());

    // A slower run is not kept; a faster one is.
    game::aids::Recording slower;
    slower.completed = true;
    slower.vehicle.assign(ghost->poses.size() + 50, PackedPose{});
    EXPECT_FALSE(game::aids::offerGhost(played.dir.path(), 0, 0, slower, why));
    EXPECT_EQ(game::aids::loadGhost(played.dir.path(), 0, 0, why)->poses.size(), ghost->poses.size());

    // The next attempt shows it.
    played.game.t->scenes().loadScene("CarLevel");
    played.game.t.step(30);
    auto* runner = only<game::aids::GhostVehicle>(played.scene());
    ASSERT_NE(runner, nullptr);
    ASSERT_TRUE(runner->body());
    EXPECT_TRUE(runner->body()->getComponentsInChildren<platform::Collider>(true).empty());
    const auto renderers = runner->body()->getComponentsInChildren<platform::MeshRenderer>();
    ASSERT_FALSE(renderers.empty());
    EXPECT_TRUE(renderers.front()->material->transparent);
    // frame() counts one past the pose on show: at 1 the body stands at poses[0]. It is asserted
    // above zero first because f - 1 on an unsigned 0 would wrap to a huge index.
    const std::size_t f = runner->frame();
    ASSERT_GT(f, 0u);
    EXPECT_NEAR(glm::length(runner->body()->transform().position() - ghost->poses[f - 1].position()), 0.0f, 1e-3f);
}

/// Files that must never be read as a ghost, each with what makes it so.
TEST(GhostFileTest, AnythingButAWholeGhostOfThisLevelIsIgnored)
{
    TempDir dir;
    Ghost g{0, 3, {PackedPose::pack({1, 2, 3}, platform::Quat(1, 0, 0, 0)), PackedPose::pack({4, 5, 6}, platform::Quat(1, 0, 0, 0))}};
    const auto good = game::aids::encodeGhost(g);
    std::string why;
    const auto back = game::aids::decodeGhost(good, why);
    ASSERT_TRUE(back) << why;
    EXPECT_EQ(back->poses.size(), 2u);
    // Compared exactly, as these whole-number coordinates must come through packing and encoding
    // unrounded.
    EXPECT_EQ(back->poses[1].position(), platform::Vec3(4, 5, 6));

    auto flipped = good;
    // Flips a single bit in the middle, so neither the size nor the opening byte gives the damage
    // away.
    flipped[good.size() / 2] ^= 0x10;
    auto truncated = good;
    truncated.resize(good.size() - 3);
    auto foreign = good;
    foreign[0] = 'X';
    auto huge = good;
    huge[16] = 0xFF; // pose count far beyond its bytes
    struct Case {
        const char* what;
        std::vector<std::uint8_t> bytes;
    };
    for (const Case& c : {Case{"a flipped bit", flipped}, Case{"a cut-off file", truncated}, Case{"another format", foreign},
                          Case{"a count it does not hold", huge}, Case{"nothing", {}}}) {
        SCOPED_TRACE(c.what);
        EXPECT_FALSE(game::aids::decodeGhost(c.bytes, why));
        EXPECT_FALSE(why.empty());
    }

    // On disk: the ghost of another level, a link and a FIFO in its place.
    const auto path = game::aids::ghostPath(dir.path(), 0, 3);
    std::filesystem::create_directories(path.parent_path());
    Ghost other = g;
    other.level = 4;
    const auto otherBytes = game::aids::encodeGhost(other);
    // The temporary stream is closed at the end of this statement, so the bytes are on disk before
    // loadGhost reads them. They form a valid ghost; only its level number disagrees with the file
    // name.
    std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(otherBytes.data()), static_cast<std::streamsize>(otherBytes.size()));
    EXPECT_FALSE(game::aids::loadGhost(dir.path(), 0, 3, why));
    EXPECT_NE(why.find("level 4"), std::string::npos) << why;

    const auto real = dir.path() / "elsewhere.ghost";
    // The target holds a good ghost for this very level, so the link itself is the only ground for
    // refusal.
    std::ofstream(real, std::ios::binary).write(reinterpret_cast<const char*>(good.data()), static_cast<std::streamsize>(good.size()));
    std::filesystem::remove(path);
    std::filesystem::create_symlink(real, path);
    EXPECT_FALSE(game::aids::loadGhost(dir.path(), 0, 3, why)) << "a link is not followed";

    // Removes the link, not its target, and frees the name, since mkfifo fails on an existing one.
    std::filesystem::remove(path);
    ASSERT_EQ(::mkfifo(path.c_str(), 0600), 0);
    // Opening a FIFO for reading normally blocks until a writer comes, and none does here, so a
    // plain blocking open would hang the test.
    EXPECT_FALSE(game::aids::loadGhost(dir.path(), 0, 3, why)) << "a FIFO is refused, not waited on";
}

/// A completed run of `poses` poses, all at the origin.
game::aids::Recording runOf(std::size_t poses)
{
    game::aids::Recording run;
    run.completed = true;
    run.vehicle.assign(poses, PackedPose::pack({1, 0, 1}, platform::Quat(1, 0, 0, 0)));
    return run;
}

// Puts bytes in place without going through offerGhost. The folder must already exist, since an
// ofstream creates none.
void writeBytes(const std::filesystem::path& path, const std::vector<std::uint8_t>& bytes)
{
    std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

// The ghosts folder under the store's rules: a link in its place is set aside, never written
// through; what killed writes left is cleared; a ghost too short to be a run is no record.
TEST(GhostFolderTest, NoLinkFollowedNoLeftoversNoRunTooShort)
{
    namespace fs = std::filesystem;
    const std::size_t enough = game::aids::kMinGhostPoses;
    std::string why;
    {
        SCOPED_TRACE("ghosts a link to another folder");
        TempDir dir, other;
        // Named like a leftover temporary, so a clean-up that followed the link would delete it
        // and be noticed below.
        writeBytes(other / "0-0.ghost.tmp", {1, 2, 3});
        fs::create_symlink(other.path(), dir / "ghosts");
        ASSERT_TRUE(game::aids::offerGhost(dir.path(), 0, 0, runOf(enough), why)) << why;
        // `why` carries a message on success too: the offer is accepted and still tells what was
        // moved.
        EXPECT_NE(why.find("was a link; moved aside"), std::string::npos) << why;
        EXPECT_FALSE(fs::is_symlink(dir / "ghosts"));
        EXPECT_TRUE(fs::is_regular_file(game::aids::ghostPath(dir.path(), 0, 0)));
        EXPECT_EQ(std::vector<fs::path>(fs::directory_iterator(other.path()), {}),
                  std::vector<fs::path>{other / "0-0.ghost.tmp"}) << "nothing written or deleted there";
    }
    {
        SCOPED_TRACE("temporaries left by kills, one of them a folder");
        TempDir dir;
        // The folder holds another one, so a plain remove would fail on it. Its name is also that
        // of the ghost offered next plus .tmp, where a leftover could get in the way of the write.
        fs::create_directories(dir / "ghosts" / "0-1.ghost.tmp" / "inside");
        for (const char* name : {"1-4.ghost.tmp", "2-0.ghost.tmp"}) writeBytes(dir / "ghosts" / name, {9});
        ASSERT_TRUE(game::aids::offerGhost(dir.path(), 0, 1, runOf(enough), why)) << why;
        EXPECT_EQ(std::vector<fs::path>(fs::directory_iterator(dir / "ghosts"), {}),
                  std::vector<fs::path>{game::aids::ghostPath(dir.path(), 0, 1)});
    }
    {
        SCOPED_TRACE("ghosts of 0 and 1 poses");
        TempDir dir;
        fs::create_directories(dir / "ghosts");
        // enough - 1 is the largest count still refused; the blocks above are accepted with
        // exactly `enough`.
        for (std::size_t poses : {std::size_t{0}, std::size_t{1}, enough - 1}) {
            Ghost tiny{0, 2, runOf(poses).vehicle};
            writeBytes(game::aids::ghostPath(dir.path(), 0, 2), game::aids::encodeGhost(tiny));
            EXPECT_FALSE(game::aids::loadGhost(dir.path(), 0, 2, why)) << poses;
            EXPECT_NE(why.find("too short to be a run"), std::string::npos) << why;
            // Offered to level 3, which has no ghost, so losing to a better record cannot be the
            // reason.
            EXPECT_FALSE(game::aids::offerGhost(dir.path(), 0, 3, runOf(poses), why)) << poses;
        }
        // The file now holds enough - 1 poses. By count alone it would be the faster run, so the
        // offer wins only if a ghost too short is not treated as a record.
        EXPECT_TRUE(game::aids::offerGhost(dir.path(), 0, 2, runOf(enough * 10), why)) << "beats a ghost too short: " << why;
        EXPECT_EQ(game::aids::loadGhost(dir.path(), 0, 2, why)->poses.size(), enough * 10);
    }
}

TEST(GhostTest, ARunWhoseProgressIsNotSavedLeavesNoGhost)
{
    // The run still completes, as in the other tests; the replaced store with its notice is what
    // differs from a default PlayedLevel.
    PlayedLevel played(false);
    ASSERT_TRUE(played.result.completed);
    EXPECT_FALSE(std::filesystem::exists(played.dir / "ghosts"));
    EXPECT_TRUE(played.game.t.log().contains("ghost not kept: this run's progress is not saved"));
}

} // namespace
