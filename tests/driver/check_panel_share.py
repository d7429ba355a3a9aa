"""The settings panel in the make-up, played through the real program headless:
open the panel, switch music and voices off, share, then leave by the menu
button. The saved picture is the frame shown just before the press without
the panel's buttons and without the controls the scene hands over (both item
shelves, the next and previous buttons, the hint pointer); the frame just
after the press looks as before. With an unwritable data directory, or a
directory in the picture's place, the failure is logged, no file is left
behind and no share sheet is asked for.

    check_panel_share.py PROGRAM WORKDIR
"""
import json
import os
import shutil
import subprocess
import sys

import numpy as np
from PIL import Image

exe, work = sys.argv[1:3]
shutil.rmtree(work, ignore_errors=True)
os.makedirs(work)
failures = []


def check(cond, what):
    if not cond:
        failures.append(what)


# The panel is shifted 64 points left and squeezed to 0.85 about x = 512.
def button_x(x):
    return 448 + 0.85 * (x - 512)


SETTINGS, MENU, SOUND, VOICE, SHARE = (button_x(x) for x in (70, 165, 260, 355, 450))
ROW_Y = 710
# The frame drawn at PRESS_UP - 1/60 is what the press captures: the release
# comes before the next frame's actions.
SHOT_AT = 23.5
PRESS_UP = 23.51
SCRIPT = f"""
# main screen -> activity selection -> two pages on -> the make-up
4.0 tap 280 280
7.0 tap 960 384
8.5 tap 960 384
10.0 tap 512 384
20.0 tap {SETTINGS} {ROW_Y}
21.5 tap {SOUND} {ROW_Y}
22.5 tap {VOICE} {ROW_Y}
{SHOT_AT} down {SHARE} {ROW_Y}
{SHOT_AT} dump
{SHOT_AT} screenshot before.png
{PRESS_UP} up {SHARE} {ROW_Y}
{PRESS_UP} screenshot after.png
25.0 tap {MENU} {ROW_Y}
28.0 dump
"""


def start(tag, data_dir):
    """Starts one headless run of the script (the three runs play side by side)."""
    d = os.path.join(work, tag)
    os.makedirs(d, exist_ok=True)
    script = os.path.join(d, "share.script")
    with open(script, "w", encoding="utf-8") as f:
        f.write(SCRIPT)
    p = subprocess.Popen([exe, "--headless", "--script", script, "--trace", os.path.join(d, "trace.jsonl"),
                          "--data-dir", data_dir, "--seed", "3", "--analytics-endpoint", "http://127.0.0.1:9"],
                         cwd=d, stdout=subprocess.DEVNULL, stderr=subprocess.PIPE, text=True)
    return tag, d, p


def finish(run):
    tag, d, p = run
    _, err = p.communicate(timeout=600)
    check(p.returncode == 0, f"{tag}: exit code {p.returncode}: {err[-2000:]}")
    with open(os.path.join(d, "trace.jsonl"), encoding="utf-8") as f:
        return d, [json.loads(l) for l in f.read().splitlines() if l]


def logs(events, text):
    return [e for e in events if e["ev"] == "log" and text in e["text"]]


def host_calls(events, name):
    return [e for e in events if e["ev"] == "host" and e["call"] == name]


def nodes(tree):
    yield tree
    for c in tree.get("children", []):
        yield from nodes(c)


def textures(tree):
    return [n["tex"] for n in nodes(tree) if n.get("tex")]


def shown_boxes(tree, visible=True):
    """Boxes of the pictures under `tree` that are drawn (visible all the way up, scaled, not transparent)."""
    visible = visible and tree.get("vis", True)
    if not visible:
        return []
    out = []
    if tree.get("tex") and tree.get("op", 255) > 0 and tree["scale"][0] != 0 and tree["scale"][1] != 0:
        out.append(tree["box"])
    for c in tree.get("children", []):
        out += shown_boxes(c, visible)
    return out


def mask_of(boxes, w=1024, h=768, grow=2):
    """Pixels (rows top-down) covered by design-space boxes [x, y, w, h], grown a little for smoothing."""
    m = np.zeros((h, w), bool)
    for x, y, bw, bh in boxes:
        x0, x1 = max(0, int(x) - grow), min(w, int(x + bw) + 1 + grow)
        y0, y1 = max(0, int(h - (y + bh)) - grow), min(h, int(h - y) + 1 + grow)
        if x0 < x1 and y0 < y1:
            m[y0:y1, x0:x1] = True
    return m


def pixels(path):
    return np.asarray(Image.open(path).convert("RGBA"), dtype=np.int16)


def differs(a, b):
    return (np.abs(a - b) > 2).any(axis=2)


blocker = os.path.join(work, "blocked")
os.makedirs(blocker, exist_ok=True)
with open(os.path.join(blocker, "plain-file"), "w") as f:
    f.write("a file where the data directory should be")
in_place = os.path.join(work, "in-place", "data")
os.makedirs(os.path.join(in_place, "Image_Save.png"))
failing = (("unwritable", os.path.join(blocker, "plain-file", "data"), blocker), ("directory", in_place, in_place))
runs = [start("ok", os.path.join(work, "ok", "data"))] + [start(tag, data_dir) for tag, data_dir, _ in failing]

