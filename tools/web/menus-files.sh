#!/usr/bin/env bash
# Lists the resources the menus use (the splash, the main screen and its
# popups, the activity selection, the character selection), in every
# language of the game: the browser build loads these first and the
# activities' files while the child is in the menus.
#
#   tools/web/menus-files.sh build/dazzle-duo > tools/web/menus.txt
#   tools/web/menus-files.sh build/dazzle-duo tools/web/first > tools/web/first.txt
#
# The second form plays the walks of another folder: tools/web/first/ holds
# the splash and the main screen at rest, what the first package must hold.
#
# It plays the walks of tools/web/menus/ in the desktop driver under strace
# (the files the game opens) and adds the sounds and music of their traces
# (a run without an audio device opens none). tools/web/test.js checks that
# the menus play from this list alone.
set -euo pipefail
exe=$(realpath "$1")
here=$(cd "$(dirname "$0")" && pwd)
walks=$(cd "${2:-$here/menus}" && pwd)
res=$(dirname "$exe")/Resources
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
codes=$(/usr/bin/python3 -c "import sys; sys.path.insert(0, sys.argv[1]); import fonts_lang_tables as t; print(' '.join(sorted(set(t.CODES))))" "$here/../assetgen")
for lang in $codes; do
    for walk in "$walks"/*.script; do
        echo "$lang $walk"
    done
done | xargs -P "${JOBS:-4}" -L 1 bash -c '
    out='"$work"'/$0-$(basename "$1" .script)
    SDL_VIDEODRIVER=offscreen SDL_AUDIODRIVER=dummy strace -f -qq -e trace=openat -o "$out.strace" \
        '"$exe"' --headless --window 256x192 --script "$1" --trace "$out.jsonl" --data-dir "$out.data" \
        --lang "$0" --seed 7 --analytics-endpoint none >/dev/null 2>&1'
{
    grep -ho "\"${res}/[^\"]*\"" "$work"/*.strace | sed "s|^\"${res}/||; s|\"$||" || true
    grep -ho '"ev":"\(sfx\|music\)"[^}]*"file":"[^"]*"' "$work"/*.jsonl | sed 's/.*"file":"//; s/"$//' || true
} | while IFS= read -r f; do [ -f "$res/$f" ] && printf '%s\n' "$f"; done | LC_ALL=C sort -u
