"""Drawing helpers shared by the salon's and the spa's pictures."""
from __future__ import annotations

import math
import pathlib
import random

import cairo

import style as S
from pics_salon_spa_geom import SIZES

# A few colours of our own on top of the shared palette.
WOOD = (236, 196, 150)
WOOD_DARK = (205, 156, 112)
METAL = (214, 220, 232)
METAL_DARK = (160, 168, 186)
WATER = (150, 208, 250)
WATER_LIGHT = (214, 240, 255)
PLUM = S.INK
PURPLE_MASK = (186, 140, 226)
PINK_MASK = (255, 160, 200)
BLUE_MASK = (140, 196, 246)


def canvas(name: str):
    w, h = SIZES[name]
    surf, ctx = S.new_surface(w, h)
    return surf, ctx, w, h


def save(surf: cairo.ImageSurface, out: pathlib.Path, name: str) -> str:
    S.save_png(surf, out / name)
    return name


def rng(name: str) -> random.Random:
    """A fixed random source per picture, so every run draws the same bytes."""
    seed = 0
    for ch in name.encode("utf-8"):
        seed = (seed * 131 + ch) & 0xFFFFFFFF
    return random.Random(seed)


def mirrored(ctx: cairo.Context, w: float) -> None:
    """Mirror everything drawn afterwards about the canvas's vertical centre line."""
    ctx.translate(w, 0)
    ctx.scale(-1, 1)


# ---------------------------------------------------------------------------
# Small shapes
# ---------------------------------------------------------------------------
def drop_path(ctx, cx, top, w, h):
    """A water drop with its point at the top and its round belly at the bottom."""
    r = w / 2.0
    by = top + h - r
    ctx.move_to(cx, top)
    ctx.curve_to(cx + r * 0.35, top + h * 0.25, cx + r, by - r * 0.55, cx + r, by)
    ctx.arc(cx, by, r, 0, math.pi)
    ctx.curve_to(cx - r, by - r * 0.55, cx - r * 0.35, top + h * 0.25, cx, top)
    ctx.close_path()


def water_drop(ctx, cx, top, w, h, fill=WATER, outline_width=2.0):
    drop_path(ctx, cx, top, w, h)
    S.fill_outline(ctx, fill, S.darker(fill, 0.22), outline_width, preserve=True)
    ctx.save()
    ctx.clip()
    S.soft_highlight(ctx, cx - w * 0.16, top + h * 0.62, w * 0.22, h * 0.2, 0.9)
    ctx.restore()
    ctx.new_path()


def sparkle_path(ctx, cx, cy, r, thin=0.28):
    """A four-pointed twinkle."""
    pts = []
    for i in range(8):
        a = -math.pi / 2 + i * math.pi / 4
        rr = r if i % 2 == 0 else r * thin
        pts.append((cx + rr * math.cos(a), cy + rr * math.sin(a)))
    S.smooth_path(ctx, pts, closed=True, tension=0.3)


def sparkle(ctx, cx, cy, r, fill=S.WHITE, outline=None, width=1.5):
    sparkle_path(ctx, cx, cy, r)
    S.fill_outline(ctx, fill, outline, width if outline else 0)


def bubble(ctx, cx, cy, r, fill=(240, 250, 255), alpha=0.85):
    """A soap bubble: pale body, soft rim, a bright window."""
    S.ellipse_path(ctx, cx, cy, r, r)
    S.set_color(ctx, fill, alpha)
    ctx.fill_preserve()
    S.set_color(ctx, S.darker(S.SKY_LIGHT, 0.12))
    ctx.set_line_width(max(1.5, r * 0.08))
    ctx.stroke()
    S.soft_highlight(ctx, cx - r * 0.35, cy - r * 0.38, r * 0.32, r * 0.22, 0.95)
    S.set_color(ctx, S.WHITE)
    ctx.arc(cx + r * 0.42, cy + r * 0.35, r * 0.09, 0, 2 * math.pi)
    ctx.fill()


def foam(ctx, cx, cy, rx, ry, seed, count=9, colour=(250, 252, 255)):
    """A cluster of soap foam made of round puffs."""
    r = random.Random(seed)
    puffs = []
    for i in range(count):
        a = 2 * math.pi * i / count + r.uniform(-0.3, 0.3)
        d = r.uniform(0.25, 0.7)
        puffs.append((cx + math.cos(a) * rx * d, cy + math.sin(a) * ry * d, r.uniform(0.3, 0.45) * min(rx, ry)))
    puffs.append((cx, cy, 0.55 * min(rx, ry)))
    for px, py, pr in puffs:
        S.ellipse_path(ctx, px, py, pr, pr)
        S.set_color(ctx, S.darker(colour, 0.16))
        ctx.set_line_width(5.0)
        ctx.stroke()
    for px, py, pr in puffs:
        S.ellipse_path(ctx, px, py, pr, pr)
        S.set_color(ctx, colour)
        ctx.fill()
    for px, py, pr in puffs[::2]:
        S.soft_highlight(ctx, px - pr * 0.3, py - pr * 0.35, pr * 0.35, pr * 0.25, 0.9)


