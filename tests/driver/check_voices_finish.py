"""Voice lines finish: through the program's headless driver, busy walks in the
mother's salon (short strokes, tool picks, page changes, bottle taps), in the
dress-up (an item tap as soon as the tap lock allows) and in the spa's close-up
(the six pimples in one stroke, the hairs after them), each with several seeds.

From the trace's `sfx` events: every voice line that is heard (a `play` of a
file of the resources' "voices.txt", not marked skipped) plays to its end (its
length from that list) unless the scene is left: no `stop` of its id, no
`stopAll` and no other voice line starts before then. A line stopped by its
id for another line said in the same frame (the make-up's compliment over
its opening line, the spa's last pimple over "Aw! It hurts!") is the scene
replacing it on purpose, not a cut. The sounds of the tools
still stop at every release, pick and tap (`stopEffects`), and the random
choices still come (comments are drawn, some are skipped).

    check_voices_finish.py PROGRAM RESOURCES WORKDIR
"""
from __future__ import annotations

import concurrent.futures
import json
import os
import shutil
import subprocess
import sys

# A stop this close to a line's end is its end (the list's lengths are rounded
# to 0.1 ms, the trace's times to 10 us; a frame is 16.7 ms).
SLACK = 0.002
SEEDS = range(1, 9)
ENTER_MOTHER_SALON = ["4.0 tap 280 280", "8.0 tap 512 384", "12.0 tap 282 500"]
ENTER_DRESSUP = ["4.0 tap 280 280", "8.0 tap 960 384", "9.5 tap 960 384", "11.0 tap 960 384", "12.5 tap 512 384"]
# Shelf points of the mother's salon.
SHAMPOO, TOWEL, SHOWER = (218, 101), (518, 71), (834, 105)
NEXT_PAGE, PREVIOUS_PAGE = (994, 90), (30, 90)
BOTTLE_X, BOTTLE_Y = (125, 275, 425, 575, 725, 875), 90
STROKES = [(440, 600, 640, 600), (430, 540, 640, 540), (380, 470, 680, 470), (340, 500, 460, 500)]
# The dress-up's six wardrobe items (their preview points).
ITEMS = [(50, 602), (56, 372), (54, 139), (967, 578), (965, 369), (961, 147)]


def salon_script() -> list[str]:
    lines, t = list(ENTER_MOTHER_SALON), 15.0
    stroke_no = 0

    def strokes(n: int, gap: float = 0.12) -> None:
        nonlocal t, stroke_no
        for _ in range(n):
            x1, y1, x2, y2 = STROKES[stroke_no % len(STROKES)]
            stroke_no += 1
            lines.append(f"{t:.3f} drag {x1} {y1} {x2} {y2} 0.3")
            t += 0.3 + 2 / 60 + gap

    def tap(p: tuple[int, int]) -> None:
        nonlocal t
        lines.append(f"{t:.3f} tap {p[0]} {p[1]}")
        t += 0.35  # past the arrow's pulse: the next tap is taken

    for _ in range(3):
        strokes(4)
        for tool in (TOWEL, SHOWER, SHAMPOO):
            tap(tool)
            strokes(2)
    for page in range(2, 7):  # hair grow, scissors, straightener, bottles 1-6, bottles 7-12
        tap(NEXT_PAGE)
        strokes(3)
        if page >= 5:
            for x in BOTTLE_X[1:4]:
                tap((x, BOTTLE_Y))
                strokes(2, gap=0.05)
    for _ in range(5):
        tap(PREVIOUS_PAGE)
        strokes(2)
    lines.append(f"{t + 3:.3f} quit")
    return lines


def dressup_script() -> list[str]:
    # The dress-up takes touches from about 15 s; the tap lock is 0.7 s.
    lines, t = list(ENTER_DRESSUP), 15.5
    for n in range(30):
        x, y = ITEMS[(n * 5) % len(ITEMS)]
        lines.append(f"{t:.3f} tap {x} {y}")
        t += 0.72
    lines.append(f"{t + 3:.3f} quit")
    return lines


def spa_script(walk: str) -> list[str]:
    # The spa's walk up to the close-up's end: the masks, showers and towels
    # before it, then the pimples and the hairs.
    lines = []
    for line in open(walk, encoding="utf-8"):
        if line.startswith("# blue"):
            break
        lines.append(line.rstrip("\n"))
    last = max(float(l.split()[0]) for l in lines if l.strip() and not l.startswith("#"))
    lines.append(f"{last + 4:.3f} quit")
    return lines


