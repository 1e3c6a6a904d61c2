#pragma once

#include <optional>

namespace game {

/// What each offered quality level sets (distances in metres).
struct QualityDistances {
    float farClip;
    float heightmapPixelError;
    float basemapDistance;
    float treeDistance;
    float detailObjectDistance;
};

/// The values of saved quality 0, 3 and 5; nullopt for any other level.
inline std::optional<QualityDistances> qualityDistances(int quality)
{
    switch (quality) {
    case 0: return QualityDistances{150.0f, 50.0f, 100.0f, 90.0f, 0.0f};
    case 3: return QualityDistances{300.0f, 25.0f, 300.0f, 130.0f, 60.0f};
    case 5: return QualityDistances{600.0f, 5.0f, 700.0f, 266.0f, 100.0f};
    default: return std::nullopt;
    }
}

} // namespace game
