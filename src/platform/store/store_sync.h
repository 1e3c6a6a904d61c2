#pragma once

#include <string>

namespace platform {

// In a browser the store's file lives in memory and is copied to the page's IndexedDB after
// each commit (the page's web/pre.js mounts and fills the folder before the game starts).
// Elsewhere the file system keeps the file and both calls do nothing.

/// Starts copying the store's folder out to the browser's storage. Returns, once, why the
/// browser refused the last copy (quota, private mode); empty otherwise.
std::string persistStoreFiles();

/// Why the browser keeps no files for this page at all (no IndexedDB, private mode); empty
/// when it does, and always off the web.
std::string browserStorageRefusal();

} // namespace platform
