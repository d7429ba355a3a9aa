"""The app sent to the background and back in the middle of things, in every
activity: one run per activity, side by side with the plain salon run it is
compared with.

    check_lifecycle.py PROGRAM WORKDIR SALON_SCRIPT SPA_SCRIPT

The salon and spa runs are the existing walks (every tool of the mother's
salon; the spa's brushes, showers, towels and close-up), rewritten so that
halfway through every stroke the app goes to the background for half a
second and the finger never lifts for the game; after coming back the child
picks the tool up again and finishes the stroke. The make-up and dress-up
run goes to the background in the middle of a press on the settings button,
of every flight, of an eye drag, of the make-up's celebration and of the
dress-up's done show, with the music switched off in the make-up and the
voices in the dress-up.

Checked: no crash; right after each return the settings panel (which the
scenes hide during a stroke) is back and the eyes are at rest; each return
restores exactly the volumes the switches allow; the cut press fires nothing
(the finger's lift after the return belongs to no touch); the salon's tool picks are
those of the plain run; the spa still completes; every flight lands and the
dress-up's finishing layout takes the share and menu presses afterwards.
"""
import os
import shutil
import sys

import faultrun as fr

exe, work, salon_script, spa_script = sys.argv[1:5]
shutil.rmtree(work, ignore_errors=True)
os.makedirs(work)
AWAY = 0.5  # seconds in the background
RESUME = 0.6  # the stroke is picked up again this long after it was cut
FRAME = 1 / 60
CUT_PRESS = 12.7  # the make-up takes touches from 12.5
LANDED = 0.6  # after the return every flight has landed (0.5 s of flight, a quarter before leaving)
# Where the spa's brushes, shower and towel stand on their shelves: strokes
# from there are cut (the close-up's tools come back to the shelf slowly).
SPA_TOOLS = {(63, 606), (59, 440), (966, 443), (949, 108), (65, 94)}


def parse(path, until=None):
    """Script lines as (time, command words), without dumps and screenshots
    (and, with `until`, none after that time but a quit)."""
    out = []
    with open(path, encoding="utf-8") as f:
        for line in f:
            words = line.split("#", 1)[0].split()
            if len(words) >= 2 and words[1] not in ("dump", "screenshot"):
                out.append((float(words[0]), words[1:]))
    if until is not None:
        out = [l for l in out if l[0] <= until] + [(until + 1.0, ["quit"])]
    return out


def expand_drags(lines):
    """`drag` commands as the down, per-frame moves and up they stand for."""
    out = []
    for t, w in lines:
        if w[0] != "drag":
            out.append((t, w))
            continue
        x1, y1, x2, y2, d = map(float, w[1:6])
        steps = max(1, round(d / FRAME))
        out.append((t, ["down", f"{x1:g}", f"{y1:g}"]))
        for i in range(1, steps):
            f = i / steps
            out.append((t + i * FRAME, ["move", f"{x1 + (x2 - x1) * f:.1f}", f"{y1 + (y2 - y1) * f:.1f}"]))
        out.append((t + d, ["up", f"{x2:g}", f"{y2:g}"]))
    return out


def away(t, look_again=None):
    """Background, foreground, and a look at the scene just after (and
    `look_again` seconds after that)."""
    out = [(t, ["background"]), (t + AWAY, ["foreground"]), (t + AWAY + FRAME * 3, ["dump"])]
    if look_again:
        out.append((t + AWAY + look_again, ["dump"]))
    return out


