// A purchase is one commit: a game killed right after buying has either paid and owns the thing
// or neither. The disk is filled so that exactly one more commit fits, then the game buys, then
// it is killed, so a purchase written as two commits is caught every time, not by luck.
#include <gtest/gtest.h>

#include <csignal>
#include <functional>
#include <string>

#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include "menus/car_select.h"
#include "menus/ring_sport.h"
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
};

const Purchase kPurchases[] = {
    {"Vehicle", "Garage Bus", "Bus1",
     [](DiskGame& game) {
         auto* panel = game.t.scene().findObjectOfType<game::CarSelect>();
         panel->BuyCar();
         return panel->Values.at(1);
     }},
    {"Rims", "Garage Car", "0Ring2",
     [](DiskGame& game) {
         auto* shop = game.t.scene().findObjectOfType<game::RingSport>();
         shop->SelectRing(2);
         return shop->ringPrice.at(2);
     }},
};

class PurchaseKill : public ::testing::TestWithParam<Purchase> {};

TEST_P(PurchaseKill, KilledRightAfterBuyingHasPaidAndOwnsOrNeither)
{
    const Purchase& purchase = GetParam();
    testing_support::TempDir dir{"velmora-purchase"};
    int price = 0;
    testing_support::ReportingChild child([&](testing_support::ChildChannel& channel) {
        std::signal(SIGXFSZ, SIG_IGN); // a write past the limit fails instead of ending the process
        DiskGame game(dir.path());
        game.open("MapChoose");
        game.t.store().setInt("Coins", kCoins);
        game.t.store().setInt("BusID", 1); // the bus panel shows bus 1, which is not owned
        game.open(purchase.garage, 30);
        game.t.store().checkpoint();
        const fs::path wal = dir / "progress.db-wal";
        rlimit limit{};
        getrlimit(RLIMIT_FSIZE, &limit);
        limit.rlim_cur = static_cast<rlim_t>(fs::file_size(wal)) + kLogFrameBytes + kLogFrameBytes / 2;
        if (setrlimit(RLIMIT_FSIZE, &limit) != 0) ::_exit(10);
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

INSTANTIATE_TEST_SUITE_P(Purchases, PurchaseKill, ::testing::ValuesIn(kPurchases),
                         [](const auto& p) { return std::string(p.param.name); });

} // namespace
