/*
 * Proves a level by driving it with each vehicle of a kind in turn, stopping at the first that
 * fails. LevelProver works in slices: one step() sets up a vehicle's engine and run, later ones
 * advance it, and finishVehicle() records the result and moves on. proveLevel() simply steps until
 * done.
 */
#include "autopilot/level_proof.h"

#include <algorithm>
#include <cmath>

#include "platform/strings.h"
#include "scenes/vehicle_data.h"

namespace autopilot {

float autopilotClock(const scenes::LevelData& level, const std::vector<AutoplayResult>& runs, const std::vector<scenes::LevelData>&)
{
    float slowest = 0.0f;
    for (const auto& r : runs) slowest = std::max(slowest, r.clockSeconds - r.secondsLeft);
    const bool car = !runs.empty() && runs.front().kind == game::VehicleType::Car;
    const float least = level.trailer ? 40.0f : car ? 15.0f : 25.0f;
    // Double the slowest run or that run plus a fixed reserve, whichever is longer, rounded up to
    // 5 s. For a car, 22 s gives max(44, 37) and so 45; 8 s gives max(16, 23) and so 25.
    return 5.0f * std::ceil(std::max(2.0f * slowest, slowest + least) / 5.0f);
}

LevelProver::LevelProver(platform::EngineConfig config, game::VehicleType kind, scenes::LevelData level, ProofOptions options)
    : mConfig(std::move(config)), mKind(kind), mOptions(std::move(options)), mLevel(std::move(level))
{
    mConfig.dataDir.clear(); // the runs keep nothing
    mProof.level = mLevel;
    // The runs get a 30 minute clock in place of the level's own, so a short one can't fail them.
    // mProof.level was copied before this and keeps the original.
    if (!mOptions.ownClock) {
        mLevel.timeLimit = true;
        mLevel.minutes = 30.0f;
        mLevel.seconds = 0.0f;
    }
    try {
        for (const auto& v : scenes::loadVehicles(mConfig.contentDir, kind).vehicles) mVehicleNames.push_back(v.name);
    } catch (const std::exception& e) {
        mProof.refusal = Refusal{e.what(), mLevel.spawn.position};
        mDone = true;
    }
    // The check of mDone keeps a loading error from being replaced by this more general reason.
    if (mVehicleNames.empty() && !mDone) {
        mProof.refusal = Refusal{"no vehicles of this kind", mLevel.spawn.position};
        mDone = true;
    }
}

LevelProver::~LevelProver() = default;

bool LevelProver::step(int frames)
{
    if (mDone) return false;
    if (!mRun) {
        // Planning the route happens as the run is set up.
        mEngine = std::make_unique<platform::Engine>(mConfig);
        prepareAutoplayEngine(*mEngine, mConfig);
        AutoplayRequest request;
        request.kind = mKind;
        request.level = 0;
        request.vehicle = mVehicle;
        request.control = verifyControl(0, mVehicle);
        request.planned = true;
        request.ownLevel = mLevel;
        AutoplaySession session = startAutoplay(*mEngine, request, true);
        // Has to be copied before the session is moved into the run on the next line.
        mProof.routes.push_back(session.level);
        mRun = std::make_unique<AutoplayRun>(*mEngine, std::move(session));
        return true;
    }
    if (!mRun->step(frames)) finishVehicle();
    return !mDone;
}

void LevelProver::refuse(const AutoplayResult& run)
{
    const std::string& who = run.vehicleName;
    // The most specific cause wins: a refusal with its own place, then an error, then a collision
    // on a completed run, and last a plain failure.
    if (run.refusal) {
        mProof.refusal = Refusal{who + ": " + run.refusal->reason, run.refusal->where};
    } else if (!run.error.empty()) {
        mProof.refusal = Refusal{who + ": " + run.error, mLevel.spawn.position};
    } else if (run.completed) {
        mProof.refusal = Refusal{platform::format("%s: parks, but touches something on the way (%d collisions)", who.c_str(), run.collisions),
                                 run.collidedAt.value_or(run.endedAt)};
    } else {
        mProof.refusal = Refusal{who + ": cannot finish (" + run.failure + ")", run.collidedAt.value_or(run.endedAt)};
    }
}

void LevelProver::finishVehicle()
{
    const AutoplayResult run = mRun->result();
    // The run was built on the engine, so it goes first; its result is copied out before that.
    mRun.reset();
    mEngine.reset();
    mProof.runs.push_back(run);
    if (!run.completed || run.collisions > 0 || !run.error.empty()) {
        refuse(run);
        mDone = true;
        return;
    }
    // With mRun empty, the next step() sets up the following vehicle.
    if (++mVehicle < static_cast<int>(mVehicleNames.size())) return;
    mDone = true;
    mProof.proven = true;
    if (!mOptions.ownClock && mOptions.sizeClock) {
        const float clock = mOptions.sizeClock(mProof.level, mProof.runs, mProof.routes);
        mProof.level.timeLimit = true;
        mProof.level.minutes = std::min(30.0f, std::floor(clock / 59.0f));
        mProof.level.seconds = std::min(59.0f, std::ceil(clock - 59.0f * mProof.level.minutes));
    }
}

ProofProgress LevelProver::progress() const
{
    ProofProgress p;
    p.vehicles = static_cast<int>(mVehicleNames.size());
    // After the last vehicle mVehicle equals the count, so it is held to the last valid index.
    p.vehicle = std::min(mVehicle, std::max(0, p.vehicles - 1));
    if (p.vehicles > 0) p.vehicleName = mVehicleNames[static_cast<std::size_t>(p.vehicle)];
    p.stage = mDone ? ProofProgress::Stage::Done : mRun ? ProofProgress::Stage::Driving : ProofProgress::Stage::Planning;
    float within = 0.0f;
    // Setting up counts as the first tenth of a vehicle's share. Halfway through the second of
    // four vehicles this gives 0.55, and a fraction of 1.55 / 4 = 0.39.
    if (mRun && mRun->frameLimit() > 0) within = 0.1f + 0.9f * std::min(1.0f, static_cast<float>(mRun->frame()) / static_cast<float>(mRun->frameLimit()));
    p.fraction = mDone || p.vehicles == 0 ? 1.0f : (static_cast<float>(mVehicle) + within) / static_cast<float>(p.vehicles);
    return p;
}

LevelProof proveLevel(const platform::EngineConfig& config, game::VehicleType kind, const scenes::LevelData& level,
                      const ProofOptions& options, const std::function<void(const ProofProgress&)>& listener)
{
    LevelProver prover(config, kind, level, options);
    while (prover.step()) {
        if (listener) listener(prover.progress());
    }
    // The loop ends without reporting the final step, so this call is the one that shows the
    // listener the Done stage.
    if (listener) listener(prover.progress());
    return prover.proof();
}

} // namespace autopilot
