#pragma once

#include <string>

namespace platform::gl::shaders {

// Lit, instanced scene geometry: hemisphere ambient, one sun with an optional shadow map,
// up to kMaxLights point and spot lights, emission, linear fog. Colours are treated as sRGB
// and lit in linear space.
inline constexpr int kMaxLights = 16;

/// The version line (and precisions) of this target, put before every shader body.
extern const char* const kVertexPrelude;
extern const char* const kFragmentPrelude;

extern const char* const kSceneVertex;
extern const char* const kSceneFragment;

/// What one build of the scene shaders contains. A software rasteriser pays for every branch
/// on every pixel, so each material and quality level gets a program with only what it uses.
struct SceneVariant {
    int shadowTaps = 0; // 0, 1 or 4
    int lights = 0;     // point and spot lights summed, a fixed count; -1: as many as uLightCount says
    bool textured = false;
    bool unlit = false;
    bool reflect = false;
    bool fog = false;
    bool glow = false; // emission, or a glow of the material's own colour
    bool mask = false; // emission where the texture's alpha is 0 (textured only)
    int key() const;
    std::string defines() const;
};

extern const char* const kShadowVertex;
extern const char* const kShadowFragment;
extern const char* const kSkyVertex;
extern const char* const kSkyFragment; // STARS 1: the night sky, 0: the sun
extern const char* const kUiVertex;
extern const char* const kUiFragment;
extern const char* const kUiCompositeVertex;
extern const char* const kUiCompositeFragment;
extern const char* const kUpscaleVertex;
extern const char* const kUpscaleFragment;

} // namespace platform::gl::shaders
