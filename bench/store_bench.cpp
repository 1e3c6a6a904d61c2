// The saved store's costs as the frame sees them: a read, a committed write next to a bare
// SQLite upsert with the same settings, and the worst single call while a level plays.
#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <stdexcept>
#include <string>
#include <sys/resource.h>
#include <vector>

#include "platform/log.h"
#include "platform/store/saved_store.h"

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

// Roughly the number of keys a player who has bought and played a good deal ends up with.
constexpr int kTypicalKeys = 300;
// Outside any timing: keeps the log files of long runs from growing without bound.
constexpr int kWritesPerCheckpoint = 2048;

class BenchDir {
public:
    BenchDir()
    {
        std::string pattern = (fs::temp_directory_path() / "velmora-bench-XXXXXX").string();
        if (!::mkdtemp(pattern.data())) throw std::runtime_error("mkdtemp failed");
        mPath = pattern;
    }
    ~BenchDir()
    {
        std::error_code ec;
        fs::remove_all(mPath, ec);
    }
    fs::path operator/(const std::string& name) const { return mPath / name; }

private:
    fs::path mPath;
};

std::unique_ptr<platform::SavedStore> filledStore(const fs::path& file, platform::Log& log)
{
    log.setEcho(false);
    auto store = platform::SavedStore::open(file, log);
    if (!store->persistent()) throw std::runtime_error("store not on file: " + file.string());
    for (int i = 0; i < kTypicalKeys / 3; ++i) {
        store->setInt("Car" + std::to_string(i), 3);
        store->setFloat("TruckMinutes" + std::to_string(i), 1.0f);
        store->setInt(std::to_string(i) + "RingID", 2);
    }
    store->checkpoint();
    return store;
}

// A bare connection with the store's settings: the floor a committed write cannot go below.
class PlainDb {
public:
    explicit PlainDb(const fs::path& file, const char* synchronous = "NORMAL", bool autoCheckpoint = false)
    {
        if (sqlite3_open(file.c_str(), &mDb) != SQLITE_OK) throw std::runtime_error("open failed");
        const std::string pragmas = std::string("PRAGMA locking_mode = EXCLUSIVE; PRAGMA page_size = 1024;") +
                                    "PRAGMA journal_mode = WAL;" +
                                    "PRAGMA synchronous = " + synchronous + ";" +
                                    (autoCheckpoint ? "" : "PRAGMA wal_autocheckpoint = 0;") +
                                    "CREATE TABLE progress (key TEXT PRIMARY KEY NOT NULL, type TEXT NOT NULL, value,"
                                    " bits INTEGER) WITHOUT ROWID;";
        exec(pragmas.c_str());
        sqlite3_prepare_v2(mDb,
                           "INSERT INTO progress (key, type, value, bits) VALUES (?1, 'int', ?2, NULL) "
                           "ON CONFLICT (key) DO UPDATE SET type = excluded.type, value = excluded.value, "
                           "bits = excluded.bits",
                           -1, &mUpsert, nullptr);
        for (int i = 0; i < kTypicalKeys; ++i) upsert("Bus" + std::to_string(i), 3);
        checkpoint();
    }
    ~PlainDb()
    {
        sqlite3_finalize(mUpsert);
        sqlite3_close(mDb);
    }
    void upsert(const std::string& key, int value)
    {
        sqlite3_bind_text(mUpsert, 1, key.data(), static_cast<int>(key.size()), SQLITE_STATIC);
        sqlite3_bind_int(mUpsert, 2, value);
        if (sqlite3_step(mUpsert) != SQLITE_DONE) throw std::runtime_error(sqlite3_errmsg(mDb));
        sqlite3_reset(mUpsert);
    }
    void checkpoint() { sqlite3_wal_checkpoint_v2(mDb, nullptr, SQLITE_CHECKPOINT_TRUNCATE, nullptr, nullptr); }

private:
    void exec(const char* sql)
    {
        if (sqlite3_exec(mDb, sql, nullptr, nullptr, nullptr) != SQLITE_OK) throw std::runtime_error(sqlite3_errmsg(mDb));
    }
    sqlite3* mDb = nullptr;
    sqlite3_stmt* mUpsert = nullptr;
};

