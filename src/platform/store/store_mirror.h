/*
 * Maps string keys to typed 32-bit values in memory, touching no file and taking no lock. A value
 * enters through set with its type tag, and a getter returns it only when asked for that type.
 * forEach passes tag and bits on unchanged.
 */
#pragma once

#include <cstdint>
#include <cstring>
#include <functional>
#include <string>
#include <string_view>
#include <unordered_map>

namespace platform {

enum class StoredType : std::uint8_t { Int, Float };

/// One saved value as its type and its 32 raw bits (a float keeps NaN payloads and -0.0).
struct StoredValue {
    StoredType type = StoredType::Int;
    std::uint32_t bits = 0;

    // The cast keeps the bit pattern: -1 is held as 0xffffffff and asInt turns it back into -1.
    static StoredValue fromInt(int v) { return {StoredType::Int, static_cast<std::uint32_t>(v)}; }
    static StoredValue fromFloat(float v)
    {
        std::uint32_t b;
        std::memcpy(&b, &v, sizeof b);
        return {StoredType::Float, b};
    }
    int asInt() const { return static_cast<int>(bits); }
    float asFloat() const
    {
        float f;
        std::memcpy(&f, &bits, sizeof f);
        return f;
    }
};

/// The in-memory copy every read is served from. Looks keys up without building a std::string.
class StoreMirror {
public:
    // A key held as a float gives 0, as a missing key does, so neither can be told from a saved 0.
    int getInt(std::string_view key) const
    {
        auto it = mValues.find(key);
        return (it != mValues.end() && it->second.type == StoredType::Int) ? it->second.asInt() : 0;
    }
    float getFloat(std::string_view key) const
    {
        auto it = mValues.find(key);
        return (it != mValues.end() && it->second.type == StoredType::Float) ? it->second.asFloat() : 0.0f;
    }
    void set(std::string_view key, StoredValue value)
    {
        auto it = mValues.find(key);
        // Overwriting replaces the type too, and only a new key allocates a string.
        if (it != mValues.end()) it->second = value;
        else mValues.emplace(std::string(key), value);
    }
    void clear() { mValues.clear(); }

    // Order is unspecified, and f must not add keys: a rehash would invalidate the loop's
    // iterator.
    template <typename F>
    void forEach(F&& f) const
    {
        for (const auto& [key, value] : mValues) f(key, value);
    }
    std::size_t size() const { return mValues.size(); }

private:
    struct Hash {
        using is_transparent = void;
        std::size_t operator()(std::string_view s) const { return std::hash<std::string_view>{}(s); }
    };
    std::unordered_map<std::string, StoredValue, Hash, std::equal_to<>> mValues;
};

} // namespace platform
