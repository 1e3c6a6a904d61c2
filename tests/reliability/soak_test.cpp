// Soak: the autopilot plays level after level in one engine, through the game's own flow (the
// finish panel's Next button, the interstitial and its close button, the scene reload), and
// nothing piles up: live objects, components, routines, physics objects and memory stay flat.
//
// VELMORA_SOAK_LEVELS sets how many levels (scripts/soak runs 1,000); by default the test plays a
// bounded number so that CI stays short.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <map>
#include <tuple>
#include <string>
#include <vector>

#include <unistd.h>

#include "menus/level_pages.h"
#include "game/saved_keys.h"
#include "platform/ads_sdk/ads_sdk.h"
#include "platform/scene/scene_manager.h"
#include "autopilot/autopilot.h"
#include "scenes/level_data.h"
#include "scenes/level_scene.h"
#include "support/autopilot_levels.h"
#include "support/disk_game.h"
#include "support/temp_dir.h"

namespace {

using game::VehicleType;
using autopilot::Autopilot;

#if defined(__SANITIZE_ADDRESS__)
constexpr bool kSanitized = true;
constexpr int kDefaultLevels = 24;
#else
constexpr bool kSanitized = false;
constexpr int kDefaultLevels = 100;
#endif

int levelsToPlay()
{
    if (const char* env = std::getenv("VELMORA_SOAK_LEVELS"); env && *env) return std::max(1, std::atoi(env));
    return kDefaultLevels;
}

long residentKiB()
{
    std::ifstream statm("/proc/self/statm");
    long size = 0, resident = 0;
    statm >> size >> resident;
    return resident * (::sysconf(_SC_PAGESIZE) / 1024);
}

long peakResidentKiB()
{
    std::ifstream status("/proc/self/status");
    std::string word;
    while (status >> word)
        if (word == "VmHWM:") {
            long kib = 0;
            status >> kib;
            return kib;
        }
    return 0;
}

/// What is alive at the start of a level, after its scene has settled. The level's own objects
/// must be the same every time the level starts; what lives on across loads (the ad manager and
/// the ad network's screens) depends on the way there, and must only stay bounded.
struct Census {
    std::size_t levelObjects = 0;
    std::size_t levelComponents = 0;
    std::size_t keptObjects = 0;
    std::size_t routines = 0;
    int physicsObjects = 0;
    int banners = 0;
};

std::string levelPart(const Census& c)
{
    return "objects " + std::to_string(c.levelObjects) + ", components " + std::to_string(c.levelComponents) +
           ", physics objects " + std::to_string(c.physicsObjects);
}

class Soak {
public:
    explicit Soak(const std::filesystem::path& dir) : game(dir)
    {
        testing_support::registerAutopilotLevels(game.t.engine());
        for (VehicleType kind : kKinds) {
            std::string error;
            const auto set = scenes::loadLevelSet(scenes::levelFile(game.t->config().contentDir, kind), kind, error);
            if (!set) throw std::runtime_error(error);
            levelCount[kind] = static_cast<int>(set->levels.size());
        }
    }

    static constexpr VehicleType kKinds[] = {VehicleType::Car, VehicleType::Bus, VehicleType::Truck};

    /// Splash, then the menu writes the first-run defaults; the player has every level unlocked
    /// and steers with the on-screen wheel, the control the autopilot steers finest with.
    void begin()
    {
        game.open("Splash", 6 * 60);
        auto& s = game.t.store();
        s.setInt("Controll", 1);
        for (VehicleType kind : kKinds)
            s.setInt(*game::keys::levelsUnlocked(kind), levelCount.at(kind));
    }

    /// Plays the running level to its end; null when it never ends.
    const Autopilot* playToEnd()
    {
        for (int frame = 0; frame < kMaxFramesPerLevel; ++frame) {
            game.t.step();
            const Autopilot* pilot = testing_support::autopilot(game.t.engine());
            if (pilot && pilot->outcome() != Autopilot::Outcome::Running && !game.t->scenes().hasPendingLoad())
                return pilot;
        }
        return nullptr;
    }

