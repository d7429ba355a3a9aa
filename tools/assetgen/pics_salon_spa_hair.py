"""The salon's hair strands, their outlines, and the hair mass under them.

Every strand picture has the same canvas; the root lies near the bottom edge
(the game anchors strands at 5 % and 4 % of their height) and the tip ends a
few pixels below the top edge, so the picture height is the cutting tools'
unit of length and a strand at vertical scale k ends about k picture heights
from its root.  They are drawn in white and light grey: the game tints them
with the hair colour.

Hundreds of these lie over one another on a head, so a lock carries no line
of its own: it is drawn in two flat tones (a lit side and a shaded side) with
anti-aliased edges, and both of its ends are round, so a lock the scissors
cut short still ends round.  Three looks: a straight lock with a gentle sway,
the curler's curl (a lock of soft round clumps swaying from side to side) and
the roll curler's ringlet (fewer, fuller clumps); each clump has a shaded
crescent low on its right and a slimmer neck joins it to the next, so a curl
reads as one lock.  The second frame of each swings the upper part of the
lock aside for the blower's flutter.

Each picture has an outline picture ("..._edge.png"): its shape grown by the
faces' line width, in white.  The game (salon/HairPainter.cpp) draws all the
outlines in a darker shade of each lock's colour before it draws any lock, so
only the outline of the whole head of hair shows.  The hair mass pictures
cover each character's crown, temples and the sides of the head down to the
ears, under the front strands, so no tool leaves a bald patch.

The game draws every lock and outline from one sheet ("Hair_Locks.png"): the
six strand pictures and then their six outlines side by side, each in a cell
with a border of LOCKS_PAD pixels that repeats its edge pixels (so sampling at
a picture's edge gives what the picture alone gives).  With one picture for
all of them, the whole head of hair goes to the GPU in a few draw calls
instead of one for every change of picture.
"""
from __future__ import annotations

import math
import pathlib

import numpy as np
from PIL import Image

import data_tables as tables
from pics_salon_spa_geom import SIZES, STRAND_ROOT_FRACTION

STEMS = ("Straight_Hair", "Curl_Hair", "Soft_Curl_Hair")
FLUTTER = 6.5        # points the second frame moves the tip
TIP_ROOM = 5.0       # transparent pixels left above the tip
LIGHT, SHADE = 255.0, 214.0   # the lock's two flat tones: lit side and shaded side
SS = 3               # supersampling for the anti-aliased edges
EDGE = 3.0           # the outline's width (the faces' line weight)
LOCKS_PAD = 2        # each cell's border on the locks sheet (salon/HairPainter.cpp: kLocksPad)


def _sway(t: float, flutter: bool, sign: float = 1.0) -> float:
    return FLUTTER * t ** 2.2 * sign if flutter else 0.0


def _paint(w: int, h: int, discs, clumps: bool = False) -> np.ndarray:
    """Paints discs (x, y, r) in order into a two-tone lock and returns RGBA
    floats: one flat light tone, one flat shaded tone.  Along a lock (clumps
    False) the shaded tone is the side away from the light (the right third of
    every disc); for ringlet clumps each disc is a round clump of its own with
    a shaded crescent low on its right, and later clumps lie over earlier ones."""
    W, H = w * SS, h * SS
    yy, xx = np.mgrid[0:H, 0:W].astype(float)
    xx = (xx + 0.5) / SS
    yy = (yy + 0.5) / SS
    cover = np.zeros((H, W), bool)
    shade = np.zeros((H, W), bool)
    for x, y, r in discs:
        x0, x1 = max(0, int((x - r - 1) * SS)), min(W, int((x + r + 2) * SS))
        y0, y1 = max(0, int((y - r - 1) * SS)), min(H, int((y + r + 2) * SS))
        if x0 >= x1 or y0 >= y1:
            continue
        sl = (slice(y0, y1), slice(x0, x1))
        dx, dy = xx[sl] - x, yy[sl] - y
        inside = dx * dx + dy * dy <= r * r
        if clumps:
            # lit part: a circle shifted up and left; the crescent beyond it is shaded
            lx, ly = dx + 0.3 * r, dy + 0.3 * r
            dark = lx * lx + ly * ly > (0.92 * r) ** 2
        else:
            dark = dx > 0.3 * r
        cover[sl] |= inside
        shade[sl] = np.where(inside, dark, shade[sl])
    a = cover.reshape(h, SS, w, SS).mean(axis=(1, 3))
    g = np.where(shade, SHADE, LIGHT).reshape(h, SS, w, SS)
    cov = cover.reshape(h, SS, w, SS)
    lum = (g * cov).sum(axis=(1, 3)) / np.maximum(cov.sum(axis=(1, 3)), 1)
    return np.dstack([lum, lum, lum, a])


