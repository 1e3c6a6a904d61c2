// Mesa's software driver keeps a few small allocations until the process ends, which the leak
// checker of the sanitizer build reports. The driver stays loaded here (so its frames keep their
// names) and those reports are suppressed by module; leaks in our own code are still caught.
#include <dlfcn.h>

#include <initializer_list>

extern "C" const char* __lsan_default_suppressions()
{
    return "leak:swrast_dri.so\n"
           "leak:libgallium\n"
           "leak:libLLVM\n"
           "leak:libEGL_mesa.so\n"
           "leak:libGLX_mesa.so\n"
           "leak:libglapi.so\n";
}

namespace {
struct KeepDriversLoaded {
    KeepDriversLoaded()
    {
        for (const char* lib : {"/usr/lib/x86_64-linux-gnu/dri/swrast_dri.so", "libEGL_mesa.so.0", "libGLX_mesa.so.0", "libglapi.so.0",
                                "libLLVM-15.so.1"})
            dlopen(lib, RTLD_LAZY | RTLD_NODELETE);
    }
} keepDriversLoaded;
} // namespace
