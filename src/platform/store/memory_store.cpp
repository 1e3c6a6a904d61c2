#include "platform/store/saved_store.h"
#include "platform/store/store_mirror.h"

namespace platform {

namespace {
class MemoryStore final : public SavedStore {
public:
    int getInt(std::string_view key) const override { return mMirror.getInt(key); }
    float getFloat(std::string_view key) const override { return mMirror.getFloat(key); }
    void setInt(std::string_view key, int value) override { mMirror.set(key, StoredValue::fromInt(value)); }
    void setFloat(std::string_view key, float value) override { mMirror.set(key, StoredValue::fromFloat(value)); }
    void deleteAll() override { mMirror.clear(); }

private:
    StoreMirror mMirror;
};
} // namespace

std::unique_ptr<SavedStore> SavedStore::openInMemory(Log&) { return std::make_unique<MemoryStore>(); }

} // namespace platform
