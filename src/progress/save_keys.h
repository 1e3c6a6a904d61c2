#pragma once

#include <algorithm>
#include <cmath>
#include <limits>
#include <string>
#include <string_view>

namespace game {

/// The three vehicle kinds; the kind chooses the prefix of every per-kind saved key.
enum class VehicleType { Car = 0, Bus = 1, Truck = 2 };

/// The two halves of a parking place.
enum class TriggerType { Front = 0, Back = 1 };

/// "Car", "Bus" or "Truck"; empty for a value outside the three kinds.
inline std::string_view kindPrefix(VehicleType type)
{
    switch (type) {
    case VehicleType::Car: return "Car";
    case VehicleType::Bus: return "Bus";
    case VehicleType::Truck: return "Truck";
    }
    return {};
}

/// prefix + n in decimal: key("CarMinutes", 12) == "CarMinutes12".
inline std::string key(std::string_view prefix, int n) { return std::string(prefix) + std::to_string(n); }
/// Kind + suffix: kindKey(Car, "LevelNum") == "CarLevelNum".
inline std::string kindKey(VehicleType type, std::string_view suffix) { return std::string(kindPrefix(type)) + std::string(suffix); }
/// Kind + suffix + n: kindKey(Bus, "Seconds", 3) == "BusSeconds3".
inline std::string kindKey(VehicleType type, std::string_view suffix, int n) { return kindKey(type, suffix) + std::to_string(n); }

// Saved keys used across folders.
namespace keys {
inline constexpr const char* kFirstRun = "FirstRun";
inline constexpr const char* kCoins = "Coins";
inline constexpr const char* kControll = "Controll";
inline constexpr const char* kNightMode = "NightMode";
inline constexpr const char* kDayNight = "daynight";
inline constexpr const char* kQuality = "Quality";
inline constexpr const char* kResolution = "Resolution";
inline constexpr const char* kLoaded = "Loaded";
inline constexpr const char* kMapstyle = "Mapstyle";
inline constexpr const char* kAmbientSound = "AmbientSound";
inline constexpr const char* kSea = "Sea";
inline constexpr const char* kAdType = "adtypee";
inline constexpr int kYes = 3; // many flags use 3 for "yes"
} // namespace keys

/// A saved best-time part as the game shows and compares it: a value no version writes (NaN,
/// infinity: a hand-edited or damaged store) reads as 0, a level never completed.
inline float savedTime(float value) { return std::isfinite(value) ? value : 0.0f; }

/// A coin balance plus `amount`, held at the ends of the int range rather than wrapping round.
inline int addCoins(int balance, int amount)
{
    const long long sum = static_cast<long long>(balance) + amount;
    return static_cast<int>(std::clamp<long long>(sum, std::numeric_limits<int>::min(), std::numeric_limits<int>::max()));
}

} // namespace game
