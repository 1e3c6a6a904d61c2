#pragma once

// The OpenGL entry points the renderer draws with: OpenGL 3.3 core through libepoxy on the
// desktop, WebGL 2 (OpenGL ES 3.0) in a browser. The renderer keeps to what both offer.
#ifdef __EMSCRIPTEN__
#include <GLES3/gl3.h>
#else
#include <epoxy/gl.h>
#endif

#include <string>

namespace platform::gl {

/// The GPU or software rasteriser that draws, as the driver names it ("llvmpipe (LLVM 15…)",
/// "ANGLE (Google, Vulkan 1.3.0 (SwiftShader Device…))"); empty when it will not say.
std::string rendererName();

} // namespace platform::gl
