/*
 * Creates one vehicle from a list of prefabs, chosen by a number in the store. CarLoader does so
 * in awake() at its own place; spawnChosen() takes the component as a parameter, using its log,
 * store and scene.
 */
#include "progress/car_loader.h"

#include "platform/engine.h"
#include "platform/strings.h"
#include "progress/level_loader.h"

namespace game {

platform::GameObject* spawnChosen(platform::Component& who, const std::vector<platform::Prefab>& templates,
                                  const std::string& key, platform::Vec3 position, platform::Quat rotation)
{
    if (templates.empty()) {
        who.log().error(platform::format("%s on '%s': no vehicle templates in the list; no vehicle created",
                                         who.typeName().c_str(), who.gameObject().name().c_str()));
        return nullptr;
    }
    const int chosen = who.store().getInt(key);
    // With 5 templates a stored 7 becomes 4. The correction is logged but not written back to the
    // store.
    const int index = clampToList(chosen, templates.size());
    if (index != chosen)
        who.log().warning(platform::format("%s: %s = %d is outside the %zu vehicles; creating vehicle %d",
                                           who.typeName().c_str(), key.c_str(), chosen, templates.size(), index));
    // A null result therefore means an empty list and nothing else.
    return &who.scene().instantiate(templates[static_cast<std::size_t>(index)], position, rotation);
}

void CarLoader::awake() { spawnChosen(*this, Car, "CarID", transform().position(), transform().rotation()); }

} // namespace game
