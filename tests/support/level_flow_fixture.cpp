/*
 * Builds a car level in code and lets tests drive it. The constructor seeds the store and
 * registers a scene builder, which creates the panels and wires them into the components; the
 * finish panel and the loading screen each serve two of these. A test calls openLevel, which
 * stores the chosen id before loading so that starting code can read it, and then finishLevel or
 * the accessors. Those search the active scene on each call, so they need the level open.
 */
#include "support/level_flow_fixture.h"

#include <stdexcept>

#include "platform/audio/audio_clip.h"
#include "platform/physics/box_collider.h"
#include "platform/physics/rigidbody.h"
#include "platform/render/mesh_renderer.h"
#include "progress/level_loader.h"
#include "progress/parking_manager.h"
#include "progress/pause_men.h"
#include "progress/timer.h"
#include "scenes/ads_object.h"

namespace testing_support {

using namespace platform;

namespace {
GameObject& panel(Scene& s, const char* name, bool active)
{
    auto& go = s.createObject(name);
    go.setActive(active);
    return go;
}

Text& text(Scene& s, const char* name) { return s.createObject(name).addComponent<Text>(); }

// The caller passes finish in because the same panel also carries Success; a second one made here
// would put the controller and Success on different objects.
void buildLevelController(Scene& s, GameObject& finish)
{
    auto& manager = s.createObject("Manager");
    manager.setTag("Manager");
    auto& pm = manager.addComponent<game::ParkingManager>();
    pm.FinishMenu = finish;
    pm.TimerCountMen = panel(s, "Hold", false);
    pm.Controller = panel(s, "Controls", true);
    pm.FailedMenu = panel(s, "Failed", false);
    pm.TimeDownMenu = panel(s, "ClockPanel", true);
    pm.star1 = panel(s, "star1", false);
    pm.star2 = panel(s, "star2", false);
    pm.star3 = panel(s, "star3", false);
    pm.CountDownText = text(s, "Countdown");
    pm.FinishScoreText = text(s, "Award");
    pm.bestTime = text(s, "Best");
    pm.currentTime = text(s, "Current");
    pm._text = text(s, "Clock");
    auto& marker = s.createObject("Marker").addComponent<MeshRenderer>();
    marker.material = makeMaterial("marker", Color::white());
    pm.ParkRenderer = marker;
    pm.clipSucces = makeSilentClip("success", 1.0f);
    pm.clipLost = makeSilentClip("lost", 1.0f);
    pm.vType = game::VehicleType::Car;
    pm.timeLimit = true;
    pm.minutes = 2.0f;
    pm.seconds = 30.0f;
}
} // namespace

LevelFlow::LevelFlow(double latencySeconds, double fillRate, int levels)
    : AdsFixture(latencySeconds, fillRate), levelCount(levels)
{
    t.store().setInt("Coins", 1400);
    t.store().setInt("CarLevelNum", 1);
    // The builder captures this and reads levelCount when it runs, so the fixture must outlive
    // every load of the scene.
    t->scenes().registerScene("CarLevel", [this](Scene& s) {
        scenes::makeAdsObject(s);
        auto& loading = panel(s, "LoadingScreen", false);
        auto& waiting = panel(s, "Timermen", false);
        auto& finish = panel(s, "FinishMenu", false);
        auto& success = finish.addComponent<game::Success>();
        success.LoadingScreen = loading;
        success.Timermen = waiting;
        success.vehicleType = game::VehicleType::Car;

        auto& loader = s.createObject("Levels").addComponent<game::LevelLoader>();
        // Numbering from 0 matches the names activeLevel looks for: 4 levels give Level0 to
        // Level3.
        for (int i = 0; i < levelCount; ++i)
            loader.Levels.emplace_back(panel(s, ("Level" + std::to_string(i)).c_str(), false));

        buildLevelController(s, finish);

        auto& pause = s.createObject("PauseController").addComponent<game::PauseMen>();
        pause.PauseMenu = panel(s, "PauseMenu", false);
        pause.AllScore = text(s, "AllScore");
        pause.LoadingScreen = loading;
        pause.startFade = panel(s, "StartFade", false);

        auto& stopwatch = s.createObject("Stopwatch");
        // Since C++17 the right side of an assignment is evaluated first, so the Text is added
        // before the Timer.
        stopwatch.addComponent<game::Timer>().timerLabel = stopwatch.addComponent<Text>();

        auto& player = s.createObject("Player");
        player.setTag("Player");
        player.transform().setPosition({0, 50, 0});
        player.addComponent<Rigidbody>();
        player.addComponent<BoxCollider>();
    });
}

void LevelFlow::openLevel(int levelId)
{
    t.store().setInt("CarLevelID", levelId);
    open("CarLevel");
    t.step(2);
}

void LevelFlow::finishLevel()
{
    object("FinishMenu")->setActive(true);
    t.seconds(0.5);
}

// The first match in the scene's order wins when names repeat. Objects waiting to be destroyed are
// passed over, so they can't hide a live one of the same name.
GameObject* LevelFlow::object(const std::string& name)
{
    for (const auto& go : t.scene().objects())
        if (go->name() == name && !go->isDestroyPending()) return go.get();
    return nullptr;
}

// A missing object counts as inactive, and so does one under an inactive parent.
bool LevelFlow::isActive(const std::string& name)
{
    GameObject* go = object(name);
    return go && go->activeInHierarchy();
}

// Returns -2 when several levels are on: with Level1 and Level3 active, found becomes 1 and the
// pass at 3 gives up.
int LevelFlow::activeLevel()
{
    int found = -1;
    for (int i = 0; i < levelCount; ++i) {
        if (!isActive("Level" + std::to_string(i))) continue;
        if (found >= 0) return -2; // more than one
        found = i;
    }
    return found;
}

game::Success& LevelFlow::success()
{
    auto* s = t.scene().findObjectOfType<game::Success>(true);
    if (!s) throw std::logic_error("no Success in the scene");
    return *s;
}

game::PauseMen& LevelFlow::pause()
{
    auto* p = t.scene().findObjectOfType<game::PauseMen>(true);
    if (!p) throw std::logic_error("no PauseMen in the scene");
    return *p;
}

} // namespace testing_support
