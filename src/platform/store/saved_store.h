#pragma once

#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <string_view>

namespace platform {

class Log;

/// The notice of a store in memory because another running copy of the game holds the file.
inline constexpr const char* kStoreInUseNotice = "PROGRESS NOT SAVED: THE GAME IS ALREADY RUNNING";

/// How open() learns whether this user may write a path. The system's answer by default;
/// tests stand in for file modes that root ignores.
struct StoreAccess {
    std::function<bool(const std::filesystem::path&)> writable;
    static StoreAccess system();
};

/// The persistent key-value store of the game's progress: text keys to 32-bit ints or floats.
/// An absent key reads 0 / 0.0; a key holds one type, and reading it as the other reads 0.
/// Reads come from an in-memory mirror; every write is committed before it returns.
class SavedStore {
public:
    /// A store that lives only in memory (tests).
    static std::unique_ptr<SavedStore> openInMemory(Log& log);
    /// Opens (or creates) `file` under the folder's lock. A file that is not a readable
    /// database, or fails its integrity check, is moved aside to "<file>.corrupt-<time>" and a
    /// fresh store begins; a good file this user may not write is read and nothing is saved.
    /// When the file cannot be used at all the store runs in memory and says so in the log.
    /// docs/saved-store.md has every case.
    static std::unique_ptr<SavedStore> open(const std::filesystem::path& file, Log& log,
                                            const StoreAccess& access = StoreAccess::system());

    virtual ~SavedStore() = default;

    virtual int getInt(std::string_view key) const = 0;
    virtual float getFloat(std::string_view key) const = 0;
    virtual void setInt(std::string_view key, int value) = 0;
    virtual void setFloat(std::string_view key, float value) = 0;
    virtual void deleteAll() = 0;
    /// Runs `fn`; the writes it makes are one commit, so after a kill either all of them are
    /// saved or none is. When `fn` throws, or the commit fails (a full disk), none of its writes is
    /// kept, in the file or in memory, and the game reads what was saved before; false then.
    /// A transaction inside another is part of the outer one. Both stores of the game make it
    /// all or nothing; the default, for a stand-in store that commits nothing, only runs `fn`.
    virtual bool transaction(const std::function<void()>& fn)
    {
        fn();
        return true;
    }
    /// Folds the write-ahead log into the database; the engine calls it at scene loads.
    virtual void checkpoint() {}
    /// True when backed by a file (false in memory or after falling back to memory).
    virtual bool persistent() const { return false; }
    /// What the player should be told when progress is not being saved; empty when it is (or
    /// when nobody asked for a file, as in tests).
    const std::string& notice() const { return mNotice; }
    void setNotice(std::string notice) { mNotice = std::move(notice); }

private:
    std::string mNotice;
};

} // namespace platform
