/*
 * Fills the level panel from the store in start, then handles taps on levels and on the night
 * toggle. The unlocked count read in start is kept in temp, which LoadLevel checks, so start has
 * to run before a level can be chosen.
 */
#include "menus/level_select.h"

#include <algorithm>
#include <cmath>

#include "game/saved_keys.h"
#include "game/saved_values.h"
#include "platform/store/saved_store.h"
#include "platform/strings.h"

namespace game {

std::string LevelSelect::formatBestTime(float minutes, float seconds)
{
    std::string m = platform::shortestFloat(minutes);
    if (minutes < 10.0f) m = "0" + m;
    std::string s = platform::shortestFloat(std::floor(seconds));
    // Testing the unfloored seconds gives the same padding: 9.8 floors to 9 and is below 10, so it
    // becomes "09".
    if (seconds < 10.0f) s = "0" + s;
    return m + ":" + s;
}

void LevelSelect::start()
{
    temp = readInt(store(), keys::levelsUnlocked(vehicleType));
    // The unlocked count has no upper bound; past the last marker every marker is hidden.
    const int unlocked = std::min(temp, static_cast<int>(Locks.size()));
    for (int i = 0; i < unlocked; ++i) Locks[static_cast<std::size_t>(i)]->setActive(false);

    nightMode->setIsOn(store().getInt(keys::kNightMode) == kYes);

    for (std::size_t i = 0; i < bestTime.size(); ++i) {
        const int level = static_cast<int>(i);
        const float m = savedTime(readFloat(store(), keys::bestMinutes(vehicleType, level)));
        const float s = savedTime(readFloat(store(), keys::bestSeconds(vehicleType, level)));
        bestTime[i]->text = formatBestTime(m, s);
    }
}

void LevelSelect::LoadLevel(int id)
{
    // Levels count from 0, so temp = 3 admits 0, 1 and 2.
    if (id < 0 || id >= temp) return;
    writeInt(store(), keys::chosenLevel(vehicleType), id);
    CarSelectMenu->setActive(true);
    LevelSelectMenu->setActive(false);
}

void LevelSelect::SetNightMode() { startRoutine(SaveNightMode()); }

platform::Routine LevelSelect::SaveNightMode()
{
    co_await platform::wait(kNightSaveDelay);
    // The toggle is read after the wait, so what is stored is its state then, not at the tap.
    store().setInt(keys::kNightMode, nightMode->isOn() ? kYes : 0);
}

} // namespace game
