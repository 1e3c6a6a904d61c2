#pragma once

#include <filesystem>
#include <memory>
#include <string>
#include <string_view>

namespace platform {

class Log;

/// The persistent key-value store of the game's progress: text keys to 32-bit ints or floats.
/// An absent key reads 0 / 0.0; a key holds one type, and reading it as the other reads 0.
/// Reads come from an in-memory mirror; every write is committed before it returns.
class SavedStore {
public:
    /// A store that lives only in memory (tests).
    static std::unique_ptr<SavedStore> openInMemory(Log& log);
    /// Opens (or creates) `file`. A file that is not a readable database, or fails its
    /// integrity check, is moved aside to "<file>.corrupt-<time>" and a fresh store begins.
    /// When the file cannot be used at all the store runs in memory and says so in the log.
    static std::unique_ptr<SavedStore> open(const std::filesystem::path& file, Log& log);

    virtual ~SavedStore() = default;

    virtual int getInt(std::string_view key) const = 0;
    virtual float getFloat(std::string_view key) const = 0;
    virtual void setInt(std::string_view key, int value) = 0;
    virtual void setFloat(std::string_view key, float value) = 0;
    virtual void deleteAll() = 0;
    /// Folds the write-ahead log into the database; the engine calls it at scene loads.
    virtual void checkpoint() {}
    /// True when backed by a file (false in memory or after falling back to memory).
    virtual bool persistent() const { return false; }
};

} // namespace platform
