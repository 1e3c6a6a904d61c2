#pragma once

#include <memory>
#include <string>

#include "platform/store/saved_store.h"
#include "platform/store/store_mirror.h"

namespace platform {

/// A store in memory only, starting from `mirror` (the values read from a file it may not
/// write, or nothing); `notice` tells the player that nothing is saved.
std::unique_ptr<SavedStore> makeMemoryStore(StoreMirror mirror, std::string notice);

} // namespace platform