# ---------------------------------------------------------------- a share that works
d, ev = finish(runs[0])
scenes = [e["name"] for e in ev if e["ev"] == "scene"]
check("Ph2_MakeUpView" in scenes, f"the make-up never started: {scenes}")
check(any(e["ev"] == "music" and e["op"] == "volume" and e["value"] == 0 for e in ev), "music switch: no volume 0")
check(any(e["ev"] == "sfx" and e["op"] == "volume" and e["value"] == 0 for e in ev), "voice switch: no volume 0")
check(not [e for e in ev if e["ev"] == "store"], "the switches must not write stored settings")
check(len(logs(ev, "Image Captured Successfully")) == 1, "no success line")
check(not logs(ev, "Image Capture Failed"), "a failure line in a share that worked")
sheets = host_calls(ev, "SaveImageAndroidJNI")
check(len(sheets) == 1 and abs(sheets[0]["t"] - (PRESS_UP + 0.3)) < 0.05, f"share sheet at press + 0.3 s: {sheets}")

dumps = [e for e in ev if e["ev"] == "dump"]
check(len(dumps) == 2, "two dumps")
saved_path = os.path.join(d, "data", "Image_Save.png")
# The desktop host's share sheet keeps a copy in its pictures folder.
check(sorted(os.listdir(os.path.join(d, "data"))) == ["Image_Save.png", "Pictures"],
      f"data directory: {sorted(os.listdir(os.path.join(d, 'data')))}")
if len(dumps) == 2 and os.path.exists(saved_path):
    scene = dumps[0]["tree"]["children"][0]
    check(scene.get("class") == "Ph2_MakeUpView", f"dump of {scene.get('class')}")
    panel = [c for c in scene["children"] if c.get("class") == "SettingPanal"]
    # The make-up's row of the share table: both shelves (the layers of shelf
    # boards), the next and previous buttons and the hint pointer.
    row = [c for c in scene["children"]
           if c.get("class") == "HintAnimation"
           or (c["type"] == "Menu" and set(textures(c)) & {"btn_next.png", "btn_pre.png"})
           or (c["type"] == "Layer" and "ph2_panel.png" in textures(c))]
    check(len(panel) == 1 and len(row) == 5, f"panel {len(panel)}, row {len(row)} of 5")
    buttons = shown_boxes(panel[0]) if panel else []
    check(len(buttons) == 5, f"five panel buttons shown when open: {len(buttons)}")
    hidden = mask_of(buttons + [b for r in row for b in shown_boxes(r)])

    before = pixels(os.path.join(d, "before.png"))
    after = pixels(os.path.join(d, "after.png"))
    saved = pixels(saved_path)
    check(saved.shape == before.shape == (768, 1024, 4), f"sizes {saved.shape} {before.shape}")
    if saved.shape == before.shape:
        diff = differs(saved, before)
        outside = int((diff & ~hidden).sum())
        check(outside == 0, f"the picture differs from the frame outside the hidden controls in {outside} pixels")
        for box in buttons + [b for r in row if r["type"] == "Menu" for b in shown_boxes(r)]:
            inside = mask_of([box], grow=0)
            share = (diff & inside).sum() / max(1, inside.sum())
            check(share > 0.3, f"a control at {box} still shows in the picture ({share:.2f} changed)")
        # The picture is opaque: the room fills it.
        check(int(saved[:, :, 3].min()) == 255, "transparent pixels in the picture")
        # Just after the press the scene looks as before, apart from what was
        # animating by itself (the blinking hint hand).
        moving = mask_of([n["box"] for n in nodes(scene) if n.get("actions", 0) > 0 and n.get("tex")])
        changed = int((differs(after, before) & ~moving).sum())
        check(changed == 0, f"the frame after the share differs from the one before in {changed} pixels")

    # The menu button: the activity selection, entered through the 2.5 s round-fade.
    menu_at = 25.0
    later = [e for e in ev if e["t"] >= menu_at]
    to_level = [e for e in later if e["ev"] == "scene"]
    check(to_level and to_level[0]["name"] == "level_screen", f"menu button led to {to_level}")
    more = [e["t"] for e in host_calls(later, "showMore")]
    check(any(abs(t - menu_at - 2.0) < 0.05 for t in more), f"more-games button 2.0 s after the menu press: {more}")
    root = dumps[1]["tree"]["children"][0]
    check(dumps[1]["tree"]["type"] == "Scene" and root.get("class") == "level_screen",
          f"after the fade the activity selection runs: {dumps[1]['tree']['type']} / {root.get('class')}")

# ---------------------------------------------------------------- shares that fail
for (tag, data_dir, home), r in zip(failing, runs[1:]):
    d, ev = finish(r)
    check(len(logs(ev, "Image Capture Failed")) == 1, f"{tag}: no failure line")
    check(not logs(ev, "Image Captured Successfully"), f"{tag}: success reported")
    check(not host_calls(ev, "SaveImageAndroidJNI"), f"{tag}: share sheet asked for")
    left = sorted(os.path.relpath(os.path.join(r, f), home) for r, _, fs in os.walk(home) for f in fs)
    check(left == (["plain-file"] if tag == "unwritable" else []), f"{tag}: files left behind: {left}")
    # The buttons come back all the same: the menu press later still works.
    check(any(e["ev"] == "scene" and e["name"] == "level_screen" and e["t"] >= 25.0 for e in ev),
          f"{tag}: the menu button no longer works after a failed share")

if failures:
    sys.exit("\n".join(failures))
print("panel share: the picture, the frame after, two failures and the menu button all checked")
