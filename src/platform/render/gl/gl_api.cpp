#include "platform/render/gl/gl_api.h"

#ifdef __EMSCRIPTEN__
#include <emscripten.h>

#include <cstdlib>
#include <memory>

namespace {
// WebGL names itself ("WebKit WebGL"); the GPU or rasteriser behind it only through this
// extension, where the browser offers it.
EM_JS(char*, velmora_unmasked_renderer, (), {
    var info = GLctx.getExtension("WEBGL_debug_renderer_info");
    return allocateUTF8(String(GLctx.getParameter(info ? info.UNMASKED_RENDERER_WEBGL : GLctx.RENDERER) || ""));
});
} // namespace

namespace platform::gl {
std::string rendererName()
{
    std::unique_ptr<char, decltype(&std::free)> name(velmora_unmasked_renderer(), &std::free);
    return name ? name.get() : "";
}
} // namespace platform::gl

#else

namespace platform::gl {
std::string rendererName()
{
    const auto* name = reinterpret_cast<const char*>(glGetString(GL_RENDERER));
    return name ? name : "";
}
} // namespace platform::gl

#endif
