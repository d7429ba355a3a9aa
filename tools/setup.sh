#!/usr/bin/env bash
# One-stop set-up on a fresh Debian machine.
#   tools/setup.sh play   install what is missing, build, start the game
#   tools/setup.sh test   install what is missing, build, run every test
#                         (warnings as errors, then again with ASan + UBSan
#                         and random play under them,
#                         and the HTTP client's and host-thread tests under ThreadSanitizer,
#                         and the web build in headless Chromium, Firefox ESR and WebKitGTK)
#   tools/setup.sh web    install what is missing, build the game for the browser
#                         into build-web/ and serve it on 127.0.0.1 (PORT, default 8080)
#   tools/setup.sh deps   only install the Debian packages
set -euo pipefail
cd "$(dirname "$0")/.."
mode=${1:-play}
jobs=$(nproc 2>/dev/null || echo 2)

# Each stage of a long run says how long it took, and the run ends with the list.
stage_name="" stage_began=$SECONDS stage_times=()
stage() {  # name of the stage that starts now ("" at the end)
    if [ -n "$stage_name" ]; then
        stage_times+=("$(printf '%6d s  %s' $((SECONDS - stage_began)) "$stage_name")")
    fi
    stage_name=$1 stage_began=$SECONDS
    if [ -n "$1" ]; then
        echo "== $1"
    else
        echo "== stage times"
        printf '%s\n' "${stage_times[@]}"
    fi
}

as_root() { if [ "$(id -u)" -eq 0 ]; then "$@"; else sudo "$@"; fi; }

install_deps() {
    mapfile -t pkgs < <(grep -v '^\s*#' tools/packages.txt | sed 's/\s.*//' | grep -v '^$')
    missing=()
    for p in "${pkgs[@]}"; do
        dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
    done
    if [ ${#missing[@]} -gt 0 ]; then
        echo "== installing: ${missing[*]}"
        as_root env DEBIAN_FRONTEND=noninteractive apt-get update -q
        as_root env DEBIAN_FRONTEND=noninteractive apt-get install -y -q "${missing[@]}"
    fi
}

configure_build() {  # dir, extra cmake args...
    configure_build_target "$1" all "${@:2}"
}

configure_build_target() {  # dir, target, extra cmake args...
    local dir=$1 target=$2; shift 2
    cmake -S . -B "$dir" -G Ninja "$@"
    cmake --build "$dir" -j "$jobs" --target "$target"
}

# The browser build: the libraries from Debian's source packages (kept in a
# prefix outside the repository), the resources from the desktop build tree.
build_web_libs() {
    JOBS=$jobs tools/web/build-libs.sh
}
build_web_game() {
    if [ ! -f build/Resources/manifest.txt ]; then
        cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo
        cmake --build build -j "$jobs" --target resources
    fi
    # Debian's emscripten: its optimiser needs acorn from Debian's node modules.
    export NODE_PATH=/usr/share/nodejs
    emcmake cmake -S . -B build-web -G Ninja -DCMAKE_BUILD_TYPE=Release \
        -DDAZZLE_RESOURCES_DIR="$PWD/build/Resources" >/dev/null
    cmake --build build-web -j "$jobs"
}
build_web() {
    local start=$SECONDS
    build_web_libs
    build_web_game
    echo "== web build ready in build-web/ ($((SECONDS - start)) s)"
}

# The test run builds the browser's libraries and then the game for the
# browser in the background, in the idle class: the compiles take the
# time the tests leave idle (a core waiting while one long walk ends, a page
# waiting on its server), not time from them. The libraries start at once
# (they need nothing of ours), the game once the release build has made the
# resources. The log is shown if it fails.
web_log=build-logs/web-build.log
background_web_build() {  # sets web_pid
    mkdir -p build-logs
    rm -f build-logs/resources-ready
    (
        # The idle class for the processor: it runs only when the tests leave
        # a core free. The disk's lowest ordinary priority, not its idle class:
        # an idle-class request can wait seconds behind the tests' (the
        # configure steps of the libraries crawled), and a compile's
        # reads and writes are few.
        chrt --idle -p 0 "$BASHPID" >/dev/null
        ionice -c 2 -n 7 -p "$BASHPID" 2>/dev/null || true
        start=$SECONDS
        build_web_libs
        while [ ! -e build-logs/resources-ready ]; do
            kill -0 "$$" 2>/dev/null || exit 1  # the run ended early
            sleep 2
        done
        build_web_game
        echo "== web build ready in build-web/, in the background ($((SECONDS - start)) s)"
    ) >"$web_log" 2>&1 &
    web_pid=$!
    trap 'kill_tree "$web_pid"' EXIT
}
kill_tree() {  # pid: it and everything it started
    local child
    for child in $(pgrep -P "$1" 2>/dev/null); do kill_tree "$child"; done
    kill "$1" 2>/dev/null || true
}
wait_for_web_build() {
    local rc=0
    wait "$web_pid" || rc=$?
    trap - EXIT
    if [ "$rc" -ne 0 ]; then
        echo "== the web build failed (exit $rc):"
        tail -60 "$web_log"
        exit "$rc"
    fi
    grep '^== ' "$web_log"
}

case "$mode" in
deps)
    install_deps
    ;;
play)
    install_deps
    configure_build build -DCMAKE_BUILD_TYPE=RelWithDebInfo
    exec ./build/dazzle-duo "${@:2}"
    ;;
