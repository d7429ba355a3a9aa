"""The salon's hair strands: one long, thin, tapered lock per picture.

Every strand picture has the same canvas; the root lies near the bottom edge
(the game anchors strands at 5 % and 4 % of their height) and the tip reaches
the top edge, so the picture height is the cutting tools' unit of length and
a strand at vertical scale k ends k picture heights from its root.  They are
drawn in white and light grey: the game tints them with the hair colour.

Three looks: a straight lock with a gentle sway, a wavy curl (the curler) and
ringlets (the roll curler).  The second frame of each swings the upper part
of the lock aside for the blower's flutter.
"""
from __future__ import annotations

import math

import style as S
from pics_salon_spa_common import canvas, save
from pics_salon_spa_geom import SIZES, STRAND_ROOT_FRACTION

HAIR_WHITE = (255, 255, 255)
HAIR_SHADE = (226, 226, 226)
HAIR_LINE = (204, 204, 204)
HAIR_OUTLINE = (182, 182, 182)

STEMS = ("Straight_Hair", "Curl_Hair", "Soft_Curl_Hair")
FLUTTER = 7.0        # points the second frame moves the tip


def _sway(t: float, flutter: bool, sign: float = 1.0) -> float:
    return FLUTTER * t ** 2.2 * sign if flutter else 0.0


def _lock_path(ctx, pts, widths):
    """A closed outline around a centre line with a width per point, with a
    round end at the root."""
    n = len(pts) - 1
    left, right = [], []
    for i, (x, y) in enumerate(pts):
        x0, y0 = pts[max(0, i - 1)]
        x1, y1 = pts[min(n, i + 1)]
        dx, dy = x1 - x0, y1 - y0
        ln = math.hypot(dx, dy) or 1.0
        nx, ny = -dy / ln, dx / ln
        hw = widths[i] / 2.0
        left.append((x + nx * hw, y + ny * hw))
        right.append((x - nx * hw, y - ny * hw))
    ctx.new_path()
    ctx.move_to(*left[0])
    for p in left[1:]:
        ctx.line_to(*p)
    for p in right[::-1]:
        ctx.line_to(*p)
    rx, ry = pts[0]
    hw = widths[0] / 2.0
    ctx.curve_to(rx - hw, ry + hw * 0.9, rx + hw, ry + hw * 0.9, left[0][0], left[0][1])
    ctx.close_path()
    return left, right


def _strand_lines(ctx, pts, left, upto, offsets=(-0.5, 0.05, 0.5)):
    S.set_color(ctx, HAIR_LINE)
    ctx.set_line_width(1.3)
    for k in offsets:
        ctx.new_path()
        for i in range(0, upto):
            x, y = pts[i]
            lx, ly = left[i]
            px, py = x + (lx - x) * k, y + (ly - y) * k
            ctx.line_to(px, py)
        ctx.stroke()


def _shade_side(ctx, pts, right, amount=0.35):
    S.set_color(ctx, HAIR_SHADE)
    ctx.new_path()
    ctx.move_to(*right[0])
    for i in range(1, len(pts)):
        x, y = pts[i]
        rx_, ry_ = right[i]
        ctx.line_to(x + (rx_ - x) * amount, y + (ry_ - y) * amount)
    for p in right[::-1]:
        ctx.line_to(*p)
    ctx.close_path()
    ctx.fill()


def _draw_lock(ctx, pts, widths, lines=True):
    left, right = _lock_path(ctx, pts, widths)
    path = ctx.copy_path()
    S.set_color(ctx, HAIR_WHITE)
    ctx.fill()
    ctx.save()
    ctx.append_path(path)
    ctx.clip()
    _shade_side(ctx, pts, right)
    if lines:
        _strand_lines(ctx, pts, left, int(len(pts) * 0.92))
    # one soft sheen down the lit side
    S.set_color(ctx, S.WHITE)
    ctx.set_line_width(2.4)
    ctx.new_path()
    for i in range(int(len(pts) * 0.1), int(len(pts) * 0.65)):
        x, y = pts[i]
        lx, ly = left[i]
        ctx.line_to(x + (lx - x) * 0.62, y + (ly - y) * 0.62)
    ctx.stroke()
    ctx.restore()
    ctx.new_path()
    ctx.append_path(path)
    S.set_color(ctx, HAIR_OUTLINE)
    ctx.set_line_width(2.0)
    ctx.stroke()


def _straight(ctx, w, root_y, tip_y, flutter, n=100):
    pts, widths = [], []
    for i in range(n + 1):
        t = i / n
        y = root_y + (tip_y - root_y) * t
        # a gentle S-sway and a little flick at the tip
        x = w / 2.0 + 5.0 * math.sin(math.pi * 1.6 * t) * min(1.0, t * 3) + 3.0 * t ** 5 + _sway(t, flutter)
        body = 0.78 + 0.28 * math.sin(math.pi * min(1.0, t / 0.55) * 0.5)
        widths.append(max(1.2, 18.0 * body * (1.0 - t ** 1.6) ** 0.8))
        pts.append((x, y))
    _draw_lock(ctx, pts, widths)


