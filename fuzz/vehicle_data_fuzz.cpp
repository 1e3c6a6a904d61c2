// Vehicle files: any bytes must load as a catalogue or be refused with a VehicleDataError naming
// the file; any other exception escaping, or a crash, is a fault.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <string>

#include "scenes/vehicle_data.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string text(reinterpret_cast<const char*>(data), size);
    for (auto kind : {game::VehicleType::Car, game::VehicleType::Bus, game::VehicleType::Truck}) {
        try {
            const scenes::VehicleCatalog catalog = scenes::parseVehicles(text, "fuzz.json", kind);
            if (catalog.vehicles.empty()) __builtin_trap();
            for (const auto& v : catalog.vehicles) {
                if (!(v.mass > 0.0f) || !std::isfinite(v.mass)) __builtin_trap();
                if (!(v.wheelRadius > 0.0f) || !std::isfinite(v.topSpeedMph())) __builtin_trap();
            }
        } catch (const scenes::VehicleDataError& e) {
            if (e.file() != "fuzz.json") __builtin_trap();
        }
    }
    return 0;
}