void BM_GetIntPresentKey(benchmark::State& state)
{
    BenchDir dir;
    platform::Log log;
    auto store = filledStore(dir / "progress.db", log);
    store->setInt("daynight", 3);
    const std::string key = "daynight";
    for (auto _ : state) benchmark::DoNotOptimize(store->getInt(key));
}
BENCHMARK(BM_GetIntPresentKey);

void BM_GetFloatComposedKey(benchmark::State& state)
{
    BenchDir dir;
    platform::Log log;
    auto store = filledStore(dir / "progress.db", log);
    int level = 0;
    for (auto _ : state) {
        // As a level screen reads best times: the key is built, then looked up.
        benchmark::DoNotOptimize(store->getFloat("TruckMinutes" + std::to_string(level)));
        level = (level + 1) % 10;
    }
}
BENCHMARK(BM_GetFloatComposedKey);

// Start-up: open, lock, full integrity check and loading the mirror of a typical file.
void BM_OpenWithIntegrityCheck(benchmark::State& state)
{
    BenchDir dir;
    platform::Log log;
    auto store = filledStore(dir / "progress.db", log);
    for (auto _ : state) {
        store.reset();
        store = platform::SavedStore::open(dir / "progress.db", log);
    }
    if (!store->persistent()) state.SkipWithError("store fell back to memory");
}
BENCHMARK(BM_OpenWithIntegrityCheck)->Unit(benchmark::kMicrosecond);

// Both writers in one loop, so that disk and CPU conditions are the same for each.
void BM_SetIntCommittedVsPlainUpsert(benchmark::State& state)
{
    BenchDir dir;
    platform::Log log;
    auto store = filledStore(dir / "progress.db", log);
    PlainDb plain(dir / "plain.db");
    const std::string key = "Coins";
    Clock::duration storeTime{}, plainTime{};
    int i = 0;
    for (auto _ : state) {
        const auto t0 = Clock::now();
        store->setInt(key, i);
        const auto t1 = Clock::now();
        plain.upsert(key, i);
        const auto t2 = Clock::now();
        storeTime += t1 - t0;
        plainTime += t2 - t1;
        if (++i % kWritesPerCheckpoint == 0) {
            state.PauseTiming();
            store->checkpoint();
            plain.checkpoint();
            state.ResumeTiming();
        }
    }
    const double n = static_cast<double>(state.iterations());
    const double storeNs = std::chrono::duration<double, std::nano>(storeTime).count() / n;
    const double plainNs = std::chrono::duration<double, std::nano>(plainTime).count() / n;
    state.counters["store_ns"] = storeNs;
    state.counters["plain_ns"] = plainNs;
    state.counters["ratio"] = storeNs / plainNs;
}
BENCHMARK(BM_SetIntCommittedVsPlainUpsert);

// What synchronous = FULL would cost per write: an fsync of the log on every commit.
void BM_PlainUpsertSynchronousFull(benchmark::State& state)
{
    BenchDir dir;
    PlainDb plain(dir / "plain.db", "FULL");
    int i = 0;
    for (auto _ : state) {
        plain.upsert("Coins", i);
        if (++i % kWritesPerCheckpoint == 0) {
            state.PauseTiming();
            plain.checkpoint();
            state.ResumeTiming();
        }
    }
}
BENCHMARK(BM_PlainUpsertSynchronousFull)->Unit(benchmark::kMicrosecond);

