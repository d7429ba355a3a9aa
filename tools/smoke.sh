#!/usr/bin/env bash
# Runs the program headless for two seconds and checks that it exits 0 and
# prints one JSON object a line; then a short monkey run.
set -euo pipefail
dir=${1:-build}
out=$(mktemp -d)
trap 'rm -rf "$out"' EXIT
"$dir/dazzle-duo" --headless --until 2 --trace - --data-dir "$out/data" > "$out/trace.jsonl"
python3 - "$out/trace.jsonl" <<'PY'
import json, sys
lines = [l for l in open(sys.argv[1], encoding="utf-8") if l.strip()]
assert lines, "no trace lines"
for l in lines:
    o = json.loads(l)
    assert "t" in o and "ev" in o, l
print(f"smoke: {len(lines)} trace lines, all JSON")
PY
"$dir/dazzle-duo" --headless --until 30 --monkey 200 --seed 3 --data-dir "$out/data" --trace "$out/monkey.jsonl"
echo "smoke: monkey run of 200 gestures exited 0"
