/*
 * Measures how often the seeded human model parks within a level's clock. verifyHuman walks the
 * kinds and levels, and driveLikePeople builds a list of jobs for each level. runAll fills in
 * their results from several threads, and only after these are joined are the results summed up
 * per reaction time. Each result stays in its job's slot, so the rows print in job order whichever
 * thread finishes first.
 */
#include "autopilot/human_runs.h"

#include <algorithm>
#include <atomic>
#include <cmath>
#include <limits>
#include <mutex>
#include <ostream>
#include <thread>

#include "platform/stop_signals.h"
#include "platform/strings.h"
#include "progress/level_loader.h"
#include "scenes/level_scene.h"

namespace autopilot {

namespace {

constexpr Control kControls[] = {Control::Arrows, Control::SteeringWheel, Control::Tilt};
constexpr int kFirstLevels = 5; // held to the higher share at the slow profile
constexpr float kTypical = 0.45f;
constexpr float kSlow = 0.6f;

struct Job {
    AutoplayRequest request;
    std::uint32_t seed = 0;
    AutoplayResult result;
};

bool inClock(const AutoplayResult& r)
{
    // A clock length of zero or less counts as no limit. A run that parks after 41 s on a 40 s
    // clock is completed but not in the clock, which runRow shows as "late".
    return r.completed && (r.clockSeconds <= 0.0f || r.clockUsed <= r.clockSeconds);
}

float quantile(std::vector<float> v, float q)
{
    if (v.empty()) return 0.0f;
    std::sort(v.begin(), v.end());
    // The position falls between two sorted values: for q = 0.8 and 24 values it is 18.4, so the
    // result lies 40 % of the way from index 18 to index 19.
    const float at = q * static_cast<float>(v.size() - 1);
    const auto lo = static_cast<std::size_t>(std::floor(at));
    const std::size_t hi = std::min(lo + 1, v.size() - 1);
    // Runs that never parked come in as infinity, and interpolating between two infinities would
    // give NaN.
    if (!std::isfinite(v[hi])) return v[hi];
    return v[lo] + (v[hi] - v[lo]) * (at - static_cast<float>(lo));
}

std::string runRow(const Job& j)
{
    const AutoplayResult& r = j.result;
    return platform::format("%-6s %5d  %-16s %-6s %4.2f %5u  %-9s %7.1f %7.0f  %10d  %+6.2f %+6.2f %+6.1f%s",
                            scenes::kindName(r.kind), r.level, r.vehicleName.c_str(), controlName(r.control),
                            static_cast<double>(j.request.human->reaction), j.seed,
                            inClock(r) ? "completed" : r.completed ? "late" : "failed", static_cast<double>(r.clockUsed),
                            static_cast<double>(r.clockSeconds), r.collisions, static_cast<double>(r.offset.across),
                            static_cast<double>(r.offset.along), static_cast<double>(r.offset.angle),
                            r.completed ? "" : ("  (" + (r.error.empty() ? r.failure : r.error) + ")").c_str());
}

/// Runs every job on `jobs` threads, each run in an engine of its own.
void runAll(const platform::EngineConfig& config, std::vector<Job>& work, int jobs)
{
    // Each increment hands an index to exactly one thread. The results need no lock, since a
    // thread writes only to its own element and the vector is not resized meanwhile.
    std::atomic<std::size_t> next{0};
    auto worker = [&] {
        for (std::size_t i = next++; i < work.size(); i = next++) {
            // Checked only between runs here. Jobs not yet taken keep their default result, which
            // counts as not completed.
            if (platform::stopSignalReceived()) return;
            platform::Engine engine(config);
            engine.settings().load(config.contentDir / "settings.json", engine.log());
            platform::applySettings(engine);
            work[i].result = finishAutoplay(engine, startAutoplay(engine, work[i].request, true));
        }
    };
    std::vector<std::thread> threads;
    // The calling thread works too, so four jobs start three threads, and zero or less still
    // leaves one worker.
    for (int t = 1; t < std::max(1, jobs); ++t) threads.emplace_back(worker);
    worker();
    for (auto& t : threads) t.join();
}

} // namespace

std::vector<HumanSummary> driveLikePeople(const platform::EngineConfig& config, game::VehicleType kind, int level,
                                          const HumanPlan& plan, std::ostream* table)
{
    const auto vehicles = static_cast<int>(scenes::loadVehicles(config.contentDir, kind).vehicles.size());
    // Rounded up, so a level gets at least the runs asked for: 24 runs with 5 vehicles make 38 /
    // 15 = 2 per vehicle and control, 30 in all.
    const int perVehicleAndControl = std::max(1, (plan.runsPerLevel + 3 * vehicles - 1) / (3 * vehicles));
    std::vector<Job> work;
    for (const float reaction : plan.profiles)
        for (int v = 0; v < vehicles; ++v)
            for (const Control control : kControls)
                for (int k = 0; k < perVehicleAndControl; ++k) {
                    Job j;
                    j.request.kind = kind;
                    j.request.level = level;
                    j.request.vehicle = v;
                    j.request.control = control;
                    // Without a limit a late run still tells how long it needed; inClock() applies
                    // the level's real clock afterwards.
                    j.request.endlessClock = true;
                    // The same seeds at every profile: the same people, only slower.
                    j.seed = static_cast<std::uint32_t>(1 + k + 7 * (v + 5 * static_cast<int>(control)) + 1000 * level);
                    j.request.human = HumanProfile{reaction, j.seed};
                    work.push_back(j);
                }
    runAll(config, work, plan.jobs);

    std::vector<HumanSummary> out;
    for (const float reaction : plan.profiles) {
        HumanSummary s;
        s.kind = kind;
        s.level = level;
        s.reaction = reaction;
        std::vector<float> done, all;
        for (const Job& j : work) {
            // Exact comparison works because the job's reaction was copied from this same list.
            if (j.request.human->reaction != reaction) continue;
            if (table) *table << runRow(j) << "\n";
            ++s.runs;
            const AutoplayResult& r = j.result;
            if (inClock(r)) ++s.completed;
            if (r.completed) done.push_back(r.clockUsed);
            // Infinity sorts the runs that never parked behind all others instead of dropping
            // them, so they push the slow edge up.
            all.push_back(r.completed ? r.clockUsed : std::numeric_limits<float>::infinity());
        }
        std::vector<float> inTime;
        for (const Job& j : work)
            if (j.request.human->reaction == reaction && inClock(j.result)) inTime.push_back(j.result.clockUsed);
        // The median looks only at runs within the clock, the slow edge at all of them. With 24
        // runs, five that never parked make the slow edge infinite.
        s.median = quantile(inTime, 0.5f);
        s.slow = quantile(all, 0.8f);
        // Includes runs that parked late, so it can exceed the level's clock.
        s.most = done.empty() ? 0.0f : *std::max_element(done.begin(), done.end());
        out.push_back(s);
    }
    return out;
}

std::string humanLine(const HumanSummary& s)
{
    return platform::format("human kind=%s level=%d profile=%.2g runs=%d completed=%d median=%.1f slow=%.1f most=%.1f",
                            scenes::kindName(s.kind), s.level, static_cast<double>(s.reaction), s.runs, s.completed,
                            static_cast<double>(s.median), static_cast<double>(s.slow), static_cast<double>(s.most));
}

bool meetsGoal(const HumanSummary& s)
{
    // Of 24 runs, 22 must be in time for a share of 0.9, and 15 for 0.6. Reaction times other than
    // the two compared here have no goal and pass.
    if (std::abs(s.reaction - kTypical) < 1e-3f) return s.share() >= 0.9f;
    if (std::abs(s.reaction - kSlow) < 1e-3f) return s.share() >= (s.level < kFirstLevels ? 0.9f : 0.6f);
    return true;
}

bool verifyHuman(const platform::EngineConfig& config, std::ostream& out, const HumanSelection& selection)
{
    const bool sample = selection.sample;
    bool all = true;
    out << platform::format("%-6s %5s  %-16s %-6s %4s %5s  %-9s %7s %7s  %10s  %6s %6s %6s\n", "kind", "level", "vehicle",
                            "steer", "react", "seed", "result", "used", "clock", "collisions", "across", "along", "angle");
    std::vector<std::string> lines;
    for (auto kind : game::kVehicleTypes) {
        if (selection.only && *selection.only != kind) continue;
        std::string error;
        const auto levels = scenes::loadLevelSet(scenes::levelFile(config.contentDir, kind), kind, error);
        // Unreadable level data fails the whole check, but the other kinds are still driven.
        if (!levels) {
            out << error << "\n";
            all = false;
            continue;
        }
        const int count = sample ? 1 : static_cast<int>(levels->levels.size());
        for (int i = 0; i < count; ++i) {
            if (selection.onlyLevel >= 0 && i != selection.onlyLevel) continue;
            HumanPlan plan;
            plan.jobs = selection.jobs;
            if (sample) {
                plan.profiles = {kTypical};
                // One run per level is rounded up by driveLikePeople to one for each vehicle and
                // control.
                plan.runsPerLevel = 1;
            }
            for (const HumanSummary& s : driveLikePeople(config, kind, i, plan, &out)) {
                std::string line = humanLine(s);
                if (!meetsGoal(s)) {
                    line += "  (below the goal)";
                    all = false;
                }
                out << line << "\n";
                out.flush();
                lines.push_back(line);
            }
            // Comes after the summaries are printed, so the rows so far are kept, while an
            // interrupted check can't pass.
            if (platform::stopSignalReceived()) return false;
        }
    }
    out << "\n";
    // The summaries are repeated together, as above they stand scattered among the rows of the
    // runs.
    for (const auto& l : lines) out << l << "\n";
    return all;
}

} // namespace autopilot