// Times single calls and tells, for the slowest, whether the thread blocked (waited for the
// disk or a lock: voluntary switches) or was pushed off its core by other work (involuntary).
class CallTimer {
public:
    template <typename F>
    void time(F&& call)
    {
        rusage before{}, after{};
        getrusage(RUSAGE_THREAD, &before);
        const auto t0 = Clock::now();
        call();
        const auto t1 = Clock::now();
        getrusage(RUSAGE_THREAD, &after);
        const double us = std::chrono::duration<double, std::micro>(t1 - t0).count();
        mCalls.push_back(us);
        if (us > 2000.0) ++mOver2ms;
        const long preempted = after.ru_nivcsw - before.ru_nivcsw;
        if (us > mWorst) {
            mWorst = us;
            mWorstBlocked = after.ru_nvcsw - before.ru_nvcsw;
            mWorstPreempted = preempted;
        }
        if (preempted == 0) mWorstOwn = std::max(mWorstOwn, us);
    }
    void report(benchmark::State& state)
    {
        std::sort(mCalls.begin(), mCalls.end());
        state.counters["worst_call_us"] = mWorst;
        state.counters["worst_blocked"] = static_cast<double>(mWorstBlocked);
        state.counters["worst_preempted"] = static_cast<double>(mWorstPreempted);
        state.counters["worst_unpreempted_us"] = mWorstOwn;
        state.counters["calls_over_2ms"] = static_cast<double>(mOver2ms);
        if (!mCalls.empty()) state.counters["p99_call_us"] = mCalls[mCalls.size() * 99 / 100];
    }

private:
    std::vector<double> mCalls;
    double mWorst = 0.0;
    double mWorstOwn = 0.0; // the slowest call that kept its core throughout
    long mWorstBlocked = 0, mWorstPreempted = 0;
    int mOver2ms = 0;
};

// Two minutes of a level at 60 frames a second: every frame reads what components read each
// frame, and range(0) writes are spread over the frames (30 is a busy real level; 14400, two a
// frame, is far beyond any). Reports the slowest single call, then the checkpoint that the next
// scene load runs.
void BM_LevelWorstCallThenSceneLoad(benchmark::State& state)
{
    constexpr int kFrames = 60 * 120;
    const int writes = static_cast<int>(state.range(0));
    BenchDir dir;
    platform::Log log;
    auto store = filledStore(dir / "progress.db", log);
    CallTimer timer;
    double checkpointMs = 0.0, walMiB = 0.0;
    for (auto _ : state) {
        for (int frame = 0; frame < kFrames; ++frame) {
            timer.time([&] {
                benchmark::DoNotOptimize(store->getInt("daynight"));
                benchmark::DoNotOptimize(store->getInt("NightMode"));
            });
            // Frames that are due a write: two a frame at most.
            const int due = (frame + 1) * writes / kFrames - frame * writes / kFrames;
            if (due > 0) timer.time([&] { store->setInt(frame % 2 ? "Loaded" : "Car" + std::to_string(frame % 50), frame); });
            if (due > 1)
                timer.time([&] {
                    store->setFloat("TruckSeconds" + std::to_string(frame % 10), static_cast<float>(frame) * 0.5f);
                });
        }
        walMiB = static_cast<double>(fs::file_size(dir / "progress.db-wal")) / (1024.0 * 1024.0);
        const auto c0 = Clock::now();
        store->checkpoint();
        checkpointMs = std::max(checkpointMs, std::chrono::duration<double, std::milli>(Clock::now() - c0).count());
    }
    timer.report(state);
    state.counters["wal_MiB"] = walMiB;
    state.counters["scene_load_checkpoint_ms"] = checkpointMs;
}
BENCHMARK(BM_LevelWorstCallThenSceneLoad)->Arg(30)->Arg(14400)->Unit(benchmark::kMillisecond)->Iterations(3);

// The same level's writes on SQLite's default automatic checkpoint (every 1000 pages): the
// stall lands on whichever write crosses the line, in the middle of play.
void BM_LevelWorstCallAutoCheckpoint(benchmark::State& state)
{
    constexpr int kFrames = 60 * 120;
    BenchDir dir;
    PlainDb plain(dir / "plain.db", "NORMAL", true);
    CallTimer timer;
    for (auto _ : state) {
        for (int frame = 0; frame < kFrames; ++frame) {
            timer.time([&] { plain.upsert(frame % 2 ? "Loaded" : "Car" + std::to_string(frame % 50), frame); });
            timer.time([&] { plain.upsert("TruckSeconds" + std::to_string(frame % 10), frame); });
        }
    }
    timer.report(state);
}
BENCHMARK(BM_LevelWorstCallAutoCheckpoint)->Unit(benchmark::kMillisecond)->Iterations(3);

} // namespace
