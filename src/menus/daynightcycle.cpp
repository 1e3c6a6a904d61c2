/*
 * Applies the look chosen by the saved flag to the sky, light, fog and the two buttons.
 * `StartNight` and `StartDay` only write the flag; the scene changes when `update` next reads it.
 */
#include "menus/daynightcycle.h"

#include "game/saved_keys.h"
#include "game/saved_values.h"
#include "platform/engine.h"
#include "platform/store/saved_store.h"

namespace game {

namespace {
int hexDigit(char c)
{
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}
} // namespace

bool daynightcycle::parseHtmlColor(std::string_view text, platform::Color& out)
{
    // The two accepted lengths leave whole pairs of digits after the '#', so reading `i + 1` below
    // stays inside the text.
    if (text.empty() || text[0] != '#' || (text.size() != 7 && text.size() != 9)) return false;
    // Alpha starts at 1, so a colour given with six digits is opaque.
    float channels[4] = {1.0f, 1.0f, 1.0f, 1.0f};
    for (std::size_t i = 1, c = 0; i < text.size(); i += 2, ++c) {
        const int hi = hexDigit(text[i]);
        const int lo = hexDigit(text[i + 1]);
        if (hi < 0 || lo < 0) return false;
        // In "#DFF7FE" the pair DF gives 13 * 16 + 15 = 223, stored as about 0.875.
        channels[c] = static_cast<float>(hi * 16 + lo) / 255.0f;
    }
    // Written only after every pair has parsed, so a bad digit late in the text leaves no
    // half-changed colour.
    out = {channels[0], channels[1], channels[2], channels[3]};
    return true;
}

void daynightcycle::StartNight() { store().setInt(keys::kDayNight, 0); }

void daynightcycle::StartDay() { store().setInt(keys::kDayNight, kYes); }

void daynightcycle::update()
{
    platform::RenderSettings& look = engine().renderSettings();
    // Zero is day; any other number is night.
    const bool night = store().getInt(keys::kDayNight) != 0;
    if (night) {
        bConverted = parseHtmlColor(kNightColor, nightcolor);
        directionallight->setActive(false);
        look.skybox = nightsky;
        look.night = true;
        daybtn->setActive(true);
        Nightbtn->setActive(false);
        if (bConverted) look.fogColor = nightcolor;
    } else {
        bConverted = parseHtmlColor(kDayColor, daycolor);
        directionallight->setActive(true);
        look.skybox = daysky;
        look.night = false;
        daybtn->setActive(false);
        Nightbtn->setActive(true);
        if (bConverted) look.fogColor = daycolor;
    }
}

} // namespace game
