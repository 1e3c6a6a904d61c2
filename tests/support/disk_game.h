#pragma once

#include <filesystem>
#include <string>
#include <vector>

#include "support/test_engine.h"

namespace testing_support {

/// The game as the executable starts it, but headless and stepped by the test: its store is
/// <dataDir>/progress.db, opened the way the executable opens it, and every scene is registered.
/// Level scenes that are not built yet are stood in for by empty scenes of the same name.
class DiskGame {
public:
    explicit DiskGame(const std::filesystem::path& dataDir);

    TestEngine t;

    /// Loads `scene` and runs `frames` frames.
    void open(const std::string& scene, int frames = 10);
    /// Log lines at error level.
    std::vector<std::string> errors();
};

/// A healthy store of a player well into the game at `file` ("Coins" 98765, 601 keys), closed
/// (its log folded into the file).
void writePlayedStore(const std::filesystem::path& file);
inline constexpr int kPlayedCoins = 98765;

/// The saved keys and values that the first-run set-up writes.
const std::vector<std::pair<std::string, int>>& firstRunDefaults();

} // namespace testing_support