def cut_every_stroke(lines, cut_if=lambda x, y: True):
    """Halfway through each down..up stroke the app leaves and comes back; the
    stroke then starts again where it began (a tool is picked up from its
    place), jumps to where it was cut and goes on. Later lines move on by
    RESUME. Only strokes that begin where `cut_if` says are cut. Returns (lines, [times the app came back])."""
    out, returns, shift, i = [], [], 0.0, 0
    while i < len(lines):
        t, w = lines[i]
        if w[0] != "down":
            out.append((t + shift, w))
            i += 1
            continue
        j = next(k for k in range(i + 1, len(lines)) if lines[k][1][0] == "up")
        if not cut_if(float(w[1]), float(w[2])):
            out += [(st + shift, sw) for st, sw in lines[i:j + 1]]
            i = j + 1
            continue
        cut = (t + lines[j][0]) / 2
        stroke = lines[i:j + 1]
        before = [(st, sw) for st, sw in stroke if st < cut]
        after = [(st, sw) for st, sw in stroke if st >= cut]
        out += [(st + shift, sw) for st, sw in before]
        out += away(cut + shift)
        returns.append(cut + shift + AWAY)
        shift += RESUME
        last = before[-1][1]
        out.append((cut + shift, ["down"] + w[1:3]))
        out.append((cut + shift, ["move"] + last[1:3]))
        out += [(st + shift, sw) for st, sw in after]
        i = j + 1
    return out, returns


def text(lines):
    return "".join(f"{t:.3f} {' '.join(w)}\n" for t, w in sorted(lines, key=lambda l: l[0]))


# ---------------------------------------------------------------- the make-up and the dress-up
def flights_script():
    """(lines, [(came back at, music on, voices on)]). Taps 1.2 s apart: a
    flight lands 0.5 s after its tap, the touch lock opens 0.7 s after."""
    s = [(4.0, ["tap", "280", "280"]), (7.0, ["tap", "960", "384"]), (8.5, ["tap", "960", "384"]),
         (10.0, ["tap", "512", "384"])]
    returns = []
    # The make-up from 11.0: a press on the settings button cut by a trip away
    # (a cancelled press fires nothing), ...
    s += [(CUT_PRESS, ["down", f"{fr.SETTINGS}", f"{fr.PANEL_Y}"])] + away(CUT_PRESS + 0.1)
    s.append((CUT_PRESS + 0.2 + AWAY, ["up", f"{fr.SETTINGS}", f"{fr.PANEL_Y}"]))
    # ... then the music off, then each item, away mid-flight.
    s += [(14.0, ["tap", f"{fr.SETTINGS}", f"{fr.PANEL_Y}"]), (15.5, ["tap", f"{fr.MUSIC}", f"{fr.PANEL_Y}"]),
          (16.5, ["tap", f"{fr.SETTINGS}", f"{fr.PANEL_Y}"])]
    t = 18.0
    for x, y in ((72, 593), (75, 376), (66, 168), (952, 603), (951, 448), (951, 269), (955, 104)):
        s.append((t, ["tap", str(x), str(y)]))
        s += away(t + 0.25, LANDED)
        returns.append((t + 0.25 + AWAY, False, True, "flight"))
        t += 1.2 + AWAY
    # The seventh item completes the phase 0.5 s after its flight: away in the celebration.
    s += away(t)
    returns.append((t + AWAY, False, True, "show"))
    t += AWAY + 1.5
    # The eyes follow a finger; away mid-drag.
    s += [(t, ["down", "512", "434"]), (t + 0.1, ["move", "700", "600"]), (t + 0.2, ["move", "900", "700"])]
    s += away(t + 0.3)
    returns.append((t + 0.3 + AWAY, False, True, "eyes"))
    t += 0.3 + AWAY + 0.5
    # The music back on, the voices off; next to the dress-up.
    s += [(t, ["tap", f"{fr.SETTINGS}", f"{fr.PANEL_Y}"]), (t + 1.5, ["tap", f"{fr.MUSIC}", f"{fr.PANEL_Y}"]),
          (t + 2.3, ["tap", f"{fr.VOICE}", f"{fr.PANEL_Y}"]), (t + 3.1, ["tap", f"{fr.SETTINGS}", f"{fr.PANEL_Y}"]),
          (t + 4.5, ["tap", str(fr.NEXT[0]), str(fr.NEXT[1])])]
    t += 4.5 + 3.0
    for x, y in ((50, 602), (56, 372), (54, 139), (967, 578), (965, 369), (961, 147)):
        s.append((t, ["tap", str(x), str(y)]))
        s += away(t + 0.25, LANDED)
        returns.append((t + 0.25 + AWAY, True, False, "flight"))
        t += 1.2 + AWAY
    # Done, and away in the middle of its show.
    s.append((t, ["tap", str(fr.DONE[0]), str(fr.DONE[1])]))
    s += away(t + 0.6)
    returns.append((t + 0.6 + AWAY, True, False, "done"))
    t += 0.6 + AWAY + 2.0
    # The finishing layout: share, then the menu button.
    s += [(t, ["tap", f"{fr.DONE_SHARE}", f"{fr.PANEL_Y}"]), (t + 1.5, ["tap", f"{fr.DONE_MENU}", f"{fr.PANEL_Y}"]),
          (t + 5.0, ["quit"])]
    return s, returns, t


