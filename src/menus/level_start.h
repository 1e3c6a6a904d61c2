#pragma once

#include "menus/car_select.h"
#include "platform/routine/routine.h"
#include "platform/scene/component.h"

namespace game {

/// Garage content behind the confirm button of the car and bus panels, whose confirmation
/// only stores the choice: once the shown vehicle is owned it stores the choice for the level
/// scene, shows the loading panel and starts the level through `CarSelect.LoadLvl`. An unowned
/// vehicle is never driven.
class LevelStart final : public platform::Component {
public:
    platform::Ref<CarSelect> carSelect;
    float delay = 0.5f;

    void Confirm();

private:
    platform::Routine startLevel();
    platform::RoutineHandle mStarting;
};

} // namespace game
