#pragma once

namespace platform {
class SavedStore;
}

namespace game {

/// Coins a new player starts with.
inline constexpr int kStartingCoins = 1400;

/// The first-run defaults: level 0 of every kind unlocked, vehicle 0 of every kind owned, the
/// starting coins. Writes nothing once "FirstRun" says they are written; true when it wrote them.
/// The one set-up for every way into the game (menu, garage, autoplay), so no start leaves a
/// player marked as set up but with every level locked.
bool writeFirstRunDefaults(platform::SavedStore& store, int startingCoins = kStartingCoins);

} // namespace game
