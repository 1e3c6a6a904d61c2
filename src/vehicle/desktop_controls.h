#pragma once

#include "cameras/camera_manager.h"
#include "game/control_settings.h"
#include "platform/scene/component.h"
#include "progress/pause_men.h"
#include "vehicle/car_input.h"
#include "vehicle/lights_on.h"
#include "vehicle/vehicle_horn.h"

namespace game {

/// Keyboard and gamepad play on a desktop. Every key presses an on-screen control's operation,
/// so the keyboard is bound by the same rules as the touch screen: no driving while the pause
/// panel is up or once the level has hidden its controls, and Esc pauses or resumes only while
/// the pause or the resume button could take a finger (not under a level-end panel or the
/// loading cover).
///
/// Keys: arrows or WASD steer and drive (S and Down engage reverse, as R does, and drive
/// backwards; W and Up then drive forward again), Space brake, R reverse
/// toggle, C camera, H horn, L lights, Esc pause and resume. Gamepad: left stick steers, right
/// trigger drives, left trigger drives backwards, A brake, X reverse toggle, Y camera, B horn,
/// right shoulder lights, Start pause.
class DesktopControls final : public platform::Component {
public:
    static constexpr float kStickThreshold = 0.35f;
    static constexpr float kTriggerThreshold = 0.3f;

    platform::Ref<CarInput> carInput;
    platform::Ref<CameraManager> cameraManager;
    platform::Ref<PauseMen> pauseMen;
    platform::Ref<VehicleHorn> horn;
    platform::Ref<LightsOn> lights;
    /// The on-screen driving controls; the level hides them when it ends.
    platform::Ref<platform::GameObject> controls;
    /// The on-screen pause button; hidden when the vehicle leaves the terrain.
    platform::Ref<platform::GameObject> pauseButton;
    /// The pause panel's resume button.
    platform::Ref<platform::GameObject> resumeButton;
    /// The player's keys (Settings); the arrow keys work besides.
    KeyBindings bindings = KeyBindings::defaults();

    void start() override;
    void update() override;

private:
    struct Pressed {
        bool left = false, right = false, drive = false, back = false, brake = false, horn = false;
    };
    Pressed read() const;
    void drive(const Pressed& now);
    void togglePause();
    bool paused() const;

    enum class Pedal { None, Forward, Back };
    Pressed mLast;
    Pedal mPedal = Pedal::None;
    bool mBackEngagedReverse = false;
    bool mLightsOn = false;
};

} // namespace game