def _to_image(f: np.ndarray) -> Image.Image:
    out = np.zeros(f.shape, dtype=np.uint8)
    seen = f[..., 3] > 1e-4
    grey = np.where(seen, f[..., 0], 255.0)
    out[..., 0] = out[..., 1] = out[..., 2] = np.clip(np.round(grey), 0, 255).astype(np.uint8)
    out[..., 3] = np.clip(np.round(f[..., 3] * 255.0), 0, 255).astype(np.uint8)
    # fully transparent pixels carry white, so filtering never darkens an edge
    out[~seen, :3] = 255
    return Image.fromarray(out, "RGBA")


def edge_of(img: Image.Image, width: float = EDGE) -> Image.Image:
    """The outline picture of a shape: its alpha grown by `width` pixels, in
    white (the game draws it in a darker shade of the shape's colour, under
    every shape of the hair, so only the outline of the whole shows)."""
    a = np.asarray(img, dtype=float)[..., 3] / 255.0
    h, w = a.shape
    n = int(math.ceil(width)) + 1
    p = np.pad(a, n)
    out = np.zeros_like(a)
    for dy in range(-n, n + 1):
        for dx in range(-n, n + 1):
            d = math.hypot(dx, dy)
            k = float(np.clip(width + 0.5 - d, 0.0, 1.0))
            if k > 0:
                out = np.maximum(out, p[n + dy:n + dy + h, n + dx:n + dx + w] * k)
    f = np.dstack([np.full_like(out, 255.0)] * 3 + [out])
    return _to_image(f)


def _straight(w, h, root_y, tip_y, flutter, variant):
    """A straight lock with a gentle sway: one broad band, narrowing a little
    towards a rounded end (cut short by the game, it still ends round)."""
    n = 240
    out = []
    for i in range(n + 1):
        t = i / n
        y = root_y + (tip_y - root_y) * t
        x = w / 2.0 + 2.6 * math.sin(math.pi * 1.5 * t) * min(1.0, t * 4) + _sway(t, flutter)
        r = 10.5 - 3.5 * t ** 1.5
        # both ends are round and inside the picture
        y = min(max(y, tip_y + r), h - 1.5 - r)
        out.append((x, y, r))
    return _paint(w, h, out)


def _wavy(w, h, root_y, tip_y, flutter, variant):
    """The curler's curl: a lock in soft round clumps that sway left and right
    down its length, like a loose ringlet."""
    out = []
    n = 8
    for i in range(n):
        t = i / (n - 1)
        r = 11.5 - 4.0 * t
        y = root_y - 6 + (tip_y + r - (root_y - 6)) * t
        x = w / 2.0 + 5.0 * math.sin(math.pi * 1.0 * i + 0.4) * min(1.0, t * 3) + _sway(t, flutter, -1.0)
        out.append((x, y, r))
    return _paint(w, h, _inside(_joined(out), h), clumps=True)


def _ringlet(w, h, root_y, tip_y, flutter, variant):
    """The roll curler's ringlet: fewer, rounder and fuller clumps in a spiral
    that winds gently from side to side."""
    out = []
    n = 6
    for i in range(n):
        t = i / (n - 1)
        r = 14.0 - 4.5 * t
        y = root_y - 8 + (tip_y + r - (root_y - 8)) * t
        x = w / 2.0 + 4.0 * math.sin(math.pi * 0.9 * i) * min(1.0, t * 3) + _sway(t, flutter) * 0.8
        out.append((x, y, r))
    return _paint(w, h, _inside(_joined(out), h), clumps=True)