# The salon walk's last strokes end by 65 s; its hands-off wait after them is left out.
SALON_UNTIL = 65.5
salon_lines, salon_returns = cut_every_stroke(expand_drags(parse(salon_script, SALON_UNTIL)))
spa_lines, spa_returns = cut_every_stroke(parse(spa_script), lambda x, y: (round(x), round(y)) in SPA_TOOLS)
# The spa's phase completes 1.5 s after its last towel stroke: away in the celebration.
last_up = max(t for t, w in spa_lines if w[0] == "up")
spa_lines += away(last_up + 1.8)
spa_returns.append(last_up + 1.8 + AWAY)
spa_lines = [(t, w) for t, w in spa_lines if w[0] != "quit"] + [(last_up + 8.0, ["dump"]), (last_up + 8.5, ["quit"])]
flight_lines, flight_returns, share_at = flights_script()

runs = {}
for tag, lines in (("salon-plain", parse(salon_script, SALON_UNTIL)), ("salon", salon_lines), ("spa", spa_lines),
                   ("flights", flight_lines)):
    data = os.path.join(work, tag, "data")
    fr.seed_language(data)
    runs[tag] = fr.Launch(exe, tag, os.path.join(work, tag), text(lines), data)
runs = {tag: l.finish() for tag, l in runs.items()}
problems = []
for tag, run in runs.items():
    problems += fr.common_problems(run) + fr.language_problems(run, os.path.join(work, tag, "data"))


def nodes(tree):
    yield tree
    for c in tree.get("children", []):
        yield from nodes(c)


def dump_after(run, t):
    return next((e["tree"] for e in run.events if e["ev"] == "dump" and e["t"] >= t - 1e-6), None)


def panel_is_back(tree):
    """The settings menu stands at its place (a stroke moves it off screen)."""
    panel = next((n for n in nodes(tree) if n.get("class") == "SettingPanal"), None)
    return panel is not None and all(c["pos"][0] < 1024 for c in panel["children"] if c["type"] == "Menu"
                                     and any(g.get("tex") == "btn_setting.png" for g in nodes(c)))


def volumes_after(run, t, kind):
    """The volumes set at the return at t (music or sfx events in that frame)."""
    return [e["value"] for e in run.events
            if e["ev"] == kind and e.get("op") == "volume" and t - 1e-3 <= e["t"] <= t + FRAME + 1e-3]


def away_problems(run, returns):
    """Each return: the volumes back as the switches allow, and the panel back."""
    out = []
    for back_at, music_on, voices_on, *kind in returns:
        want = ([1] if music_on else [], [1] if voices_on else [])
        got = (volumes_after(run, back_at, "music"), volumes_after(run, back_at, "sfx"))
        if got != want:
            out.append(f"{run.tag}: volumes (music, effects) set at the return at {back_at:.2f}: {got}, "
                       f"expected {want}")
        tree = dump_after(run, back_at)
        # Once the dress-up is done the settings button is gone for good.
        if kind != ["done"] and (tree is None or not panel_is_back(tree)):
            out.append(f"{run.tag}: the settings panel is still away after the return at {back_at:.2f}")
    gone = [e["t"] for e in run.events if e["ev"] == "music" and e["op"] == "volume" and e["value"] == 0]
    if len(gone) < len(returns):
        out.append(f"{run.tag}: the music was silenced {len(gone)} times for {len(returns)} trips away")
    return out


