#!/usr/bin/python3
"""Contact sheets of the salon hair: both characters after every tool, after
a few mixed orders and with every colour bottle, each from a fresh salon.

    looks.py GAME RESOURCES OUT [--only NAME,...] [--jobs N]

Plays one headless driver run per state (a walk to the salon, the tools on the
hair, a screenshot), crops the heads and lays them out with their names in
OUT/looks_mother.png, OUT/looks_baby.png and OUT/looks_bottles.png.  It also
prints, per colour bottle, how far the coloured hair on screen lies from the
starting colour (CIEDE2000 of the mean colour of the hair pixels, and the
largest per-channel difference of the means).
"""
from __future__ import annotations

import argparse
import concurrent.futures as cf
import math
import os
import pathlib
import subprocess
import sys
import tempfile

import numpy as np
from PIL import Image, ImageDraw

OPEN = {"mother": "4.0 tap 280 280\n8.0 tap 512 384\n12.0 tap 282 500\n",
        "baby": "4.0 tap 280 280\n8.0 tap 512 384\n12.0 tap 761 250\n"}
NEXT = {"mother": (994, 90), "baby": (971.31, 89.32)}
PREV = {"mother": (30, 90), "baby": (55.77, 89.32)}
# Shelf: tool -> (page, point)
TOOLS = {"shampoo": (1, (218.55, 101.38)), "towel": (1, (518, 71.32)), "shower": (1, (834.47, 105.22)),
         "grow": (2, (221.47, 98.38)), "comb": (2, (518, 75.32)), "blower": (2, (799.61, 98.29)),
         "scissors": (3, (221.47, 98.38)), "trimmer": (3, (547.99, 91.38)), "razor": (3, (810.64, 106.26)),
         "straightener": (4, (225.52, 77.32)), "curler": (4, (535.02, 77.32)),
         "roller": (4, (851.5, 83.32))}
BOTTLE_X = (125, 275, 425, 575, 725, 875)
# The head region: design x0, x1, y0 (bottom), y1 (top).
CROP = {"mother": (300, 780, 200, 700), "baby": (320, 780, 220, 640)}
START_TINT = (236, 188, 147)


class Walk:
    """A driver script built from shelf picks and drags."""

    def __init__(self, who):
        self.who, self.t, self.page, self.lines = who, 15.0, 1, [OPEN[who]]

    def at(self, dt, line):
        self.lines.append(f"{self.t:.2f} {line}\n")
        self.t += dt

    def to_page(self, page):
        while self.page != page:
            x, y = NEXT[self.who] if page > self.page else PREV[self.who]
            self.at(0.5, f"tap {x} {y}")
            self.page += 1 if page > self.page else -1

    def pick(self, tool):
        page, (x, y) = TOOLS[tool]
        self.to_page(page)
        # a tap on the item already picked does nothing
        self.at(0.5, f"tap {x} {y}")
        return self

    def bottle(self, n):
        self.to_page(5 if n <= 6 else 6)
        self.at(0.5, f"tap {BOTTLE_X[(n - 1) % 6]} 90")
        return self

    def drag(self, x1, y1, x2, y2, d):
        self.at(d + 0.25, f"drag {x1} {y1} {x2} {y2} {d}")
        return self

    def rows(self, y_top, y_bottom, x0, x1, step=18, d=0.45):
        """Serpentine over a box, downwards."""
        y, left = y_top, True
        while y >= y_bottom:
            a, b = (x0, x1) if left else (x1, x0)
            self.drag(a, y, b, y, d)
            y -= step
            left = not left
        return self

    def cover(self, **kw):
        x0, x1, y0, y1 = HAIR_BOX[self.who]
        return self.rows(y1, y0, x0, x1, **kw)

    def script(self, shot):
        self.at(0.6, f"screenshot {shot}")
        return "".join(self.lines)


HAIR_BOX = {"mother": (360, 720, 240, 660), "baby": (380, 720, 260, 600)}


