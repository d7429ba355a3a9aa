# The browser build's libraries, as the targets the desktop build gets from
# pkg-config (PkgConfig::SDL2, ...), so the engine and the game link the same
# names. They come from tools/web/build-libs.sh's prefix and are linked by
# path: emcc turns -lSDL2_mixer and friends into requests for its own ports,
# which download from outside.
set(DAZZLE_WEB_LIBS "$ENV{HOME}/.cache/dazzle-duo/web-libs" CACHE PATH
    "Prefix of the libraries built for the web by tools/web/build-libs.sh")
set(_p "${DAZZLE_WEB_LIBS}")
foreach(_lib SDL2 SDL2_mixer SDL2_image SDL2_ttf harfbuzz freetype png16 z pugixml)
  if(NOT EXISTS "${_p}/lib/lib${_lib}.a")
    message(FATAL_ERROR "${_p}/lib/lib${_lib}.a is missing: run tools/web/build-libs.sh first")
  endif()
endforeach()

function(dz_web_library name)
  add_library(${name} INTERFACE IMPORTED GLOBAL)
  set(_libs "")
  foreach(_l ${ARGN})
    list(APPEND _libs "${_p}/lib/lib${_l}.a")
  endforeach()
  set_target_properties(${name} PROPERTIES
    INTERFACE_INCLUDE_DIRECTORIES "${_p}/include;${_p}/include/SDL2"
    INTERFACE_LINK_LIBRARIES "${_libs}")
endfunction()

dz_web_library(PkgConfig::SDL2 SDL2)
dz_web_library(PkgConfig::SDL2_MIXER SDL2_mixer)
dz_web_library(PkgConfig::SDL2_IMAGE SDL2_image png16 z)
dz_web_library(PkgConfig::SDL2_TTF SDL2_ttf harfbuzz freetype z)
dz_web_library(PkgConfig::PUGIXML pugixml)
# WebGL and the browser's fetch come with emscripten itself.
dz_web_library(PkgConfig::GLES2)
dz_web_library(PkgConfig::CURL)
set(ZLIB_INCLUDE_DIR "${_p}/include" CACHE PATH "" FORCE)
set(ZLIB_LIBRARY "${_p}/lib/libz.a" CACHE FILEPATH "" FORCE)

set(DZ_WEB_DIR "${CMAKE_CURRENT_LIST_DIR}")
# The floating-point from_chars/to_chars this toolchain's C++ library lacks.
add_compile_options("$<$<COMPILE_LANGUAGE:CXX>:SHELL:-include ${DZ_WEB_DIR}/charconv_float.h>")
# EM_ASM's $0, $1 are emscripten's own syntax.
target_compile_options(dz_warnings INTERFACE -Wno-dollar-in-identifier-extension)

# The program as a page: dazzle-duo.html (our own page), .js, .wasm and the
# .data package (the resources and the driver scripts).
function(dz_web_program target)
  set(_rsp "${CMAKE_BINARY_DIR}/web-link.rsp")
  # A response file keeps the $ of these names away from CMake's escaping.
  file(WRITE "${_rsp}"
    "-sDEFAULT_LIBRARY_FUNCS_TO_INCLUDE=['$autoResumeAudioContext','$dynCall']\n"
    "-sEXPORTED_RUNTIME_METHODS=['FS']\n")
  set_target_properties(${target} PROPERTIES SUFFIX ".html")
  target_link_options(${target} PRIVATE
    "@${_rsp}"
    -sALLOW_MEMORY_GROWTH=1 -sINITIAL_MEMORY=67108864
    -sFETCH=1 -lidbfs.js
    -sMIN_WEBGL_VERSION=1 -sMAX_WEBGL_VERSION=1
    -sMINIFY_HTML=0
    -sENVIRONMENT=web
    "SHELL:--shell-file ${DZ_WEB_DIR}/page.html"
    "SHELL:--preload-file ${DAZZLE_RESOURCES_OUT}@/Resources"
    "SHELL:--preload-file ${DZ_WEB_DIR}/scripts@/scripts")
  set_property(TARGET ${target} APPEND PROPERTY LINK_DEPENDS "${DZ_WEB_DIR}/page.html")
  file(GLOB _scripts CONFIGURE_DEPENDS "${DZ_WEB_DIR}/scripts/*.script")
  set_property(TARGET ${target} APPEND PROPERTY LINK_DEPENDS ${_scripts})
endfunction()
