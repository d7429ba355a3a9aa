"""The program plays the whole spa from the title screen (spa_walk.script):
three masks on both faces, three showers, three towels, six pimples, twelve
hairs, the eye masks, and the phase complete with its closing line and the
pulsing next arrow. Usage: check_spa_walk.py PROGRAM SCRIPT WORKDIR"""
import json
import os
import shutil
import subprocess
import sys

exe, script, work = sys.argv[1:4]
shutil.rmtree(work, ignore_errors=True)
os.makedirs(work)
p = subprocess.run([exe, "--headless", "--script", script, "--trace", "trace.json", "--seed", "3", "--window", "512x384",
                    "--data-dir", os.path.join(work, "data"), "--analytics-endpoint", "http://127.0.0.1:9"],
                   cwd=work, capture_output=True, text=True, timeout=600)
if p.returncode != 0:
    sys.exit(f"exit code {p.returncode}: {p.stderr[-2000:]}")
events = [json.loads(l) for l in open(os.path.join(work, "trace.json")) if l.strip()]
failures = []


def check(ok, what):
    if not ok:
        failures.append(what)


scenes = [e["name"] for e in events if e["ev"] == "scene"]
check(scenes[-1:] == ["ph1_SpaView"], f"the spa is the last scene: {scenes}")
spa_start = next((e["t"] for e in events if e["ev"] == "scene" and e["name"] == "ph1_SpaView"), None)
check(spa_start is not None, "the spa starts")
spa_events = [e for e in events if spa_start is not None and e["t"] >= spa_start]
played = [e["file"] for e in spa_events if e["ev"] == "sfx" and e["op"] == "play"]
logs = [e["text"] for e in spa_events if e["ev"] == "log"]


def times(name):
    return played.count(name)


check(logs.count("faceMaskHiddenCNT : 32") == 3, "three masks completed at 32 markers")
check(not any(l.startswith("faceMaskHiddenCNT : 33") for l in logs), "no marker counted past the completion")
check(times("shower.mp3") == 3, f"three showers: {times('shower.mp3')}")
check(times("WELL DONE .mp3") + times("VERY GOOD .mp3") >= 3, "praise after each rinse")
check(times("pimple remove.mp3") == 6, f"six pimples: {times('pimple remove.mp3')}")
check(times("eyebrow hair pick.mp3") == 12, f"twelve hairs: {times('eyebrow hair pick.mp3')}")
check(times("AW IT HURTS .mp3") <= 1, "the hurt line at most once")
check(times("eye mask put.mp3") == 2 and times("Time clock.mp3") == 2, "the eye-mask show")
check(times("CLEAN THE MASK .mp3") == 1, "the last shower is called for")
check(times("particle 2.mp3") == 1, "the phase-complete celebration")
check(times("THIS SPA SESSION WAS VERY REFRESHING .mp3") == 1, "the closing line")
order = [f for f in played if f in ("purple mask.mp3", "pink mask.mp3", "blue mask.mp3", "particle 2.mp3")]
check(order[:1] == ["purple mask.mp3"] and order[-1:] == ["particle 2.mp3"] and
      order.index("pink mask.mp3") < order.index("blue mask.mp3"), f"the treatment's order: {order}")

shots = [e for e in events if e["ev"] == "screenshot"]
check(len(shots) >= 9 and all(s["ok"] for s in shots), f"every screenshot written: {shots}")

dump = next((e["tree"] for e in reversed(events) if e["ev"] == "dump"), None)


def next_arrow(node):
    if node.get("type") == "MenuItem" and any(c.get("tex") == "btn_next.png" for c in node.get("children", [])):
        return node
    for c in node.get("children", []):
        found = next_arrow(c)
        if found:
            return found
    return None


arrow = next_arrow(dump) if dump else None
check(arrow is not None and arrow["actions"] == 1, f"the next arrow pulses at the end: {arrow and arrow['actions']}")

if failures:
    sys.exit("\n".join(failures))
print(f"spa walk: {len(spa_events)} trace lines, {len(shots)} screenshots in {work}")
