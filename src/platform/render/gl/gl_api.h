#pragma once

// The OpenGL entry points the renderer draws with: OpenGL 3.3 core through libepoxy on the
// desktop, WebGL 2 (OpenGL ES 3.0) in a browser. The renderer keeps to what both offer.
#ifdef __EMSCRIPTEN__
#include <GLES3/gl3.h>
#ifndef GL_TEXTURE_MAX_ANISOTROPY_EXT
#define GL_TEXTURE_MAX_ANISOTROPY_EXT 0x84FE // WebGL's EXT_texture_filter_anisotropic
#endif
#else
#include <epoxy/gl.h>
#endif

#include <string>

namespace platform::gl {

/// The GPU or software rasteriser that draws, as the driver names it ("llvmpipe (LLVM 15…)",
/// "ANGLE (Google, Vulkan 1.3.0 (SwiftShader Device…))"); empty when it will not say.
std::string rendererName();
/// The most anisotropic filtering the driver offers (1: none).
float maxAnisotropy();

} // namespace platform::gl
