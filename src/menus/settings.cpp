/*
 * Shows the saved quality and resolution as text and saves a new choice as soon as it is made.
 * Both texts come from lookups that return nothing for an unknown value, and in that case the text
 * on screen stays as it was.
 */
#include "menus/settings.h"

#include "game/saved_keys.h"
#include "game/saved_values.h"
#include "platform/engine.h"
#include "platform/store/saved_store.h"

namespace game {

std::optional<std::string> Settings::qualityLabel(int quality)
{
    switch (quality) {
    case 0: return "Fastest";
    case 3: return "Good";
    case 5: return "Fantastic";
    default: return std::nullopt;
    }
}

std::optional<std::string> Settings::resolutionLabel(int resolution)
{
    if (const ScreenResolution* r = findResolution(resolution)) return std::string(r->label);
    return std::nullopt;
}

void Settings::start()
{
    if (auto label = qualityLabel(store().getInt(keys::kQuality))) qualityState->text = *label;
    int resolution = store().getInt(keys::kResolution);
    // Zero counts as no resolution saved. The default is written back, so later reads of the key
    // find a real value.
    if (resolution == 0) {
        resolution = kDefaultResolution;
        store().setInt(keys::kResolution, resolution);
    }
    if (auto label = resolutionLabel(resolution)) resolutionState->text = *label;
}

void Settings::SetQualityLevel(int id)
{
    store().setInt(keys::kQuality, id);
    engine().quality().setLevel(id);
    if (auto label = qualityLabel(id)) qualityState->text = *label;
}

void Settings::SetResolution(int id)
{
    store().setInt(keys::kResolution, id);
    if (auto label = resolutionLabel(id)) resolutionState->text = *label;
}

} // namespace game