def states(who):
    """(name, walk) for every state on the sheet."""
    W = lambda: Walk(who)
    mid = {"mother": 534, "baby": 545}[who]
    out = [("start", W())]
    out.append(("shampoo", W().pick("shampoo").cover(step=40)))
    out.append(("shower", W().pick("shower").cover(step=14, d=1.2)))
    out.append(("shower, towel", W().pick("shower").cover(step=14, d=1.2).pick("towel")
                .drag(mid, 640, mid - 180, 360, 0.8).drag(mid, 640, mid + 180, 360, 0.8)))
    out.append(("comb outward", W().pick("comb").drag(mid - 10, 660, mid - 230, 300, 0.8)
                .drag(mid + 10, 660, mid + 230, 300, 0.8)))
    out.append(("comb down", W().pick("comb").rows(660, 300, 380, 700, step=30, d=0.4)))
    out.append(("blower lower left", W().pick("blower").drag(250, 220, 270, 240, 0.3)))
    out.append(("blower lower right", W().pick("blower").drag(800, 220, 780, 240, 0.3)))
    out.append(("blower above", W().pick("blower").drag(520, 740, 540, 740, 0.3)))
    out.append(("scissors eye level", W().pick("scissors").drag(300, 420, 760, 420, 1.5)))
    out.append(("trimmer crown", W().pick("trimmer").rows(620, 500, 440, 640, step=20)))
    out.append(("razor crown", W().pick("trimmer").rows(620, 500, 440, 640, step=20).pick("razor")
                .rows(620, 500, 440, 640, step=20)))
    out.append(("trimmer, grow", W().pick("trimmer").rows(620, 500, 440, 640, step=20).pick("grow")
                .rows(620, 500, 440, 640, step=20).rows(620, 500, 440, 640, step=20)))
    out.append(("straightener", W().pick("straightener").cover(step=22)))
    out.append(("curler", W().pick("curler").cover(step=22)))
    out.append(("roll curler", W().pick("roller").cover(step=22)))
    out.append(("shower, comb", W().pick("shower").cover(step=14, d=1.2).pick("comb")
                .drag(mid - 10, 660, mid - 230, 300, 0.8).drag(mid + 10, 660, mid + 230, 300, 0.8)))
    out.append(("trimmer, grow, curl", W().pick("trimmer").rows(620, 480, 440, 640, step=20).pick("grow")
                .rows(620, 480, 440, 640, step=20).rows(620, 480, 440, 640, step=20).pick("curler").cover(step=22)))
    out.append(("roll, blower left", W().pick("roller").cover(step=22).pick("blower").drag(250, 220, 270, 240, 0.3)))
    out.append(("cut, curl, colour 11", W().pick("scissors").drag(300, 460, 760, 460, 1.5).pick("roller")
                .cover(step=22).bottle(11).cover(step=22)))
    return out


def bottle_states(who):
    return [(f"bottle {n}", Walk(who).bottle(n).cover(step=14)) for n in range(0, 13)]


def run(exe, res, work, who, name, walk):
    d = pathlib.Path(work) / f"{who}_{abs(hash(name)) % 10**8}"
    d.mkdir(parents=True, exist_ok=True)
    shot = d / "shot.png"
    if name == "bottle 0":
        walk = Walk(who)  # the start, for the colour reference
    (d / "walk.script").write_text(walk.script(str(shot)), encoding="utf-8")
    env = dict(os.environ, SDL_VIDEODRIVER="offscreen", SDL_AUDIODRIVER="dummy")
    p = subprocess.run([exe, "--headless", "--seed", "7", "--script", str(d / "walk.script"), "--resources", res,
                        "--data-dir", str(d / "data"), "--analytics-endpoint", "http://127.0.0.1:9"],
                       env=env, capture_output=True, text=True, timeout=900)
    if p.returncode != 0 or not shot.exists():
        raise SystemExit(f"{who} {name}: exit {p.returncode} {p.stderr[-800:]}")
    return Image.open(shot).convert("RGB")


