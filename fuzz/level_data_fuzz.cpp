// Level files: any bytes must load as a level set the scenes can build, or be refused with a
// message naming the file (a line, however long what it quotes); never a crash, never a level
// with a clock or course that makes no sense, nor a deck or ramp off its course.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <string>

#include "scenes/level_data.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string text(reinterpret_cast<const char*>(data), size);
    for (auto kind : {game::VehicleType::Car, game::VehicleType::Bus, game::VehicleType::Truck}) {
        std::string error;
        const auto set = scenes::parseLevelSet(text, "fuzz.json", kind, error);
        if (!set) {
            if (error.find("fuzz.json") == std::string::npos || error.size() > 1000) __builtin_trap();
            continue;
        }
        if (set->levels.empty()) __builtin_trap();
        for (const auto& level : set->levels) {
            const float clock = level.clockSeconds();
            if (!std::isfinite(clock) || clock < 1.0f) __builtin_trap();
            if (!(level.courseMin.x < level.courseMax.x && level.courseMin.y < level.courseMax.y)) __builtin_trap();
            if (!(level.parkPlace.size.x > 0.0f && level.parkPlace.size.y > 0.0f)) __builtin_trap();
            if (level.trailer && kind != game::VehicleType::Truck) __builtin_trap();
            auto inside = [&](platform::Vec2 p) {
                return p.x >= level.courseMin.x && p.x <= level.courseMax.x && p.y >= level.courseMin.y && p.y <= level.courseMax.y;
            };
            for (const auto& deck : level.decks)
                if (!inside(deck.pose.position)) __builtin_trap();
            for (const auto& ramp : level.ramps)
                if (!inside(ramp.pose.position)) __builtin_trap();
        }
    }
    return 0;
}
