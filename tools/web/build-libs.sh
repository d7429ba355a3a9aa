#!/usr/bin/env bash
# Builds the libraries the game needs for the browser (SDL2, SDL2_image,
# SDL2_mixer, SDL2_ttf and what they use, and pugixml) with emscripten, from
# Debian's own source packages, into a prefix outside the repository.
#
#   tools/web/build-libs.sh [PREFIX]
#
# PREFIX defaults to $DAZZLE_WEB_LIBS, then ~/.cache/dazzle-duo/web-libs.
# A library is rebuilt only when its source package's version changes (a
# stamp per library in PREFIX/stamps). emscripten's own ports are never used:
# they download from outside.
set -euo pipefail
prefix=${1:-${DAZZLE_WEB_LIBS:-$HOME/.cache/dazzle-duo/web-libs}}
work=${DAZZLE_WEB_WORK:-$(dirname "$prefix")/web-src}
jobs=${JOBS:-$(nproc 2>/dev/null || echo 2)}
mkdir -p "$prefix/stamps" "$work"
prefix=$(cd "$prefix" && pwd)
work=$(cd "$work" && pwd)

# Debian's emscripten: its optimiser needs acorn from Debian's node modules.
export NODE_PATH=/usr/share/nodejs
# zlib's own configure script takes -O2. The CMake builds compile with their
# Release flags (-O3) and give no level in the common flags, which the
# configure checks use too: each check links a program, and an optimised
# link runs emscripten's optimiser.
opt="-O2"

as_root() { if [ "$(id -u)" -eq 0 ]; then "$@"; else sudo "$@"; fi; }

