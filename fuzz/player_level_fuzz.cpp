// A player's level file or a pasted code: any bytes are a level the loader accepted or a
// refusal with a reason; never a crash or a hang.
#include <cstddef>
#include <cstdint>
#include <string>

#include "scenes/player_levels.h"
#include "scenes/share_code.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string text(reinterpret_cast<const char*>(data), size);
    std::string error;
    if (const auto level = scenes::parsePlayerLevel(text, "fuzz.json", error)) {
        if (level->level.coins != std::array<int, 4>{0, 0, 0, 0}) __builtin_trap();
        // What loads also travels as a code and comes back.
        if (!scenes::decodeLevelCode(scenes::encodeLevelCode(level->kind, level->level), error)) __builtin_trap();
    } else if (error.find("fuzz.json") == std::string::npos) {
        __builtin_trap();
    }
    std::string why;
    if (!scenes::decodeLevelCode(text, why) && why.empty()) __builtin_trap();
    scenes::LevelData level;
    if (!scenes::decodeGhostCode(text, game::VehicleType::Car, level, why) && why.empty()) __builtin_trap();
    return 0;
}