test)
    stage "installing packages"
    install_deps
    export SDL_VIDEODRIVER=offscreen SDL_AUDIODRIVER=dummy
    background_web_build
    stage "release build"
    configure_build build -DCMAKE_BUILD_TYPE=RelWithDebInfo -DDAZZLE_WERROR=ON
    touch build-logs/resources-ready
    stage "release tests"
    ctest --test-dir build --output-on-failure -j "$jobs" --timeout 600
    stage "release smoke runs"
    ./tools/smoke.sh build
    stage "sanitizer build (ASan + UBSan)"
    configure_build build-asan -DCMAKE_BUILD_TYPE=Debug -DDAZZLE_WERROR=ON -DDAZZLE_SANITIZE=ON \
        -DDAZZLE_RESOURCES_DIR="$PWD/build/Resources"
    export ASAN_OPTIONS=detect_leaks=1:abort_on_error=1
    export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
    export LSAN_OPTIONS=suppressions=$PWD/tools/sanitizers/lsan.supp
    stage "sanitizer tests"
    ctest --test-dir build-asan --output-on-failure -j "$jobs" --timeout 900
    stage "sanitizer smoke runs"
    ./tools/smoke.sh build-asan
    stage "random play under the sanitizers (the driver's monkey)"
    ./tools/monkey/ci.sh build-asan/dazzle-duo
    stage "ThreadSanitizer: the HTTP client's tests"
    configure_build_target build-tsan services_tests -DCMAKE_BUILD_TYPE=RelWithDebInfo -DDAZZLE_WERROR=ON \
        -DDAZZLE_TSAN=ON -DDAZZLE_GENERATE_RESOURCES=OFF -DDAZZLE_RESOURCES_DIR="$PWD/build/Resources"
    TSAN_OPTIONS=halt_on_error=1:second_deadlock_stack=1 ./build-tsan/tests/services_tests --gtest_filter='Http*'
    stage "ThreadSanitizer: the host's callbacks from its own thread while scenes change"
    cmake --build build-tsan -j "$jobs" --target threads_tests
    TSAN_OPTIONS=halt_on_error=1:second_deadlock_stack=1 ./build-tsan/tests/threads_tests
    stage "the web build (waiting for the background build)"
    wait_for_web_build
    stage "the web build in headless Chromium"
    node tools/web/test.js --web build-web --desktop build/dazzle-duo
    stage "the web build in Firefox ESR and WebKitGTK (under Xvfb)"
    node tools/web/engines.js --web build-web
    stage ""
    ;;
web)
    install_deps
    build_web
    exec node tools/web/serve.js build-web --port "${PORT:-8080}"
    ;;
*)
    echo "usage: $0 play|test|web|deps" >&2
    exit 2
    ;;
esac
