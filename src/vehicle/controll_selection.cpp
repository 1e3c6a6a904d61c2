#include "vehicle/controll_selection.h"

#include "platform/engine.h"
#include "progress/save_keys.h"

namespace game {

void ControllSelection::SelectControl(int id) { store().setInt(keys::kControll, id); }

void ControllSelection::SetFalse(platform::Ref<platform::GameObject> target) { target->setActive(false); }

} // namespace game
