/*
 * Hands a store's file out as a copy, and takes in the values of another one. Both directions call
 * checkpoint() before copying storeFile, since recent commits may still sit in the -wal log beside
 * it. An import checks the candidate, copies the present file aside, and only then replaces values
 * through the store's own interface, so a refusal comes before any value changes.
 */
#include "platform/store/progress_exchange.h"

#include <system_error>

#include "platform/log.h"
#include "platform/store/saved_store.h"
#include "platform/store/sqlite_store.h"
#include "platform/strings.h"

namespace platform {

namespace fs = std::filesystem;

std::uintmax_t progressFileBytes(const fs::path& storeFile)
{
    std::uintmax_t total = 0;
    for (const char* suffix : {"", "-wal"}) {
        const fs::path path = storeFile.string() + suffix;
        std::error_code ec;
        // A part that is absent, or whose size cannot be read, adds nothing to the total.
        if (entryAt(path) == Entry::File)
            if (const auto size = fs::file_size(path, ec); !ec) total += size;
    }
    return total;
}

bool exportProgress(SavedStore& store, const fs::path& storeFile, const fs::path& out, std::string& error)
{
    if (!store.persistent() || entryAt(storeFile) != Entry::File) {
        error = "progress is not kept in a file on this device";
        return false;
    }
    store.checkpoint();
    std::error_code ec;
    // fs::remove also returns false for a path that does not exist, so a missing out is kept from
    // reaching it.
    if (entryAt(out) != Entry::Missing && !fs::remove(out, ec)) {
        error = out.string() + ": " + ec.message();
        return false;
    }
    return copyWithoutLinks(storeFile, out, error);
}

ImportOutcome importProgress(SavedStore& store, const fs::path& storeFile, const fs::path& candidate, Log& log)
{
    ImportOutcome outcome;
    std::error_code ec;
    if (entryAt(candidate) != Entry::File) {
        outcome.reason = "no file to read";
        return outcome;
    }
    // On failure file_size returns the largest possible value, so ec decides the reason first;
    // otherwise an unreadable size would be reported as a huge file.
    if (const auto size = fs::file_size(candidate, ec); ec || size > kMaxProgressFileBytes) {
        outcome.reason = ec ? ec.message() : format("%.1f MB is far more than a saved progress", static_cast<double>(size) / (1 << 20));
        return outcome;
    }
    SqliteAttempt read = readWithoutWriting(candidate, log);
    if (read.failure != StoreFailure::None) {
        outcome.reason = "not a saved progress of this game (" + read.reason + ")";
        return outcome;
    }
    // A sound database without one usable row passes the checks above, and importing it would wipe
    // the present progress.
    if (read.mirror.size() == 0) {
        outcome.reason = "it holds no progress";
        return outcome;
    }
    if (store.persistent() && entryAt(storeFile) == Entry::File) {
        store.checkpoint();
        std::string error;
        const fs::path aside = asideName(storeFile, "before-import");
        if (!copyWithoutLinks(storeFile, aside, error)) {
            outcome.reason = "the progress it would replace cannot be kept aside (" + error + ")";
            return outcome;
        }
    }
    // Deleting and refilling share one transaction, so a kill halfway does not leave a file store
    // emptied or half filled.
    store.transaction([&] {
        store.deleteAll();
        read.mirror.forEach([&](const std::string& key, StoredValue value) {
            // The setter has to match the stored type, since a key read as the other type gives 0.
            if (value.type == StoredType::Int) store.setInt(key, value.asInt());
            else store.setFloat(key, value.asFloat());
        });
    });
    outcome.imported = true;
    outcome.keys = read.mirror.size();
    log.info(format("saved store: imported %zu keys from %s", outcome.keys, candidate.string().c_str()));
    return outcome;
}

} // namespace platform