def run(exe: str, resources: str, work: str, name: str, script: list[str], seed: int) -> list[dict]:
    # A file of each run's own: the seeds run side by side, and one run
    # rewriting a shared script could be read half written by another.
    path = os.path.join(work, f"{name}-{seed}.script")
    with open(path, "w", encoding="utf-8") as f:
        f.write("\n".join(l for l in script if "screenshot" not in l) + "\n")
    trace = os.path.join(work, f"{name}-{seed}.json")
    p = subprocess.run([exe, "--headless", "--script", path, "--trace", trace, "--seed", str(seed),
                        "--window", "256x192", "--resources", resources, "--analytics-endpoint", "none",
                        "--data-dir", os.path.join(work, f"data-{name}-{seed}")],
                       capture_output=True, text=True, timeout=900)
    if p.returncode != 0:
        sys.exit(f"{name} seed {seed}: exit {p.returncode}: {p.stderr[-2000:]}")
    return [json.loads(l) for l in open(trace, encoding="utf-8") if l.strip()]


def voice_lengths(resources: str) -> dict[str, float]:
    out = {}
    for row in open(os.path.join(resources, "voices.txt"), encoding="utf-8"):
        name, secs = row.rstrip("\n").rsplit("\t", 1)
        out[name] = float(secs)
    return out


def audit(events: list[dict], lengths: dict[str, float], scene: str) -> dict:
    """Voice lines heard in `scene`, and how each one ended."""
    start = next(e["t"] for e in events if e["ev"] == "scene" and e["name"] == scene)
    scene_times = [e["t"] for e in events if e["ev"] == "scene" and e["t"] > start]
    sfx = [e for e in events if e["ev"] == "sfx" and e["t"] >= start]
    stats = {"heard": 0, "skipped": 0, "replaced": 0, "cut": [], "over": [], "effect_stops": 0, "drawn": 0}
    heard = []
    for i, e in enumerate(sfx):
        if e["op"] == "stopEffects":
            stats["effect_stops"] += 1
        if e["op"] != "play" or e["file"] not in lengths:
            continue
        stats["drawn"] += 1
        if e.get("voice") is not True:
            stats["cut"].append(f"{e['file']!r} at {e['t']}: not marked as a voice line")
        if e.get("skipped"):
            stats["skipped"] += 1
            continue
        stats["heard"] += 1
        end = e["t"] + lengths[e["file"]]
        heard.append((e["t"], end, e["file"]))
        for j in range(i + 1, len(sfx)):
            later = sfx[j]
            if later["t"] >= end - SLACK:
                break
            ended = later["op"] == "stopAll" or (later["op"] == "stop" and later["id"] == e["id"])
            if not ended:
                continue
            heard[-1] = (e["t"], later["t"], e["file"])
            leaving = any(later["t"] <= s <= later["t"] + 0.05 for s in scene_times)
            replaced = later["op"] == "stop" and any(
                n["op"] == "play" and n["t"] == later["t"] and n.get("voice") and not n.get("skipped")
                for n in sfx[j + 1:])
            if replaced:
                stats["replaced"] += 1
            elif not leaving:
                stats["cut"].append(f"{e['file']!r} at {e['t']}: {later['op']} at {later['t']}, "
                                    f"{later['t'] - e['t']:.3f} s of {lengths[e['file']]:.3f} s")
            break
    for (t0, end0, f0), (t1, _, f1) in zip(heard, heard[1:]):
        if t1 < end0 - SLACK:
            stats["over"].append(f"{f1!r} at {t1} over {f0!r} (from {t0} to {end0:.3f})")
    return stats


def main() -> int:
    if len(sys.argv) != 4:
        print(__doc__)
        return 2
    exe, resources, work = sys.argv[1:4]
    shutil.rmtree(work, ignore_errors=True)
    os.makedirs(work)
    lengths = voice_lengths(resources)
    walk = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "spa", "spa_walk.script")
    walks = [("salon", salon_script(), "hair_saloon_mummy_new"), ("dressup", dressup_script(), "ph3_dressup"),
             ("spa", spa_script(walk), "ph1_SpaView")]
    failures = []
    with concurrent.futures.ThreadPoolExecutor(4) as pool:
        traces = {(name, seed): pool.submit(run, exe, resources, work, name, script, seed)
                  for name, script, _ in walks for seed in SEEDS}
    for name, script, scene in walks:
        total = {"heard": 0, "skipped": 0, "replaced": 0, "effect_stops": 0, "drawn": 0}
        for seed in SEEDS:
            s = audit(traces[(name, seed)].result(), lengths, scene)
            failures += [f"{name} seed {seed}: cut: {c}" for c in s["cut"]]
            failures += [f"{name} seed {seed}: over: {c}" for c in s["over"]]
            for k in total:
                total[k] += s[k]
        print(f"{name}: {total['drawn']} voice lines drawn, {total['heard']} heard to the end, "
              f"{total['skipped']} skipped over a line still speaking, {total['replaced']} replaced by the scene; "
              f"{total['effect_stops']} stops of the "
              f"other sounds")
        # The walks are busy enough to matter: lines come, and the tools' sounds still stop.
        if total["heard"] < 2 * len(SEEDS) or total["effect_stops"] < (len(SEEDS) if name != "spa" else 0):
            failures.append(f"{name}: the walk is too quiet to show anything: {total}")
    for f in failures:
        print(f)
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
