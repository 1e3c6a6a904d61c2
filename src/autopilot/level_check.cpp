/*
 * Proves one player's level file from the command line and, when importing, keeps a copy. The
 * steps run strictly in order: read the file, drive it, print the rows, give the verdict, and
 * import last, so a level that isn't proven is not copied.
 */
#include "autopilot/level_check.h"

#include <ostream>

#include "autopilot/level_proof.h"
#include "platform/stop_signals.h"
#include "platform/strings.h"
#include "scenes/player_levels.h"

namespace autopilot {

int runLevelCheckCommand(const scenes::AppOptions& options, platform::EngineConfig config, std::ostream& out, std::ostream& err)
{
    const bool import = !options.importLevel.empty();
    const auto file = import ? options.importLevel : options.checkLevel;
    config.logEcho = options.dev;
    const auto dataDir = config.dataDir;
    std::string error;
    const auto level = scenes::loadPlayerLevel(file, error);
    if (!level) {
        err << "velmora-parking: " << error << "\n";
        return 2;
    }
    out << verifyHeader() << "\n";
    const LevelProof proof = proveLevel(config, level->kind, level->level);
    for (const auto& run : proof.runs) out << verifyRow(run) << "\n";
    // Must come before the verdict: a proof cut short is not proven either and would otherwise be
    // reported as a refusal of the level.
    if (platform::stopSignalReceived()) {
        err << "velmora-parking: stopped before the level was proven\n";
        return 1;
    }
    if (!proof.proven) {
        // Without a recorded reason, the refusal points at the spawn position.
        const Refusal r = proof.refusal.value_or(Refusal{"not proven", level->level.spawn.position});
        out << platform::format("refused: %s, at (%.1f, %.1f)\n", r.reason.c_str(), r.where.x, r.where.y);
        return 1;
    }
    out << "proven: every vehicle of the kind parks in it\n";
    if (!import) return 0;
    const auto kept = scenes::importPlayerLevel(dataDir, *level, error);
    if (!kept) {
        err << "velmora-parking: " << error << "\n";
        return 2;
    }
    out << "imported: " << kept->string() << "\n";
    return 0;
}

} // namespace autopilot
