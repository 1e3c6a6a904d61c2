#pragma once

#include "platform/audio/audio_source.h"
#include "platform/ui/widgets.h"
#include "vehicle/car_controller.h"
#include "vehicle/steering_wheel.h"

namespace game {

/// Gathers the player's driving inputs in a level and hands them to the vehicle's drive step
/// every frame. Throttle, reverse toggle, brake and handbrake are button operations; steering
/// comes from the arrow buttons, the steering wheel or the device's tilt, by the saved "Controll".
class CarInput final : public platform::Component {
public:
    static constexpr float kHelperDelay = 0.03f;
    static constexpr float kVehicleDelay = 0.3f;
    static constexpr float kBrakeLightOn = 0.4343f;
    static constexpr float kBrakeLightOff = 0.1f;

    platform::Ref<CarController> carController;
    platform::Ref<SteeringWheel> SW;
    float SteerInput = 0.0f;
    float ThrottleInput = 0.0f;
    float BrakeInput = 0.0f;
    float HandBrakeInput = 0.0f;
    bool started = false;
    platform::TexturePtr ReverseSprite_D;
    platform::TexturePtr ReverseSprite_R;
    platform::Ref<platform::Image> ReverseTarget;
    platform::Ref<platform::GameObject> helperArrow;
    platform::Ref<platform::AudioSource> reverseAlarm;
    bool isReverseTemp = false;
    platform::Ref<platform::GameObject> arrowControlls;
    platform::Ref<platform::GameObject> steeringWheelControll;
    int controllType = 0;
    platform::Vec3 zeroAc{0.0f};
    platform::Vec3 curAc{0.0f};
    float accelSensibility = 10.0f;
    float accelSmooth = 0.5f;
    /// Share of full tilt steering ignored round the centre (0: every tremor steers).
    float tiltDeadZone = 0.0f;
    float GetAxisH = 0.0f;
    bool ReverseGear = false;

    void start() override;
    void update() override;

    // The on-screen controls.
    void Throttle();
    void ThrottleRalease();
    void Brake(bool press);
    void HandBrake(bool press);
    void ToggleReverse();
    void ToggleHelper();
    void Steer(bool left);
    void SteerRelease();
    void ResetAxes();

private:
    platform::Routine startUp();
    void applyControlMode(int mode);
    void logInputs();
};

} // namespace game
