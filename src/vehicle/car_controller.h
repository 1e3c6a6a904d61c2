#pragma once

#include <array>
#include <string>
#include <vector>

#include "platform/anim/animator.h"
#include "platform/audio/audio_source.h"
#include "platform/physics/rigidbody.h"
#include "platform/physics/wheel_collider.h"
#include "platform/render/light.h"
#include "platform/render/material.h"
#include "platform/scene/component.h"
#include "platform/scene/game_object.h"
#include "vehicle/car_audio.h"
#include "vehicle/drive_types.h"

namespace game {

/// Drive controller of the vehicle tagged "Player", shared by cars, buses and trucks: steering
/// with a speed-dependent limit, torque by drive type, a speed cap, handbrake, downforce, steer
/// helper, traction control and a five-gear automatic box. Wheels 0 and 1 are the steered
/// front wheels, 2 and 3 the handbraked rear wheels.
class CarController final : public platform::Component {
public:
    static constexpr int NoOfGears = 5;
    /// The handbrake locks the rear wheels whatever the vehicle: the largest finite float.
    static constexpr float kLockingTorque = 3.4028235e38f;
    /// Brake torque holding a vehicle that does not obey its inputs.
    static constexpr float kHoldTorque = 10000.0f;

    bool canControll = true;
    CarDriveType m_CarDriveType = CarDriveType::FourWheelDrive;
    std::array<platform::Ref<platform::WheelCollider>, 4> Wheel_Colliders;
    std::array<platform::Ref<platform::GameObject>, 4> Wheel_Transforms;
    platform::Ref<platform::Transform> CentreOfMass;
    float MaximumSteerAngle = 0.0f;
    float MaxSteerInput = 25.0f;
    float m_SteerHelper = 0.0f;
    float EngineTorque = 1400.0f;
    float ReverseTorque = 140.0f;
    float HandbrakeTorque = 140.0f;
    float m_Downforce = 100.0f;
    SpeedType m_SpeedType = SpeedType::MPH;
    float m_Topspeed = 200.0f;
    float GearShiftDelay = 0.3f;
    float m_RevRangeBoundary = 1.0f;
    float m_SlipLimit = 0.0f;
    float m_SteerAngle = 0.0f;
    int m_GearNum = 0;
    float m_GearFactor = 0.0f;
    float m_OldRotation = 0.0f;
    float m_CurrentTorque = 0.0f;
    platform::Ref<platform::Rigidbody> m_Rigidbody;
    float Revs = 0.0f;
    std::vector<platform::Ref<platform::Light>> backLights;
    platform::MaterialPtr carBackLightMaterial;
    platform::Ref<platform::Transform> SteeringWheelTransform;
    std::vector<float> gearRatio;
    platform::Ref<platform::Animator> anim;
    std::string GarageSceneName = "Garage_";
    platform::Ref<platform::GameObject> helper;
    platform::Ref<platform::GameObject> nightLights;
    platform::Ref<platform::AudioSource> reverseAlram;
    bool Reversng = false;
    platform::Ref<CarAudio> audioCar;

    void start() override;
    void update() override;

    /// The drive step, once per frame: steering −1..1, accel 0..1, footbrake −1..0 (reverse
    /// thrust), handbrake 0..1; out-of-range values are clamped.
    void Move(float steering, float accel, float footbrake, float handbrake);

    /// Speed of the rigid body in miles per hour, whatever m_SpeedType says.
    float CurrentSpeed() const;

    platform::Routine GearChanging();

private:
    void applyGarageActions();
    void WheelAlign();
    void SteerHelper();
    void ApplyDrive(float accel, float brake);
    void CapSpeed();
    void CalculateRevs();
    void CalculateGearFactor();
    void AddDownForce();
    void TractionControl();
    void AdjustTorque(float forwardSlip);
    platform::AudioSource& engineSource() const;
};

} // namespace game
