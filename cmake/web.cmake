# The browser build (WebAssembly + WebGL 2), configured by scripts/web with emcmake. Everything
# Emscripten itself provides is switched on here; Bullet and SQLite come from the library
# prefix scripts/web builds (found through CMAKE_FIND_ROOT_PATH and PKG_CONFIG_LIBDIR).

# Desktop backends not compiled: the SDL window and its key map, the SDL frame loop.
set(velmora_other_target_sources "/platform/window/(sdl_|window_app)")
set(velmora_backends "")

# C++ exceptions are off by default in Emscripten; the engine's missing-reference errors need them.
add_compile_options(-fwasm-exceptions)
add_link_options(-fwasm-exceptions)
# This toolchain's libc++ has only <experimental/coroutine>; web/compat/coroutine bridges it.
include_directories(BEFORE SYSTEM ${PROJECT_SOURCE_DIR}/web/compat)

# The page around the game: its own index.html (web/site), the .js and .wasm, and the packed
# data (content files and the UI fonts at the paths the game opens them by).
set(VELMORA_FONT_DIR "/usr/share/fonts/truetype/dejavu" CACHE PATH "Folder of DejaVuSans.ttf and DejaVuSans-Bold.ttf")
set(VELMORA_ICON_FONT_DIR "/usr/share/fonts/truetype/material-design-icons-iconfont" CACHE PATH "Folder of MaterialIcons-Regular.ttf")
function(velmora_web_page target)
  target_link_options(${target} PRIVATE
    -lopenal -lidbfs.js
    -sMIN_WEBGL_VERSION=2 -sMAX_WEBGL_VERSION=2
    -sALLOW_MEMORY_GROWTH=1
    -sEXPORTED_RUNTIME_METHODS=callMain
    "SHELL:--pre-js ${PROJECT_SOURCE_DIR}/web/pre.js"
    "SHELL:--preload-file ${PROJECT_SOURCE_DIR}/data@/data"
    "SHELL:--preload-file ${VELMORA_FONT_DIR}/DejaVuSans.ttf@/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf"
    "SHELL:--preload-file ${VELMORA_FONT_DIR}/DejaVuSans-Bold.ttf@/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf"
    "SHELL:--preload-file ${VELMORA_ICON_FONT_DIR}/MaterialIcons-Regular.ttf@/usr/share/fonts/truetype/material-design-icons-iconfont/MaterialIcons-Regular.ttf")
  # A changed page script or data file links (and packs) again.
  file(GLOB_RECURSE data_files CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/data/*)
  set_property(TARGET ${target} APPEND PROPERTY LINK_DEPENDS ${PROJECT_SOURCE_DIR}/web/pre.js ${data_files})
endfunction()
