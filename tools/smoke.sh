#!/usr/bin/env bash
# Runs the program headless for two seconds and checks that it exits 0 and
# prints one JSON object a line; then a short monkey run.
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
"$dir/dazzle-duo" --headless --until 30 --monkey 200 --seed 3 --data-dir "$out/data" \
    --analytics-endpoint $local_ep --trace "$out/monkey.jsonl"
echo "smoke: monkey run of 200 gestures exited 0"