def folded_towel(ctx, x, y, w, h, colour, stripe):
    """A towel folded into a soft stack, seen from the front."""
    layers = 3
    lh = h / layers
    for i in range(layers):
        ly = y + i * lh
        c = S.mix(colour, S.WHITE, 0.18 * (layers - 1 - i) / max(1, layers - 1))
        path = lambda cc, ly=ly: S.rounded_rect_path(cc, x + i * 2, ly, w - i * 4, lh + 6, lh * 0.45)
        path(ctx)
        S.fill_outline(ctx, c, preserve=True)
        ctx.save()
        ctx.clip()
        S.set_color(ctx, stripe)
        ctx.rectangle(x + w * 0.72, ly, w * 0.07, lh + 6)
        ctx.fill()
        S.soft_highlight(ctx, x + w * 0.35, ly + lh * 0.3, w * 0.3, lh * 0.22, 0.5)
        ctx.restore()
        ctx.new_path()


def cloth_blob(ctx, cx, cy, rx, ry, colour, stripe, seed):
    """A scrunched-up towel held in the hand."""
    S.blob_path(ctx, cx, cy, rx, ry, (0, 0.07, -0.05, 0.06, -0.04, 0.05), phase=seed * 0.37)
    S.fill_outline(ctx, colour, preserve=True)
    ctx.save()
    ctx.clip()
    S.set_color(ctx, stripe)
    ctx.set_line_width(7)
    for k in (-0.35, 0.35):
        ctx.move_to(cx - rx, cy + ry * k)
        ctx.curve_to(cx - rx * 0.3, cy + ry * (k - 0.25), cx + rx * 0.3, cy + ry * (k + 0.25), cx + rx, cy + ry * k)
        ctx.stroke()
    # folds
    S.set_color(ctx, S.darker(colour, 0.12))
    ctx.set_line_width(3)
    for a in (-0.5, 0.15, 0.7):
        ctx.move_to(cx + rx * a, cy - ry * 0.7)
        ctx.curve_to(cx + rx * (a + 0.1), cy - ry * 0.2, cx + rx * (a - 0.1), cy + ry * 0.2, cx + rx * a, cy + ry * 0.6)
        ctx.stroke()
    S.soft_highlight(ctx, cx - rx * 0.3, cy - ry * 0.4, rx * 0.4, ry * 0.25, 0.5)
    ctx.restore()
    ctx.new_path()


def capsule(ctx, x0, y0, x1, y1, r, fill, width=S.OUTLINE_WIDTH, highlight=True):
    """A rounded bar from (x0, y0) to (x1, y1) of radius r."""
    ang = math.atan2(y1 - y0, x1 - x0)
    length = math.hypot(x1 - x0, y1 - y0)
    ctx.save()
    ctx.translate(x0, y0)
    ctx.rotate(ang)
    S.rounded_rect_path(ctx, -r, -r, length + 2 * r, 2 * r, r)
    S.fill_outline(ctx, fill, "auto", width, preserve=highlight)
    if highlight:
        ctx.save()
        ctx.clip()
        S.set_color(ctx, S.WHITE, 0.45)
        S.rounded_rect_path(ctx, 0, -r * 0.7, length, r * 0.5, r * 0.25)
        ctx.fill()
        ctx.restore()
        ctx.new_path()
    ctx.restore()


# ---------------------------------------------------------------------------
# Buttons
# ---------------------------------------------------------------------------
def arrow_path(ctx, cx, cy, size, direction=1):
    """A chunky rounded arrow pointing right (direction 1) or left (-1)."""
    s = size / 2.0
    d = direction
    pts = [(-0.85, -0.28), (0.05, -0.28), (0.05, -0.72), (0.9, 0.0), (0.05, 0.72), (0.05, 0.28), (-0.85, 0.28)]
    ctx.new_path()
    first = True
    for px, py in pts:
        x, y = cx + d * px * s, cy + py * s
        if first:
            ctx.move_to(x, y)
            first = False
        else:
            ctx.line_to(x, y)
    ctx.close_path()


def draw_arrow(ctx, cx, cy, size, direction, fill=S.WHITE, outline=None):
    ctx.save()
    ctx.set_line_join(cairo.LINE_JOIN_ROUND)
    arrow_path(ctx, cx, cy, size, direction)
    outline = outline or S.darker(fill, 0.3)
    S.set_color(ctx, outline)
    ctx.set_line_width(size * 0.16)
    ctx.stroke_preserve()
    S.set_color(ctx, fill)
    ctx.set_line_width(size * 0.08)
    ctx.stroke_preserve()
    ctx.fill()
    ctx.restore()


def round_button(ctx, cx, cy, rx, ry, colour):
    """The round candy button of the activity scenes: body, rim and one sheen."""
    S.ellipse_path(ctx, cx, cy + 3, rx, ry)
    S.set_color(ctx, S.darker(colour, 0.3))
    ctx.fill()
    S.ellipse_path(ctx, cx, cy, rx, ry)
    S.fill_outline(ctx, colour, S.darker(colour, 0.3), 3.0, preserve=True)
    ctx.save()
    ctx.clip()
    S.set_color(ctx, S.lighter(colour, 0.3))
    S.ellipse_path(ctx, cx, cy - ry * 0.08, rx * 0.86, ry * 0.82)
    ctx.fill()
    S.soft_highlight(ctx, cx - rx * 0.28, cy - ry * 0.5, rx * 0.5, ry * 0.25, 0.75)
    ctx.restore()
    ctx.new_path()
