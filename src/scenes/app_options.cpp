/*
 * Turns the argument list into an AppOptions in one left-to-right pass, then checks the
 * combinations; it also picks the default data and content folders. A malformed value stops the
 * pass at once with a one-line error. Rules that span several options wait until the whole list is
 * read, so the order on the command line does not matter to them. A repeated option with a value
 * overwrites the earlier one. The folder functions ask the environment first and then fall back to
 * fixed places.
 */
#include "scenes/app_options.h"

#include <algorithm>
#include <cstdlib>

#include "scenes/registry.h"

namespace scenes {

namespace {
// Accepts s only when std::stoi uses up every character: "12" gives 12, while "12px" stops after
// two characters and fails. stoi skips leading white space and takes a sign, so " 7" and "+7"
// pass. out is written only on success.
bool parseInt(const std::string& s, int& out)
{
    try {
        std::size_t used = 0;
        const int v = std::stoi(s, &used);
        if (used != s.size()) return false;
        out = v;
        return true;
    } catch (...) {
        // stoi throws both for text without a number and for a number outside int; either becomes
        // a plain refusal.
        return false;
    }
}

// Needs exactly four whole numbers from 0 to maxInset, and leaves out untouched unless all four
// are good.
bool parseInsets(const std::string& s, int maxInset, platform::SafeInsets& out)
{
    int sides[4];
    std::size_t from = 0;
    for (int i = 0; i < 4; ++i) {
        // The last side runs to the end of the text, so a fifth number spoils it: "0,44,0,34,9"
        // leaves "34,9", which parseInt refuses. A trailing comma leaves an empty last piece,
        // refused as well.
        const std::size_t comma = i < 3 ? s.find(',', from) : s.size();
        if (comma == std::string::npos || !parseInt(s.substr(from, comma - from), sides[i]) || sides[i] < 0 ||
            sides[i] > maxInset)
            return false;
        from = comma + 1;
    }
    out = {sides[0], sides[1], sides[2], sides[3]};
    return true;
}

std::string joined(const std::vector<std::string>& names)
{
    std::string out;
    for (const auto& n : names) out += (out.empty() ? "'" : ", '") + n + "'";
    return out;
}

/// Checks what the options name before anything is created or opened: a run refused for one
/// option leaves no folder or file behind.
bool checkOptions(const AppOptions& o, std::string& error)
{
    // The scene is checked even when --scene was not given, so the default name has to be
    // registered too.
    const auto names = sceneNames();
    if (std::find(names.begin(), names.end(), o.scene) == names.end()) {
        error = "option --scene takes one of " + joined(names) + ", not '" + o.scene + "'";
        return false;
    }
    if (o.everyControl && !o.verifyLevels) {
        error = "option --every-control goes with --verify-levels";
        return false;
    }
    if (o.human && !o.verifyLevels && !o.autoplay) {
        error = "option --human goes with --verify-levels or --autoplay";
        return false;
    }
    // The parser takes --jobs only from 1 up, so a value above 0 means the option was given.
    if (o.jobs > 0 && !o.human) {
        error = "option --jobs goes with --verify-levels --human";
        return false;
    }
    if (o.sample && !(o.human && o.verifyLevels)) {
        error = "option --sample goes with --verify-levels --human";
        return false;
    }
    // With an error code, exists and is_directory answer false on a failed lookup instead of
    // throwing. A data folder that does not exist yet passes.
    std::error_code ec;
    if (!o.dataDir.empty() && std::filesystem::exists(o.dataDir, ec) && !std::filesystem::is_directory(o.dataDir, ec)) {
        error = "option --data-dir needs a folder, and '" + o.dataDir.string() + "' is a file";
        return false;
    }
    if (!o.screenshot.empty()) {
        const std::filesystem::path folder = std::filesystem::path(o.screenshot).parent_path();
        // A bare file name has an empty parent path and means the current folder, so it passes.
        if (!folder.empty() && !std::filesystem::is_directory(folder, ec)) {
            error = "option --screenshot: the folder '" + folder.string() + "' does not exist";
            return false;
        }
    }
    return true;
}
} // namespace

std::string usage()
{
    return "usage: velmora-parking [--headless] [--scene NAME] [--frames N] [--data-dir DIR] [--dev]\n"
           "                       [--screenshot FILE] [--size WxH] [--safe-area L,T,R,B] [--windowed] [--content-dir DIR]\n"
           "                       [--autopilot] [--help] [--version]\n"
           "       velmora-parking --headless --autoplay --kind car|bus|truck --level N [--vehicle N]\n"
           "                       [--control arrows|wheel|tilt] [--human [--reaction S] [--seed N]]\n"
           "       velmora-parking --headless --verify-levels [--every-control] [--pictures DIR]\n"
           "       velmora-parking --headless --verify-levels --human [--sample] [--jobs N] [--kind K [--level N]]\n";
}

std::optional<AppOptions> parseOptions(const std::vector<std::string>& args, std::string& error)
{
    AppOptions o;
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        // Takes the argument after the option and moves i onto it, so the loop does not read it
        // again as an option. The next argument is taken whatever it looks like, even with leading
        // dashes.
        auto value = [&](std::string& out) {
            if (i + 1 >= args.size()) {
                error = "option " + a + " needs a value";
                return false;
            }
            out = args[++i];
            // An empty text is a mistake (an unset shell variable), never "the default".
            if (out.empty()) {
                error = "option " + a + " needs a value, not an empty text";
                return false;
            }
            return true;
        };
        // A number below min has already been stored in out when it is refused; that does no harm,
        // because the callers then return nullopt and drop o.
        auto intValue = [&](int& out, int min) {
            std::string s;
            if (!value(s)) return false;
            if (!parseInt(s, out) || out < min) {
                error = "option " + a + " needs a whole number" + (min > 0 ? " of at least " + std::to_string(min) : " of 0 or more") + ", not '" + s + "'";
                return false;
            }
            return true;
        };
        std::string s;
        if (a == "--headless") o.headless = true;
        else if (a == "--help" || a == "-h") o.help = true;
        else if (a == "--version") o.version = true;
        else if (a == "--dev") o.dev = true;
        else if (a == "--windowed") o.windowed = true;
        else if (a == "--autoplay") o.autoplay = true;
        else if (a == "--autopilot") o.autopilot = true;
        else if (a == "--verify-levels") o.verifyLevels = true;
        else if (a == "--every-control") o.everyControl = true;
        else if (a == "--human") o.human = true;
        else if (a == "--sample") o.sample = true;
        else if (a == "--jobs") {
            if (!intValue(o.jobs, 1)) return std::nullopt;
        } else if (a == "--seed") {
            if (!intValue(o.seed, 0)) return std::nullopt;
        } else if (a == "--reaction") {
            if (!value(s)) return std::nullopt;
            char* end = nullptr;
            const double r = std::strtod(s.c_str(), &end);
            // end at the start means no number was read, and a character left at end means text
            // after it. The range is a negated test so that "nan", which strtod accepts and which
            // fails both comparisons, is refused too.
            if (end == s.c_str() || *end != '\0' || !(r >= 0.0 && r <= 2.0)) {
                error = "option --reaction needs seconds from 0 to 2, not '" + s + "'";
                return std::nullopt;
            }
            o.reaction = static_cast<float>(r);
        }
        else if (a == "--scene") {
            if (!value(o.scene)) return std::nullopt;
            // Tells an explicit "--scene Splash" from the default of the same name.
            o.sceneGiven = true;
        } else if (a == "--frames") {
            if (!intValue(o.frames, 1)) return std::nullopt;
        } else if (a == "--level") {
            if (!intValue(o.level, 0)) return std::nullopt;
            o.levelGiven = true;
        } else if (a == "--vehicle") {
            if (!intValue(o.vehicle, 0)) return std::nullopt;
        } else if (a == "--size") {
            // Pictures of the gallery at a phone's or a tablet's shape.
            constexpr int kMinSide = 64, kMaxSide = 4096;
            if (!value(s)) return std::nullopt;
            const auto x = s.find('x');
            // "640x360" splits at the first x into 640 and 360; a second x would end up in the
            // height text and make parseInt fail.
            if (x == std::string::npos || !parseInt(s.substr(0, x), o.width) || !parseInt(s.substr(x + 1), o.height) ||
                o.width < kMinSide || o.height < kMinSide || o.width > kMaxSide || o.height > kMaxSide) {
                error = "option --size needs WIDTHxHEIGHT, each 64 to 4096 pixels, not '" + s + "'";
                return std::nullopt;
            }
        } else if (a == "--safe-area") {
            // Pixels a notch or a system bar covers at the left, top, right and bottom edges.
            constexpr int kMaxInset = 1024;
            if (!value(s) || !parseInsets(s, kMaxInset, o.safeArea)) {
                // When the text was missing or empty, value has written its own message, and that
                // one is kept. This relies on error being empty when parseOptions is called.
                if (error.empty())
                    error = "option --safe-area needs LEFT,TOP,RIGHT,BOTTOM, each 0 to " + std::to_string(kMaxInset) +
                            " pixels, not '" + s + "'";
                return std::nullopt;
            }
        } else if (a == "--data-dir") {
            if (!value(s)) return std::nullopt;
            o.dataDir = s;
        } else if (a == "--content-dir") {
            if (!value(s)) return std::nullopt;
            o.contentDir = s;
        } else if (a == "--screenshot") {
            if (!value(o.screenshot)) return std::nullopt;
        } else if (a == "--control") {
            if (!value(o.control)) return std::nullopt;
            // As value refuses an empty text, control stays empty only when the option was not
            // given.
            if (o.control != "arrows" && o.control != "wheel" && o.control != "tilt") {
                error = "option --control takes arrows, wheel or tilt, not '" + o.control + "'";
                return std::nullopt;
            }
        } else if (a == "--pictures") {
            if (!value(s)) return std::nullopt;
            o.pictures = s;
        } else if (a == "--kind") {
            if (!value(o.kind)) return std::nullopt;
            o.kindGiven = true;
            if (o.kind != "car" && o.kind != "bus" && o.kind != "truck") {
                error = "option --kind takes car, bus or truck, not '" + o.kind + "'";
                return std::nullopt;
            }
        } else {
            error = "unknown option '" + a + "' (see --help)";
            return std::nullopt;
        }
    }
    if (!checkOptions(o, error)) return std::nullopt;
    return o;
}

std::filesystem::path defaultDataDir()
{
    // A variable that is set but empty counts as unset; the null test has to come before the
    // dereference.
    if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && *xdg) return std::filesystem::path(xdg) / "velmora-parking";
    if (const char* home = std::getenv("HOME"); home && *home)
        return std::filesystem::path(home) / ".local" / "share" / "velmora-parking";
    return std::filesystem::path(".") / "velmora-parking-data";
}

std::filesystem::path defaultContentDir(const std::filesystem::path& executable)
{
    // This folder is returned as given, without looking for settings.json in it.
    if (const char* env = std::getenv("VELMORA_DATA_DIR"); env && *env) return env;
    std::error_code ec;
    // Resolving links first means that an executable started through a symbolic link looks beside
    // its real file.
    const auto beside = std::filesystem::weakly_canonical(executable, ec).parent_path() / "data";
    // The result of weakly_canonical is tested first, because exists then reuses ec.
    if (!ec && std::filesystem::exists(beside / "settings.json", ec)) return beside;
    return VELMORA_SOURCE_DATA_DIR;
}

} // namespace scenes
