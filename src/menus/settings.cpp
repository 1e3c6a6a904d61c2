#include "menus/settings.h"

#include "platform/engine.h"
#include "platform/store/saved_store.h"
#include "progress/save_keys.h"

namespace game {

namespace {
constexpr int kDefaultResolution = 1080;
} // namespace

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
    switch (resolution) {
    case 506: return "506";
    case 720: return "720P";
    case 1080: return "1080P";
    default: return std::nullopt;
    }
}

void Settings::start()
{
    if (auto label = qualityLabel(store().getInt(keys::kQuality))) qualityState->text = *label;
    int resolution = store().getInt(keys::kResolution);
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
