"""The offscreen surface's size changes only the pixels: the same script and
monkey seed give the same scenes, controls and host calls at the default
1024 x 768, at a quarter of it (the robustness runs' size) and at another
shape (each run also takes a screenshot, to look at)."""
import json
import os
import shutil
import subprocess
import sys

exe, start_script, work = sys.argv[1:4]
shutil.rmtree(work, ignore_errors=True)
os.makedirs(work)
SIZES = ["1024x768", "256x192", "300x400"]
KEPT = ("scene", "control", "host", "monkey", "store")


def play(size):
    script = os.path.join(work, f"{size}.script")
    with open(start_script, encoding="utf-8") as src, open(script, "w", encoding="utf-8") as out:
        out.write(src.read())
        out.write(f"\n19.0 screenshot {os.path.join(work, size + '.png')}\n")
    trace = os.path.join(work, f"{size}.jsonl")
    p = subprocess.run([exe, "--headless", "--window", size, "--script", script, "--monkey", "60", "--seed", "9",
                        "--trace", trace, "--data-dir", os.path.join(work, "data-" + size),
                        "--analytics-endpoint", "http://127.0.0.1:9"],
                       cwd=work, stdout=subprocess.DEVNULL, stderr=subprocess.PIPE, text=True, timeout=600)
    if p.returncode != 0:
        sys.exit(f"{size}: exit {p.returncode}: {p.stderr[-2000:]}")
    events, shot = [], None
    for line in open(trace, encoding="utf-8"):
        o = json.loads(line)
        if o["ev"] in KEPT:
            events.append(line.strip())
        elif o["ev"] == "screenshot":
            shot = o
    if not shot or not shot["ok"]:
        sys.exit(f"{size}: no screenshot ({shot})")
    return events


base = play(SIZES[0])
if not any('"ev":"control"' in e for e in base):
    sys.exit("the script made no control act: nothing to compare")
for size in SIZES[1:]:
    other = play(size)
    for i, (a, b) in enumerate(zip(base, other)):
        if a != b:
            sys.exit(f"{size} differs from {SIZES[0]} at event {i}:\n  {a}\n  {b}")
    if len(base) != len(other):
        sys.exit(f"{size}: {len(other)} events, {SIZES[0]}: {len(base)}")
print(f"{len(base)} scene, control, host and monkey events alike at {', '.join(SIZES)}")