def _inside(clumps, h):
    return [(x, min(y, h - 1.5 - r), r) for x, y, r in clumps]


def _joined(clumps):
    """Clumps with a slimmer neck between each pair, so a ringlet reads as one
    lock and not as a string of beads; drawn tip first, so each clump lies
    over the one below it."""
    out = []
    for (x0, y0, r0), (x1, y1, r1) in zip(clumps, clumps[1:]):
        for k in range(1, 4):
            f = k / 4
            out.append((x0 + (x1 - x0) * f, y0 + (y1 - y0) * f, 0.85 * min(r0, r1)))
    return list(reversed(clumps)) + out


def _strand_image(name: str) -> Image.Image:
    stem, frame = name[:-6], name[-5]
    w, h = SIZES[name]
    root_y = h * (1.0 - STRAND_ROOT_FRACTION) + 1.0
    fn = {"Straight_Hair": _straight, "Curl_Hair": _wavy, "Soft_Curl_Hair": _ringlet}[stem]
    return _to_image(fn(w, h, root_y, TIP_ROOM, frame == "2", 0))


def draw_strand(out, name: str) -> str:
    _strand_image(name).save(out / name, optimize=True)
    return name


def draw_strand_edge(out, name: str) -> str:
    edge_of(_strand_image(name.replace("_edge.png", ".png"))).save(out / name, optimize=True)
    return name


# ---------------------------------------------------------------------------
# The hair mass: drawn by the game under the front strands, over the head, so
# the crown, the temples and the sides of the head down to the ears show hair
# whatever the tools did to the strands.  In design points: the picture's
# centre goes to MASS[...]["centre"] (salon/SalonCharacter.cpp holds the same
# point); the head is the ellipse `head` (centre, radii) as the head pictures
# draw it, the hairline runs `top` points above ... see _mass.
# ---------------------------------------------------------------------------
MASS = {
    "Hair_Mass_Mother.png": dict(centre=(530.0, 512.0), head=((529.0, 455.0), (138.0, 160.0)), grow=12.0,
                                 top=542.0, brow=494.0, temple=474.0, ear=412.0, inner=98.0, outer=128.0),
    "Hair_Mass_Baby.png": dict(centre=(540.0, 474.0), head=((541.0, 420.0), (143.0, 143.0)), grow=12.0,
                               top=486.0, brow=452.0, temple=436.0, ear=396.0, inner=100.0, outer=134.0),
    # Her first lock sweeps over the whole forehead down to the brows: the
    # fringe (drawn under the brows, over the head) comes down that far, level
    # across, so a lock blown aside leaves fringe there, not skin.
    "Hair_Mass_Baby_Fringe.png": dict(centre=(540.0, 474.0), head=((541.0, 420.0), (143.0, 143.0)), grow=12.0,
                                      top=429.0, brow=429.0, temple=429.0, ear=396.0, inner=100.0, outer=134.0,
                                      tips=(24.0, 5.0)),
}


