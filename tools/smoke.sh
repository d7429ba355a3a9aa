#!/usr/bin/env bash
# Runs the program headless for two seconds and checks that it exits 0 and
# prints one JSON object a line; then a monkey run that must deliver all of
# its gestures.
set -euo pipefail
dir=${1:-build}
out=$(mktemp -d)
trap 'rm -rf "$out"' EXIT
# Analytics go to a closed local port: tests never send traffic off this machine.
local_ep=http://127.0.0.1:9
"$dir/dazzle-duo" --headless --until 2 --trace - --data-dir "$out/data" --analytics-endpoint $local_ep > "$out/trace.jsonl"
python3 - "$out/trace.jsonl" <<'PY'
import json, sys
lines = [l for l in open(sys.argv[1], encoding="utf-8") if l.strip()]
assert lines, "no trace lines"
for l in lines:
    o = json.loads(l)
    assert "t" in o and "ev" in o, l
print(f"smoke: {len(lines)} trace lines, all JSON")
PY
# The monkey plays every gesture it was asked for (it sends no back key where
# the back key ends the program) and writes one "monkey" event for each.
python3 "$(dirname "$0")/../tests/driver/check_monkey.py" "$(realpath "$dir/dazzle-duo")" "$out/monkey" 150 3
