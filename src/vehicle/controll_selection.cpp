/*
 * Stores the chosen steering mode, which CarInput reads once during its startup, and hides objects
 * on request.
 */
#include "vehicle/controll_selection.h"

#include "game/saved_keys.h"
#include "platform/engine.h"

namespace game {

void ControllSelection::SelectControl(int id) { store().setInt(keys::kControll, id); }

void ControllSelection::SetFalse(platform::Ref<platform::GameObject> target) { target->setActive(false); }

} // namespace game