    /// Waits until a fresh level scene runs its autopilot (past the camera's double load).
    bool settle()
    {
        for (int frame = 0; frame < 30 * 60; ++frame) {
            game.t.step();
            if (platform::GameObject* close = game.t->ads().closeButton()) game.t.click(*close);
            const Autopilot* pilot = testing_support::autopilot(game.t.engine());
            if (pilot && pilot->outcome() == Autopilot::Outcome::Running && !game.t->scenes().hasPendingLoad() &&
                game.t->scenes().loadCount() >= loadsAtLeast && game.t.scene().findWithTag("Player"))
                return true;
        }
        return false;
    }

    Census census()
    {
        Census c;
        platform::Scene& scene = game.t.scene();
        for (const auto& object : scene.objects()) {
            const bool kept = scene.isPersistent(object->transform().root().gameObject());
            (kept ? c.keptObjects : c.levelObjects) += 1;
            if (!kept) c.levelComponents += object->components().size();
        }
        c.routines = game.t->routines().count();
        c.physicsObjects = game.t->physics().collisionObjectCount();
        c.banners = game.t->ads().visibleBannerCount();
        return c;
    }

    /// On to the next level as a player goes: Next on the finish panel within a kind; otherwise
    /// the panel's garage button, the next kind's garage after a kind's last level, the level
    /// button there and the vehicle panel's confirmation.
    void next(bool completed, VehicleType& kind, int& level)
    {
        loadsAtLeast = game.t->scenes().loadCount() + 1;
        const bool lastOfKind = level + 1 >= levelCount.at(kind);
        if (completed && !lastOfKind) {
            ++level;
            press("Canvas/FinishMenu/Box/Next");
            return;
        }
        for (const char* exit : {"Canvas/FinishMenu/Box/Exit", "Canvas/FailedMenu/Box/Exit", "Canvas/Outofterrain/Box/Exit"})
            if (game.t.scene().find(exit)) {
                press(exit);
                break;
            }
        stepUntil([&] { return game.t.scene().name().starts_with("Garage") && !game.t->scenes().hasPendingLoad(); });
        if (lastOfKind) kind = kKinds[(static_cast<int>(kind) + 1) % 3];
        level = lastOfKind ? 0 : level + 1;
        if (game.t.scene().name() != scenes::garageSceneName(kind)) {
            game.t->scenes().loadScene(scenes::garageSceneName(kind));
            stepUntil([&] { return game.t.scene().name() == scenes::garageSceneName(kind); });
        }
        game.t.step(3);
        // The level panel opens on the chosen level's page; the level to play may be on another.
        const std::string panel = "GarageCanvas/LevelSelectMenu/";
        const std::string tile = panel + "Level" + std::to_string(level);
        for (int turn = 0; turn < 5 && !game.t.scene().find(tile); ++turn) {
            const auto* pages = game.t.scene().findObjectOfType<game::LevelPages>();
            press(panel + (pages && level / pages->perPage > pages->page() ? "LevelPageNext" : "LevelPagePrev"));
        }
        press(tile);
        press("GarageCanvas/CarSelectMenu/ConfirmButton");
        loadsAtLeast = game.t->scenes().loadCount() + 1;
    }

    void press(const std::string& path)
    {
        platform::GameObject* button = game.t.scene().find(path);
        if (!button) throw std::runtime_error("no " + path + " in " + game.t.scene().name());
        game.t.click(*button);
    }

    template <typename Pred>
    void stepUntil(Pred done)
    {
        for (int frame = 0; frame < 30 * 60 && !done(); ++frame) game.t.step();
        if (!done()) throw std::runtime_error("stuck in " + game.t.scene().name());
    }

    static constexpr int kMaxFramesPerLevel = 6 * 60 * 60;

