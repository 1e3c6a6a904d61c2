// A purchase, and a level's completion, is one commit: a game killed right after buying has
// either paid and owns the thing or neither. The disk is filled so that exactly one more commit
// fits, then the game buys, then it is killed, so a change written as two commits is caught every
// time, not by luck. On a disk with no room at all nothing is bought, on screen either.
#include <gtest/gtest.h>

#include <csignal>
#include <functional>
#include <string>

#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include "menus/car_select.h"
#include "menus/ring_sport.h"
#include "platform/scene/scene.h"
#include "progress/parking_manager.h"
#include "support/child_process.h"
#include "support/disk_game.h"
#include "support/raw_db.h"
#include "support/temp_dir.h"

namespace {

namespace fs = std::filesystem;
using testing_support::DiskGame;

constexpr int kCoins = 100000;
// One page of the log: its 24-byte frame header and a 1 KiB page.
constexpr rlim_t kLogFrameBytes = 24 + 1024;

struct Purchase {
    const char* name;
    const char* garage;
    const char* ownedKey;
    // Buys in the open garage and returns the price.
    int (*buy)(DiskGame& game);
    // The garage shows the thing as bought (unlocked, fitted).
    bool (*shownBought)(DiskGame& game);
};

// Lets the log grow by `frames` more pages and no more: the next commits past them fail as on a
// full disk.
bool limitLogTo(const fs::path& dir, double frames)
{
    std::signal(SIGXFSZ, SIG_IGN); // a write past the limit fails instead of ending the process
    rlimit limit{};
    getrlimit(RLIMIT_FSIZE, &limit);
    limit.rlim_cur = static_cast<rlim_t>(fs::file_size(dir / "progress.db-wal") + frames * kLogFrameBytes);
    return setrlimit(RLIMIT_FSIZE, &limit) == 0;
}

const Purchase kPurchases[] = {
    {"Vehicle", "Garage Bus", "Bus1",
     [](DiskGame& game) {
         auto* panel = game.t.scene().findObjectOfType<game::CarSelect>();
         panel->BuyCar();
         return panel->Values.at(1);
     },
     [](DiskGame& game) { return !game.t.scene().findObjectOfType<game::CarSelect>()->Lock->activeSelf(); }},
    {"Rims", "Garage Car", "0Ring2",
     [](DiskGame& game) {
         auto* shop = game.t.scene().findObjectOfType<game::RingSport>();
         shop->SelectRing(2);
         return shop->ringPrice.at(2);
     },
     [](DiskGame& game) {
         return !game.t.scene().findObjectOfType<game::RingSport>()->ringLocks.at(2)->activeSelf() ||
                game.t.store().getInt("0RingID") == 2;
     }},
};

class PurchaseKill : public ::testing::TestWithParam<Purchase> {};

TEST_P(PurchaseKill, KilledRightAfterBuyingHasPaidAndOwnsOrNeither)
{
    const Purchase& purchase = GetParam();
    testing_support::TempDir dir{"velmora-purchase"};
    int price = 0;
    testing_support::ReportingChild child([&](testing_support::ChildChannel& channel) {
        DiskGame game(dir.path());
        game.open("MapChoose");
        game.t.store().setInt("Coins", kCoins);
        game.t.store().setInt("BusID", 1); // the bus panel shows bus 1, which is not owned
        game.open(purchase.garage, 30);
        game.t.store().checkpoint();
        if (!limitLogTo(dir.path(), 1.5)) ::_exit(10);
        channel.report(purchase.buy(game));
        ::raise(SIGKILL);
    });
    ASSERT_TRUE(child.next(price));
    const int status = child.wait();
    ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL) << "the child ended with " << status;
    ASSERT_GT(price, 0);

    const auto raw = testing_support::inspectReadOnly(dir / "progress.db");
    ASSERT_EQ(raw.integrity, "ok") << raw.error;
    const bool owned = raw.rows.count(purchase.ownedKey) && raw.rows.at(purchase.ownedKey) == 3;
    const double coins = raw.rows.at("Coins");
    EXPECT_EQ(coins, owned ? kCoins - price : kCoins) << (owned ? "owned" : "not owned") << " after the kill";
}

