#pragma once

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <type_traits>

namespace platform {

/// Generated content (textures, meshes) kept for the whole run, so scene loads rebuild and
/// re-upload nothing. Keys name the recipe and everything it depends on.
class AssetCache {
public:
    template <typename T>
    std::shared_ptr<T> get(const std::string& key, const std::function<std::shared_ptr<T>()>& make)
    {
        auto it = mItems.find(key);
        if (it != mItems.end()) return std::static_pointer_cast<T>(it->second);
        std::shared_ptr<T> item = make();
        mItems.emplace(key, std::const_pointer_cast<std::remove_const_t<T>>(item));
        return item;
    }
    std::size_t size() const { return mItems.size(); }

private:
    std::map<std::string, std::shared_ptr<void>, std::less<>> mItems;
};

} // namespace platform
