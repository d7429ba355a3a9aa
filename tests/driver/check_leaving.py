"""Leaving the spa, the make-up and the dress-up at their busiest moments,
played through the real program headless: mid voice sequence, mid
celebration, mid flight, by every way out (next and previous buttons, the back
key, the settings panel's menu button).

For each row the scene is played up to the moment and left there. After the
scene event of the scene that comes in, no sound event of the old scene may
follow: the only sound events until the transition is long over are the new
scene's own (its opening voice, not cut by anyone). A probe run that plays on
without leaving shows that the old scene did have sounds still to come at that
moment, so every row tests something.

    check_leaving.py PROGRAM SPA_WALK_SCRIPT WORKDIR [--few]

--few plays only the rows marked for the slower sanitizer build: one per way
out, each scene at least once.
"""
import json
import os
import shutil
import subprocess
import sys
from concurrent.futures import ThreadPoolExecutor

exe, spa_walk, work = sys.argv[1:4]
few = "--few" in sys.argv[4:]
shutil.rmtree(work, ignore_errors=True)
os.makedirs(work)

FRAME = 1 / 60
# How long after the new scene's event the trace is read: longer than the
# settings panel's 2.5 s transition, after which the old scene is gone.
WINDOW = 3.0


# The panel is shifted 64 points left and squeezed to 0.85 about x = 512;
# the arrows' menus are squeezed the same way (their buttons show 76.8 points
# right of the menu's x).
def panel_x(x):
    return 448 + 0.85 * (x - 512)


SETTINGS = (panel_x(70), 710)
MENU = (panel_x(165), 710)
NEXT = (915 + 76.8, 710)
# The panel is open in every walk, and an open panel moves the previous
# button's menu to x = 406.
PREVIOUS = (406 + 76.8, 710)

# The sounds a scene makes by itself in its first seconds.
OWN_SOUNDS = {
    "level_screen": [],
    "charcater_selection": [],
    "ph1_SpaView": ["TIME TO FOR THE SPA TREATMENT.mp3"],
    "Ph2_MakeUpView": ["TIME TO DO SOME MAKE UP NOW .mp3"],
    "ph3_dressup": ["TIME TO GET READY.mp3"],
}


def tap(t, point):
    return [f"{t:.3f} tap {point[0]:.1f} {point[1]:.1f}"]


WAYS = {
    "next": lambda t: tap(t, NEXT),
    "previous": lambda t: tap(t, PREVIOUS),
    "back": lambda t: [f"{t:.3f} back"],
    "menu": lambda t: tap(t, MENU),
}


def spa_lines():
    """The spa walk without its screenshots and its end, the panel opened first."""
    lines = ["12.000 tap %.1f %.1f" % SETTINGS]
    with open(spa_walk, encoding="utf-8") as f:
        for l in f:
            parts = l.split()
            if not parts or parts[0].startswith("#") or parts[1] in ("screenshot", "quit"):
                continue
            lines.append(l.strip())
    return lines


def shelf_lines(nexts, scene_at, items):
    """From the title screen `nexts` pages on in the activity selection into
    the scene (which starts about `scene_at`), the panel opened, then each
    item tapped, 0.8 s apart."""
    lines = ["4.0 tap 280 280"]
    lines += [f"{7.0 + 1.5 * i:.1f} tap 960 384" for i in range(nexts)]
    lines.append(f"{7.0 + 1.5 * nexts:.1f} tap 512 384")
    lines += tap(scene_at + 2.0, SETTINGS)
    t = scene_at + 4.0
    for x, y in items:
        lines += tap(t, (x, y))
        t += 0.8
    return lines


MAKEUP_ITEMS = [(72, 593), (75, 376), (66, 168), (952, 603), (951, 448), (951, 269), (955, 104)]
DRESSUP_ITEMS = [(50, 602), (56, 372), (54, 139), (967, 578), (965, 369), (961, 147)]
WALKS = {
    "spa": (spa_lines, "ph1_SpaView"),
    "makeup": (lambda: shelf_lines(2, 11.0, MAKEUP_ITEMS), "Ph2_MakeUpView"),
    "dressup": (lambda: shelf_lines(3, 12.5, DRESSUP_ITEMS), "ph3_dressup"),
}


