#!/usr/bin/env bash
# Memory over time: the game headless for 10 s and for 60 s of game time on
# the main screen and the menus (a monkey walking them), peak resident memory
# of each, and their ratio. A ratio near 1 means nothing grows per frame.
#   tools/bench/soak.sh [BUILD_DIR]
set -euo pipefail
dir=${1:-build}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
peak() {  # seconds -> peak KB
    /usr/bin/time -f "%M" -o "$work/kb" "$dir/dazzle-duo" --headless --draw-every-frame --until "$1" --monkey 400 --seed 9 \
        --data-dir "$work/data" --analytics-endpoint http://127.0.0.1:9 > /dev/null 2>&1
    cat "$work/kb"
}
short=$(peak 10)
long=$(peak 60)
printf 'peak memory: %d KB after 10 s, %d KB after 60 s of game time; ratio %.2f\n' \
    "$short" "$long" "$(awk -v a="$long" -v b="$short" 'BEGIN { print a / b }')"
