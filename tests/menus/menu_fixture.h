#pragma once

#include <cstdlib>
#include <filesystem>
#include <string>
#include <string_view>

#include <gtest/gtest.h>

#include "game/first_run.h"
#include "platform/scene/scene.h"
#include "platform/scene/scene_manager.h"
#include "scenes/ads_object.h"
#include "scenes/registry.h"
#include "support/test_engine.h"

namespace menus_test {

/// A fresh temporary folder, removed with its contents at the end of the test.
class TempDir {
public:
    TempDir()
    {
        std::string pattern = (std::filesystem::temp_directory_path() / "velmora-menus-XXXXXX").string();
        if (char* made = mkdtemp(pattern.data())) mPath = made;
    }
    ~TempDir()
    {
        std::error_code ec;
        if (!mPath.empty()) std::filesystem::remove_all(mPath, ec);
    }
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;
    const std::filesystem::path& path() const { return mPath; }

private:
    std::filesystem::path mPath;
};

inline platform::EngineConfig menuConfig(const std::filesystem::path& dataDir)
{
    platform::EngineConfig c;
    c.logEcho = false;
    c.contentDir = VELMORA_SOURCE_DATA_DIR;
    c.dataDir = dataDir;
    return c;
}

/// The game's scenes on a headless engine with its own data folder (for the plate folder).
/// Level scenes that are not built yet are stood in for by empty scenes of the same name.
class MenuTest : public ::testing::Test {
protected:
    MenuTest() : t(menuConfig(dir.path()))
    {
        // No house ad fills unless a test asks for one, so that scene changes are its own.
        t->settings().adFillRate = 0.0;
        t->settings().adLatencySeconds = 0.0;
        scenes::registerScenes(t.engine());
        for (const char* level : {"CarLevel", "BusLevel", "MainLevel"})
            if (!t->scenes().isRegistered(level)) t->scenes().registerScene(level, [](platform::Scene&) {});
    }

    /// Every test ends without engine errors unless it says it expects them.
    void TearDown() override
    {
        if (allowErrors) return;
        for (const auto& line : t.log().lines())
            if (line.level == platform::LogLevel::Error) ADD_FAILURE() << "logged: " << line.text;
    }

    /// A player past the first run, so a garage's start leaves the keys a test sets after this alone.
    void pastFirstRun() { game::writeFirstRunDefaults(t.store()); }

    /// Loads a scene and runs its first frame.
    void load(const std::string& name)
    {
        t->scenes().loadScene(name);
        t.step();
    }
    /// Loads a garage with the ad manager's object present, as after the splash.
    void loadGarage(const std::string& name)
    {
        scenes::makeAdsObject(t.scene());
        load(name);
    }

    /// The active object at `path` ("Canvas/Panel/Button"); fails the test when absent.
    platform::GameObject& widget(std::string_view path)
    {
        platform::GameObject* go = t.scene().find(path);
        if (!go) {
            ADD_FAILURE() << "no active object '" << path << "' in scene '" << t.scene().name() << "'";
            throw std::runtime_error("missing widget");
        }
        return *go;
    }
    void click(std::string_view path) { t.click(widget(path)); }
    bool shown(std::string_view path) { return t.scene().find(path) != nullptr; }
    int saved(std::string_view key) { return t.store().getInt(key); }

    TempDir dir;
    testing_support::TestEngine t;
    bool allowErrors = false;
};

} // namespace menus_test
