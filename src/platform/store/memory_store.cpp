#include <map>
#include <string>
#include <variant>

#include "platform/store/saved_store.h"

namespace platform {

namespace {
class MemoryStore final : public SavedStore {
public:
    int getInt(std::string_view key) const override
    {
        auto it = mValues.find(key);
        if (it == mValues.end()) return 0;
        const int* v = std::get_if<int>(&it->second);
        return v ? *v : 0;
    }
    float getFloat(std::string_view key) const override
    {
        auto it = mValues.find(key);
        if (it == mValues.end()) return 0.0f;
        const float* v = std::get_if<float>(&it->second);
        return v ? *v : 0.0f;
    }
    void setInt(std::string_view key, int value) override { mValues[std::string(key)] = value; }
    void setFloat(std::string_view key, float value) override { mValues[std::string(key)] = value; }
    void deleteAll() override { mValues.clear(); }

private:
    std::map<std::string, std::variant<int, float>, std::less<>> mValues;
};
} // namespace

std::unique_ptr<SavedStore> SavedStore::openInMemory(Log&) { return std::make_unique<MemoryStore>(); }

} // namespace platform
