// What the browser build asks of the store's folder, checked on real files on the desktop.
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <string>
#include <vector>

#include "platform/log.h"
#include "platform/store/browser_storage.h"
#include "platform/store/saved_store.h"
#include "support/temp_dir.h"

namespace {

namespace fs = std::filesystem;
using testing_support::TempDir;

void writeBytes(const fs::path& p, std::size_t n, char c)
{
    std::ofstream out(p, std::ios::binary | std::ios::trunc);
    out << std::string(n, c);
}

std::vector<std::string> namesIn(const fs::path& dir)
{
    std::vector<std::string> out;
    for (const auto& e : fs::directory_iterator(dir)) out.push_back(e.path().filename().string());
    std::sort(out.begin(), out.end());
    return out;
}

TEST(BrowserStorage, OnlyTheNewestSetAsideCopyStaysAndItIsCutToTheBound)
{
    TempDir dir;
    const fs::path file = dir / "progress.db";
    platform::Log log;
    log.setEcho(false);
    // Two damaged stores in a row, the second far bigger than the bound: the real opener sets
    // each aside, with the log that was beside it.
    writeBytes(file, 4096, 'x');
    platform::SavedStore::open(file, log).reset();
    writeBytes(file, 3u << 20, 'y');
    writeBytes(dir / "progress.db-wal", 100, 'w');
    {
        auto store = platform::SavedStore::open(file, log);
        store->setInt("Coins", 1510);
    }
    writeBytes(dir / "notes.txt", 10, 'n');
    const std::size_t before = namesIn(dir.path()).size();

    ASSERT_TRUE(platform::boundAsideCopies(file, 1u << 20, log));
    std::vector<std::string> aside;
    for (const std::string& name : namesIn(dir.path()))
        if (name.starts_with("progress.db.corrupt-")) aside.push_back(name);
    ASSERT_FALSE(aside.empty());
    EXPECT_LT(namesIn(dir.path()).size(), before);
    auto setOf = [](std::string name) {
        if (name.ends_with("-wal") || name.ends_with("-shm")) name.resize(name.size() - 4);
        return name;
    };
    for (const std::string& name : aside) {
        EXPECT_EQ(setOf(aside.front()), setOf(name)) << "one set: " << name;
        EXPECT_LE(fs::file_size(dir / name), 1u << 20) << name;
    }
    // The newest is the big one, cut: its first bytes are kept.
    std::ifstream head(dir / aside.front(), std::ios::binary);
    EXPECT_EQ(head.get(), 'y');
    EXPECT_TRUE(fs::exists(dir / "notes.txt"));
    EXPECT_EQ(platform::SavedStore::open(file, log)->getInt("Coins"), 1510);
    EXPECT_FALSE(platform::boundAsideCopies(file, 1u << 20, log)) << "nothing left to do";
}

} // namespace
