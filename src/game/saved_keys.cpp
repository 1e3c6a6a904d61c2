/*
 * Builds the names that progress is saved under, and reads and writes values through them.
 * Per-kind names are a kind's prefix plus a suffix, while rim and player-level names carry no
 * kind. An unknown kind travels as an empty optional to the access functions at the end, so
 * callers can pass a key straight on without checking it.
 */
#include "game/saved_keys.h"

#include "platform/store/saved_store.h"

namespace game::keys {

namespace {

// The empty prefix is turned into no key, because a bare suffix such as "LevelNum" would be a
// valid name shared by all unknown kinds.
KindKey kindKey(VehicleType kind, std::string_view suffix)
{
    const std::string_view prefix = kindPrefix(kind);
    if (prefix.empty()) return std::nullopt;
    return std::string(prefix) + std::string(suffix);
}

} // namespace

KindKey levelsUnlocked(VehicleType kind) { return kindKey(kind, "LevelNum"); }
KindKey chosenLevel(VehicleType kind) { return kindKey(kind, "LevelID"); }
KindKey chosenVehicle(VehicleType kind) { return kindKey(kind, "ID"); }
// The number follows the prefix directly: vehicle 2 of the buses is "Bus2".
KindKey owned(VehicleType kind, int vehicle) { return kindKey(kind, std::to_string(vehicle)); }
KindKey paint(VehicleType kind, std::string_view vehicle) { return kindKey(kind, "Color" + std::string(vehicle)); }
KindKey paint(VehicleType kind, int vehicle) { return paint(kind, std::to_string(vehicle)); }
KindKey bestMinutes(VehicleType kind, int level) { return kindKey(kind, "Minutes" + std::to_string(level)); }
KindKey bestSeconds(VehicleType kind, int level) { return kindKey(kind, "Seconds" + std::to_string(level)); }
std::string playerBestMinutes(std::string_view levelId) { return "MyLevel" + std::string(levelId) + "Minutes"; }
std::string playerBestSeconds(std::string_view levelId) { return "MyLevel" + std::string(levelId) + "Seconds"; }

// The car number comes first: set 1 of car 2 is "2Ring1".
std::string rimOwned(int car, int set) { return std::to_string(car) + "Ring" + std::to_string(set); }
std::string rimFitted(int car) { return std::to_string(car) + "RingID"; }

} // namespace game::keys

namespace game {

int readInt(const platform::SavedStore& store, const KindKey& key) { return key ? store.getInt(*key) : 0; }
float readFloat(const platform::SavedStore& store, const KindKey& key) { return key ? store.getFloat(*key) : 0.0f; }

void writeInt(platform::SavedStore& store, const KindKey& key, int value)
{
    if (key) store.setInt(*key, value);
}

void writeFloat(platform::SavedStore& store, const KindKey& key, float value)
{
    if (key) store.setFloat(*key, value);
}

} // namespace game
