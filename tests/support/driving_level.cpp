/*
 * Plays a level scene through its real input and on-screen controls, on the shipped content or on
 * a folder that CourseFiles assembles. The constructor writes the first-run save; open then adds
 * the chosen level and control mode, loads the scene and steps until the input component has
 * started. The accessors search the current scene at each call, so they need open to have run
 * first. Missing objects give null or an exception, depending on the accessor.
 */
#include "support/driving_level.h"

#include <fstream>
#include <stdexcept>

#include "game/first_run.h"
#include "game/saved_keys.h"
#include "scenes/level_scene.h"
#include "scenes/registry.h"

namespace testing_support {

namespace {
platform::EngineConfig configFor(const std::filesystem::path& content, bool devMode)
{
    platform::EngineConfig c;
    c.logEcho = false;
    c.devMode = devMode;
    c.contentDir = content.empty() ? std::filesystem::path(VELMORA_SOURCE_DATA_DIR) : content;
    return c;
}
} // namespace

CourseFiles::CourseFiles(game::VehicleType kind, const std::string& levelsJson) : mDir("velmora-course")
{
    const std::filesystem::path source = VELMORA_SOURCE_DATA_DIR;
    std::filesystem::create_directories(mDir / "levels");
    // Without the recursive option, subfolders of the vehicles folder would not be copied.
    std::filesystem::copy(source / "vehicles", mDir / "vehicles", std::filesystem::copy_options::recursive);
    std::filesystem::copy_file(source / "settings.json", mDir / "settings.json");
    std::string file = std::string(game::kindPrefix(kind));
    // The cast to unsigned char is needed because std::tolower is undefined for negative char
    // values.
    for (char& ch : file) ch = static_cast<char>(std::tolower(static_cast<unsigned char>(ch)));
    // The temporary stream closes at the end of this statement, so the course file is complete
    // before an engine reads it.
    std::ofstream(mDir / "levels" / (file + ".json")) << levelsJson;
}

DrivingLevel::DrivingLevel(game::VehicleType k, const std::filesystem::path& content, bool devMode)
    : t(configFor(content, devMode)), kind(k)
{
    game::writeFirstRunDefaults(t.store());
}

void DrivingLevel::open(int level, int controll)
{
    auto& s = t.store();
    // The choices go into the store before the scene is loaded, and replace whatever an earlier
    // open wrote there.
    s.setInt(*game::keys::chosenLevel(kind), level);
    s.setInt(game::keys::kControll, controll);
    s.setInt(game::keys::kLoaded, 3);
    // Registers on the first open only; a later open on the same engine finds the name taken.
    if (!t->scenes().isRegistered(scenes::levelSceneName(kind))) scenes::registerScenes(t.engine());
    t->scenes().loadScene(scenes::levelSceneName(kind));
    // Gives the input component up to 120 frames to start, and returns on the first frame it has,
    // so a test begins with as few frames run as possible.
    for (int i = 0; i < 120; ++i) {
        t.step();
        auto* in = t.scene().findObjectOfType<game::CarInput>();
        if (in && in->started) return;
    }
    throw std::runtime_error("the input component never found the vehicle");
}

platform::GameObject* DrivingLevel::object(const std::string& name)
{
    // An object waiting to be destroyed is still in the list, so it is passed over; otherwise a
    // test could get one that is about to go.
    for (const auto& go : t.scene().objects())
        if (go->name() == name && !go->isDestroyPending()) return go.get();
    return nullptr;
}

bool DrivingLevel::isActive(const std::string& name)
{
    platform::GameObject* go = object(name);
    return go && go->activeInHierarchy();
}

platform::GameObject& DrivingLevel::player()
{
    platform::GameObject* p = t.scene().findWithTag("Player");
    if (!p) throw std::runtime_error("no vehicle tagged Player");
    return *p;
}

// These three look the vehicle up afresh, so they stay right after a scene reload. The tagged
// object must carry the component asked for.
game::CarController& DrivingLevel::car() { return *player().getComponent<game::CarController>(); }
game::CarAudio& DrivingLevel::carAudio() { return *player().getComponent<game::CarAudio>(); }
platform::Rigidbody& DrivingLevel::body() { return *player().getComponent<platform::Rigidbody>(); }

game::CarInput& DrivingLevel::input()
{
    auto* in = t.scene().findObjectOfType<game::CarInput>();
    if (!in) throw std::runtime_error("no CarInput");
    return *in;
}

game::ParkingManager* DrivingLevel::manager()
{
    platform::GameObject* m = t.scene().findWithTag("Manager");
    return m ? m->getComponent<game::ParkingManager>() : nullptr;
}

game::LevelReport& DrivingLevel::report()
{
    platform::Ref<game::LevelReport> r = game::findLevelReport(t.scene());
    if (!r) throw std::runtime_error("no level result on the object tagged Manager");
    return *r;
}

float DrivingLevel::forwardSpeed() { return glm::dot(body().velocity(), player().transform().forward()); }

void DrivingLevel::press(const std::string& control, int finger)
{
    platform::GameObject* go = object(control);
    // A hidden control throws here, so a test cannot pass by pressing something the player could
    // not see.
    if (!go || !go->activeInHierarchy()) throw std::runtime_error("no control on screen named " + control);
    // The finger lands on the control's centre, and the step after it lets the game handle the
    // touch before the test goes on.
    t->input().fingerDown(finger, t->ui().centerOf(*go));
    t.step();
}

void DrivingLevel::release(int finger)
{
    t->input().fingerUp(finger);
    t.step();
}

void DrivingLevel::tap(const std::string& control)
{
    // Uses a finger other than the default 11, so a control held with press stays held during a
    // tap, such as a tap on one pedal while another is down.
    press(control, 12);
    release(12);
}

} // namespace testing_support
