// Settings file text: any bytes must parse or be refused with a log line, never crash.
#include <cstddef>
#include <cstdint>
#include <string>

#include "platform/log.h"
#include "platform/settings.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    platform::Log log;
    log.setEcho(false);
    platform::Settings settings;
    settings.parse(std::string(reinterpret_cast<const char*>(data), size), "fuzz.json", log);
    return 0;
}