    testing_support::DiskGame game;
    std::map<VehicleType, int> levelCount;
    int loadsAtLeast = 0;
};

TEST(Soak, AutopilotPlaysLevelAfterLevelAndNothingPilesUp)
{
    const int toPlay = levelsToPlay();
    testing_support::TempDir dir{"velmora-soak"};
    Soak soak(dir.path());
    soak.begin();
    const int lap = soak.levelCount.at(VehicleType::Car) + soak.levelCount.at(VehicleType::Bus) +
                    soak.levelCount.at(VehicleType::Truck);

    soak.game.t.store().setInt("CarLevelID", 0);
    soak.game.t->scenes().loadScene("CarLevel");
    VehicleType kind = VehicleType::Car;
    int level = 0;
    // A level with the ghost of an earlier run holds the ghost's parts too: counted apart.
    std::map<std::tuple<VehicleType, int, bool>, Census> firstSeen;
    std::map<std::pair<VehicleType, int>, std::string> firstOutcome;
    std::size_t keptLimit = 0;
    std::size_t routineLimit = 0;
    std::vector<long> rss; // at each level's end
    int completed = 0;
    int outcomeChanges = 0;
    long framesPlayed = 0;
    const auto stepsBefore = soak.game.t->physics().stepCount();

    for (int played = 0; played < toPlay; ++played) {
        SCOPED_TRACE("level " + std::to_string(played) + ": " + scenes::kindName(kind) + " " + std::to_string(level));
        ASSERT_TRUE(soak.settle()) << "the level scene never came up";
        ASSERT_EQ(soak.game.t.store().getInt(*game::keys::chosenLevel(kind)), level);

        const Census now = soak.census();
        const bool ghost = soak.game.t.scene().find("GhostVehicle") != nullptr;
        const auto [seen, first] = firstSeen.try_emplace({kind, level, ghost}, now);
        if (!first) {
            ASSERT_EQ(levelPart(now), levelPart(seen->second)) << "the level is not as it was the first time";
        }
        if (played < lap) {
            keptLimit = std::max(keptLimit, now.keptObjects);
            routineLimit = std::max(routineLimit, now.routines);
        } else {
            ASSERT_LE(now.keptObjects, keptLimit) << "objects kept across loads pile up";
            ASSERT_LE(now.routines, routineLimit) << "routines pile up";
        }
        ASSERT_LE(now.banners, 1);

        const auto frameBefore = soak.game.t->time().frameCount();
        const Autopilot* pilot = soak.playToEnd();
        ASSERT_NE(pilot, nullptr) << "the level never ended";
        framesPlayed += static_cast<long>(soak.game.t->time().frameCount() - frameBefore);
        const bool done = pilot->outcome() == Autopilot::Outcome::Completed;
        if (done) ++completed;
        // Reported, not judged: the physics world lives on across scenes, so a later lap may
        // drive a level a little differently from the first.
        const std::string outcome = done ? "completed" : pilot->failure();
        const auto [was, firstTime] = firstOutcome.try_emplace({kind, level}, outcome);
        if (!firstTime && outcome != was->second) ++outcomeChanges;
        rss.push_back(residentKiB());

        if (played + 1 < toPlay) soak.next(done, kind, level);
    }

    for (const auto& e : soak.game.errors()) ADD_FAILURE() << "logged: " << e;

    // Memory: after the first lap (every level and vehicle model once), the resident size stays
    // where it was. Sanitizer builds keep freed memory in quarantine, so only LeakSanitizer judges there.
    const std::size_t warm = std::min<std::size_t>(rss.size() - 1, static_cast<std::size_t>(lap));
    const long afterWarmUp = rss[warm];
    const long last = rss.back();
    const long highest = *std::max_element(rss.begin() + static_cast<long>(warm), rss.end());
    if (!kSanitized && rss.size() > warm + 1) {
        EXPECT_LE(highest - afterWarmUp, 8 * 1024) << "resident memory grew by " << (highest - afterWarmUp) << " KiB";
    }
    const double simulated =
        static_cast<double>(soak.game.t->physics().stepCount() - stepsBefore) * soak.game.t->time().fixedDeltaTime();
    std::printf("soak: levels %d, completed %d, outcome unlike the first lap %d, frames %ld, simulated %.0f s, level objects at start %zu..%zu, kept across loads at most %zu, "
                "rss KiB first %ld, after lap %ld, last %ld, highest after lap %ld, peak %ld%s\n",
                toPlay, completed, outcomeChanges, framesPlayed, simulated,
                std::min_element(firstSeen.begin(), firstSeen.end(),
                                 [](auto& a, auto& b) { return a.second.levelObjects < b.second.levelObjects; })
                    ->second.levelObjects,
                std::max_element(firstSeen.begin(), firstSeen.end(),
                                 [](auto& a, auto& b) { return a.second.levelObjects < b.second.levelObjects; })
                    ->second.levelObjects,
                keptLimit, rss.front(), afterWarmUp, last, highest, peakResidentKiB(), kSanitized ? " (sanitizer build)" : "");
}

} // namespace