# Moments, found in the probe's trace (events of the walked scene only).
def first_log(text, after):
    return lambda ev: next(e["t"] for e in ev if e["ev"] == "log" and e["text"] == text) + after


def control(kind, ident, after, nth=0):
    return lambda ev: [e["t"] for e in ev if e["ev"] == "control" and e["kind"] == kind
                       and (ident is None or e["id"] == ident)][nth] + after


def played(file, after):
    return lambda ev: next(e["t"] for e in ev if e["ev"] == "sfx" and e["op"] == "play" and e["file"] == file) + after


MOMENTS = {
    # The first mask's praise and "SHOWER TIME" are still to be said.
    "spa mask done": first_log("faceMaskHiddenCNT : 32", 0.4),
    # The praise is being said, "SHOWER TIME" comes after it.
    "spa mask praise": first_log("faceMaskHiddenCNT : 32", 0.9),
    # Masks and clock in the air, their sounds still to come.
    "spa eye masks": control("step", "15", 1.0),
    # After the last towel: the phase-complete cheer (which silences every
    # effect) and the closing line are pending, the next button pulses.
    "spa last towel": played("particle 2.mp3", -0.05),
    # A colour in the air, its sparkle to come.
    "makeup flight": control("shelf", None, 0.2),
    # The seventh item tapped: the full burst and the closing line to come.
    "makeup complete": control("shelf", "7", 0.55),
    # The necklace in the air: two sparkles and a compliment to come.
    "dressup flight": control("shelf", "5", 0.2),
}

ROWS = [
    # walk, moment, way out, the scene that comes in, seeds, in the few
    ("spa", "spa last towel", "back", "level_screen", [3], True),
    ("spa", "spa last towel", "next", "Ph2_MakeUpView", [3], False),
    ("spa", "spa mask done", "back", "level_screen", [3], False),
    ("spa", "spa mask praise", "menu", "level_screen", [3], False),
    ("spa", "spa eye masks", "next", "Ph2_MakeUpView", [3], True),
    ("spa", "spa eye masks", "previous", "charcater_selection", [3], False),
    ("makeup", "makeup complete", "next", "ph3_dressup", [3], False),
    ("makeup", "makeup complete", "previous", "ph1_SpaView", [3], True),
    ("makeup", "makeup flight", "back", "level_screen", [3], False),
    ("makeup", "makeup flight", "menu", "level_screen", [3], False),
    ("dressup", "dressup flight", "previous", "Ph2_MakeUpView", [3], False),
    ("dressup", "dressup flight", "back", "level_screen", [3], False),
    ("dressup", "dressup flight", "menu", "level_screen", [1, 2, 3, 4], True),
]
# The few play their first seed only.
ROWS = [(walk, moment, way, target, seeds[:1] if few else seeds)
        for walk, moment, way, target, seeds, in_few in ROWS if in_few or not few]


# The software rasteriser on the game's own thread: several runs share the cores.
ENV = dict(os.environ, LP_NUM_THREADS="0")


def run(tag, lines, seed, until):
    d = os.path.join(work, tag)
    os.makedirs(d)
    script = os.path.join(d, "play.script")
    with open(script, "w", encoding="utf-8") as f:
        f.write("\n".join(lines) + "\n")
    p = subprocess.run([exe, "--headless", "--script", script, "--trace", "trace.jsonl", "--until", f"{until:.3f}",
                        "--seed", str(seed), "--window", "256x192", "--data-dir", os.path.join(d, "data"),
                        "--analytics-endpoint", "http://127.0.0.1:9"],
                       cwd=d, env=ENV, stdout=subprocess.DEVNULL, stderr=subprocess.PIPE, text=True, timeout=600)
    if p.returncode != 0:
        raise RuntimeError(f"{tag}: exit code {p.returncode}: {p.stderr[-2000:]}")
    with open(os.path.join(d, "trace.jsonl"), encoding="utf-8") as f:
        return [json.loads(l) for l in f if l.strip()]


