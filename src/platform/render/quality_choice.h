#pragma once

#include <array>

namespace platform {

/// What a level frame costs at the three levels the settings offer, in full-screen fill passes
/// at the same resolution (render_bench's `x_fill_pass` at 720p, the dearest of two and four
/// rasteriser threads, standing or driving, rounded up). Keep in step with docs/PERFORMANCE.md
/// when the renderer changes.
struct QualityCost {
    int level;
    double fillPasses;
};
inline constexpr std::array<QualityCost, 3> kQualityCosts{{{0, 3.5}, {3, 4.5}, {5, 7.5}}};

/// Frame budget of the first start: 60 frames a second on a GPU; 30 on a software rasteriser,
/// which holds 60 at no level with a level on screen, and where a steady 30 at a better look
/// beats "Fastest" missing 60 anyway.
inline constexpr double kGpuFrameBudgetMs = 1000.0 / 60.0;
inline constexpr double kSoftwareFrameBudgetMs = 1000.0 / 30.0;

/// The engine's starting quality level: the highest of kQualityCosts whose expected frame
/// (its cost × `fillPassMs`, the measured full-screen pass at the window's size) fits the
/// budget; "Fastest" when none does or the pass could not be measured (negative).
int chooseStartQuality(double fillPassMs, bool software);

} // namespace platform
