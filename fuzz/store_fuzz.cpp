// The saved-store file: whatever bytes a progress.db holds, opening it must give a working store.
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <unistd.h>

#include "platform/log.h"
#include "platform/store/saved_store.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    namespace fs = std::filesystem;
    // Memory-backed when the system has it: every run opens, checks and closes a database, and
    // syncing a disk would be most of the time.
    std::error_code ec;
    const fs::path base = fs::is_directory("/dev/shm", ec) ? fs::path("/dev/shm") : fs::temp_directory_path();
    const fs::path dir = base / ("velmora-store-fuzz-" + std::to_string(getpid()));
    fs::remove_all(dir);
    fs::create_directories(dir);
    {
        std::ofstream out(dir / "progress.db", std::ios::binary);
        out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
    }
    platform::Log log;
    log.setEcho(false);
    {
        auto store = platform::SavedStore::open(dir / "progress.db", log);
        (void)store->getInt("Coins");
        (void)store->getFloat("CarMinutes0");
        store->setInt("Coins", 7);
        if (store->getInt("Coins") != 7) __builtin_trap();
    }
    fs::remove_all(dir);
    return 0;
}
