"""The salon's hair strands: one long, thin, tapered lock per picture.

Every strand picture has the same canvas; the root lies near the bottom edge
(the game anchors strands at 5 % and 4 % of their height) and the tip reaches
the top edge, so the picture height is the cutting tools' unit of length and
a strand at vertical scale k ends k picture heights from its root.  They are
drawn in white and light grey: the game tints them with the hair colour.
"""
from __future__ import annotations

import math

import style as S
from pics_salon_spa_common import canvas, save
from pics_salon_spa_geom import SIZES, STRAND_ROOT_FRACTION

HAIR_WHITE = (255, 255, 255)
HAIR_SHADE = (224, 224, 224)
HAIR_LINE = (200, 200, 200)
HAIR_OUTLINE = (182, 182, 182)

KINDS = {
    # name stem -> (amplitude px, waves along the lock, width at the root px)
    "Straight_Hair": (2.5, 0.75, 24.0),
    "Curl_Hair": (9.0, 4.5, 22.0),
    "Soft_Curl_Hair": (11.0, 2.6, 25.0),
}


def _centre_line(kind: str, w: float, root_y: float, tip_y: float, flutter: bool, n: int = 90):
    amp, waves, _ = KINDS[kind]
    pts = []
    for i in range(n + 1):
        t = i / n
        y = root_y + (tip_y - root_y) * t
        # the waves grow from the root (where the lock is held flat) to the tip
        a = amp * min(1.0, 0.25 + t * 1.5)
        x = w / 2.0 + a * math.sin(2 * math.pi * waves * t + (0.6 if kind == "Straight_Hair" else 0.0))
        if kind == "Straight_Hair":
            x = w / 2.0 + amp * math.sin(math.pi * 1.5 * t) - amp * 0.5
        if flutter:
            # the second frame swings the upper part of the lock aside
            x += 7.0 * t ** 2.2 * (1.0 if kind != "Curl_Hair" else -1.0)
        pts.append((x, y))
    return pts


def _width_at(kind: str, t: float) -> float:
    w0 = KINDS[kind][2]
    body = w0 * (1.0 - t ** 1.8) ** 0.85
    return max(body, 1.2)


def _outline_points(kind, pts):
    n = len(pts) - 1
    left, right = [], []
    for i, (x, y) in enumerate(pts):
        t = i / n
        x0, y0 = pts[max(0, i - 1)]
        x1, y1 = pts[min(n, i + 1)]
        dx, dy = x1 - x0, y1 - y0
        ln = math.hypot(dx, dy) or 1.0
        nx, ny = -dy / ln, dx / ln
        hw = _width_at(kind, t) / 2.0
        left.append((x + nx * hw, y + ny * hw))
        right.append((x - nx * hw, y - ny * hw))
    return left, right


def draw_strand(out, name: str) -> str:
    stem, frame = name[:-6], name[-5]
    flutter = frame == "2"
    surf, ctx, w, h = canvas(name)
    root_y = h * (1.0 - STRAND_ROOT_FRACTION)
    tip_y = 3.0
    pts = _centre_line(stem, w, root_y, tip_y, flutter)
    left, right = _outline_points(stem, pts)
    # root end: a rounded cap just below the anchor point
    ctx.new_path()
    ctx.move_to(*left[0])
    for p in left[1:]:
        ctx.line_to(*p)
    for p in right[::-1]:
        ctx.line_to(*p)
    # round the root between right[0] and left[0]
    rx, ry = pts[0]
    hw = _width_at(stem, 0) / 2.0
    ctx.curve_to(rx - hw, ry + hw * 0.9, rx + hw, ry + hw * 0.9, left[0][0], left[0][1])
    ctx.close_path()
    path = ctx.copy_path()
    S.set_color(ctx, HAIR_WHITE)
    ctx.fill_preserve()
    ctx.save()
    ctx.clip()
    # a soft shade down one side, lighter sheen down the other
    n = len(pts) - 1
    S.set_color(ctx, HAIR_SHADE)
    ctx.set_line_width(1.0)
    ctx.move_to(*right[0])
    for i in range(1, n + 1):
        t = i / n
        x, y = pts[i]
        rx_, ry_ = right[i]
        ctx.line_to(x + (rx_ - x) * 0.2, y + (ry_ - y) * 0.2)
    for p in right[::-1]:
        ctx.line_to(*p)
    ctx.close_path()
    ctx.fill()
    # strand lines
    S.set_color(ctx, HAIR_LINE)
    ctx.set_line_width(1.3)
    for k in (-0.28, 0.12, 0.42):
        ctx.new_path()
        for i in range(0, int(n * 0.93) + 1):
            t = i / n
            x, y = pts[i]
            lx, ly = left[i]
            px, py = x + (lx - x) * k * 2, y + (ly - y) * k * 2
            if i == 0:
                ctx.move_to(px, py)
            else:
                ctx.line_to(px, py)
        ctx.stroke()
    # sheen
    S.set_color(ctx, S.WHITE, 0.9)
    ctx.set_line_width(2.2)
    ctx.new_path()
    for i in range(int(n * 0.08), int(n * 0.7)):
        x, y = pts[i]
        lx, ly = left[i]
        px, py = x + (lx - x) * 0.55, y + (ly - y) * 0.55
        ctx.line_to(px, py)
    ctx.stroke()
    ctx.restore()
    ctx.new_path()
    ctx.append_path(path)
    S.set_color(ctx, HAIR_OUTLINE)
    ctx.set_line_width(2.0)
    ctx.stroke()
    return save(surf, out, name)


NAMES = [f"{stem}_{i}.png" for stem in KINDS for i in (1, 2)]
assert all(n in SIZES for n in NAMES)
