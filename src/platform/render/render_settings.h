#pragma once

#include <array>
#include <string>

#include "platform/math.h"
#include "platform/render/material.h"

namespace platform {

/// Scene-wide look: fog, sky and ambient light.
struct RenderSettings {
    bool fog = true;
    Color fogColor{0.87f, 0.97f, 1.0f, 1.0f};
    float fogStart = 80.0f;
    float fogEnd = 400.0f;
    Color ambientLight{0.45f, 0.47f, 0.5f, 1.0f};
    /// Sky: the material's colour is the horizon, its vector "_Top" the zenith; a float
    /// "_AmbientScale" sets how much ambient light it gives (else from its brightness).
    /// With fog on, the horizon takes the fog colour.
    MaterialPtr skybox;
    bool night = false;
};

/// The six quality levels and what each changes.
struct QualityLevel {
    const char* name;
    int msaaSamples;
    float shadowDistance; // 0: no shadows
    float drawDistanceScale;
};

class QualitySettings {
public:
    static constexpr std::array<QualityLevel, 6> kLevels{{
        {"Fastest", 0, 0.0f, 0.5f},
        {"Fast", 0, 0.0f, 0.7f},
        {"Simple", 2, 30.0f, 0.85f},
        {"Good", 2, 60.0f, 1.0f},
        {"Beautiful", 4, 90.0f, 1.0f},
        {"Fantastic", 4, 120.0f, 1.0f},
    }};

    int level() const { return mLevel; }
    /// Out-of-range values are clamped to the table.
    void setLevel(int level) { mLevel = level < 0 ? 0 : (level > 5 ? 5 : level); }
    const QualityLevel& current() const { return kLevels[static_cast<std::size_t>(mLevel)]; }
    static std::string name(int level) { return level >= 0 && level < 6 ? kLevels[static_cast<std::size_t>(level)].name : ""; }

private:
    int mLevel = 3;
};

} // namespace platform
