#pragma once

namespace game {

/// Which wheels receive engine torque.
enum class CarDriveType { FrontWheelDrive = 0, RearWheelDrive = 1, FourWheelDrive = 2 };

/// Unit of a vehicle's top speed.
enum class SpeedType { MPH = 0, KPH = 1 };

/// Metres per second to miles per hour and to kilometres per hour.
inline constexpr float kMsToMph = 2.2369363f;
inline constexpr float kMsToKph = 3.6f;

} // namespace game
