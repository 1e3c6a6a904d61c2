#pragma once

#include <filesystem>
#include <memory>
#include <string>

#include "game/saved_keys.h"
#include "platform/physics/rigidbody.h"
#include "progress/parking_manager.h"
#include "support/temp_dir.h"
#include "support/test_engine.h"
#include "vehicle/car_audio.h"
#include "vehicle/car_controller.h"
#include "vehicle/car_input.h"

namespace testing_support {

/// A content folder with the shipped vehicles and settings and one course file of the test's
/// own (levels/<kind>.json), for courses built to make something happen.
class CourseFiles {
public:
    CourseFiles(game::VehicleType kind, const std::string& levelsJson);
    const std::filesystem::path& path() const { return mDir.path(); }

private:
    TempDir mDir;
};

/// A level scene of the game ("CarLevel", "BusLevel" or "MainLevel") played through
/// Engine::step, as after the first run: 1400 coins, the first level and vehicle 0 of each
/// kind unlocked. The scene loads once (as the second pass of its double load does).
class DrivingLevel {
public:
    explicit DrivingLevel(game::VehicleType kind = game::VehicleType::Car, const std::filesystem::path& content = {},
                          bool devMode = false);

    TestEngine t;
    game::VehicleType kind;

    /// Chooses the level and control mode, loads the scene and runs until the input component
    /// has found the vehicle.
    void open(int level = 0, int controll = 0);

    /// Any object of the scene by name, active or not; null when there is none.
    platform::GameObject* object(const std::string& name);
    bool isActive(const std::string& name);
    platform::GameObject& player();
    game::CarController& car();
    game::CarInput& input();
    game::CarAudio& carAudio();
    platform::Rigidbody& body();
    /// The level controller of the chosen level; null once removed.
    game::ParkingManager* manager();
    /// The chosen level's published result (it outlives the controller).
    game::LevelReport& report();
    /// Speed along the vehicle's forward axis, m/s.
    float forwardSpeed();

    /// Puts a finger on the named on-screen control and keeps it there (one frame).
    void press(const std::string& control, int finger = 11);
    void release(int finger = 11);
    /// Press and release (two frames).
    void tap(const std::string& control);
    void seconds(double s) { t.seconds(s); }
};

} // namespace testing_support
