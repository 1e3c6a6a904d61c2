// Placeholder until the SQLite store lands: keeps progress in memory.
#include "platform/log.h"
#include "platform/store/saved_store.h"

namespace platform {

std::unique_ptr<SavedStore> SavedStore::open(const std::filesystem::path& file, Log& log)
{
    log.warning("saved store: " + file.string() + " not opened (file store not built yet); progress stays in memory");
    return openInMemory(log);
}

} // namespace platform