def crop(img, who):
    x0, x1, y0, y1 = CROP[who]
    h = img.height
    return img.crop((x0, h - y1, x1, h - y0))


def sheet(tiles, cols, path):
    w, h = tiles[0][1].size
    rows = math.ceil(len(tiles) / cols)
    out = Image.new("RGB", (cols * w, rows * (h + 22)), (250, 250, 250))
    d = ImageDraw.Draw(out)
    for i, (name, im) in enumerate(tiles):
        x, y = (i % cols) * w, (i // cols) * (h + 22)
        out.paste(im, (x, y + 22))
        d.text((x + 6, y + 5), name, fill=(20, 20, 20))
    out.save(path)


# ---- colour difference --------------------------------------------------
def srgb_to_lab(rgb):
    c = np.asarray(rgb, dtype=float) / 255.0
    c = np.where(c <= 0.04045, c / 12.92, ((c + 0.055) / 1.055) ** 2.4)
    m = np.array([[0.4124, 0.3576, 0.1805], [0.2126, 0.7152, 0.0722], [0.0193, 0.1192, 0.9505]])
    xyz = c @ m.T / np.array([0.95047, 1.0, 1.08883])
    f = np.where(xyz > 216 / 24389, np.cbrt(xyz), (24389 / 27 * xyz + 16) / 116)
    return np.stack([116 * f[..., 1] - 16, 500 * (f[..., 0] - f[..., 1]), 200 * (f[..., 1] - f[..., 2])], -1)


def ciede2000(lab1, lab2):
    L1, a1, b1 = lab1
    L2, a2, b2 = lab2
    C1, C2 = math.hypot(a1, b1), math.hypot(a2, b2)
    Cm = (C1 + C2) / 2
    G = 0.5 * (1 - math.sqrt(Cm ** 7 / (Cm ** 7 + 25 ** 7)))
    a1p, a2p = a1 * (1 + G), a2 * (1 + G)
    C1p, C2p = math.hypot(a1p, b1), math.hypot(a2p, b2)
    h1p = math.degrees(math.atan2(b1, a1p)) % 360
    h2p = math.degrees(math.atan2(b2, a2p)) % 360
    dLp, dCp = L2 - L1, C2p - C1p
    dh = h2p - h1p
    if C1p * C2p == 0:
        dh = 0
    elif dh > 180:
        dh -= 360
    elif dh < -180:
        dh += 360
    dHp = 2 * math.sqrt(C1p * C2p) * math.sin(math.radians(dh / 2))
    Lm, Cmp = (L1 + L2) / 2, (C1p + C2p) / 2
    hm = h1p + h2p
    if C1p * C2p != 0:
        hm = (h1p + h2p + 360) / 2 if abs(h1p - h2p) > 180 else (h1p + h2p) / 2
    T = (1 - 0.17 * math.cos(math.radians(hm - 30)) + 0.24 * math.cos(math.radians(2 * hm))
         + 0.32 * math.cos(math.radians(3 * hm + 6)) - 0.20 * math.cos(math.radians(4 * hm - 63)))
    SL = 1 + 0.015 * (Lm - 50) ** 2 / math.sqrt(20 + (Lm - 50) ** 2)
    SC, SH = 1 + 0.045 * Cmp, 1 + 0.015 * Cmp * T
    RT = (-2 * math.sqrt(Cmp ** 7 / (Cmp ** 7 + 25 ** 7))
          * math.sin(math.radians(60 * math.exp(-((hm - 275) / 25) ** 2))))
    return math.sqrt((dLp / SL) ** 2 + (dCp / SC) ** 2 + (dHp / SH) ** 2 + RT * (dCp / SC) * (dHp / SH))


BOTTLE_TINTS = [(230, 221, 204), (235, 209, 160), (234, 199, 169), (204, 170, 142), (221, 170, 158),
                (229, 183, 209), (185, 172, 156), (190, 188, 185), (232, 167, 139), (194, 143, 93),
                (147, 110, 8), (111, 89, 130)]


def strand_differences(resources):
    """Per bottle: CIEDE2000 of one straight strand picture tinted with the
    bottle against the same strand in the starting tint, for its mean colour,
    its lit tone (the brightest tenth of the lock) and its shaded tone (the
    darkest tenth)."""
    a = np.asarray(Image.open(pathlib.Path(resources) / "Straight_Hair_1.png").convert("RGBA"), dtype=float)
    grey = a[..., 0][a[..., 3] > 128] / 255.0
    lit, shade = np.quantile(grey, 0.9), np.quantile(grey, 0.1)
    rows = []
    for n, tint in enumerate(BOTTLE_TINTS, 1):
        out = []
        for g in (grey.mean(), lit, shade):
            out.append(ciede2000(srgb_to_lab(np.array(START_TINT) * g), srgb_to_lab(np.array(tint) * g)))
        rows.append((n, *out))
    return rows


def main(argv=None):
    ap = argparse.ArgumentParser()
    ap.add_argument("game")
    ap.add_argument("resources")
    ap.add_argument("out", type=pathlib.Path)
    ap.add_argument("--only", default="")
    ap.add_argument("--jobs", type=int, default=4)
    ap.add_argument("--skip-bottles", action="store_true")
    a = ap.parse_args(argv)
    a.out.mkdir(parents=True, exist_ok=True)
    only = set(filter(None, a.only.split(",")))
    work = tempfile.mkdtemp(prefix="looks")
    jobs = []
    for who in ("mother", "baby"):
        for name, walk in states(who):
            if not only or name in only:
                jobs.append((who, "tools", name, walk))
        if not a.skip_bottles and not only:
            for name, walk in bottle_states(who):
                jobs.append((who, "bottles", name, walk))
    with cf.ThreadPoolExecutor(a.jobs) as ex:
        futs = {ex.submit(run, a.game, a.resources, work, who, name, walk): (who, kind, name)
                for who, kind, name, walk in jobs}
        shots = {futs[f]: f.result() for f in cf.as_completed(futs)}
    for who in ("mother", "baby"):
        tiles = [(name, crop(shots[(who, "tools", name)], who)) for _, kind, name, _ in
                 [j[:3] + (None,) for j in jobs if j[0] == who and j[1] == "tools"]]
        if tiles:
            sheet(tiles, 5, a.out / f"looks_{who}.png")
    for n, mean, lit, shade in strand_differences(a.resources):
        print(f"strand, bottle {n:2d}: CIEDE2000 mean {mean:5.1f}, lit {lit:5.1f}, shaded {shade:5.1f}")
    if a.skip_bottles or only:
        return 0
    tiles = []
    for who in ("mother", "baby"):
        ref = np.asarray(crop(shots[(who, "bottles", "bottle 0")], who), dtype=float)
        for n in range(0, 13):
            im = crop(shots[(who, "bottles", f"bottle {n}")], who)
            tiles.append((f"{who} {n or 'start'}", im))
            if n == 0:
                continue
            cur = np.asarray(im, dtype=float)
            # hair pixels: those the colour changed (the face, the room and the shelf stay)
            changed = np.abs(cur - ref).max(-1) > 3
            if changed.sum() < 50:
                print(f"{who} bottle {n}: no change on screen")
                continue
            m0, m1 = ref[changed].mean(0), cur[changed].mean(0)
            de = ciede2000(srgb_to_lab(m0), srgb_to_lab(m1))
            print(f"{who} bottle {n:2d}: {changed.sum():6d} px, mean {tuple(int(v) for v in m0)} -> "
                  f"{tuple(int(v) for v in m1)}, max channel {np.abs(m1 - m0).max():5.1f}, CIEDE2000 {de:5.1f}")
    sheet(tiles, 13, a.out / "looks_bottles.png")
    return 0


if __name__ == "__main__":
    sys.exit(main())
