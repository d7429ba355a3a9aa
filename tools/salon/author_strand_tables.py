#!/usr/bin/env python3
"""Writes salon/StrandTables.csv: the root, default rotation, length and curl
state of every hair strand of both salon characters.

    author_strand_tables.py [--check]

The table is content: this script is how it was laid out, kept so the style
can be re-authored.  The game and the asset generator's previews both read the
CSV it writes; nothing reads this script at run time.

Layout idea.  The mother's long front locks root in two columns at her
temples, outside her eyes, and her short front layers on arcs over the crown
(the fringe, shorter the lower its root), so hair that hangs straight down
after the shower frames her eyes instead of covering them; back roots run
down both sides of the head and across its top, behind the face.  A lock's
rotation follows from how far it must lean out to clear the eyes: the locks
of each side are ranked by that and take the style's rotations in order, the
most frequent ones as often as the style has them.  Lengths are multiples of
1/140 of the picture height, except the figures the style gives.  The salon's
head pictures paint a scalp under the roots (tools/assetgen).
"""
from __future__ import annotations

import argparse
import math
import pathlib
import random
import sys

ROOT = pathlib.Path(__file__).resolve().parents[2]
CSV = ROOT / "salon" / "StrandTables.csv"

STRAIGHT, CURL, SOFT = 1, 2, 3


def k140(v: float) -> float:
    return round(round(v * 140) / 140, 6)


def snap(value: float, palette) -> float:
    return min(palette, key=lambda p: abs(p - value))


# ---------------------------------------------------------------- mother
M_LEFT = [-130.544, -135.882, -141.576, -146.01, -151.24, -156.63, -161.5, -166.9, -171.7, -176.177]
M_RIGHT = [141.221, 145.01, 149.312, 153.7, 158.2, 162.44, 166.3, 170.105]
M_FRONT_PASSES = [(0, 32), (32, 62), (62, 88), (88, 112), (112, 134), (134, 149), (149, 172)]
M_FRONT_SHORT = set(range(14, 19)) | set(range(45, 52)) | {71, 72} | set(range(74, 80)) | set(range(96, 104)) \
    | set(range(121, 129)) | set(range(138, 146)) | set(range(151, 164))
M_FRONT_FIRST = [((417.16, 501.7), -130.544, 1.092857, STRAIGHT), ((419.1, 513.7), -141.576, 1.028571, SOFT),
                 ((421.05, 526.67), -141.576, 1.064286, SOFT), ((422.18, 538.67), -141.576, 1.0, SOFT),
                 (None, -141.576, 1.042857, STRAIGHT)]
M_FRONT_SOFT = {1, 2, 3, 9, 24, 29, 33, 58, 60, 86, 110, 132, 147, 170}
M_CX = 534.455
M_FRONT_SHORT_MIN, M_FRONT_SHORT_MAX = 0.39, 0.62
# How many locks of each side take the style's most frequent rotations
# (170.105, -141.576, 149.312 and -130.544; the first five rows are given
# apart), and the other values the rest share evenly.
M_LEFT_COUNTS = ({-141.576: 22, -130.544: 16},
                 [-176.177, -171.7, -166.9, -161.5, -156.63, -151.24, -146.01, -135.882])
M_RIGHT_COUNTS = ({170.105: 30, 149.312: 21}, [166.3, 162.44, 158.2, 153.7, 145.01, 141.221])
# The face's eye line the hanging strands must clear (x of the eye whites' outer edges, y of their top).
M_EYE_LEFT, M_EYE_RIGHT, M_EYE_TOP = 402.0, 650.0, 470.0


def _spread(k: int) -> float:
    """The k-th of an even spread over [0, 1) (golden-ratio steps), so that
    neighbours in index order lie apart."""
    return (k * 0.6180339887) % 1.0