# apt-get source needs a deb-src entry for the archive the machine already
# uses: add one beside each deb822 source that has none.
ensure_deb_src() {
    if apt-cache showsrc libsdl2 2>/dev/null | grep -q '^Version:'; then return; fi
    local f added=0
    for f in /etc/apt/sources.list.d/*.sources; do
        [ -e "$f" ] || continue
        case "$f" in *dazzle-duo-src.sources) continue ;; esac
        grep -q '^Types:.*deb-src' "$f" && continue
        sed -n '/^Types:/,$p' "$f" | sed 's/^Types: deb$/Types: deb-src/' | as_root tee -a /etc/apt/sources.list.d/dazzle-duo-src.sources >/dev/null
        echo | as_root tee -a /etc/apt/sources.list.d/dazzle-duo-src.sources >/dev/null
        added=1
    done
    if [ -f /etc/apt/sources.list ] && grep -q '^deb ' /etc/apt/sources.list; then
        grep '^deb ' /etc/apt/sources.list | sed 's/^deb /deb-src /' | as_root tee /etc/apt/sources.list.d/dazzle-duo-src.list >/dev/null
        added=1
    fi
    [ "$added" = 1 ] && as_root env DEBIAN_FRONTEND=noninteractive apt-get update -q
}

# The version of a source package, newest first, whose files can be fetched
# (a security update's sources are sometimes missing from the mirror).
fetch_source() {  # package; sets src_ver and src_dir
    local pkg=$1 v
    for v in $(apt-cache showsrc "$pkg" | awk '/^Version:/{print $2}' | sort -rV -u); do
        local dsc="$work/${pkg}_${v#*:}.dsc"
        if [ ! -f "$dsc" ]; then
            (cd "$work" && apt-get source -q --download-only "$pkg=$v" >/dev/null 2>&1) || continue
        fi
        local dir="$work/x/$pkg-$v"
        if [ ! -d "$dir" ]; then
            rm -rf "$dir.tmp"
            mkdir -p "$work/x"
            dpkg-source -q -x "$dsc" "$dir.tmp" >"$work/x/$pkg.log" 2>&1 || { cat "$work/x/$pkg.log" >&2; return 1; }
            mv "$dir.tmp" "$dir"
        fi
        src_ver=$v
        src_dir=$dir
        return 0
    done
    echo "cannot fetch the source package $pkg" >&2
    return 1
}

cmake_lib() {  # name source-dir cmake-args...
    local name=$1 src=$2; shift 2
    local b="$work/build/$name"
    rm -rf "$b"; mkdir -p "$work/build"
    emcmake cmake -S "$src" -B "$b" -G Ninja -DCMAKE_BUILD_TYPE=Release \
        -DCMAKE_INSTALL_PREFIX="$prefix" -DCMAKE_PREFIX_PATH="$prefix" -DCMAKE_FIND_ROOT_PATH="$prefix" \
        -DBUILD_SHARED_LIBS=OFF "$@" >"$b.log" 2>&1 ||
        { tail -30 "$b.log"; return 1; }
    cmake --build "$b" -j "$jobs" >>"$b.log" 2>&1 || { tail -30 "$b.log"; return 1; }
    cmake --install "$b" >>"$b.log" 2>&1 || { tail -30 "$b.log"; return 1; }
}

build_zlib() {
    # Its CMake build fails under emscripten; its configure script works.
    local s=$1
    (cd "$s" && make distclean >/dev/null 2>&1 || true
     CFLAGS="$opt" emconfigure ./configure --static --prefix="$prefix" >/dev/null &&
         emmake make -j "$jobs" libz.a >/dev/null && emmake make install >/dev/null)
}
build_libpng() {
    cmake_lib libpng "$1" -DPNG_SHARED=OFF -DPNG_STATIC=ON -DPNG_TESTS=OFF -DPNG_EXECUTABLES=OFF \
        -DZLIB_ROOT="$prefix" -DZLIB_LIBRARY="$prefix/lib/libz.a" -DZLIB_INCLUDE_DIR="$prefix/include"
}
build_freetype() {
    # Against our zlib: its own copy clashes with it at link time.
    cmake_lib freetype "$1" -DFT_REQUIRE_ZLIB=ON -DFT_DISABLE_BZIP2=ON -DFT_DISABLE_PNG=ON \
        -DFT_DISABLE_HARFBUZZ=ON -DFT_DISABLE_BROTLI=ON \
        -DZLIB_LIBRARY="$prefix/lib/libz.a" -DZLIB_INCLUDE_DIR="$prefix/include"
}
build_harfbuzz() {
    # Its CMake script uses Threads::Threads before finding the package.
    printf 'find_package(Threads)\n' >"$work/find-threads.cmake"
    cmake_lib harfbuzz "$1" -DCMAKE_PROJECT_INCLUDE="$work/find-threads.cmake" \
        -DHB_HAVE_FREETYPE=ON -DHB_HAVE_GLIB=OFF -DHB_HAVE_ICU=OFF -DHB_HAVE_GOBJECT=OFF -DHB_BUILD_TESTS=OFF \
        -DHB_BUILD_SUBSET=OFF -DHB_BUILD_UTILS=OFF
}
build_sdl2() {
    cmake_lib sdl2 "$1" -DSDL_THREADS=OFF -DSDL_SHARED=OFF -DSDL_STATIC=ON -DSDL_TEST=OFF
}
build_sdl2_image() {
    cmake_lib sdl2_image "$1" -DSDL2IMAGE_JPG=OFF -DSDL2IMAGE_TIF=OFF -DSDL2IMAGE_WEBP=OFF -DSDL2IMAGE_AVIF=OFF \
        -DSDL2IMAGE_JXL=OFF -DSDL2IMAGE_PNG=ON -DSDL2IMAGE_VENDORED=OFF -DSDL2IMAGE_DEPS_SHARED=OFF \
        -DSDL2IMAGE_SAMPLES=OFF -DSDL2IMAGE_TESTS=OFF -DSDL2IMAGE_BACKEND_STB=OFF
}
build_sdl2_mixer() {
    # MP3 through the bundled dr_mp3; the game has no other formats.
    cmake_lib sdl2_mixer "$1" -DSDL2MIXER_MP3=ON -DSDL2MIXER_MP3_DRMP3=ON -DSDL2MIXER_MP3_MPG123=OFF \
        -DSDL2MIXER_OPUS=OFF -DSDL2MIXER_FLAC=OFF -DSDL2MIXER_MOD=OFF -DSDL2MIXER_MIDI=OFF \
        -DSDL2MIXER_VORBIS=OFF -DSDL2MIXER_WAVPACK=OFF -DSDL2MIXER_CMD=OFF -DSDL2MIXER_VENDORED=OFF \
        -DSDL2MIXER_DEPS_SHARED=OFF -DSDL2MIXER_SAMPLES=OFF
}
build_sdl2_ttf() {
    cmake_lib sdl2_ttf "$1" -DSDL2TTF_HARFBUZZ=ON -DSDL2TTF_VENDORED=OFF -DSDL2TTF_SAMPLES=OFF
}
build_pugixml() {
    cmake_lib pugixml "$1" -DPUGIXML_BUILD_TESTS=OFF
}

ensure_deb_src

# Source package, then the build step; in dependency order. A library is
# rebuilt when its version or any library before it changed.
libs=(zlib:zlib libpng1.6:libpng freetype:freetype harfbuzz:harfbuzz libsdl2:sdl2
      libsdl2-image:sdl2_image libsdl2-mixer:sdl2_mixer libsdl2-ttf:sdl2_ttf pugixml:pugixml)
declare -A dir_of stamp_of
chain=""
start=$SECONDS
for entry in "${libs[@]}"; do
    pkg=${entry%%:*}
    step=${entry##*:}
    fetch_source "$pkg"
    chain="$chain $pkg=$src_ver"
    dir_of[$step]=$src_dir
    stamp_of[$step]=$chain
done

build_one() {  # step
    local step=$1 stamp="$prefix/stamps/$1"
    if [ -f "$stamp" ] && [ "$(cat "$stamp")" = "${stamp_of[$step]}" ]; then
        return 0
    fi
    local this=${stamp_of[$step]##* }
    echo "== web library $step (${this/=/ })"
    "build_$step" "${dir_of[$step]}"
    echo "${stamp_of[$step]}" >"$stamp"
}
build_in_turn() {  # steps...
    local step
    for step in "$@"; do build_one "$step"; done
}

# Two lines side by side: SDL's configure step alone runs some 300 checks,
# each a compile and a link, on one core; the font and picture libraries
# build meanwhile. The SDL add-ons need both lines.
build_in_turn zlib libpng freetype harfbuzz &
fonts=$!
build_in_turn sdl2 pugixml
wait "$fonts"
build_in_turn sdl2_image sdl2_mixer sdl2_ttf
echo "== web libraries ready in $prefix ($((SECONDS - start)) s)"
