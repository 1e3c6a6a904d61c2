// Progress survives a crash: a writer is killed with SIGKILL at a random point of its work, many
// times over, and every value whose write had returned is still there afterwards.
#include <gtest/gtest.h>

#include <csignal>
#include <cstdio>
#include <map>
#include <random>
#include <string>
#include <vector>

#include <sys/wait.h>
#include <unistd.h>

#include "game/saved_keys.h"
#include "platform/log.h"
#include "platform/store/saved_store.h"
#include "support/child_process.h"
#include "support/raw_db.h"
#include "support/temp_dir.h"

namespace {

namespace fs = std::filesystem;
using platform::SavedStore;
using testing_support::ChildChannel;
using testing_support::ReportingChild;

constexpr int kRounds = 40;
constexpr int kMaxWrites = 1200;      // acknowledged iterations before a kill, at most
constexpr int kCheckpointEvery = 64;  // as a scene load does, so kills land in checkpoints too
constexpr int kOverwrittenKeys = 40;

struct Value {
    bool isFloat = false;
    int i = 0;
    float f = 0.0f;
    bool operator==(const Value&) const = default;
};

struct Write {
    std::string key;
    Value value;
};

// What iteration `i` of round `round` writes, in order. Values carry the round, so a value
// left over from an earlier round never passes for this round's.
std::vector<Write> writesOf(int round, int i)
{
    const int tag = round * 100000 + i;
    return {
        {"Kill" + std::to_string(i), {false, tag, 0.0f}},
        {*game::keys::bestSeconds(game::VehicleType::Car, i % kOverwrittenKeys),
         {true, 0, static_cast<float>(round * 4096 + i) + 0.5f}},
        {std::string(game::keys::kCoins), {false, tag, 0.0f}},
    };
}

[[noreturn]] void writeUntilKilled(const fs::path& file, int round, ChildChannel& channel)
{
    platform::Log log;
    log.setEcho(false);
    auto store = SavedStore::open(file, log);
    if (!store->persistent() || log.errorCount() != 0) _exit(3);
    for (int i = 0;; ++i) {
        for (const Write& w : writesOf(round, i)) {
            if (w.value.isFloat) store->setFloat(w.key, w.value.f);
            else store->setInt(w.key, w.value.i);
        }
        channel.report(i);
        if (i % kCheckpointEvery == kCheckpointEvery - 1) store->checkpoint();
        if (i > kMaxWrites + 1000) _exit(6); // the parent stopped listening
    }
}

Value read(const SavedStore& store, const Value& like, const std::string& key)
{
    return like.isFloat ? Value{true, 0, store.getFloat(key)} : Value{false, store.getInt(key), 0.0f};
}

std::string show(const Value& v) { return v.isFloat ? std::to_string(v.f) : std::to_string(v.i); }

bool asideFileExists(const fs::path& dir)
{
    for (const auto& e : fs::directory_iterator(dir))
        if (e.path().filename().string().starts_with("progress.db.corrupt-")) return true;
    return false;
}

TEST(Crash, KilledWriterNeverLosesAnAcknowledgedWriteNorDamagesTheFile)
{
    testing_support::TempDir dir{"velmora-crash"};
    const fs::path file = dir / "progress.db";
    std::mt19937 rng(20240611u);
    // Half the kills come early (opening, the first writes, the first checkpoint), half later.
    std::uniform_int_distribution<int> early(-1, 80);
    std::uniform_int_distribution<int> late(81, kMaxWrites);
    std::bernoulli_distribution pickEarly(0.5);

    std::map<std::string, Value> model; // what the file must hold
    long acknowledged = 0;
    int killedBeforeAnyWrite = 0;

    for (int round = 0; round < kRounds; ++round) {
        SCOPED_TRACE("round " + std::to_string(round));
        const int killAfter = pickEarly(rng) ? early(rng) : late(rng);

        ReportingChild child([&](ChildChannel& channel) { writeUntilKilled(file, round, channel); });
        int last = -1;
        if (killAfter >= 0) {
            ASSERT_TRUE(child.waitFor(killAfter, last)) << "the writer ended by itself";
        }
        last = child.killAndDrain(last);
        const int status = child.wait();
        ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL)
            << "the writer ended with code " << (WIFEXITED(status) ? WEXITSTATUS(status) : -1);
        if (last < 0) ++killedBeforeAnyWrite;
        acknowledged += last + 1;

        // Judge the file as the killed writer left it, before anything recovers it.
        testing_support::RawDbReport raw;
        if (fs::exists(file)) {
            raw = testing_support::inspectReadOnly(file);
            ASSERT_TRUE(raw.opened) << raw.error;
            ASSERT_EQ(raw.integrity, "ok") << raw.error;
            ASSERT_TRUE(raw.error.empty()) << raw.error;
        }

        // Writes that returned are in; the one in flight at the kill may be in or not.
        for (int i = 0; i <= last; ++i)
            for (const Write& w : writesOf(round, i)) model[w.key] = w.value;
        const std::vector<Write> inFlight = writesOf(round, last + 1);

        platform::Log log;
        log.setEcho(false);
        auto store = SavedStore::open(file, log);
        ASSERT_TRUE(store->persistent());
        ASSERT_EQ(log.errorCount(), 0u) << log.lines().back().text;
        for (auto& [key, expected] : model) {
            const Value got = read(*store, expected, key);
            if (got == expected) continue;
            bool wasInFlight = false;
            for (const Write& w : inFlight) wasInFlight = wasInFlight || (w.key == key && w.value == got);
            ASSERT_TRUE(wasInFlight) << key << " = " << show(got) << ", acknowledged " << show(expected)
                                     << " (kill after " << last + 1 << " iterations)";
            expected = got; // now saved: later rounds must keep it
        }
        // SQLite on its own read the same values (the log included) as the store did.
        for (const auto& [key, expected] : model) {
            const auto row = raw.rows.find(key);
            ASSERT_NE(row, raw.rows.end()) << key;
            ASSERT_EQ(row->second, expected.isFloat ? static_cast<double>(expected.f) : expected.i) << key;
        }
        for (const Write& w : inFlight) {
            const Value got = read(*store, w.value, w.key);
            if (!model.count(w.key)) {
                if (got == w.value) model[w.key] = got;
                else ASSERT_EQ(got, read(*store, w.value, "NeverWritten")) << w.key << " half-written";
            }
        }
        ASSERT_FALSE(asideFileExists(dir.path())) << "a killed writer left a file the store had to move aside";
    }
    std::printf("crash rounds: %d, kills: %d (%d before the first acknowledged write), writes acknowledged: %ld, "
                "keys checked in the last round: %zu\n",
                kRounds, kRounds, killedBeforeAnyWrite, acknowledged * 3, model.size());
}

} // namespace
