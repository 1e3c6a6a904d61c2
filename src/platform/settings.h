#pragma once

#include <filesystem>
#include <string>
#include <vector>

namespace platform {

class Engine;
class Log;

/// The game's settings file (data/settings.json): ad network ids, store and channel links,
/// simulated ad network behaviour, developer mode.
struct Settings {
    std::string adAppId;
    std::string bannerUnitId;
    std::string interstitialUnitId;
    std::string rewardedUnitId;
    std::string packageId = "com.velmora.parking";
    std::string storeUrlPrefix = "market://details?id=";
    std::string channelUrl;
    double adLatencySeconds = 0.5;
    double adFillRate = 1.0;
    std::string analyticsStatus = "available";
    bool devMode = false;

    std::string storeUrl() const { return storeUrlPrefix + packageId; }
    /// The addresses the game may open: the store page and the channel (when set).
    std::vector<std::string> links() const;

    /// Reads the file; a missing file keeps the defaults, a bad one logs the field and keeps
    /// the defaults of what it could not read. False on any error.
    bool load(const std::filesystem::path& file, Log& log);
    bool parse(const std::string& text, const std::string& sourceName, Log& log);
};

/// Puts the engine's settings into effect: the links become the only addresses the
/// application opens. Call after loading the settings, before the first scene.
void applySettings(Engine& engine);

} // namespace platform