def mother_front(rng):
    # The layered cut: the long locks root in two columns at the temples,
    # outside the eyes, and the short layers over the crown make the fringe;
    # so hair that hangs straight down (wet) frames the eyes instead of
    # covering them.  Index order keeps the passes: in each, the long locks
    # before the short block root on the left, those after it on the right.
    side = {}
    for a, b in M_FRONT_PASSES:
        block = [i for i in range(a, b) if i in M_FRONT_SHORT]
        for i in range(a, b):
            if i not in M_FRONT_SHORT:
                side[i] = "left" if i < block[0] else "right"
    left = [i for i in range(172) if side.get(i) == "left"]
    right = [i for i in range(172) if side.get(i) == "right"]
    rows = [None] * 172
    for k, i in enumerate(left):
        v = 1.0 - _spread(k) if k else 0.0
        y = 496.76 + 58.0 * v
        rows[i] = [417.16 + 8.0 * v ** 1.4, y]
    for k, i in enumerate(right):
        v = _spread(k) if k else 0.0
        rows[i] = [651.75 - 10.0 * v ** 1.2, 496.76 + 30.0 * v]
    # the crown: each pass's short block on its own arc, middle part only
    for p, (a, b) in enumerate(M_FRONT_PASSES):
        block = [i for i in range(a, b) if i in M_FRONT_SHORT]
        ax = 117.295 - 12.5 * p
        y_end = 496.76 + 13.0 * p
        top = 617.55 - 3.5 * p
        for j, i in enumerate(block):
            u = 0.24 + 0.52 * (j + 0.5 * (p % 2)) / max(1, len(block) - 0.5)
            th = math.pi * (1 - u)
            rows[i] = [M_CX + ax * math.cos(th), y_end + (top - y_end) * math.sin(th)]
    # the middle of the outer arc is the highest root
    rows[16] = [M_CX + 2.0, 617.55]
    rows[0] = [417.16, 501.7]
    # How far from hanging straight down each lock must lean outward to clear
    # the eyes.  The fringe (the short layers) is parted in the middle and
    # swept out, most near the parting, so that grown long it still clears them.
    need = []
    for i, (x, y) in enumerate(rows):
        if i in M_FRONT_SHORT:
            need.append(90.0 + (120.0 - abs(x - M_CX)) / 4.0)
        elif x < M_CX:
            need.append(math.degrees(math.atan2(max(1.0, x - M_EYE_LEFT), max(8.0, y - M_EYE_TOP))))
        else:
            need.append(math.degrees(math.atan2(max(1.0, M_EYE_RIGHT - x), max(8.0, y - M_EYE_TOP))))
    rot = [0.0] * len(rows)
    given = range(len(M_FRONT_FIRST))
    for on_side, (fixed, others) in ((lambda x: x < M_CX, M_LEFT_COUNTS), (lambda x: x >= M_CX, M_RIGHT_COUNTS)):
        members = sorted((i for i in range(len(rows)) if on_side(rows[i][0]) and i not in given),
                         key=lambda i: (need[i], i))
        # the values from hanging straight down to leaning furthest out: the
        # style's most frequent ones as often as it has them, the rest evenly
        rest = len(members) - sum(fixed.values())
        counts = {v: rest // len(others) + (j < rest % len(others)) for j, v in enumerate(others)}
        counts.update(fixed)
        order = sorted(counts, key=lambda v: -abs(v))
        values = [v for v in order for _ in range(counts[v])]
        assert len(values) == len(members), (len(values), len(members))
        for i, v in zip(members, values):
            rot[i] = v
    short = sorted(M_FRONT_SHORT)
    out = []
    for i, (x, y) in enumerate(rows):
        if i in M_FRONT_SHORT:
            if abs(x - M_CX) <= 12:
                rng.choice((0, 1))  # keeps the random sequence of the earlier layout, and so its lengths
            k = k140(M_FRONT_SHORT_MIN + (M_FRONT_SHORT_MAX - M_FRONT_SHORT_MIN) * rng.random())
        else:
            k = k140(1.0 + 0.1 * rng.random())
        s = SOFT if i in M_FRONT_SOFT else STRAIGHT
        out.append([round(x, 2), round(y, 2), rot[i], k, s])
    # the fringe ends above the eyes: the lower a short lock's root, the shorter it is
    lengths = sorted(out[i][3] for i in short)
    lengths[0], lengths[-1] = M_FRONT_SHORT_MIN, M_FRONT_SHORT_MAX
    for i, k in zip(sorted(short, key=lambda i: (out[i][1], i)), lengths):
        out[i][3] = k
    for i, (pos, rot, k, s) in enumerate(M_FRONT_FIRST):
        if pos:
            out[i][0:2] = list(pos)
        out[i][2:5] = [rot, k, s]
    return out


M_BACK_LEFT = [-129.162, -134.8, -140.6, -146.3, -152.0, -157.9, -163.2, -169.5, -176.177]
M_BACK_RIGHT = [126.106, 132.4, 138.9, 145.3, 151.6, 157.8, 164.2, 169.0, 173.35]


def mother_back(rng):
    out = []
    # left side, downwards (0-28): just inside the face's left edge
    first = [(413.1, 495.71), (411.16, 484.76), (411.16, 472.77), (411.16, 462.79)]
    for j in range(29):
        if j < 4:
            x, y = first[j]
        else:
            y = 462.79 - (462.79 - 278.13) * (j - 3) / 25
            x = 411.16 + 55.0 * ((462.79 - y) / 184.66) ** 1.6
        rot = snap(-176.177 + 47.015 * ((y - 278.13) / 217.58) ** 2.2, M_BACK_LEFT)
        out.append([round(x, 2), round(y, 2), rot])
    # across the top, left to right (29-55)
    for j in range(27):
        u = j / 26
        th = math.pi * (1 - u)
        x = 529.43 + 114.0 * math.cos(th)
        y = 505.0 + 112.55 * math.sin(th)
        if x < 529.43:
            rot = snap(-176.177 + 26.0 * math.sin(th) ** 2, M_BACK_LEFT)
        else:
            rot = snap(173.35 - 26.0 * math.sin(th) ** 2, M_BACK_RIGHT)
        out.append([round(x, 2), round(y, 2), rot])
    # right side, downwards (56-88)
    for j in range(33):
        y = 500.0 - (500.0 - 280.5) * j / 32
        x = 647.70 - 50.0 * ((500.0 - y) / 219.5) ** 1.6
        rot = snap(173.35 - 47.244 * ((y - 280.5) / 219.5) ** 2.2, M_BACK_RIGHT)
        out.append([round(x, 2), round(y, 2), rot])
    # ringlets at the lowest roots of both sides (their ends fall on the
    # shoulders), waves above them, straight hair at the top and the crown
    states = [STRAIGHT] * len(out)
    for side, soft, curl in ((range(0, 29), 15, 9), (range(56, 89), 16, 9)):
        low_first = sorted(side, key=lambda i: out[i][1])
        for i in low_first[:soft]:
            states[i] = SOFT
        for i in low_first[soft:soft + curl]:
            states[i] = CURL
    for i, row in enumerate(out):
        short = i in (26, 27, 28) or 68 <= i <= 73
        k = k140(0.475 + 0.155 * rng.random()) if short else k140(1.0 + 0.1 * rng.random())
        row += [k, states[i]]
    # the short strands' shortest and longest
    out[26][3], out[73][3] = 0.475, 0.63
    # a cowlick low behind the face, hidden by it in the default style
    out[27][2] = 351.998
    return out


# ---------------------------------------------------------------- baby
# The baby's curls lie over the crown towards the right: they must end above her
# eyebrows (y 450) and stand out from the side of her head by no more than a little.
B_BROW_Y, B_SIDE_X = 452.0, 712.0
# Her eyes, from the outer edge of the left one to that of the right one, and their top.
B_EYES_LEFT, B_EYES_RIGHT, B_EYE_TOP = 470.0, 662.0, 430.0


def B_FIT(x, y, rot):
    """Longest length (at least 0.3) whose tip stays above the brows and near the head."""
    h = 220.0 * 0.95
    down = -math.cos(math.radians(rot))
    right = math.sin(math.radians(rot))
    k = 1.1
    if down > 0:
        k = min(k, (y - B_BROW_Y) / (h * down))
    if right > 0:
        k = min(k, (B_SIDE_X - x) / (h * right))
    return k140(max(0.3, k))


def B_WET_FIT(x, y):
    """Longest length at which a lock hanging straight down (wet) ends above her eyes."""
    if B_EYES_LEFT < x < B_EYES_RIGHT:
        return k140((y - B_EYE_TOP) / (220.0 * 0.95))
    return 1.1


def baby_front(rng):
    out = []
    # 0-8: straight locks up the left side, hanging down-left
    first = [(438.07, 441.8), (434.18, 456.8), (434.18, 471.79), (433.04, 485.74)]
    for j in range(9):
        if j < 4:
            x, y = first[j]
        else:
            y = 485.74 + 13.5 * (j - 3)
            x = 433.04 + 12.0 * ((j - 3) / 5) ** 1.5
        out.append([x, y, -156.975, 1.0, STRAIGHT])
    arcs = []

    def arc(n, ax, y_end, top, u0=0.0, u1=1.0, cx=545.0):
        pts = []
        for j in range(n):
            u = u0 + (u1 - u0) * j / max(1, n - 1)
            th = math.pi * (1 - u)
            pts.append((cx + ax * math.cos(th), y_end + (top - y_end) * math.sin(th)))
        return pts
    # 9-26: the outer row over the crown, left to right
    row1 = arc(18, 112.0, 470.0, 562.58, 0.16, 1.0)
    # 27-29: straight locks at the left temple
    left2 = [(446.0, 500.0), (449.0, 514.0), (453.0, 527.0)]
    # 30-56: the second row, a little higher and narrower
    row2 = arc(27, 96.0, 478.0, 552.0, 0.1, 1.0)
    # 57-58: two more straight locks at the left
    left3 = [(458.0, 538.0), (464.0, 548.0)]
    # 59-77: the third row, near the crown's top, ending at the right ear
    row3 = arc(19, 80.0, 441.8, 540.0, 0.12, 1.0, cx=578.73)
    pos = row1 + left2 + row2 + left3 + row3
    assert len(pos) == 69
    for j, (x, y) in enumerate(pos):
        i = 9 + j
        if i in (27, 28, 29, 57, 58):
            out.append([x, y, -156.975, 1.0, STRAIGHT])
        elif i in (23, 24, 25, 26, 32, 43):
            out.append([x, y, 108.769 if i % 2 else 109.528, k140(0.3 + 0.12 * rng.random()), STRAIGHT])
        else:
            rot = 109.528 if (i in (9, 10, 11) or (i > 29 and rng.random() < 0.45)) else 124.284
            # the curls shorten towards the right, where they stand out from the head
            far = (x - 433.0) / (658.73 - 433.0)
            k = k140(max(0.3, min(1.0, 0.95 - 0.6 * far + 0.08 * (rng.random() - 0.5))))
            out.append([x, y, rot, k, SOFT])
    # the given first rows of the curls
    out[9][2:5] = [109.528, 0.9, SOFT]
    out[10][2:5] = [109.528, 0.864286, SOFT]
    out[11][2:5] = [109.528, 0.814286, SOFT]
    for j in range(10):
        out[12 + j][2:5] = [124.284, k140(0.857143 - (0.857143 - 0.364286) * j / 9), SOFT]
    out[71][0:2] = [658.73, 470.0]
    top = max(range(9, len(out)), key=lambda i: out[i][1])
    out[top][1] = 562.58
    out[-1][0:2] = [656.0, 441.8]
    given = range(9, 22)
    # The given curls are the longest: they root furthest left, beside her
    # left eye, so that they sweep over the crown and, hanging down wet, stay
    # clear of her eyes.
    curls = [i for i in range(9, len(out)) if out[i][4] == SOFT]
    spots = sorted((out[i][0], out[i][1]) for i in curls)
    rest = [i for i in curls if i not in given]
    for i in given:
        drop = -math.cos(math.radians(out[i][2])) * out[i][3] * 220.0 * 0.95
        # the furthest left spot from which the curl still ends above her brows
        spot = min((p for p in spots if p[1] - drop >= B_BROW_Y - 4.0), default=spots[0])
        spots.remove(spot)
        out[i][0:2] = list(spot)
    for i, spot in zip(sorted(rest, key=lambda i: (out[i][0], i)), spots):
        out[i][0:2] = list(spot)
    for i, row in enumerate(out):
        if i >= 9 and row[2] > 0 and i not in given:
            row[3] = min(row[3], B_FIT(row[0], row[1], row[2]), max(0.3, B_WET_FIT(row[0], row[1])))
    # the longest curl: the furthest left of the flatter ones whose root is
    # high enough for it to end above her brows at full length
    room = [i for i in rest if out[i][2] == 109.528
            and out[i][1] + math.cos(math.radians(109.528)) * 220.0 * 0.95 >= B_BROW_Y - 4.0]
    roomiest = min(room, key=lambda i: (out[i][0], i))
    out[roomiest][3] = 1.0
    for row in out:
        row[0], row[1] = round(row[0], 2), round(row[1], 2)
    return out


def baby_back(rng):
    out = []
    first = [(443.1, 428.83), (447.15, 412.86), (453.15, 399.89), (456.07, 386.92)]
    # 0-6: down the left side behind the cheek
    for j in range(7):
        x, y = first[j] if j < 4 else (459.0 + 4.0 * (j - 3), 386.92 - 13.5 * (j - 3))
        out.append([x, y, -156.975 if j % 2 == 0 else -152.208, k140(0.6 + 0.3 * rng.random()),
                    STRAIGHT])
    # 7-24: a fan round the back of the head, from slightly left to slightly right
    for j in range(18):
        u = j / 17
        x = 470.0 + 170.0 * u
        y = 296.05 + 40.0 * math.sin(math.pi * u)
        rot = round(196.513 - (196.513 - 157.681) * u, 3)
        out.append([x, y, rot, k140(0.55 + 0.45 * rng.random()), CURL if j < 9 else STRAIGHT])
    out[7][2:5] = [196.513, 1.0, CURL]
    out[8][2:5] = [192.886, 1.0, CURL]
    out[9][2:5] = [189.058, 1.0, CURL]
    # 25-45: the right side, curls standing out to the right
    for j in range(21):
        u = j / 20
        x = 640.0 - 40.0 * u
        y = 520.0 - 150.0 * u
        rot = 108.769 + (124.284 - 108.769) * u
        soft = j % 3 != 1
        k = k140(0.25 + 0.5 * rng.random()) if soft else k140(0.6 + 0.3 * rng.random())
        out.append([x, y, round(rot, 3), min(k, B_FIT(x, y, rot)), SOFT if soft else STRAIGHT])
    out[25][0], out[25][3] = 656.78, 0.25
    # 46-54: the top behind the crown, hanging down-left
    for j in range(9):
        u = j / 8
        th = math.pi * (0.92 - 0.55 * u)
        x = 545.0 + 112.0 * math.cos(th)
        y = 440.0 + 124.61 * math.sin(th)
        out.append([x, y, -156.975, k140(0.5 + 0.3 * rng.random()), STRAIGHT])
    out[12][0] = 433.04
    # the longest back strand hangs straight down behind the shoulders
    out[16][3] = 1.1
    out[33][1] = 564.61
    for row in out:
        row[0], row[1] = round(row[0], 2), round(row[1], 2)
    return out


def num(v: float) -> str:
    return f"{v:.6f}".rstrip("0").rstrip(".")


def tables():
    rng = random.Random(20261223)
    return {("mother", "front"): mother_front(rng), ("mother", "back"): mother_back(rng),
            ("baby", "front"): baby_front(rng), ("baby", "back"): baby_back(rng)}


def main(argv=None) -> int:
    ap = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    ap.add_argument("--out", type=pathlib.Path, default=CSV)
    a = ap.parse_args(argv)
    lines = ["# character,set,index,x,y,rotation,length,state",
             "# Written by tools/salon/author_strand_tables.py; read by the salon and by the asset previews.",
             "# x, y: root in design points; rotation: degrees clockwise from straight up; length: vertical",
             "# scale (1 = the strand picture's height); state: 1 straight, 2 curl, 3 soft curl."]
    for (who, kind), rows in tables().items():
        for i, (x, y, r, k, s) in enumerate(rows):
            lines.append(f"{who},{kind},{i},{x:.2f},{y:.2f},{num(r)},{num(k)},{s}")
    a.out.write_text("\n".join(lines) + "\n", encoding="utf-8")
    print("wrote", a.out, len(lines) - 4, "strands")
    return 0


if __name__ == "__main__":
    sys.exit(main())
