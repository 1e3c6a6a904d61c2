#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "game/vehicle_type.h"

namespace platform {
class SavedStore;
}

namespace game {

/// A per-kind saved key, or none for a kind outside the three: such a kind has no saved state,
/// so it reads 0 like an absent key and writes nothing.
using KindKey = std::optional<std::string>;

namespace keys {

inline constexpr std::string_view kFirstRun = "FirstRun";
inline constexpr std::string_view kCoins = "Coins";
inline constexpr std::string_view kControll = "Controll";
inline constexpr std::string_view kNightMode = "NightMode";
inline constexpr std::string_view kDayNight = "daynight";
inline constexpr std::string_view kQuality = "Quality";
inline constexpr std::string_view kResolution = "Resolution";
inline constexpr std::string_view kLoaded = "Loaded";
inline constexpr std::string_view kMapstyle = "Mapstyle";
inline constexpr std::string_view kAmbientSound = "AmbientSound";
inline constexpr std::string_view kSea = "Sea";
inline constexpr std::string_view kAdType = "adtypee";
/// 1: no vibration on a phone (a counted hit, a completed level); absent or 0: it buzzes.
inline constexpr std::string_view kVibrationOff = "Phone.VibrationOff";

/// Kind + "LevelNum": how many levels of the kind are unlocked.
KindKey levelsUnlocked(VehicleType kind);
/// Kind + "LevelID": the chosen level of the kind.
KindKey chosenLevel(VehicleType kind);
/// Kind + "ID": the chosen vehicle of the kind.
KindKey chosenVehicle(VehicleType kind);
/// Kind + n: vehicle n of the kind is owned when it holds kYes.
KindKey owned(VehicleType kind, int vehicle);
/// Kind + "Color" + n: the paint of vehicle n; the vehicle number as the model carries it, in text.
KindKey paint(VehicleType kind, std::string_view vehicle);
KindKey paint(VehicleType kind, int vehicle);
/// Kind + "Minutes" + n and Kind + "Seconds" + n: the best time left on level n's clock.
KindKey bestMinutes(VehicleType kind, int level);
KindKey bestSeconds(VehicleType kind, int level);

/// "MyLevel" + id + "Minutes" and "Seconds": the best time left on a player's own level (its
/// id is the level's identity, so a changed level starts afresh). Nothing else is kept for it:
/// a player's level pays no coins and unlocks nothing.
std::string playerBestMinutes(std::string_view levelId);
std::string playerBestSeconds(std::string_view levelId);

/// car + "Ring" + set: rim set `set` of car `car` is owned when it holds kYes.
std::string rimOwned(int car, int set);
/// car + "RingID": the rim set fitted to car `car`.
std::string rimFitted(int car);

} // namespace keys

/// A per-kind key's value; no key reads 0, as an absent key does.
int readInt(const platform::SavedStore& store, const KindKey& key);
float readFloat(const platform::SavedStore& store, const KindKey& key);
/// Writes a per-kind key; no key writes nothing.
void writeInt(platform::SavedStore& store, const KindKey& key, int value);
void writeFloat(platform::SavedStore& store, const KindKey& key, float value);

} // namespace game