// The commit fails: the game goes back to what is saved, so the next commit cannot save the coins
// of this purchase without the thing (the fault: 1,100 coins gone, only the rims owned).
TEST_P(PurchaseKill, OnAFullDiskNothingIsBoughtInTheFileOrOnScreen)
{
    const Purchase& purchase = GetParam();
    testing_support::TempDir dir{"velmora-full"};
    enum : int { kShownBought = 1, kOwnedInGame = 2, kCoinsTaken = 4, kNoErrorLine = 8, kRollbackNoise = 16 };
    testing_support::ReportingChild child([&](testing_support::ChildChannel& channel) {
        DiskGame game(dir.path());
        game.open("MapChoose");
        game.t.store().setInt("Coins", kCoins);
        game.t.store().setInt("BusID", 1);
        game.open(purchase.garage, 30);
        game.t.store().checkpoint();
        if (!limitLogTo(dir.path(), 0)) ::_exit(10);
        purchase.buy(game);
        int faults = 0;
        if (purchase.shownBought(game)) faults |= kShownBought;
        if (game.t.store().getInt(purchase.ownedKey) == 3) faults |= kOwnedInGame;
        if (game.t.store().getInt("Coins") != kCoins) faults |= kCoinsTaken;
        if (!game.t.log().contains(platform::LogLevel::Error, "none of it is kept")) faults |= kNoErrorLine;
        if (game.t.log().contains("no transaction is active")) faults |= kRollbackNoise;
        // Room again: whatever the game saves now must still be paid-and-owned or neither.
        std::signal(SIGXFSZ, SIG_IGN);
        rlimit limit{};
        getrlimit(RLIMIT_FSIZE, &limit);
        limit.rlim_cur = limit.rlim_max;
        setrlimit(RLIMIT_FSIZE, &limit);
        game.t.store().setInt("Quality", 3);
        channel.report(faults);
        ::raise(SIGKILL);
    });
    int faults = -1;
    ASSERT_TRUE(child.next(faults));
    child.wait();
    EXPECT_EQ(faults, 0) << "1 shown bought, 2 owned in the game, 4 coins taken, 8 no error line, 16 rollback noise";
    const auto raw = testing_support::inspectReadOnly(dir / "progress.db");
    ASSERT_EQ(raw.integrity, "ok") << raw.error;
    EXPECT_FALSE(raw.rows.count(purchase.ownedKey) && raw.rows.at(purchase.ownedKey) == 3);
    EXPECT_EQ(raw.rows.at("Coins"), kCoins);
}

INSTANTIATE_TEST_SUITE_P(Purchases, PurchaseKill, ::testing::ValuesIn(kPurchases),
                         [](const auto& p) { return std::string(p.param.name); });

// A completed level pays its coins, keeps its best time and unlocks the next level in one commit.
TEST(CompletionKill, KilledRightAfterCompletingHasBeenPaidAndUnlockedOrNeither)
{
    testing_support::TempDir dir{"velmora-complete"};
    constexpr int kCoinsBefore = 1400;
    testing_support::ReportingChild child([&](testing_support::ChildChannel& channel) {
        DiskGame game(dir.path());
        game.open("MapChoose");
        game.open("CarLevel", 120);
        auto* manager = game.t.scene().findObjectOfType<game::ParkingManager>();
        if (!manager || game.t.store().getInt("CarLevelNum") != 1 || game.t.store().getInt("Coins") != kCoinsBefore)
            ::_exit(11);
        // Held in the place for all but the last frames of the hold, then the disk fills.
        manager->tFront = manager->tBack = true;
        game.t.step(static_cast<int>(game::ParkingManager::kHoldSeconds * 60) - 6);
        game.t.store().checkpoint();
        if (!limitLogTo(dir.path(), 1.5)) ::_exit(10);
        game.t.step(12);
        channel.report(manager->FinisheD ? 1 : 0);
        ::raise(SIGKILL);
    });
    int finished = -1;
    ASSERT_TRUE(child.next(finished));
    child.wait();
    ASSERT_EQ(finished, 1) << "the level did not complete";
    const auto raw = testing_support::inspectReadOnly(dir / "progress.db");
    ASSERT_EQ(raw.integrity, "ok") << raw.error;
    const bool paid = raw.rows.at("Coins") > kCoinsBefore;
    const bool unlocked = raw.rows.at("CarLevelNum") == 2;
    const bool timed = raw.rows.count("CarMinutes0") || raw.rows.count("CarSeconds0");
    EXPECT_TRUE(paid == unlocked && unlocked == timed)
        << "paid " << paid << ", unlocked " << unlocked << ", best time " << timed;
}

} // namespace
