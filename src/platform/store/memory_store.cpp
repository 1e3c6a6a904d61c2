/*
 * Keeps saved values in a StoreMirror alone: reads and writes go straight to it, and persistent()
 * and checkpoint() stay at the base class's defaults, so nothing reaches a file.
 */
#include "platform/store/memory_store.h"

namespace platform {

namespace {
class MemoryStore final : public SavedStore {
public:
    explicit MemoryStore(StoreMirror mirror) : mMirror(std::move(mirror)) {}

    int getInt(std::string_view key) const override { return mMirror.getInt(key); }
    float getFloat(std::string_view key) const override { return mMirror.getFloat(key); }
    void setInt(std::string_view key, int value) override { mMirror.set(key, StoredValue::fromInt(value)); }
    void setFloat(std::string_view key, float value) override { mMirror.set(key, StoredValue::fromFloat(value)); }
    void deleteAll() override { mMirror.clear(); }
    bool transaction(const std::function<void()>& fn) override
    {
        // The whole mirror is copied first, so a throw from fn restores it before the exception
        // goes on to the caller. A nested call takes its own copy: if the outer fn catches its
        // exception, only the inner writes are undone.
        StoreMirror before = mMirror;
        try {
            fn();
        } catch (...) {
            mMirror = std::move(before);
            throw;
        }
        return true;
    }

private:
    StoreMirror mMirror;
};
} // namespace

std::unique_ptr<SavedStore> makeMemoryStore(StoreMirror mirror, std::string notice)
{
    auto store = std::make_unique<MemoryStore>(std::move(mirror));
    store->setNotice(std::move(notice));
    return store;
}

std::unique_ptr<SavedStore> SavedStore::openInMemory(Log&) { return makeMemoryStore({}, {}); }

} // namespace platform