def played(run, name, scene):
    return [e for e in run.events
            if e["ev"] == "sfx" and e["op"] == "play" and e["file"] == name and run.scene_at(e["t"]) == scene]


# ---------------------------------------------------------------- salon
salon = runs["salon"]
problems += away_problems(salon, [(t, True, True) for t in salon_returns])
picks = [(e["kind"], e["id"]) for e in salon.events if e["ev"] == "control"]
plain = [(e["kind"], e["id"]) for e in runs["salon-plain"].events if e["ev"] == "control"]
if picks != plain:
    problems.append(f"salon: controls {picks}, the plain run's {plain}")
if len(salon_returns) < 30:
    problems.append(f"salon: only {len(salon_returns)} strokes cut")

# ---------------------------------------------------------------- spa
spa = runs["spa"]
problems += away_problems(spa, [(t, True, True) for t in spa_returns])
for line, n in (("shower.mp3", 3), ("particle 2.mp3", 1), ("THIS SPA SESSION WAS VERY REFRESHING .mp3", 1)):
    if len(played(spa, line, "ph1_SpaView")) != n:
        problems.append(f"spa: {line} played {len(played(spa, line, 'ph1_SpaView'))} times, expected {n}")

# ---------------------------------------------------------------- make-up and dress-up
fl = runs["flights"]
problems += away_problems(fl, flight_returns)
for back_at, *_ in (r for r in flight_returns if r[3:] == ("flight",)):
    tree = dump_after(fl, back_at + LANDED)  # every flight has landed by then
    if tree and any(n.get("tag") == 5000 for n in nodes(tree)):
        problems.append(f"flights: a flying piece is still on stage 0.6 s after the return at {back_at:.2f}")
shelf = [e["id"] for e in fl.events if e["ev"] == "control" and e["kind"] == "shelf"]
if shelf != [str(i) for i in range(1, 8)] + [str(i) for i in range(1, 7)]:
    problems.append(f"flights: shelf taps {shelf}")
if not fl.logs("Image Captured Successfully") or fl.scene_at(share_at + 5.0) != "level_screen":
    problems.append("flights: the finishing layout's share and menu buttons did not work after the done show")
# The cut press on the settings button opened nothing.
pressed = [e for e in fl.events if e["ev"] == "control" and CUT_PRESS <= e["t"] < CUT_PRESS + 1.0]
tree = dump_after(fl, CUT_PRESS + 0.1 + AWAY)
row = [n for n in nodes(tree) if n.get("tex") == "btn_menu.png"] if tree else []
if pressed or not row or any(n["box"][2] != 0 for n in row):  # the row is still folded (scale 0)
    problems.append(f"flights: a press cut by the background fired: {pressed}, menu button {row[:1]}")

# The eye drag cut short: the still pictures stand where they stood before it.
def still(tree):
    return sorted((n["tex"], tuple(n["pos"])) for n in nodes(tree)
                  if n["type"] == "Sprite" and n.get("tex") and not n.get("actions"))


eye_drag = next(r[0] for r in flight_returns if r[3:] == ("eyes",))
before = next((e["tree"] for e in reversed(fl.events) if e["ev"] == "dump" and e["t"] < eye_drag - AWAY - 0.3), None)
after = dump_after(fl, eye_drag)
moved = sorted(set(still(after)) - set(still(before))) if before and after else ["no dumps"]
if moved:
    problems.append(f"flights: pictures off their place after the eye drag was cut: {moved[:4]}")

if problems:
    sys.exit("\n".join(problems))
print(f"lifecycle: {len(salon_returns)} salon strokes, {len(spa_returns)} spa moments, {len(flight_returns)} "
      f"flights and shows cut by a trip to the background; walls "
      + ", ".join(f"{r.tag} {r.wall:.1f} s" for r in runs.values()))
