# The browser build's libraries, as the targets the desktop build gets from
# pkg-config (PkgConfig::SDL2, ...), so the engine and the game link the same
# names. They come from tools/web/build-libs.sh's prefix and are linked by
# path: emcc turns -lSDL2_mixer and friends into requests for its own ports,
# which download from outside.
# The same prefix as build-libs.sh's: $DAZZLE_WEB_LIBS, else the user's cache.
if(DEFINED ENV{DAZZLE_WEB_LIBS})
  set(_web_libs_default "$ENV{DAZZLE_WEB_LIBS}")
else()
  set(_web_libs_default "$ENV{HOME}/.cache/dazzle-duo/web-libs")
endif()
set(DAZZLE_WEB_LIBS "${_web_libs_default}" CACHE PATH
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

# The program as a page: dazzle-duo.html (our own page) with its .js and
# .wasm, and beside them what tools/web/pack.py lays out: the menus' and the
# activities' packages of resources (the driver scripts go with the menus),
# index.html, the icons, the manifest and the offline copy's worker.
# Debian's python3, which has PIL and numpy (one earlier on PATH may not).
find_program(DZ_WEB_PYTHON NAMES python3 PATHS /usr/bin NO_DEFAULT_PATH)
if(NOT DZ_WEB_PYTHON)
  find_program(DZ_WEB_PYTHON NAMES python3 REQUIRED)
endif()
set(DZ_FILE_PACKAGER "${EMSCRIPTEN_ROOT_PATH}/tools/file_packager.py")
if(NOT EXISTS "${DZ_FILE_PACKAGER}")
  message(FATAL_ERROR "emscripten's file_packager.py is missing (looked for ${DZ_FILE_PACKAGER})")
endif()
function(dz_web_program target)
  set(_rsp "${CMAKE_BINARY_DIR}/web-link.rsp")
  # A response file keeps the $ of these names away from CMake's escaping.
  file(WRITE "${_rsp}"
    "-sDEFAULT_LIBRARY_FUNCS_TO_INCLUDE=['$autoResumeAudioContext','$dynCall']\n"
    "-sEXPORTED_RUNTIME_METHODS=['FS','FS_createPath','FS_createDataFile','addRunDependency','removeRunDependency']\n"
    "-sEXPORTED_FUNCTIONS=['_main','_malloc','_free']\n")
  set_target_properties(${target} PROPERTIES SUFFIX ".html")
  target_link_options(${target} PRIVATE
    "@${_rsp}"
    -sALLOW_MEMORY_GROWTH=1 -sINITIAL_MEMORY=67108864
    -sFETCH=1 -lidbfs.js -sFORCE_FILESYSTEM=1
    -sMIN_WEBGL_VERSION=1 -sMAX_WEBGL_VERSION=1
    # No eval or new Function anywhere: the page may forbid both.
    -sDYNAMIC_EXECUTION=0
    -sMINIFY_HTML=0
    -sENVIRONMENT=web
    "SHELL:--js-library ${DZ_WEB_DIR}/pixel-ratio.js"
    "SHELL:--shell-file ${DZ_WEB_DIR}/page.html")
  set_property(TARGET ${target} APPEND PROPERTY LINK_DEPENDS "${DZ_WEB_DIR}/page.html" "${DZ_WEB_DIR}/pixel-ratio.js")
  # Run on every build (a few seconds; the recompressed pictures are kept in
  # its cache): the resources may have changed under a folder it only links to.
  add_custom_target(web_pack ALL
    COMMAND /usr/bin/env "NODE_PATH=/usr/share/nodejs" ${DZ_WEB_PYTHON} "${DZ_WEB_DIR}/pack.py"
      --out "${CMAKE_BINARY_DIR}" --resources "${DAZZLE_RESOURCES_OUT}" --scripts "${DZ_WEB_DIR}/scripts"
      --menus "${DZ_WEB_DIR}/menus.txt" --first "${DZ_WEB_DIR}/first.txt" --packager "${DZ_FILE_PACKAGER}"
      --cache "${CMAKE_BINARY_DIR}/web-pack-cache"
    COMMENT "Laying out the web build: packages, page, icons, offline copy"
    VERBATIM)
  add_dependencies(web_pack ${target})
  if(TARGET resources)
    add_dependencies(web_pack resources)
  endif()
endfunction()
