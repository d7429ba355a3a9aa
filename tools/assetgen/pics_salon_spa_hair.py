"""The salon's hair strands: one long, tapered lock per picture.

Every strand picture has the same canvas; the root lies near the bottom edge
(the game anchors strands at 5 % and 4 % of their height) and the tip ends a
few pixels below the top edge, so the picture height is the cutting tools'
unit of length and a strand at vertical scale k ends about k picture heights
from its root.  They are drawn in white and light grey: the game tints them
with the hair colour.

Hundreds of these lie over one another on a head, so a lock has no outline at
all: it is a soft-edged tube (a lighter streak down its middle and a thin
second glint, fine darker fibres along it, a darker rim) whose alpha fades out
towards the tip, and whose root end is rounded off and fades in, so where
locks start no cut edge shows.  Three looks: a straight lock with a gentle
sway, a wavy lock of two and a half broad waves (the curler) and a ringlet of
three open turns (the roll curler) whose far halves are shaded darker; the
turns stay round enough to read as curls when the game draws a ringlet at a
third of its length.  The second frame of each swings the upper part of the
lock aside for the blower's flutter.  The heads under the strands carry a
painted scalp (pics_characters_draw.scalp).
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
LIGHT, RIM = 255.0, 168.0   # grey of the lock's light streak and of its shaded rim
ROOT_FADE = 12.0     # pixels over which the root end fades in


def _sway(t: float, flutter: bool, sign: float = 1.0) -> float:
    return FLUTTER * t ** 2.2 * sign if flutter else 0.0


def _tube(w: int, h: int, samples, depth_shade: bool = False, root_y: float | None = None,
          layered: bool = True) -> Image.Image:
    """Paints discs along a centre line, back to front, into an RGBA picture.

    samples: (x, y, radius, alpha, depth) per point along the lock, depth in
    [-1, 1] (1 nearest the viewer).  Each disc is lit from the upper left, so
    the overlapping discs read as one round lock with a streak of light; fine
    darker fibres run along it (they follow the disc's side position, so they
    bend with the lock), and the turns behind a ringlet's axis are shaded
    darker.  The root end fades in over the last few points, so where locks
    start over the scalp no cut end shows.
    """
    lum = np.zeros((h, w))
    alpha = np.zeros((h, w))
    yy, xx = np.mgrid[0:h, 0:w].astype(float)
    order = sorted(range(len(samples)), key=lambda i: samples[i][4]) if depth_shade and layered else range(len(samples))
    for i in order:
        x, y, r, a, depth = samples[i]
        if root_y is not None:
            # the root end is rounded off inside the picture, never cut flat by its bottom edge
            r = min(r, max(1.0, (h - 1.5 - y)))
        x0, x1 = max(0, int(x - r - 2)), min(w, int(x + r + 3))
        y0, y1 = max(0, int(y - r - 2)), min(h, int(y + r + 3))
        if x0 >= x1 or y0 >= y1:
            continue
        dx = xx[y0:y1, x0:x1] - x
        dy = yy[y0:y1, x0:x1] - y
        d = np.sqrt(dx * dx + dy * dy)
        # soft edge: full inside, fading over the outer 1.6 px
        cover = np.clip((r - d) / 1.6 + 0.5, 0.0, 1.0) * a
        u = np.clip(dx / max(r, 0.5), -1.0, 1.0)
        # light streak a little left of the middle, darker rim
        shade = 1.0 - 0.95 * (u + 0.3) ** 2 / 1.69
        # fibres: fine darker lines along the lock, and a second, thinner glint
        shade -= 0.16 * np.clip(np.cos(u * 11.0 + 0.6), 0.0, 1.0) ** 3
        shade += 0.10 * np.exp(-((u - 0.38) / 0.09) ** 2)
        if depth_shade:
            shade *= 0.7 + 0.3 * (depth + 1.0) / 2.0
        g = RIM + (LIGHT - RIM) * np.clip(shade, 0.0, 1.0)
        sl = (slice(y0, y1), slice(x0, x1))
        lum[sl] = g * cover + lum[sl] * (1.0 - cover)
        alpha[sl] = cover + alpha[sl] * (1.0 - cover)
    if root_y is not None:
        # the root end fades in (still nearly half opaque at the root itself)
        fade = np.clip(0.45 + 0.55 * (root_y - yy) / ROOT_FADE, 0.45, 1.0)
        alpha *= np.where(yy > root_y - ROOT_FADE, fade, 1.0)
    seen = alpha > 1e-4
    out = np.zeros((h, w, 4), dtype=np.uint8)
    grey = np.where(seen, lum / np.maximum(alpha, 1e-4), 255.0)
    grey = np.clip(np.round(grey), 0, 255).astype(np.uint8)
    out[..., 0] = out[..., 1] = out[..., 2] = grey
    out[..., 3] = np.clip(np.round(alpha * 255.0), 0, 255).astype(np.uint8)
    # fully transparent pixels carry white, so filtering never darkens an edge
    out[~seen, :3] = 255
    return Image.fromarray(out, "RGBA")


def _tip_alpha(t: float) -> float:
    """Alpha along the lock: the last fifth fades out towards the tip."""
    return 1.0 if t < 0.8 else max(0.0, 1.0 - (t - 0.8) / 0.2) ** 0.7


def _straight(w, h, root_y, tip_y, flutter, variant):
    n = 260
    out = []
    for i in range(n + 1):
        t = i / n
        y = root_y + (tip_y - root_y) * t
        x = w / 2.0 + 3.2 * math.sin(math.pi * 1.5 * t) * min(1.0, t * 4) + 2.0 * t ** 4 + _sway(t, flutter)
        r = 12.5 * (1.0 - t ** 1.7) ** 0.75 * (0.8 + 0.2 * min(1.0, t * 8)) + 0.6
        out.append((x, y, r, _tip_alpha(t), 0.0))
    return _tube(w, h, out, root_y=root_y)


def _wavy(w, h, root_y, tip_y, flutter, variant):
    """A wavy lock: two and a half broad waves, the lock turning its lit and
    shaded sides with each bend."""
    n = 320
    out = []
    for i in range(n + 1):
        t = i / n
        y = root_y + (tip_y - root_y) * t
        amp = 9.0 * min(1.0, t * 3.0) * (1.0 - 0.15 * t)
        phi = 2 * math.pi * 2.5 * t
        x = w / 2.0 + amp * math.sin(phi) + _sway(t, flutter, -1.0)
        r = 11.5 * (1.0 - t ** 2.0) ** 0.6 * (0.82 + 0.18 * min(1.0, t * 8)) + 1.0
        out.append((x, y, r, _tip_alpha(t), 0.4 + 0.6 * math.cos(phi) if t > 0.04 else 1.0))
    return _tube(w, h, out, depth_shade=True, root_y=root_y, layered=False)


def _ringlet(w, h, root_y, tip_y, flutter, variant):
    """A spiral ringlet: a lock wound round an axis in a few broad turns, the
    part behind the axis darker, so it reads as one twisting lock, not as
    stacked rings or a spring."""
    n = 900
    turns = 3.0
    out = []
    for i in range(n + 1):
        t = i / n
        y = root_y + (tip_y - root_y) * t
        grow = min(1.0, t * 4.0)
        spread = 13.0 * grow * (1.0 - 0.25 * t)
        phi = 2 * math.pi * turns * t
        # a coil seen a little from above: each turn is an open loop, the
        # near half lower than the far half, with the background seen through it
        y += 12.5 * math.cos(phi) * grow * (1.0 - t ** 3)
        x = w / 2.0 + spread * math.sin(phi) + _sway(t, flutter) * 0.8
        r = 4.8 * (1.0 - t ** 2.2) ** 0.5 + 1.5 + 3.0 * (1.0 - grow)
        out.append((x, y, r, _tip_alpha(t), math.cos(phi) if t > 0.05 else 1.0))
    return _tube(w, h, out, depth_shade=True, root_y=root_y)


def draw_strand(out, name: str) -> str:
    stem, frame = name[:-6], name[-5]
    flutter = frame == "2"
    w, h = SIZES[name]
    root_y = h * (1.0 - STRAND_ROOT_FRACTION) + 3.0
    tip_y = TIP_ROOM
    fn = {"Straight_Hair": _straight, "Curl_Hair": _wavy, "Soft_Curl_Hair": _ringlet}[stem]
    fn(w, h, root_y, tip_y, flutter, 0).save(out / name, optimize=True)
    return name


NAMES = [f"{stem}_{i}.png" for stem in STEMS for i in (1, 2)]
assert all(n in SIZES for n in NAMES)


# ---------------------------------------------------------------------------
# The default style, as the game lays it out (salon/StrandTables.csv)
# ---------------------------------------------------------------------------
STATE_PICTURE = {1: "Straight_Hair_1.png", 2: "Curl_Hair_1.png", 3: "Soft_Curl_Hair_1.png"}
HAIR_TINT = (236, 188, 147)
ANCHOR = {"front": (0.5, 0.05), "back": (0.5, 0.04)}
strand_table = tables.strand_table