def _mass(name: str) -> np.ndarray:
    m = MASS[name]
    w, h = SIZES[name]
    cx0, cy0 = m["centre"]
    (hx, hy), (rx, ry) = m["head"]
    W, H = w * SS, h * SS
    yy, xx = np.mgrid[0:H, 0:W].astype(float)
    # design points of every sample (y up)
    X = cx0 - w / 2.0 + (xx + 0.5) / SS
    Y = cy0 + h / 2.0 - (yy + 0.5) / SS
    g = m["grow"]
    qx, qy = (X - hx) / (rx + g), (Y - hy) / (ry + g)
    outer = qx * qx + qy * qy <= 1.0
    adx = np.abs(X - hx)

    def smooth(v):
        v = np.clip(v, 0.0, 1.0)
        return v * v * (3 - 2 * v)
    # the hairline: high over the middle of the forehead, just over the brows
    # above the eyes, then down the temples to the ears
    line = m["top"] - (m["top"] - m["brow"]) * smooth(adx / m["inner"])
    # past the brows' outer ends the temples come down to the brows' height, and
    # beyond the eyes' outer corners down to the ears
    line = line - (m["brow"] - m["temple"]) * smooth((adx - m["inner"]) / 10.0)
    line = line - (m["temple"] - m["ear"]) * smooth((adx - m["outer"] + 4.0) / 12.0)
    # the ends by the ears are rounded off
    line = line + 16.0 * smooth((adx - m["outer"] - 10.0) / 16.0) ** 0.5
    # a fringe ends in a row of rounded lock tips, not a straight cut
    if m.get("tips"):
        width, depth = m["tips"]
        phase = np.abs(np.sin(np.pi * (X - hx) / width))
        line = line + depth * phase ** 2 * (1.0 - smooth((adx - m["inner"]) / 10.0))
    cover = outer & (Y >= line)
    # two tones: the shaded tone along the hairline and the outer rim, the lit one over the crown
    rim = qx * qx + qy * qy > 0.9 ** 2
    near_line = Y < line + 9.0
    shade = rim | near_line
    a = cover.reshape(h, SS, w, SS).mean(axis=(1, 3))
    tone = np.where(shade, SHADE, LIGHT).reshape(h, SS, w, SS)
    cov = cover.reshape(h, SS, w, SS)
    lum = (tone * cov).sum(axis=(1, 3)) / np.maximum(cov.sum(axis=(1, 3)), 1)
    return np.dstack([lum, lum, lum, a])


def draw_mass(out, name: str) -> str:
    _to_image(_mass(name)).save(out / name, optimize=True)
    return name


def draw_mass_edge(out, name: str) -> str:
    edge_of(_to_image(_mass(name.replace("_edge.png", ".png")))).save(out / name, optimize=True)
    return name


NAMES = [f"{stem}_{i}.png" for stem in STEMS for i in (1, 2)]
EDGE_NAMES = [n.replace(".png", "_edge.png") for n in NAMES]
MASS_NAMES = sorted(MASS)
MASS_EDGE_NAMES = [n.replace(".png", "_edge.png") for n in MASS_NAMES]
LOCKS = "Hair_Locks.png"


def draw_locks(out, name: str) -> str:
    """The locks sheet: NAMES then EDGE_NAMES, left to right, drawn again
    exactly as their own pictures (the game's order: salon/HairPainter.cpp)."""
    cells = []
    for n in NAMES + EDGE_NAMES:
        pic = np.asarray(_strand_image(n) if n in NAMES else edge_of(_strand_image(n.replace("_edge.png", ".png"))))
        cells.append(np.pad(pic, ((LOCKS_PAD, LOCKS_PAD), (LOCKS_PAD, LOCKS_PAD), (0, 0)), mode="edge"))
    sheet = np.concatenate(cells, axis=1)
    assert (sheet.shape[1], sheet.shape[0]) == SIZES[name], sheet.shape
    Image.fromarray(sheet, "RGBA").save(out / name, optimize=True)
    return name


DRAWERS = {**{n: draw_strand for n in NAMES}, **{n: draw_strand_edge for n in EDGE_NAMES},
           **{n: draw_mass for n in MASS_NAMES}, **{n: draw_mass_edge for n in MASS_EDGE_NAMES},
           LOCKS: draw_locks}
assert all(n in SIZES for n in DRAWERS)


# ---------------------------------------------------------------------------
# The default style, as the game lays it out (salon/StrandTables.csv)
# ---------------------------------------------------------------------------
STATE_PICTURE = {1: "Straight_Hair_1.png", 2: "Curl_Hair_1.png", 3: "Soft_Curl_Hair_1.png"}
HAIR_TINT = (236, 188, 147)
ANCHOR = {"front": (0.5, 0.05), "back": (0.5, 0.04)}
strand_table = tables.strand_table
