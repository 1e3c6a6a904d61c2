/*
 * Turns settings JSON into the fields of Settings and passes the resulting links to the
 * application. load() hands the file's text to parse(), which replaces the fields it can read and
 * logs the ones it cannot. applySettings() builds the links from the values held at that moment,
 * so a later change needs another call.
 */
#include "platform/settings.h"

#include <fstream>
#include <sstream>

#include <nlohmann/json.hpp>

#include "platform/engine.h"
#include "platform/log.h"

namespace platform {

namespace {
template <typename T>
bool readField(const nlohmann::json& j, const char* key, T& out, const std::string& source, Log& log)
{
    auto it = j.find(key);
    if (it == j.end()) return true;
    try {
        // get() throws before the assignment, so a wrong type leaves the field as it was:
        // "devMode": 1 logs an error and does not touch devMode.
        out = it->get<T>();
        return true;
    } catch (const nlohmann::json::exception&) {
        log.error(source + ": field '" + key + "' has the wrong type; keeping the default");
        return false;
    }
}
} // namespace

bool Settings::parse(const std::string& text, const std::string& source, Log& log)
{
    nlohmann::json j;
    try {
        j = nlohmann::json::parse(text);
    } catch (const nlohmann::json::exception& e) {
        log.error(source + ": not valid JSON (" + e.what() + "); using default settings");
        return false;
    }
    // find() on an array or a number simply finds no key, so without this check [] would pass as a
    // file that sets nothing.
    if (!j.is_object()) {
        log.error(source + ": expected an object at the top; using default settings");
        return false;
    }
    bool ok = true;
    // &= does not short-circuit as && would, so one bad field does not stop the later ones from
    // being read.
    ok &= readField(j, "adAppId", adAppId, source, log);
    ok &= readField(j, "bannerUnitId", bannerUnitId, source, log);
    ok &= readField(j, "interstitialUnitId", interstitialUnitId, source, log);
    ok &= readField(j, "rewardedUnitId", rewardedUnitId, source, log);
    ok &= readField(j, "packageId", packageId, source, log);
    ok &= readField(j, "storeUrlPrefix", storeUrlPrefix, source, log);
    ok &= readField(j, "channelUrl", channelUrl, source, log);
    ok &= readField(j, "adLatencySeconds", adLatencySeconds, source, log);
    ok &= readField(j, "adFillRate", adFillRate, source, log);
    ok &= readField(j, "analyticsStatus", analyticsStatus, source, log);
    ok &= readField(j, "devMode", devMode, source, log);
    // A negative latency becomes 0 with no log line and no effect on the result; a fill rate of
    // 1.5 becomes 1, is logged and makes parse() return false.
    if (adLatencySeconds < 0.0) adLatencySeconds = 0.0;
    if (!(adFillRate >= 0.0 && adFillRate <= 1.0)) {
        log.error(source + ": field 'adFillRate' must be between 0 and 1; using 1");
        adFillRate = 1.0;
        ok = false;
    }
    return ok;
}

bool Settings::load(const std::filesystem::path& file, Log& log)
{
    std::ifstream in(file);
    if (!in) {
        log.warning("settings: " + file.string() + " not found; using default settings");
        return false;
    }
    std::stringstream buffer;
    buffer << in.rdbuf();
    return parse(buffer.str(), file.string(), log);
}

std::vector<std::string> Settings::links() const
{
    std::vector<std::string> out;
    // Without a package id the store address would be the bare prefix, so it is left out.
    if (!packageId.empty()) out.push_back(storeUrl());
    if (!channelUrl.empty()) out.push_back(channelUrl);
    return out;
}

void applySettings(Engine& engine) { engine.app().setAllowedUrls(engine.settings().links()); }

} // namespace platform
