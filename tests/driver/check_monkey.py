"""The monkey delivers every gesture it was asked for: no back key on the main
screen (where the back key ends the program), one "monkey" trace event a
gesture with its kind and points, and the run plays them all."""
import json
import os
import shutil
import subprocess
import sys

exe, work, count, seed = sys.argv[1], sys.argv[2], int(sys.argv[3]), sys.argv[4]
shutil.rmtree(work, ignore_errors=True)
os.makedirs(work)
trace = os.path.join(work, "trace.jsonl")
p = subprocess.run([exe, "--headless", "--monkey", str(count), "--seed", seed, "--trace", trace,
                    "--data-dir", os.path.join(work, "data"),
                    # a closed local port: tests never send traffic off this machine
                    "--analytics-endpoint", "http://127.0.0.1:9"],
                   cwd=work, stdout=subprocess.DEVNULL, stderr=subprocess.PIPE, text=True, timeout=1800)
if p.returncode != 0:
    sys.exit(f"exit code {p.returncode}: {p.stderr[-2000:]}")
scene, gestures, problems = None, [], []
for line in open(trace, encoding="utf-8"):
    o = json.loads(line)
    if o["ev"] == "scene":
        scene = o["name"]
    elif o["ev"] == "monkey":
        gestures.append(o)
        want = {"tap": 1, "drag": 2, "back": 0}.get(o.get("kind"))
        if want is None or len(o.get("points", [None] * 9)) != want:
            problems.append(f"bad gesture {line.strip()}")
        if o["kind"] == "back" and scene == "MainScreen":
            problems.append(f"a back key on the main screen at t={o['t']}")
if len(gestures) != count:
    problems.append(f"{len(gestures)} gestures delivered, {count} asked for")
if problems:
    sys.exit("\n".join(problems[:20]))
print(f"monkey: {count} gestures delivered, {sum(g['kind'] == 'back' for g in gestures)} back keys")
