#!/usr/bin/env bash
# Installs a build tree into a temporary prefix and runs the installed program
# headless from another working folder: it must find its resources from its own
# place, reach the main screen and load every picture, sound and font it asks for.
#   check_install.sh <build dir> <python3>
set -euo pipefail
build=$1
py=${2:-python3}
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
cmake --install "$build" --prefix "$tmp/prefix" > "$tmp/install.log"
for f in bin/dazzle-duo share/dazzle-duo/Resources/title.png share/applications/dazzle-duo.desktop \
         share/icons/hicolor/256x256/apps/dazzle-duo.png; do
    [ -e "$tmp/prefix/$f" ] || { echo "not installed: $f"; exit 1; }
done
if command -v desktop-file-validate > /dev/null; then
    desktop-file-validate "$tmp/prefix/share/applications/dazzle-duo.desktop"
fi
# The resources travel with the program: a folder, not a link into the build.
[ ! -L "$tmp/prefix/share/dazzle-duo/Resources" ] || { echo "Resources installed as a link"; exit 1; }
mkdir "$tmp/elsewhere"
cd "$tmp/elsewhere"
# Analytics go to a closed local port: tests never send traffic off this machine.
SDL_VIDEODRIVER=offscreen SDL_AUDIODRIVER=dummy "$tmp/prefix/bin/dazzle-duo" --headless --until 6 \
    --trace "$tmp/trace.jsonl" --data-dir "$tmp/data" --analytics-endpoint http://127.0.0.1:9
"$py" - "$tmp/trace.jsonl" <<'PY'
import json, sys
events = [json.loads(l) for l in open(sys.argv[1], encoding="utf-8") if l.strip()]
scenes = [e["name"] for e in events if e["ev"] == "scene"]
assert "MainScreen" in scenes, f"never reached the main screen: {scenes}"
# The closed analytics port is expected to fail; a resource that cannot load is not.
bad = [e["text"] for e in events if e["ev"] == "log" and "cannot" in e["text"]]
assert not bad, f"the installed program could not load: {bad[:5]}"
print(f"installed program: scenes {scenes}, {len(events)} trace events")
PY
