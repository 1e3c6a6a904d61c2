#pragma once

#include <algorithm>
#include <array>
#include <cmath>
#include <limits>
#include <string_view>

namespace game {

/// Many saved flags hold 3 for "yes" (owned, done, night); anything else, absent included, is "no".
inline constexpr int kYes = 3;

/// "Loaded" alternates between kYes (the first pass of a level's double load asked for the
/// reload) and this (the second pass went on).
inline constexpr int kLoadedSecondPass = 7;

/// "adtypee": what the ad manager does when the next interstitial closes.
enum class AdType {
    LoadLevel = 1,  // the garage confirmed a vehicle: load the level scene
    Continue = 2,   // the level-complete panel's Continue: reload the level scene
    Retry = 3,      // the level-end panels' Retry: reload
    PauseRetry = 4, // the pause panel's Retry: reload
};

/// "Controll": how the vehicle is steered.
enum class ControlMode { Arrows = 0, SteeringWheel = 1, Tilt = 2 };

/// "Mapstyle": the map chosen last; nothing reads it back.
enum class MapStyle { New = 0, Old = 1 };

/// The number a named value is saved as.
constexpr int saved(AdType type) { return static_cast<int>(type); }
constexpr int saved(ControlMode mode) { return static_cast<int>(mode); }
constexpr int saved(MapStyle style) { return static_cast<int>(style); }

/// One screen size the settings offer; "Resolution" saves its height.
struct ScreenResolution {
    int height = 0; // pixels; the saved value
    int width = 0;  // pixels, 16:9 of the height (506 is the nearest to 900 wide)
    std::string_view label;
};

inline constexpr std::array<ScreenResolution, 3> kResolutions{{
    {506, 900, "506"},
    {720, 1280, "720P"},
    {1080, 1920, "1080P"},
}};

/// What the settings save when they find no resolution saved.
inline constexpr int kDefaultResolution = 1080;

/// The offered resolution of this saved height; null for any other value.
constexpr const ScreenResolution* findResolution(int height)
{
    for (const ScreenResolution& r : kResolutions)
        if (r.height == height) return &r;
    return nullptr;
}

/// A saved best-time part as the game shows and compares it: a value no version writes (NaN,
/// infinity: a hand-edited or damaged store) reads as 0, a level never completed.
inline float savedTime(float value) { return std::isfinite(value) ? value : 0.0f; }

/// A coin balance plus `amount`, held at the ends of the int range rather than wrapping round.
inline int addCoins(int balance, int amount)
{
    const long long sum = static_cast<long long>(balance) + amount;
    return static_cast<int>(std::clamp<long long>(sum, std::numeric_limits<int>::min(), std::numeric_limits<int>::max()));
}

} // namespace game