def events_of(trace, scene):
    """The events from the walked scene's (last) start on."""
    starts = [i for i, e in enumerate(trace) if e["ev"] == "scene" and e["name"] == scene]
    return trace[starts[-1]:] if starts else []


def sfx_between(events, t0, t1):
    return [e for e in events if e["ev"] == "sfx" and t0 < e["t"] <= t1]


def truncated(lines, cut):
    """The walk's lines before `cut`; a finger still down is lifted just before."""
    kept = [l for l in lines if float(l.split()[0]) < cut - 2 * FRAME]
    down = None
    for l in kept:
        parts = l.split()
        if parts[1] in ("down", "move"):
            down = parts[2:4]
        elif parts[1] in ("up", "tap", "drag"):
            down = None
    if down:
        kept.append(f"{cut - 2 * FRAME:.3f} up {down[0]} {down[1]}")
    return kept


failures = []


def check(ok, what):
    if not ok:
        failures.append(what)


def describe(e):
    return f"{e['t']:.3f} {e['op']} {e.get('file', e.get('id', ''))}"


# One probe per walk and seed: the walk played on, nobody leaving.
probes = {}
walk_end = {}
with ThreadPoolExecutor(max_workers=4) as pool:
    wanted = sorted({(walk, seed) for walk, _, _, _, seeds in ROWS for seed in seeds})
    for walk, seed in wanted:
        make, _ = WALKS[walk]
        lines = make()
        walk_end[walk] = max(float(l.split()[0]) for l in lines)
        probes[(walk, seed)] = pool.submit(run, f"probe-{walk}-{seed}", lines, seed, walk_end[walk] + 8.0)
    probes = {k: f.result() for k, f in probes.items()}

    jobs = []
    for walk, moment, way, target, seeds in ROWS:
        make, scene = WALKS[walk]
        for seed in seeds:
            probe = events_of(probes[(walk, seed)], scene)
            cut = MOMENTS[moment](probe)
            # Without leaving, the old scene still had something to say then.
            pending = [e for e in sfx_between(probe, cut, cut + WINDOW) if e["op"] == "play"]
            check(pending, f"{moment}, seed {seed}: the probe has nothing pending after {cut:.3f}")
            lines = truncated(make(), cut) + WAYS[way](cut)
            tag = f"{moment.replace(' ', '-')}-{way}-{seed}"
            jobs.append((tag, moment, way, target, seed, scene, cut,
                         pool.submit(run, tag, lines, seed, cut + WINDOW + 1.0)))

    for tag, moment, way, target, seed, scene, cut, job in jobs:
        row = f"{way} at {moment} (seed {seed})"
        trace = job.result()
        # The way out, right at the moment.
        entered = [i for i, e in enumerate(trace) if e["ev"] == "scene" and e["t"] >= cut - FRAME]
        if not entered:
            check(False, f"{row}: no scene change after {cut:.3f}")
            continue
        i = entered[0]
        t0 = trace[i]["t"]
        check(trace[i]["name"] == target, f"{row}: leads to {trace[i]['name']}, not {target}")
        check(t0 <= cut + 3 * FRAME, f"{row}: the scene changed only at {t0:.3f} (pressed at {cut:.3f})")
        # Every sound event after the new scene's event is the new scene's own.
        after = [e for e in trace[i + 1:] if e["ev"] == "sfx" and e["t"] <= t0 + WINDOW]
        want = OWN_SOUNDS[target]
        got = [e.get("file") for e in after if e["op"] == "play"]
        others = [e for e in after if e["op"] != "play"]
        check(got == want, f"{row}: sounds after {target} came in: {[describe(e) for e in after]}, want {want}")
        check(not others, f"{row}: sound events of the old scene after {target} came in: "
                          f"{[describe(e) for e in others]}")

if failures:
    print("\n".join(failures))
    sys.exit(1)
print(f"{sum(len(r[4]) for r in ROWS)} ways out, each followed only by the new scene's own sounds")
