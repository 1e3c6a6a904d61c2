#include "menus/level_start.h"

#include "ads/mediation_manager.h"
#include "game/saved_keys.h"
#include "platform/store/saved_store.h"

namespace game {

void LevelStart::Confirm()
{
    CarSelect& panel = *carSelect;
    if (!panel.shownVehicleOwned() || isRunning(mStarting)) return;
    // The level scene reads the kind's vehicle number; the car panel's confirmation writes none.
    writeInt(store(), keys::chosenVehicle(panel.vType), panel.ID);
    panel.Loading->setActive(true);
    // Leaving the garage replaces its banner with a hidden fresh one, as every screen left does.
    if (Mediation_Manager* ads = adManagerFor(*this, panel.AdsM)) ads->replaceBanner();
    mStarting = startRoutine(startLevel());
}

platform::Routine LevelStart::startLevel()
{
    co_await platform::wait(delay);
    carSelect->LoadLvl();
}

} // namespace game
