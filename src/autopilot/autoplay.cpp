/*
 * Plays levels with the autopilot at the wheel, one at a time or as a table over the levels and
 * vehicles, and reports how each run ended. startAutoplay checks the request against the content
 * and the saved progress, then asks for a level scene with a pilot in it; finishAutoplay steps the
 * engine until that pilot has an outcome and reads the result from it. A refused request travels
 * between the two as the session's error text. runAutopilotCommand turns the options into these
 * calls and the outcome into an exit code.
 */
#include "autopilot/autoplay.h"

#include <algorithm>
#include <array>
#include <cstdio>
#include <iostream>
#include <ostream>
#include <thread>

#include "autopilot/autopilot.h"
#include "autopilot/human_runs.h"
#include "autopilot/route_picture.h"
#include "game/first_run.h"
#include "game/saved_keys.h"
#include "game/saved_values.h"
#include "platform/stop_signals.h"
#include "platform/strings.h"
#include "progress/level_loader.h"
#include "scenes/level_scene.h"
#include "scenes/registry.h"

namespace autopilot {

using scenes::AppOptions;
using scenes::kindName;
using scenes::levelFile;
using scenes::loadLevelSet;
using scenes::VehicleCatalog;

// controlFromName matches against these same words, so changing one changes both what is accepted
// as an option and what the result lines print.
const char* controlName(Control control)
{
    switch (control) {
    case Control::Arrows: return "arrows";
    case Control::SteeringWheel: return "wheel";
    case Control::Tilt: return "tilt";
    }
    return "";
}

namespace {
// The order counts: verifyControl and verifyLevels pick from it by index.
constexpr std::array kControls{Control::Arrows, Control::SteeringWheel, Control::Tilt};
} // namespace

// Spreads the controls over the table, so neighbouring levels and vehicles get different ones:
// level 0 with vehicle 0 gives index 1, the wheel; level 1 gives 2, tilt; level 2 gives 3 % 3 = 0,
// the arrows. Both numbers must be zero or more.
Control verifyControl(int level, int vehicle)
{
    return kControls[static_cast<std::size_t>(level + vehicle + 1) % kControls.size()];
}

namespace {

// A name that matches nothing gives no value, which startAutoplay takes as no control asked for.
std::optional<Control> controlFromName(const std::string& name)
{
    for (auto c : {Control::Arrows, Control::SteeringWheel, Control::Tilt})
        if (name == controlName(c)) return c;
    return std::nullopt;
}

/// The saved mode as the input component reads it: anything else steers with the arrows.
Control savedControl(const platform::SavedStore& s)
{
    const int mode = s.getInt(game::keys::kControll);
    for (auto c : {Control::SteeringWheel, Control::Tilt})
        if (mode == game::saved(c)) return c;
    return Control::Arrows;
}

} // namespace

// On a refusal the session comes back with its error set and no scene asked for, so callers need
// not test it before finishAutoplay. With freshProgress the store is made to fit the request;
// without it the request has to fit the store.
AutoplaySession startAutoplay(platform::Engine& engine, const AutoplayRequest& request, bool freshProgress)
{
    namespace keys = game::keys;
    AutoplaySession session;
    session.request = request;
    const auto& contentDir = engine.config().contentDir;
    const char* kind = kindName(request.kind);

    std::string error;
    const auto levels = loadLevelSet(levelFile(contentDir, request.kind), request.kind, error);
    if (!levels) {
        session.error = error;
        return session;
    }
    const int count = static_cast<int>(levels->levels.size());
    if (request.level < 0 || request.level >= count) {
        session.error = platform::format("%s has %d levels (0 to %d): there is no level %d", kind, count, count - 1, request.level);
        return session;
    }
    VehicleCatalog catalog;
    try {
        catalog = scenes::loadVehicles(contentDir, request.kind);
    } catch (const std::exception& e) {
        session.error = e.what();
        return session;
    }

    platform::SavedStore& progress = engine.store();
    // A negative number means no vehicle was named: fresh progress then takes the first, saved
    // progress the one last chosen.
    int vehicle = request.vehicle;
    // A new install (a fresh store, or a folder never played in) gets the menus' first run.
    game::writeFirstRunDefaults(progress);
    // Goes through the store because savedControl reads it back below; the session reports the
    // control actually in force, whether asked for or already saved.
    if (request.control) progress.setInt(keys::kControll, game::saved(*request.control));
    if (freshProgress) {
        // The on-screen steering wheel unless asked otherwise: the control a player steers finest with.
        if (!request.control) progress.setInt(keys::kControll, game::saved(Control::SteeringWheel));
        if (vehicle < 0) vehicle = 0;
        // The stored value is a count while levels are numbered from 0, so playing level 4 needs 5
        // unlocked.
        game::writeInt(progress, keys::levelsUnlocked(request.kind), std::max(1, request.level + 1));
        game::writeInt(progress, keys::owned(request.kind, vehicle), game::kYes);
    } else {
        // Someone's progress: play only what its owner could play.
        if (vehicle < 0) vehicle = game::readInt(progress, keys::chosenVehicle(request.kind));
        const int unlocked = game::readInt(progress, keys::levelsUnlocked(request.kind));
        if (request.level >= unlocked) {
            session.error = platform::format("%s level %d is locked in this progress (%d unlocked)", kind, request.level, unlocked);
            return session;
        }
        // Ownership is asked only about vehicles the catalogue has; a number outside it goes on to
        // the range check below, which names the valid range.
        if (vehicle >= 0 && vehicle < static_cast<int>(catalog.vehicles.size()) &&
            game::readInt(progress, keys::owned(request.kind, vehicle)) != game::kYes) {
            session.error = platform::format("%s %d is not owned in this progress", kind, vehicle);
            return session;
        }
    }
    const int vehicles = static_cast<int>(catalog.vehicles.size());
    if (vehicle < 0 || vehicle >= vehicles) {
        session.error = platform::format("%s has %d vehicles (0 to %d): there is no vehicle %d", kind, vehicles, vehicles - 1, vehicle);
        return session;
    }
    // Written before the scene is asked for: buildLevelScene is handed only the scene and the
    // kind, not the level or the vehicle.
    game::writeInt(progress, keys::chosenVehicle(request.kind), vehicle);
    game::writeInt(progress, keys::chosenLevel(request.kind), request.level);
    session.control = savedControl(progress);
    // Read after the first-run defaults are in, so that nothing they put there counts as won in
    // this run.
    session.coinsBefore = progress.getInt(keys::kCoins);
    session.level = levels->levels[static_cast<std::size_t>(request.level)];
    session.vehicle = catalog.vehicles[static_cast<std::size_t>(vehicle)];

    // The ordinary scenes have to be registered before the piloted level below, which takes over
    // the level scene's name; the other way round the plain level would take the name back.
    if (!engine.scenes().isRegistered(scenes::levelSceneName(request.kind))) scenes::registerScenes(engine);
    const std::string sceneName = scenes::levelSceneName(request.kind);
    // The engine keeps this builder beyond the call, so the level, vehicle and request are
    // captured as copies and not as references to the local session.
    engine.scenes().registerScene(sceneName, [level = session.level, entry = session.vehicle, request](platform::Scene& scene) {
        scenes::buildLevelScene(scene, request.kind);
        auto& pilot = scene.createObject("Autopilot").addComponent<Autopilot>();
        pilot.level = level;
        pilot.vehicle = entry;
        pilot.human = request.human;
        pilot.endlessClock = request.endlessClock;
    });
    engine.scenes().loadScene(sceneName);
    return session;
}

// Needs the engine that startAutoplay was given, with the scene load it asked for still to come or
// done. The request's details are filled in first, so a refused session still gives a result that
// can be printed, without a frame being stepped.
AutoplayResult finishAutoplay(platform::Engine& engine, const AutoplaySession& session)
{
    AutoplayResult result;
    result.kind = session.request.kind;
    result.level = session.request.level;
    result.levelName = session.level.name;
    result.vehicleName = session.vehicle.name;
    result.control = session.control;
    result.clockSeconds = session.level.clockSeconds();
    result.error = session.error;
    if (!session.error.empty()) return result;

    // A level without a clock still ends: give it five minutes.
    double limit = (session.level.timeLimit ? session.level.clockSeconds() : 300.0) + 20.0;
    // An endless clock still ends: a person this slow has given up.
    if (session.request.endlessClock) limit = 3.0 * limit + 60.0;
    platform::Ref<Autopilot> pilot;
    // The limit is in game seconds at 60 frames each: a 120 second clock gives 140 seconds or 8400
    // frames, and with an endless clock 3 * 140 + 60 = 480 seconds or 28800 frames.
    for (int frame = 0; frame < static_cast<int>(limit * 60.0); ++frame) {
        // A stop request ends the run between frames, as it ends the ordinary game loop.
        if (engine.app().quitRequested()) {
            result.stopped = true;
            break;
        }
        // A fixed step keeps game time apart from real time, so a run can go as fast as the
        // machine allows.
        engine.step(1.0 / 60.0);
        // Found again only when a scene load replaced it.
        if (!pilot) pilot = engine.scene().findObjectOfType<Autopilot>();
        if (!pilot) {
            // No pilot is normal while a load is still pending; with none pending, the game has
            // left the level and no pilot will come.
            if (engine.scenes().hasPendingLoad()) continue;
            break;
        }
        if (pilot->outcome() != Autopilot::Outcome::Running) break;
    }
    // Stopped before a pilot was there to ask, so the fields read from it below keep their
    // defaults.
    if (!pilot && result.stopped) {
        result.failure = "stopped";
        return result;
    }
    if (!pilot) {
        result.failure = "the level scene ended: " + engine.scenes().activeSceneName();
        // The first error in the log is taken as the cause, since later ones may only follow from
        // it.
        for (const auto& line : engine.log().lines())
            if (line.level == platform::LogLevel::Error) {
                result.error = line.text;
                break;
            }
        return result;
    }
    result.completed = pilot->outcome() == Autopilot::Outcome::Completed;
    result.collisions = pilot->collisions();
    result.timeLeft = pilot->timeLeft();
    result.secondsLeft = pilot->secondsLeft();
    result.offset = pilot->offset();
    result.clockUsed = pilot->clockUsed();
    // The loop leaves as soon as an outcome is known and looks for a stop before each step, so a
    // stopped run is one whose pilot was still running.
    if (result.stopped) result.failure = "stopped";
    else if (pilot->outcome() == Autopilot::Outcome::Running) result.failure = "did not finish";
    else result.failure = pilot->failure();
    // A difference, not a balance: it goes below zero if the run cost more than it won.
    result.coins = engine.store().getInt(game::keys::kCoins) - session.coinsBefore;
    result.gameSeconds = engine.time().time();
    return result;
}

namespace {

/// Written once the run's engine, and with it the store, is closed.
void stoppedNote(std::ostream& err)
{
    // Zero means no signal came, and nothing is written.
    if (const int signal = platform::stopSignalReceived())
        err << platform::format("velmora-parking: stopped by signal %d at the end of a frame\n", signal);
}

// Has to come before startAutoplay, so that the settings are in force when the level scene is
// built.
platform::Engine& prepared(platform::Engine& engine, const platform::EngineConfig& config)
{
    engine.settings().load(config.contentDir / "settings.json", engine.log());
    platform::applySettings(engine);
    return engine;
}

} // namespace

// A null store means a new player for whom the level and vehicle are unlocked; a given store is
// played within its owner's limits. The engine takes over the store and both are closed on return,
// so the result holds values only.
AutoplayResult runAutoplay(const platform::EngineConfig& config, const AutoplayRequest& request,
                           std::unique_ptr<platform::SavedStore> store)
{
    platform::Engine engine(config);
    prepared(engine, config);
    // Noted before the move below, which leaves the pointer null.
    const bool fresh = store == nullptr;
    if (!fresh) engine.setStore(std::move(store));
    return finishAutoplay(engine, startAutoplay(engine, request, fresh));
}

// Gives the three level scenes a pilot without any request: the level and vehicle are read from
// the store each time a scene is built, so they follow what the player last chose. It has to run
// after the ordinary scenes are registered, as it uses the same names.
void registerPilotedLevels(platform::Engine& engine)
{
    for (auto kind : {game::VehicleType::Car, game::VehicleType::Bus, game::VehicleType::Truck}) {
        engine.scenes().registerScene(scenes::levelSceneName(kind), [kind](platform::Scene& scene) {
            scenes::buildLevelScene(scene, kind); // throws on bad data, before the pilot needs it
            platform::Engine& e = scene.engine();
            std::string error;
            const auto levels = scenes::loadLevelSet(scenes::levelFile(e.config().contentDir, kind), kind, error);
            if (!levels) throw std::runtime_error(error);
            const scenes::VehicleCatalog catalog = scenes::loadVehicles(e.config().contentDir, kind);
            auto& pilot = scene.createObject("Autopilot").addComponent<Autopilot>();
            const platform::SavedStore& store = e.store();
            // A saved number that does not fit the list is brought into it by clampToList, where
            // startAutoplay would refuse the run.
            pilot.level = levels->levels[static_cast<std::size_t>(
                game::clampToList(game::readInt(store, game::keys::chosenLevel(kind)), levels->levels.size()))];
            pilot.vehicle = catalog.vehicles[static_cast<std::size_t>(
                game::clampToList(game::readInt(store, game::keys::chosenVehicle(kind)), catalog.vehicles.size()))];
        });
    }
}

// A stop is named ahead of the other outcomes, and the coins always carry their sign. Runs refused
// with an error do not get here from runAutopilotCommand.
std::string resultLine(const AutoplayResult& r)
{
    return platform::format("result: %s kind=%s level=%d collisions=%d time_left=%s coins=%+d steer=%s",
                            r.stopped ? "stopped" : r.completed ? "completed" : "failed", kindName(r.kind), r.level, r.collisions,
                            r.timeLeft.c_str(), r.coins, controlName(r.control));
}

namespace {

std::string verifyRow(const AutoplayResult& r)
{
    const std::string result = !r.error.empty() ? "error" : r.stopped ? "stopped" : r.completed ? "completed" : "failed";
    // The share of the clock left over: 30 seconds of 120 print as 25%. The test avoids dividing
    // by a clock of zero.
    const float share = r.clockSeconds > 0.0f ? r.secondsLeft / r.clockSeconds : 0.0f;
    // The column widths follow the heading written by verifyLevels; change the two together.
    std::string row = platform::format("%-6s %5d  %-20s %-16s %-6s %-9s %-9s %4.0f%%  %10d  %+6.2f %+6.2f %+6.1f  used=%.1f",
                                       kindName(r.kind), r.level, r.levelName.c_str(), r.vehicleName.c_str(),
                                       controlName(r.control), result.c_str(), r.timeLeft.c_str(), 100.0f * share,
                                       r.collisions, r.offset.across, r.offset.along, r.offset.angle,
                                       r.clockSeconds - r.secondsLeft);
    // The reason in brackets is the error if there is one, "collided" for a run that parked but
    // touched something, and otherwise the pilot's own failure text.
    if (!r.completed || r.collisions > 0) row += "  (" + (r.error.empty() ? (r.completed ? "collided" : r.failure) : r.error) + ")";
    return row;
}

} // namespace

// True only if every run parked without a collision, and every kind could be loaded and every
// picture asked for was written. A failure does not end the table, but a stop request does.
bool verifyLevels(const platform::EngineConfig& config, std::ostream& out, const std::filesystem::path& pictures,
                  bool everyControl)
{
    bool all = true;
    out << platform::format("%-6s %5s  %-20s %-16s %-6s %-9s %-9s %5s  %10s  %6s %6s %6s\n", "kind", "level", "name",
                            "vehicle", "steer", "result", "time left", "left", "collisions", "across", "along", "angle");
    for (auto kind : game::kVehicleTypes) {
        std::string error;
        const auto levels = loadLevelSet(levelFile(config.contentDir, kind), kind, error);
        VehicleCatalog catalog;
        try {
            catalog = scenes::loadVehicles(config.contentDir, kind);
        } catch (const std::exception& e) {
            error = e.what();
        }
        // A kind that cannot be loaded costs the whole check its success, yet the remaining kinds
        // are still played.
        if (!levels || catalog.vehicles.empty()) {
            out << error << "\n";
            all = false;
            continue;
        }
        for (int i = 0; i < static_cast<int>(levels->levels.size()); ++i) {
            // One counter covers both vehicle and control: with every control asked for, run 5 is
            // vehicle 5 / 3 = 1 with control 5 % 3 = 2, tilt. The 3 has to match the length of
            // kControls.
            for (int run = 0; run < static_cast<int>(catalog.vehicles.size()) * (everyControl ? 3 : 1); ++run) {
                const int v = everyControl ? run / 3 : run;
                AutoplayRequest request;
                request.kind = kind;
                request.level = i;
                request.vehicle = v;
                request.control = everyControl ? kControls[static_cast<std::size_t>(run % 3)] : verifyControl(i, v);
                // A new engine for each run, so game time, log and scenes start afresh and no run
                // depends on the one before.
                platform::Engine engine(config);
                prepared(engine, config);
                const AutoplayResult r = finishAutoplay(engine, startAutoplay(engine, request, true));
                out << verifyRow(r) << "\n";
                all = all && r.completed && r.collisions == 0;
                // Left only after the row is written, so the table shows which run was cut short.
                if (r.stopped) return false;
                // One picture per level, from its first run, taken while that run's engine still
                // exists. File numbers start at 1, so level 0 is saved as 01.
                if (!pictures.empty() && run == 0) {
                    const auto file = pictures / platform::format("%s-%02d.png", kindName(kind), i + 1);
                    if (!takeRoutePicture(engine, file)) {
                        out << "cannot write " << file.string() << "\n";
                        all = false;
                    }
                }
            }
        }
    }
    return all;
}

// Returns 0 when the run, or the whole table, succeeded and 1 when it did not; a single run that
// ended in an error returns 2.
int runAutopilotCommand(const AppOptions& options, platform::EngineConfig config, std::ostream& out)
{
    // One result line is the whole output; the engine's log shows only with --dev.
    config.logEcho = options.dev;
    // The player's own folder is used only when autoplay was asked for; otherwise the path is left
    // empty and the run counts as fresh.
    const bool keepProgress = !options.dataDir.empty() && options.autoplay;
    config.dataDir = keepProgress ? options.dataDir : std::filesystem::path();
    if (options.verifyLevels) {
        if (!options.pictures.empty()) {
            std::error_code ec;
            std::filesystem::create_directories(options.pictures, ec);
        }
        // Half the hardware threads unless a number is given: 8 threads make 4 jobs. The count may
        // be reported as 0 or 1, and the lower bound then still gives one job.
        const int jobs = options.jobs > 0 ? options.jobs : std::max(1, static_cast<int>(std::thread::hardware_concurrency()) / 2);
        HumanSelection selection;
        selection.sample = options.sample;
        selection.jobs = jobs;
        if (options.kindGiven) selection.only = scenes::kindFromName(options.kind);
        if (options.levelGiven) selection.onlyLevel = options.level;
        const bool all = options.human ? verifyHuman(config, out, selection)
                                       : verifyLevels(config, out, options.pictures, options.everyControl);
        stoppedNote(std::cerr);
        return all ? 0 : 1;
    }

    AutoplayRequest request;
    request.kind = scenes::kindFromName(options.kind).value_or(game::VehicleType::Car);
    request.level = options.level;
    request.vehicle = options.vehicle;
    request.control = controlFromName(options.control);
    if (options.human) request.human = HumanProfile{options.reaction, static_cast<std::uint32_t>(options.seed)};
    std::unique_ptr<platform::SavedStore> store;
    // The store is opened before the engine exists, so it needs a log of its own; warnings show
    // here even without --dev.
    platform::Log storeLog;
    storeLog.setEchoLevel(platform::LogLevel::Warning);
    if (keepProgress) {
        std::error_code ec;
        std::filesystem::create_directories(config.dataDir, ec);
        store = platform::SavedStore::open(config.dataDir / "progress.db", storeLog);
        // A folder in use by another copy leaves this run on a store in memory: it plays as a
        // new install and says that nothing it wins is kept.
        if (!store->persistent()) std::cerr << "velmora-parking: this run's progress is not saved\n";
    }
    const AutoplayResult result = runAutoplay(config, request, std::move(store));
    if (result.stopped) stoppedNote(std::cerr);
    // Errors go to the error stream with no result line, so the normal output holds a result only
    // for a run that was really played.
    if (!result.error.empty()) {
        std::cerr << "velmora-parking: " << result.error << "\n";
        return 2;
    }
    out << resultLine(result) << "\n";
    return result.completed ? 0 : 1;
}

} // namespace autopilot
