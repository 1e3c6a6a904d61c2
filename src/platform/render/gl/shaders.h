#pragma once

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
extern const char* const kShadowVertex;
extern const char* const kShadowFragment;
extern const char* const kSkyVertex;
extern const char* const kSkyFragment;
extern const char* const kUiVertex;
extern const char* const kUiFragment;
extern const char* const kUiCompositeVertex;
extern const char* const kUiCompositeFragment;

} // namespace platform::gl::shaders
