/*
 * Keeps a player's own levels as single JSON files on disk, proven ones in one folder and drafts
 * in a subfolder of it. Reading goes from a size-limited file read into parsePlayerLevel, which
 * runs the common level loader and then adds the limits special to these files; listing repeats
 * that for both folders. Saving and importing both ready the folder, derive a file name from the
 * level's name and write atomically, but a save overwrites that name while an import looks for a
 * free one. Nothing is held between calls, and failures come back as text in the caller's string.
 */
#include "scenes/player_levels.h"

#include <algorithm>

#include <nlohmann/json.hpp>

#include "platform/atomic_file.h"
#include "scenes/level_writer.h"
#include "scenes/share_code.h"

namespace scenes {

namespace {

constexpr std::size_t kMostFileBytes = 1024 * 1024;
// Counted in bytes, so a name with multi-byte UTF-8 characters reaches the limit with fewer than
// 60 of them.
constexpr std::size_t kMostNameBytes = 60;
constexpr std::size_t kMostFileName = 40;

// A view, not a copy: the string must outlive the span.
std::span<const std::uint8_t> bytesOf(const std::string& s)
{
    return {reinterpret_cast<const std::uint8_t*>(s.data()), s.size()};
}

bool isLevelFile(const std::filesystem::directory_entry& e)
{
    // With an error code, an entry that vanishes meanwhile counts as no level file instead of
    // throwing. is_regular_file follows links, hence the separate link test.
    std::error_code ec;
    return e.path().extension() == ".json" && e.is_regular_file(ec) && !e.is_symlink(ec);
}

} // namespace

std::filesystem::path myLevelsFolder(const std::filesystem::path& dataDir) { return dataDir / "my-levels"; }
std::filesystem::path draftsFolder(const std::filesystem::path& dataDir) { return myLevelsFolder(dataDir) / "drafts"; }
// The ".ghost" extension keeps these files out of listPlayerLevels, which takes only ".json" from
// the same folder.
std::filesystem::path playerGhostPath(const std::filesystem::path& dataDir, const std::string& id)
{
    return myLevelsFolder(dataDir) / (id + ".ghost");
}

// Each run of other characters becomes one '-', with none at either end: "My Level #2!" gives
// "my-level-2". Only ASCII letters and digits are kept, so a name without any gives "level", and
// different names can give the same file name.
std::string levelFileName(const std::string& name)
{
    std::string out;
    for (char c : name) {
        if (out.size() >= kMostFileName) break;
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
        const bool keep = (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9');
        if (keep) out.push_back(c);
        else if (!out.empty() && out.back() != '-') out.push_back('-');
    }
    while (!out.empty() && out.back() == '-') out.pop_back();
    return out.empty() ? "level" : out;
}

std::optional<PlayerLevel> parsePlayerLevel(const std::string& text, const std::string& sourceName, std::string& error)
{
    // The kind the file names picks the loader's kind; anything else is the loader's to refuse.
    game::VehicleType kind = game::VehicleType::Car;
    // The text is parsed twice: here only to learn the kind, which parseLevelSet has to be told.
    try {
        const auto root = nlohmann::json::parse(text);
        if (root.is_object() && root.contains("kind") && root["kind"].is_string())
            for (auto k : game::kVehicleTypes)
                if (root["kind"].get<std::string>() == game::kindPrefix(k)) kind = k;
    } catch (const nlohmann::json::exception&) {
        // parseLevelSet reports it with the line.
    }
    auto set = parseLevelSet(text, sourceName, kind, error);
    if (!set) return std::nullopt;
    // Refuses an empty list as well as several levels, so front() below has an element to return.
    if (set->levels.size() != 1) {
        error = sourceName + ": field 'levels': a player's level file holds one level, not " + std::to_string(set->levels.size());
        return std::nullopt;
    }
    PlayerLevel out;
    out.kind = kind;
    out.level = set->levels.front();
    if (out.level.name.size() > kMostNameBytes) {
        error = sourceName + ": level 0: field 'name': needs at most " + std::to_string(kMostNameBytes) + " bytes";
        return std::nullopt;
    }
    // Overrides whatever coins the file states. This comes before levelId, so the id is taken from
    // the level exactly as it is returned.
    out.level.coins = std::array<int, 4>{0, 0, 0, 0};
    out.id = levelId(kind, out.level);
    return out;
}

std::optional<PlayerLevel> loadPlayerLevel(const std::filesystem::path& file, std::string& error)
{
    std::string why;
    const auto bytes = platform::readSmallFile(file, kMostFileBytes, why);
    if (!bytes) {
        error = file.string() + ": " + why;
        return std::nullopt;
    }
    auto level = parsePlayerLevel(std::string(bytes->begin(), bytes->end()), file.string(), error);
    // parsePlayerLevel knows no path, so the file is filled in here; importPlayerLevel reads from
    // it again.
    if (level) level->file = file;
    return level;
}

std::vector<PlayerLevel> listPlayerLevels(const std::filesystem::path& dataDir, std::vector<std::string>& problems)
{
    std::vector<PlayerLevel> out;
    for (bool draft : {false, true}) {
        const auto folder = draft ? draftsFolder(dataDir) : myLevelsFolder(dataDir);
        std::error_code ec;
        // A missing folder, as before the first save, means no levels and is not reported as a
        // problem.
        if (std::filesystem::is_symlink(folder, ec) || !std::filesystem::is_directory(folder, ec)) continue;
        std::vector<std::filesystem::path> files;
        for (const auto& e : std::filesystem::directory_iterator(folder, ec))
            if (isLevelFile(e)) files.push_back(e.path());
        // A directory iterator promises no order; sorting keeps the list the same from call to
        // call.
        std::sort(files.begin(), files.end());
        for (const auto& f : files) {
            std::string error;
            if (auto level = loadPlayerLevel(f, error)) {
                // Whether a level is a draft follows from its folder alone, not from anything in
                // the file.
                level->draft = draft;
                out.push_back(std::move(*level));
            } else {
                problems.push_back(error);
            }
        }
    }
    return out;
}

namespace {

/// The folder, made if missing; a link in its place is refused, never followed.
bool folderReady(const std::filesystem::path& folder, std::string& error)
{
    std::error_code ec;
    // The parent is tested too, so readying drafts/ also covers my-levels/. The tests come before
    // create_directories, which would go through a link.
    for (const auto& f : {folder.parent_path(), folder}) {
        if (std::filesystem::is_symlink(f, ec)) {
            error = f.string() + " is a link, not a folder of the game";
            return false;
        }
    }
    // create_directories also returns false when the folder already exists, so success is judged
    // by is_directory afterwards.
    std::filesystem::create_directories(folder, ec);
    if (!std::filesystem::is_directory(folder, ec)) {
        error = "cannot make the folder " + folder.string();
        return false;
    }
    return true;
}

} // namespace

std::optional<std::filesystem::path> savePlayerLevel(const std::filesystem::path& dataDir, game::VehicleType kind,
                                                     const LevelData& level, bool proven, std::string& error)
{
    const auto folder = proven ? myLevelsFolder(dataDir) : draftsFolder(dataDir);
    if (!folderReady(folder, error)) return std::nullopt;
    // Names that reduce to the same file name share a file: saving "hill-1" replaces an earlier
    // "Hill 1" in the same folder.
    const std::string name = levelFileName(level.name) + ".json";
    const auto file = folder / name;
    const std::string text = levelFileText(kind, sharedForm(kind, level));
    if (!platform::writeFileAtomically(file, bytesOf(text), error)) return std::nullopt;
    // The draft goes only after the proven file is written, so a failed write loses nothing. It is
    // found by file name, so a draft saved under an earlier name stays. Having no draft to remove
    // is no error.
    if (proven) {
        std::error_code ec;
        const auto draft = draftsFolder(dataDir) / name;
        if (!std::filesystem::is_symlink(draftsFolder(dataDir), ec)) std::filesystem::remove(draft, ec);
    }
    return file;
}

std::optional<std::filesystem::path> importPlayerLevel(const std::filesystem::path& dataDir, const PlayerLevel& level,
                                                       std::string& error)
{
    const auto folder = myLevelsFolder(dataDir);
    if (!folderReady(folder, error)) return std::nullopt;
    std::string why;
    // The source file's own bytes are copied, not the parsed level written out anew, so the stored
    // file matches what was imported.
    const auto bytes = platform::readSmallFile(level.file, kMostFileBytes, why);
    if (!bytes) {
        error = level.file.string() + ": " + why;
        return std::nullopt;
    }
    const std::string stem = levelFileName(level.level.name);
    // For the stem "hill" this tries hill.json, then hill-2.json, hill-3.json and so on up to
    // hill-999.json.
    for (int n = 1; n < 1000; ++n) {
        const auto file = folder / (stem + (n == 1 ? "" : "-" + std::to_string(n)) + ".json");
        std::error_code ec;
        // symlink_status looks at the entry itself, so even a link that leads nowhere counts as a
        // taken name.
        if (std::filesystem::exists(std::filesystem::symlink_status(file, ec))) {
            // The same level imported again keeps its one file.
            std::string ignored;
            // Sameness is judged by id, not by bytes. A file that fails to load counts as another
            // level, and the next number is tried.
            if (auto kept = loadPlayerLevel(file, ignored); kept && kept->id == level.id) return file;
            continue;
        }
        if (!platform::writeFileAtomically(file, *bytes, error)) return std::nullopt;
        return file;
    }
    error = "my-levels holds too many levels called '" + stem + "'";
    return std::nullopt;
}

bool removePlayerLevel(const std::filesystem::path& dataDir, const std::filesystem::path& file, std::string& error)
{
    const auto parent = file.parent_path();
    std::error_code ec;
    // equivalent compares the folders themselves, not their spelling, so a relative path to the
    // same folder passes. A folder that does not exist gives false rather than an exception.
    const bool ours = file.extension() == ".json" &&
                      (std::filesystem::equivalent(parent, myLevelsFolder(dataDir), ec) ||
                       std::filesystem::equivalent(parent, draftsFolder(dataDir), ec));
    if (!ours) {
        error = file.string() + " is not a player's level of this data folder";
        return false;
    }
    // remove also returns false when the file is already gone, so deleting twice reports an error
    // the second time.
    if (!std::filesystem::remove(file, ec)) {
        error = "cannot delete " + file.string();
        return false;
    }
    return true;
}

} // namespace scenes
