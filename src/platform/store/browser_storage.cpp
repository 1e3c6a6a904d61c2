/*
 * Trims the copies set aside beside a store file down to the newest set. A pass over the folder
 * groups matching names into sets and notes how recent each set is. Once the newest is chosen, a
 * second pass removes the rest and cuts oversized files, so nothing is deleted while the folder is
 * being listed.
 */
#include "platform/store/browser_storage.h"

#include <map>
#include <regex>
#include <string>
#include <system_error>
#include <vector>

#include "platform/log.h"
#include "platform/strings.h"

namespace platform {

namespace fs = std::filesystem;

bool boundAsideCopies(const fs::path& file, std::uintmax_t maxBytes, Log& log)
{
    const fs::path folder = file.has_parent_path() ? file.parent_path() : fs::path(".");
    const std::string name = file.filename().string();
    // "<name>.<what>-YYYYMMDD-HHMMSS[-N]" and its companions: one set aside each time.
    const std::regex aside(std::regex_replace(name, std::regex(R"([.^$|()\[\]{}*+?\\])"), R"(\$&)") +
                           R"(\.[a-z-]+-\d{8}-\d{6}(-\d+)?)");
    std::map<std::string, std::vector<fs::path>> sets;
    std::map<std::string, fs::file_time_type> times;
    std::error_code ec;
    for (fs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
        std::string entry = it->path().filename().string();
        std::string set = entry;
        // A copy's -wal and -shm belong to its set: a name ending in 120000-wal is filed under the
        // one ending in 120000, so they are kept or removed together.
        for (const char* suffix : {"-wal", "-shm"})
            if (set.size() > 4 && set.compare(set.size() - 4, 4, suffix) == 0) set.resize(set.size() - 4);
        if (!std::regex_match(set, aside)) continue;
        sets[set].push_back(it->path());
        std::error_code timeError;
        const auto time = fs::last_write_time(it->path(), timeError);
        // A set is as recent as its latest file, so a log written after its database counts.
        if (!timeError && (!times.count(set) || time > times[set])) times[set] = time;
    }
    if (sets.empty()) return false;
    std::string newest = sets.begin()->first;
    // On equal times the name later in sort order wins, whatever order the folder listed them in.
    for (const auto& [set, paths] : sets)
        if (times[set] > times[newest] || (times[set] == times[newest] && set > newest)) newest = set;

    bool changed = false;
    for (const auto& [set, paths] : sets) {
        for (const fs::path& path : paths) {
            std::error_code fileError;
            const fs::file_status status = fs::symlink_status(path, fileError);
            // symlink_status does not follow links, so a link or a folder bearing the newest set's
            // name is removed, not kept.
            if (set != newest || !fs::is_regular_file(status)) {
                changed |= fs::remove_all(path, fileError) > 0;
                continue;
            }
            if (const auto size = fs::file_size(path, fileError); !fileError && size > maxBytes) {
                // Keeps the first maxBytes: with a limit of 1 MiB, a 3 MiB copy loses its last 2
                // MiB.
                fs::resize_file(path, maxBytes, fileError);
                changed |= !fileError;
            }
        }
    }
    if (changed)
        log.info(format("saved store: of the copies set aside beside %s the browser keeps only %s, at most %ju KiB a file",
                        file.string().c_str(), newest.c_str(), maxBytes / 1024));
    return changed;
}

} // namespace platform