def _curl(ctx, w, root_y, tip_y, flutter, n=140):
    pts, widths = [], []
    for i in range(n + 1):
        t = i / n
        y = root_y + (tip_y - root_y) * t
        amp = 9.5 * min(1.0, t * 5.0) * (1.0 - 0.25 * t)
        x = w / 2.0 + amp * math.sin(2 * math.pi * 4.6 * t) + _sway(t, flutter, -1.0)
        widths.append(max(1.4, 17.0 * (1.0 - t ** 2.0) ** 0.6 + 2.0))
        pts.append((x, y))
    _draw_lock(ctx, pts, widths)


def _ringlets(ctx, w, root_y, tip_y, flutter):
    """Roller curls: a short straight root, then a column of round coils."""
    n = 40
    stem = []
    for i in range(n + 1):
        t = i / n * 0.12
        stem.append((w / 2.0 + _sway(t, flutter), root_y + (tip_y - root_y) * t))
    _draw_lock(ctx, stem, [16.0 - 2 * i / n for i in range(n + 1)], lines=False)
    coils = 9
    span = root_y - tip_y
    centres = []
    for k in range(coils):
        t = 0.1 + 0.86 * (k + 0.5) / coils
        y = root_y - span * t
        x = w / 2.0 + (4.5 if k % 2 else -4.5) * (1.0 - 0.3 * t) + _sway(t, flutter)
        rx = 15.5 * (1.0 - 0.45 * t)
        ry = span / coils * 0.62
        centres.append((x, y, rx, ry))
    # the tip: a small curl-end above the last coil
    x, y, rx, ry = centres[-1]
    ctx.new_path()
    ctx.move_to(x - rx * 0.4, y - ry * 0.6)
    ctx.curve_to(x - rx * 0.2, tip_y + 6, x + 2, tip_y + 2, x + rx * 0.1 + _sway(1.0, flutter) * 0.1, tip_y)
    S.set_color(ctx, HAIR_OUTLINE)
    ctx.set_line_width(5.0)
    ctx.stroke_preserve()
    S.set_color(ctx, HAIR_WHITE)
    ctx.set_line_width(2.5)
    ctx.stroke()
    # a thin core behind the coils, then the coils from the tip down so the
    # lower ones lie over the upper ones
    core = [(w / 2.0 + _sway(t / 60, flutter), root_y - span * t / 60) for t in range(61)]
    _draw_lock(ctx, core[6:], [max(2.0, 12.0 * (1 - k / 60) ** 0.8) for k in range(6, 61)], lines=False)
    for k, (x, y, rx, ry) in reversed(list(enumerate(centres))):
        tilt = 0.38 if k % 2 else -0.38
        S.ellipse_path(ctx, x, y, rx, ry * 1.25, tilt)
        S.fill_outline(ctx, HAIR_WHITE, HAIR_OUTLINE, 2.0, preserve=True)
        ctx.save()
        ctx.clip()
        S.set_color(ctx, HAIR_SHADE)
        S.ellipse_path(ctx, x + rx * 0.4, y + ry * 0.45, rx * 0.95, ry * 0.9, tilt)
        ctx.fill()
        S.set_color(ctx, HAIR_LINE)
        ctx.set_line_width(1.4)
        ctx.save()
        ctx.translate(x, y)
        ctx.rotate(tilt)
        ctx.arc(0, ry * 0.25, rx * 0.6, math.pi * 1.1, math.pi * 1.9)
        ctx.stroke()
        S.set_color(ctx, S.WHITE)
        ctx.set_line_width(2.2)
        ctx.arc(-rx * 0.1, -ry * 0.1, rx * 0.62, math.pi * 1.15, math.pi * 1.6)
        ctx.stroke()
        ctx.restore()
        ctx.restore()
        ctx.new_path()


def draw_strand(out, name: str) -> str:
    stem, frame = name[:-6], name[-5]
    flutter = frame == "2"
    surf, ctx, w, h = canvas(name)
    root_y = h * (1.0 - STRAND_ROOT_FRACTION)
    tip_y = 2.5
    {"Straight_Hair": _straight, "Curl_Hair": _curl, "Soft_Curl_Hair": _ringlets}[stem](ctx, w, root_y, tip_y, flutter)
    return save(surf, out, name)


NAMES = [f"{stem}_{i}.png" for stem in STEMS for i in (1, 2)]
assert all(n in SIZES for n in NAMES)
