#pragma once

#include <array>
#include <filesystem>
#include <stdexcept>
#include <string>
#include <vector>

#include "game/vehicle_type.h"
#include "platform/math.h"
#include "vehicle/drive_types.h"

namespace scenes {

/// One tyre friction curve: multiples of the wheel's load against slip.
struct FrictionCurve {
    float extremumSlip = 0.4f;
    float extremumValue = 1.0f;
    float asymptoteSlip = 0.8f;
    float asymptoteValue = 0.5f;
    float stiffness = 1.0f;
};

/// Looks of the procedural model; the colliders follow the same outline.
enum class BodyStyle { Hatchback, Sedan, Sports, Suv, Bus, Truck, Tractor };

/// One vehicle of data/vehicles/<kind>.json. Lengths in metres, vehicle-local (x right, y up,
/// z forward, origin on the ground under the middle of the body).
struct VehicleSpec {
    std::string name;
    game::VehicleType kind = game::VehicleType::Car;
    BodyStyle style = BodyStyle::Sedan;
    int price = 0;
    float mass = 1200.0f;
    float length = 4.2f;
    float width = 1.8f;
    float height = 1.45f;
    float clearance = 0.2f; // body bottom above the ground
    platform::Vec3 centreOfMass{0.0f, 0.5f, 0.0f};

    game::CarDriveType driveType = game::CarDriveType::FourWheelDrive;
    float EngineTorque = 1400.0f;
    float ReverseTorque = 140.0f;
    /// Engine braking: drag torque (N·m) on the driven wheels while the accelerator is up,
    /// shared out over them as EngineTorque is.
    float DrivelineDrag = 0.0f;
    /// Parking-speed manners (0: none). Reverse speed limit, km/h.
    float ReverseTopspeed = 0.0f;
    /// Brake torque per wheel (N·m) while the pedal of the other direction is held rolling.
    float OppositePedalBrake = 0.0f;
    /// Road-wheel turning rate of the steering rack, degrees a second.
    float SteerRate = 0.0f;
    /// Idle creep: walking pace held after the pedal is let up (km/h) and the torque (N·m)
    /// the driven wheels have for it, shared out as EngineTorque is.
    float CreepSpeed = 0.0f;
    float CreepTorque = 0.0f;
    float m_Topspeed = 30.0f;
    game::SpeedType speedType = game::SpeedType::MPH;
    std::vector<float> gearRatio;
    float MaxSteerInput = 25.0f;
    float m_SteerHelper = 0.0f;
    float m_SlipLimit = 0.3f;
    float m_Downforce = 100.0f;

    // Wheels: the right-hand wheel of each axle; the left one mirrors it.
    float wheelRadius = 0.34f;
    float wheelWidth = 0.22f;
    float wheelMass = 20.0f;
    float frontX = 0.75f, frontZ = 1.3f;
    float rearX = 0.75f, rearZ = -1.3f;

    // Suspension, tuned the way EasySuspension re-tunes it every frame.
    float targetPosition = 0.5f;
    float naturalFrequency = 10.0f;
    float dampingRatio = 0.8f;
    float forceShift = 0.03f;

    FrictionCurve forwardFriction;
    FrictionCurve sidewaysFriction{0.2f, 1.0f, 0.5f, 0.75f, 1.0f};

    std::array<platform::Color, 8> palette{};

    /// Top speed in miles per hour, whatever the unit.
    float topSpeedMph() const;
    /// Speed at which the steering limit MaxSteerInput - speed / 3 reaches 0, in mph.
    float steerLimitZeroMph() const { return 3.0f * MaxSteerInput; }
};

/// Every vehicle of one kind, in file order (index = vehicle number).
struct VehicleCatalog {
    game::VehicleType kind = game::VehicleType::Car;
    std::filesystem::path source;
    std::vector<VehicleSpec> vehicles;
};

/// Bad vehicle data. what() names the file, the entry and the field.
class VehicleDataError : public std::runtime_error {
public:
    VehicleDataError(std::string file, std::string entry, std::string field, const std::string& problem);

    const std::string& file() const { return mFile; }
    const std::string& entry() const { return mEntry; }
    const std::string& field() const { return mField; }

private:
    std::string mFile;
    std::string mEntry;
    std::string mField;
};

/// "car.json", "bus.json" or "truck.json".
std::string vehicleFileName(game::VehicleType kind);
/// Reads <contentDir>/vehicles/<kind>.json. Throws VehicleDataError.
VehicleCatalog loadVehicles(const std::filesystem::path& contentDir, game::VehicleType kind);
/// Parses the text of a vehicle file; `sourceName` names it in errors. Throws VehicleDataError.
VehicleCatalog parseVehicles(const std::string& text, const std::string& sourceName, game::VehicleType kind);

} // namespace scenes
