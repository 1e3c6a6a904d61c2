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

// The browser's extension has to be asked for by the page's context: plain filtering there.
float maxAnisotropy() { return 1.0f; }
} // namespace platform::gl

#else

namespace platform::gl {
std::string rendererName()
{
    const auto* name = reinterpret_cast<const char*>(glGetString(GL_RENDERER));
    return name ? name : "";
}

float maxAnisotropy()
{
    float most = 1.0f;
    if (epoxy_has_gl_extension("GL_EXT_texture_filter_anisotropic")) glGetFloatv(GL_MAX_TEXTURE_MAX_ANISOTROPY_EXT, &most);
    return most;
}
} // namespace platform::gl

#endif
