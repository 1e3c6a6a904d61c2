#pragma once

#include <string>

namespace platform {

/// Size of a banner in density-independent pixels.
struct AdSize {
    int width = 320;
    int height = 50;
    /// The standard banner.
    static constexpr AdSize banner() { return {320, 50}; }
};

enum class AdPosition { Top, Bottom };

/// What a load asks for. The house network takes no options; it exists so that the game's
/// calls read as they would against a device SDK.
struct AdRequest {};

/// Why a load or a show failed.
struct AdError {
    int code = 0;
    std::string message;
};

/// Sent with loaded, opening and closed events, which carry nothing.
struct AdEventArgs {};

/// Sent when the player has watched a rewarded ad long enough.
struct Reward {
    double amount = 0.0;
    std::string type;
};

struct InitializationStatus {
    std::string appId;
    bool ready = true;
};

namespace ad_errors {
inline constexpr int kInternal = 0;
inline constexpr int kNoFill = 3;
inline constexpr int kNotReady = 4;
} // namespace ad_errors

} // namespace platform
