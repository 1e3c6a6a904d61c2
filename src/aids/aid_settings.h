#pragma once

#include <string_view>

namespace platform {
class SavedStore;
}

namespace game::aids {

/// The driving aids a player can switch off in Settings. Each is on unless switched off.
enum class Aid { Sensors, RearView, MiniMap, Ghost, Route, HitFeedback, LookBack };

inline constexpr Aid kAllAids[] = {Aid::Sensors, Aid::RearView, Aid::MiniMap, Aid::Ghost, Aid::Route, Aid::HitFeedback, Aid::LookBack};

/// Saved as a "switched off" flag, so an absent key (a new install, an older save) reads as on.
/// The dotted names cannot meet the progress keys, which are plain words and numbers.
std::string_view offKey(Aid aid);
/// The label Settings shows for the aid.
std::string_view label(Aid aid);
bool isOn(const platform::SavedStore& store, Aid aid);
void setOn(platform::SavedStore& store, Aid aid, bool on);

} // namespace game::aids
