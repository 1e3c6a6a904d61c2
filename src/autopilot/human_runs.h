#pragma once

#include <iosfwd>
#include <optional>
#include <string>
#include <vector>

#include "autopilot/autoplay.h"

namespace autopilot {

/// The three people the levels are proven for: quick, typical and slow to react (seconds).
inline constexpr float kHumanProfiles[] = {0.3f, 0.45f, 0.6f};

/// How one level and profile went for the human model.
struct HumanSummary {
    game::VehicleType kind = game::VehicleType::Car;
    int level = 0;
    float reaction = 0.45f;
    int runs = 0;
    int completed = 0;
    /// Clock seconds used: the median of the completed runs, the slowest fifth's edge of all
    /// runs (a run that never parked counts as endless), and the most a completed run took.
    float median = 0.0f;
    float slow = 0.0f;
    float most = 0.0f;
    float share() const { return runs > 0 ? static_cast<float>(completed) / static_cast<float>(runs) : 0.0f; }
};

struct HumanPlan {
    std::vector<float> profiles{std::begin(kHumanProfiles), std::end(kHumanProfiles)};
    /// Seeded runs per vehicle and control: enough for about 24 runs a level.
    int runsPerLevel = 24;
    /// Worker threads, each with its own engine.
    int jobs = 1;
};

/// Drives level `level` of `kind` as people would, with every vehicle of the kind and each of
/// the three controls, several seeded runs each, on an endless clock; a run counts as completed
/// when it parked within the level's clock. One summary per profile; the rows of every run go
/// to `table` when given. The editor sizes a level's clock with this.
std::vector<HumanSummary> driveLikePeople(const platform::EngineConfig& config, game::VehicleType kind, int level,
                                          const HumanPlan& plan, std::ostream* table = nullptr);

/// "human kind=car level=3 profile=0.45 runs=24 completed=23 median=21.5 slow=27.0 most=31.2"
std::string humanLine(const HumanSummary& s);

/// Does a summary meet the goals? 0.45 s completes 90 % of its runs; 0.6 s 60 %, and 90 % on
/// the first five levels of each kind.
bool meetsGoal(const HumanSummary& s);

/// --verify-levels --human: every shipped level (or, with `sample`, the first level of each
/// kind at the typical profile, a run per vehicle and control), the table and one line per
/// level and profile on `out`. True when every goal is met.
/// `only` narrows it to one kind, and `onlyLevel` (>= 0) to one level of it.
struct HumanSelection {
    bool sample = false;
    int jobs = 1;
    std::optional<game::VehicleType> only;
    int onlyLevel = -1;
};
bool verifyHuman(const platform::EngineConfig& config, std::ostream& out, const HumanSelection& selection);

} // namespace autopilot
