#include "platform/store/store_sync.h"

#ifdef __EMSCRIPTEN__
#include <emscripten.h>

#include <cstdlib>
#include <memory>

namespace {
// Both hand back a malloc'ed string (empty when all is well); the page's storage keeper
// (web/pre.js) coalesces the copies, so a burst of commits costs one.
EM_JS(char*, velmora_store_sync, (), {
    var error = Module.velmoraStorage ? Module.velmoraStorage.sync() : "";
    return allocateUTF8(error || "");
});
EM_JS(char*, velmora_store_refusal, (), {
    var error = Module.velmoraStorage ? Module.velmoraStorage.refusal : "the page set up no storage";
    return allocateUTF8(error || "");
});

std::string take(char* text)
{
    std::unique_ptr<char, decltype(&std::free)> owned(text, &std::free);
    return text ? std::string(text) : std::string();
}
} // namespace

namespace platform {
std::string persistStoreFiles() { return take(velmora_store_sync()); }
std::string browserStorageRefusal() { return take(velmora_store_refusal()); }
} // namespace platform

#else

namespace platform {
std::string persistStoreFiles() { return {}; }
std::string browserStorageRefusal() { return {}; }
} // namespace platform

#endif
