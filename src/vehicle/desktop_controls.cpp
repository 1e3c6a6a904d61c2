#include "vehicle/desktop_controls.h"

#include "platform/engine.h"

namespace game {

using platform::GamepadAxis;
using platform::GamepadButton;
using platform::Key;
using game::Action;

void DesktopControls::start() { bindings = KeyBindings::load(store()); }

DesktopControls::Pressed DesktopControls::read() const
{
    const platform::Input& in = input();
    const bool pad = in.gamepadConnected();
    const float stick = pad ? in.gamepadAxis(GamepadAxis::LeftX) : 0.0f;
    Pressed p;
    p.left = in.getKey(Key::LeftArrow) || in.getKey(bindings.key(Action::SteerLeft)) || stick < -kStickThreshold;
    p.right = in.getKey(Key::RightArrow) || in.getKey(bindings.key(Action::SteerRight)) || stick > kStickThreshold;
    p.drive = in.getKey(Key::UpArrow) || in.getKey(bindings.key(Action::Drive)) ||
              (pad && in.gamepadAxis(GamepadAxis::TriggerRight) > kTriggerThreshold);
    p.back = in.getKey(Key::DownArrow) || in.getKey(bindings.key(Action::Back)) ||
             (pad && in.gamepadAxis(GamepadAxis::TriggerLeft) > kTriggerThreshold);
    p.brake = in.getKey(bindings.key(Action::Brake)) || (pad && in.gamepadButton(GamepadButton::South));
    p.horn = in.getKey(bindings.key(Action::Horn)) || (pad && in.gamepadButton(GamepadButton::East));
    return p;
}

bool DesktopControls::paused() const { return pauseMen && pauseMen->PauseMenu && pauseMen->PauseMenu->activeInHierarchy(); }

void DesktopControls::update()
{
    const platform::Input& in = input();
    const bool pad = in.gamepadConnected();
    if (in.getKeyDown(Key::Escape) || in.getKeyDown(bindings.key(Action::Pause)) || (pad && in.gamepadButtonDown(GamepadButton::Start))) togglePause();

    const bool canDrive = !paused() && (!controls || controls->activeInHierarchy());
    if (!canDrive) {
        // Let go of whatever was held, as a finger lifting off the screen would.
        drive(Pressed{});
        if (mLast.horn) horn->HornOff();
        mLast = Pressed{};
        return;
    }
    const Pressed now = read();
    drive(now);

    if (in.getKeyDown(bindings.key(Action::Reverse)) || (pad && in.gamepadButtonDown(GamepadButton::West))) {
        carInput->ToggleReverse();
        mBackEngagedReverse = false;
    }
    if (in.getKeyDown(bindings.key(Action::Camera)) || (pad && in.gamepadButtonDown(GamepadButton::North))) cameraManager->NextCam();
    if (in.getKeyDown(bindings.key(Action::Lights)) || (pad && in.gamepadButtonDown(GamepadButton::RightShoulder))) {
        mLightsOn = !mLightsOn;
        if (mLightsOn) lights->Lightson();
        else lights->Lightsoff();
    }
    if (now.horn != mLast.horn) {
        if (now.horn) horn->HornOn();
        else horn->HornOff();
    }
    mLast = now;
}

void DesktopControls::drive(const Pressed& now)
{
    CarInput& car = *carInput;
    if (now.left != mLast.left || now.right != mLast.right) {
        // The key pressed last wins; releasing it hands over to the other one still held.
        if (now.left && (!mLast.left || !now.right)) car.Steer(true);
        else if (now.right) car.Steer(false);
        else car.SteerRelease();
    }
    // One pedal at a time: of drive and back, the key pressed last.
    Pedal want = now.drive ? Pedal::Forward : now.back ? Pedal::Back : Pedal::None;
    if (now.drive && now.back) want = !mLast.back ? Pedal::Back : !mLast.drive ? Pedal::Forward : mPedal;
    if (want != mPedal) {
        if (mPedal != Pedal::None) car.ThrottleRalease();
        // Back engages reverse as the gear toggle does, and it stays in reverse (the rear view with
        // it) until driving forward; a reverse the player chose with the toggle is theirs to undo.
        if (want == Pedal::Back && !car.ReverseGear) {
            car.ToggleReverse();
            mBackEngagedReverse = true;
        }
        if (want == Pedal::Forward && mBackEngagedReverse && car.ReverseGear) car.ToggleReverse();
        if (want == Pedal::Forward) mBackEngagedReverse = false;
        if (want != Pedal::None) car.Throttle();
        mPedal = want;
    } else if (mPedal != Pedal::None && car.ThrottleInput == 0.0f && car.BrakeInput == 0.0f) {
        // A held key is a foot held on the pedal: whatever let go of it (the on-screen pedal
        // lifted under the mouse), it presses again.
        car.Throttle();
    }
    if (now.brake != mLast.brake) car.Brake(now.brake);
}

void DesktopControls::togglePause()
{
    // The key is the button: where a finger could not press it, neither can the key.
    const platform::UiSystem& screenUi = ui();
    if (paused()) {
        if (resumeButton && screenUi.canPress(*resumeButton)) pauseMen->Resume();
        return;
    }
    if (pauseButton && screenUi.canPress(*pauseButton)) pauseMen->Pause();
}

} // namespace game
