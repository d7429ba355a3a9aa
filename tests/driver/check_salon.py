"""A salon played through the headless driver: every tool and two bottles on
the hair, a screenshot after each, hands off for 20 s, then the next button.

    check_salon.py GAME SCRIPT RESOURCES WORKDIR CLASS

Checks the trace: the salon opens, greets 1 s later, every tool's sound starts
on its first applied move (looping, the razor's not), a comment follows some
releases, the face changes on its timer while nobody touches, every screenshot
was written and differs from the one before it (each tool's work shows), and
the next button leads to the spa.
"""
import hashlib
import json
import os
import shutil
import subprocess
import sys

exe, script, res, work, cls = sys.argv[1:6]
shutil.rmtree(work, ignore_errors=True)
os.makedirs(work)
p = subprocess.run([exe, "--headless", "--seed", "7", "--script", script, "--trace", "trace.jsonl", "--resources", res,
                    "--data-dir", os.path.join(work, "data"), "--analytics-endpoint", "http://127.0.0.1:9"],
                   cwd=work, capture_output=True, text=True, timeout=600)
if p.returncode != 0:
    sys.exit(f"exit code {p.returncode}: {p.stderr[-2000:]}")
events = [json.loads(l) for l in open(os.path.join(work, "trace.jsonl"), encoding="utf-8") if l.strip()]
errors = []


def check(ok, what):
    if not ok:
        errors.append(what)


scenes = [(e["t"], e["name"]) for e in events if e["ev"] == "scene"]
opened = [t for t, n in scenes if n == cls]
check(len(opened) == 1, f"{cls} opened once: {scenes}")
t0 = opened[0] if opened else 0
plays = [e for e in events if e["ev"] == "sfx" and e["op"] == "play"]
greet = [e["t"] for e in plays if e["file"] == "TIME TO VISIT THE SALON.mp3"]
check(len(greet) == 1 and abs(greet[0] - t0 - 1.0) < 0.05, f"greeting 1 s after opening: {greet} vs {t0}")

tools = {"shampoo rub.mp3": True, "shower.mp3": True, "towel.mp3": True, "comb.mp3": True,
         "scissor cut.mp3": True, "hair trimmer.mp3": True, "razer.mp3": False, "hair restoration.mp3": True,
         "hair straightener.mp3": True, "hair design machine sound.mp3": True, "blower.mp3": True,
         "spray.mp3": True}
for f, loop in tools.items():
    seen = [e for e in plays if e["file"] == f]
    check(seen, f"tool sound {f} played")
    check(all(e["loop"] == loop for e in seen), f"tool sound {f} loops: {loop}")
check(sum(e["file"] == "tap button.mp3" for e in plays) >= 12, "a tap sound for every pick and page")
comments = [e["file"] for e in plays if e["file"].startswith("Vocal_Hair_Salon")]
check(comments, "a comment after some releases")
check(all(c[len("Vocal_Hair_Salon"):-4].isdigit() and 1 <= int(c[len("Vocal_Hair_Salon"):-4]) <= 11 for c in comments),
      f"comments from the eleven files: {comments}")

# Faces while hands are off: the eyebrows pull a face or the eyelids blink
# on the timer, and the normal look comes back.
def find(node, fn):
    if fn(node):
        yield node
    for c in node.get("children", []):
        yield from find(c, fn)

looks = set()
for e in events:
    if e["ev"] != "dump":
        continue
    for n in find(e["tree"], lambda n: n.get("z") == 1 and any(k in (n.get("tex") or "") for k in ("eyebrow_", "eyeani_"))):
        looks.add(n["tex"])
changed = [k for k in looks if any(w in k for w in ("happy", "angry", "sad", "eyeani_2", "_L_2", "_R_2"))]
check(any("eyebrow_normal" in k for k in looks) and changed, f"the face changes on its timer: {sorted(looks)}")
kinds = sorted(changed)

shots = [e for e in events if e["ev"] == "screenshot"]
check(len(shots) == 14 and all(e["ok"] for e in shots), f"14 screenshots written: {len(shots)}")
digests = []
for e in shots:
    path = os.path.join(work, e["file"])
    digests.append(hashlib.sha256(open(path, "rb").read()).hexdigest() if os.path.exists(path) else None)
for a, b, e in zip(digests, digests[1:], shots[1:]):
    check(a and b and a != b, f"{e['file']} differs from the screenshot before it")
check(scenes and scenes[-1][1] == "ph1_SpaView", f"the next button leads to the spa: {scenes[-1:]}")

if errors:
    sys.exit("\n".join(errors))
print(f"{cls}: {len(shots)} screenshots, {len(comments)} comments, faces {kinds}")
