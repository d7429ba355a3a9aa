#!/usr/bin/env bash
# Random play under AddressSanitizer and UndefinedBehaviorSanitizer, short enough
# for CI: the monkey from a few starting points (a fresh start, the language
# popup, a salon's fourth shelf page, the spa in its second mask, the make-up's
# and the wardrobe's settings panels), one seed, a quarter-size surface. Fails on
# any crash, sanitizer report, nonzero exit or a run holding more than RSS_LIMIT MB.
#   tools/monkey/ci.sh <build-asan/dazzle-duo> [gestures per run] [parallel runs]
# About 16 primitive events (touch down / move / up, back) a gesture.
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
exe=$1
gestures=${2:-${MONKEY_GESTURES:-1050}}
jobs=${3:-$(nproc 2>/dev/null || echo 2)}
starts=fresh,language_popup,salon_mother_p4,spa_pink,makeup_panel,dressup_panel
: "${ASAN_OPTIONS:=detect_leaks=1:abort_on_error=1}"
: "${UBSAN_OPTIONS:=print_stacktrace=1:halt_on_error=1}"
: "${LSAN_OPTIONS:=suppressions=$here/../sanitizers/lsan.supp}"
export ASAN_OPTIONS UBSAN_OPTIONS LSAN_OPTIONS
out=$(mktemp -d "${TMPDIR:-/tmp}/monkey-ci-XXXXXX")
python3 "$here/reach.py" "$exe" "$gestures" 7 --starts "$starts" --jobs "$jobs" --window 256x192 \
    --rss-limit "${RSS_LIMIT:-900}" --quiet --keep "$out"
rm -rf "$out"
