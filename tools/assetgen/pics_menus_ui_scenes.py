"""Full-screen pictures of the menus: splash, main screen and selection
backgrounds, the activity cards, the language popup's backdrop and box, and
the round-fade iris."""
from __future__ import annotations

import math
import random

import cairo

import pics_menus_ui_draw as D
import pics_menus_ui_props as P

SCREEN = (1024, 768)
CARD = (660, 540)            # "LevelChar_%d.png", shown at 0.8 .. 1.0
POPUP_BOX = (660, 680)       # drawn upright, the game turns it by 90 degrees
IRIS = (1088, 832)           # covers the window at scale 1 with a margin
IRIS_HOLE = 40               # at scale 17 the hole (680) clears the window's half diagonal (640)


def _bokeh(ctx, rng, n, w, h, colours, rmin, rmax, amin=0.10, amax=0.28, ybox=None):
    y0, y1 = ybox or (0, h)
    for _ in range(n):
        x, y = rng.uniform(0, w), rng.uniform(y0, y1)
        r = rng.uniform(rmin, rmax)
        col = rng.choice(colours)
        ctx.arc(x, y, r, 0, 2 * math.pi)
        ctx.set_source_rgba(*D.rgb(col, rng.uniform(amin, amax)))
        ctx.fill()


def _twinkles(ctx, rng, n, w, h, rmin=5, rmax=12, alpha=0.8, ybox=None):
    y0, y1 = ybox or (0, h)
    for _ in range(n):
        D.sparkle(ctx, rng.uniform(0, w), rng.uniform(y0, y1), rng.uniform(rmin, rmax), D.WHITE, alpha)


def _cloud(ctx, cx, cy, s, alpha=0.9):
    for dx, dy, r in ((-0.9, 0.15, 0.55), (-0.35, -0.2, 0.7), (0.35, -0.1, 0.62), (0.9, 0.18, 0.5),
                      (0.0, 0.25, 0.6)):
        ctx.arc(cx + dx * s, cy + dy * s, r * s, 0, 2 * math.pi)
        ctx.new_sub_path()
    ctx.set_source_rgba(1, 1, 1, alpha)
    ctx.fill()


# ---------------------------------------------------------------- splash

def splash(path):
    w, h = SCREEN
    surf, ctx = D.canvas(w, h)
    g = cairo.RadialGradient(w / 2, h * 0.45, 60, w / 2, h / 2, 700)
    g.add_color_stop_rgb(0, *D.rgb(D.tint(D.PINK, 0.75))[:3])
    g.add_color_stop_rgb(1, *D.rgb(D.tint(D.LILAC, 0.25))[:3])
    ctx.set_source(g)
    ctx.paint()
    rng = random.Random(11)
    _bokeh(ctx, rng, 40, w, h, [D.WHITE, D.PINK, D.BUTTER], 10, 46)
    # our studio mark: a round berry with a leaf and a smile
    cx, cy = w / 2, h * 0.42
    P.berry_mascot(ctx, cx, cy, 150)
    P.title_text(ctx, "Dazzle Duo", w / 2, h * 0.80, 92)
    _twinkles(ctx, rng, 14, w, h, 8, 18, 0.9)
    D.save(surf, path)


# ---------------------------------------------------------------- main screen

def main_screen_bg(path):
    """Title screen: a dressing-room stage with a curtain, soft spotlights and
    a rug; the characters stand at the right, the title sits top left."""
    w, h = SCREEN
    surf, ctx = D.canvas(w, h)
    D.vgradient(ctx, 0, 0, w, h, (255, 214, 232), (246, 196, 226))
    # wallpaper stripes
    for i in range(0, w, 64):
        ctx.rectangle(i, 0, 32, h * 0.72)
        ctx.set_source_rgba(1, 1, 1, 0.16)
        ctx.fill()
    # spotlights falling on the characters
    for x0, x1 in ((560, 700), (800, 940)):
        ctx.move_to(x0 + 40, 0)
        ctx.line_to(x0 - 120, h * 0.78)
        ctx.line_to(x1 + 120, h * 0.78)
        ctx.line_to(x1 - 40, 0)
        ctx.close_path()
        g = cairo.LinearGradient(0, 0, 0, h * 0.78)
        g.add_color_stop_rgba(0, 1, 1, 0.9, 0.35)
        g.add_color_stop_rgba(1, 1, 1, 0.9, 0.05)
        ctx.set_source(g)
        ctx.fill()
    # floor and a round rug under the characters
    D.vgradient(ctx, 0, h * 0.72, w, h * 0.28, (236, 170, 206), (214, 146, 190))
    ctx.rectangle(0, h * 0.72, w, 5)
    ctx.set_source_rgba(*D.rgb(D.shade((236, 170, 206), 0.85)))
    ctx.fill()
    D.ellipse(ctx, 740, h * 0.86, 300, 62)
    D.fill_outline(ctx, D.tint(D.LILAC, 0.45))
    D.ellipse(ctx, 740, h * 0.86, 250, 46)
    ctx.set_line_width(4)
    ctx.set_source_rgba(1, 1, 1, 0.6)
    ctx.stroke()
    # curtain valance along the top
    P.curtain_top(ctx, w, 70, D.HOT_PINK)
    # side curtains, tied back narrow: the mother's hair at the right ends
    # on the open stage, well inside the screen
    for side in (0, 1):
        P.side_curtain(ctx, side, w, h, 70, D.mix(D.HOT_PINK, D.PINK, 0.45), reach=0.6)
    rng = random.Random(3)
    _twinkles(ctx, rng, 18, w, h * 0.7, 6, 14, 0.85, ybox=(90, h * 0.68))
    D.save(surf, path)


def lvl_bg(path):
    """Activity and character selection: a sunny sky with clouds and a
    meadow of soft hills."""
    w, h = SCREEN
    surf, ctx = D.canvas(w, h)
    D.vgradient(ctx, 0, 0, w, h, (168, 218, 255), (222, 240, 255))
    rng = random.Random(5)
    # sun rays from the top centre
    ctx.save()
    ctx.translate(w / 2, -40)
    for i in range(14):
        a = math.pi * (i + 0.5) / 14
        ctx.move_to(0, 0)
        ctx.arc(0, 0, 1400, a - 0.06, a + 0.06)
        ctx.close_path()
        ctx.set_source_rgba(1, 1, 1, 0.14)
        ctx.fill()
    ctx.restore()
    for cx, cy, s in ((140, 140, 46), (880, 110, 54), (520, 70, 34), (300, 300, 30), (760, 300, 28)):
        _cloud(ctx, cx, cy, s, 0.85)
    # hills
    for base, col in ((560, (170, 230, 190)), (610, (140, 214, 170))):
        ctx.move_to(0, h)
        ctx.line_to(0, base)
        for x in range(0, w + 1, 32):
            ctx.line_to(x, base + 26 * math.sin(x / 150.0 + base))
        ctx.line_to(w, h)
        ctx.close_path()
        ctx.set_source_rgba(*D.rgb(col))
        ctx.fill_preserve()
        ctx.set_line_width(3)
        ctx.set_source_rgba(*D.rgb(D.shade(col, 0.85)))
        ctx.stroke()
    # little flowers in the grass
    for _ in range(26):
        x, y = rng.uniform(10, w - 10), rng.uniform(640, h - 10)
        col = rng.choice([D.PINK, D.BUTTER, D.WHITE, D.LILAC])
        D.flower_path(ctx, x, y, rng.uniform(7, 11))
        ctx.set_source_rgba(*D.rgb(col))
        ctx.fill()
        ctx.arc(x, y, 3, 0, 2 * math.pi)
        ctx.set_source_rgba(*D.rgb(D.BUTTER if col != D.BUTTER else D.CORAL))
        ctx.fill()
    _bokeh(ctx, rng, 18, w, 500, [D.WHITE], 6, 20, 0.2, 0.4)
    D.save(surf, path)


# ---------------------------------------------------------------- activity cards

CARD_COLOURS = {1: D.PINK, 2: D.MINT, 3: D.LILAC, 4: D.SKY}


def level_card(path, n):
    w, h = CARD
    surf, ctx = D.canvas(w, h)
    col = CARD_COLOURS[n]
    m = 10
    # shadow, frame and inner picture
    D.rounded_rect(ctx, m + 4, m + 10, w - 2 * m - 4, h - 2 * m - 6, 44)
    ctx.set_source_rgba(0.3, 0.15, 0.3, 0.22)
    ctx.fill()
    D.rounded_rect(ctx, m, m, w - 2 * m - 4, h - 2 * m - 10, 44)
    D.fill_outline(ctx, col, 4)
    inner = (m + 22, m + 22, w - 2 * m - 48, h - 2 * m - 54)
    D.rounded_rect(ctx, *inner, 30)
    ctx.save()
    ctx.clip_preserve()
    g = cairo.LinearGradient(0, inner[1], 0, inner[1] + inner[3])
    g.add_color_stop_rgb(0, *D.rgb(D.tint(col, 0.8))[:3])
    g.add_color_stop_rgb(1, *D.rgb(D.tint(col, 0.45))[:3])
    ctx.set_source(g)
    ctx.fill()
    rng = random.Random(100 + n)
    _bokeh(ctx, rng, 16, w, h, [D.WHITE], 10, 40, 0.25, 0.5)
    cx, cy = w / 2 - 2, inner[1] + inner[3] / 2 + 6
    if n == 1:
        P.card_salon(ctx, cx, cy)
    elif n == 2:
        P.card_spa(ctx, cx, cy)
    elif n == 3:
        P.card_makeup(ctx, cx, cy)
    else:
        P.card_dressup(ctx, cx, cy)
    _twinkles(ctx, rng, 7, w, h, 8, 16, 0.95, ybox=(40, h - 60))
    ctx.restore()
    D.rounded_rect(ctx, *inner, 30)
    ctx.set_line_width(4)
    ctx.set_source_rgba(*D.rgb(D.shade(col, 0.8)))
    ctx.stroke()
    D.highlight(ctx, w * 0.32, m + 12, w * 0.26, 9, 0.6)
    D.save(surf, path)


# ---------------------------------------------------------------- language popup

def popup_backdrop(path):
    w, h = SCREEN
    surf, ctx = D.canvas(w, h)
    ctx.set_source_rgba(0.22, 0.10, 0.24, 0.55)
    ctx.paint()
    D.save(surf, path)


def popup_box(path):
    """The box behind the language list.  The game turns it by 90 degrees, so
    it is drawn the same along both axes (no up or down)."""
    w, h = POPUP_BOX
    surf, ctx = D.canvas(w, h)
    D.rounded_rect(ctx, 8, 8, w - 16, h - 16, 46)
    ctx.set_source_rgba(0.25, 0.1, 0.25, 0.25)
    ctx.fill()
    D.rounded_rect(ctx, 4, 4, w - 16, h - 16, 46)
    D.fill_outline(ctx, D.PINK, 4)
    D.rounded_rect(ctx, 26, 26, w - 60, h - 60, 30)
    g = cairo.RadialGradient(w / 2 - 6, h / 2 - 6, 40, w / 2 - 6, h / 2 - 6, max(w, h) * 0.6)
    g.add_color_stop_rgb(0, 1, 0.98, 0.99)
    g.add_color_stop_rgb(1, 0.97, 0.92, 0.96)
    ctx.set_source(g)
    ctx.fill_preserve()
    ctx.set_line_width(3)
    ctx.set_source_rgba(*D.rgb(D.shade(D.PINK, 0.8)))
    ctx.stroke()
    # a ring of small dots along the frame, the same on every side
    x0, y0, x1, y1 = 4, 4, w - 12, h - 12
    for i in range(14):
        for (ax, ay, bx, by) in ((x0 + 48, y0 + 13, x1 - 48, y0 + 13), (x0 + 48, y1 - 13, x1 - 48, y1 - 13),
                                 (x0 + 13, y0 + 48, x0 + 13, y1 - 48), (x1 - 13, y0 + 48, x1 - 13, y1 - 48)):
            t = i / 13.0
            ctx.arc(ax + (bx - ax) * t, ay + (by - ay) * t, 3.2, 0, 2 * math.pi)
            ctx.set_source_rgba(1, 1, 1, 0.85)
            ctx.fill()
    D.save(surf, path)


# ---------------------------------------------------------------- round-fade iris

def iris(path):
    """A pink cover with a round hole in its centre.  The transition shrinks
    it from 17 times (the hole larger than the window) to 1 (the cover fills
    the window) and back, like an iris closing and opening."""
    w, h = IRIS
    surf, ctx = D.canvas(w, h)
    cx, cy = w / 2.0, h / 2.0
    g = cairo.RadialGradient(cx, cy, IRIS_HOLE, cx, cy, math.hypot(cx, cy))
    g.add_color_stop_rgb(0, *D.rgb(D.mix(D.HOT_PINK, D.PINK, 0.35))[:3])
    g.add_color_stop_rgb(0.5, *D.rgb(D.mix(D.HOT_PINK, D.LILAC, 0.35))[:3])
    g.add_color_stop_rgb(1, *D.rgb(D.shade(D.LILAC, 0.75))[:3])
    ctx.set_source(g)
    ctx.rectangle(0, 0, w, h)
    ctx.new_sub_path()
    ctx.arc_negative(cx, cy, IRIS_HOLE, 2 * math.pi, 0)
    ctx.fill()
    # white rim around the hole, a little twinkle ring
    ctx.arc(cx, cy, IRIS_HOLE + 3, 0, 2 * math.pi)
    ctx.set_line_width(6)
    ctx.set_source_rgba(1, 1, 1, 0.95)
    ctx.stroke()
    for i in range(8):
        a = i * math.pi / 4
        D.sparkle(ctx, cx + (IRIS_HOLE + 22) * math.cos(a), cy + (IRIS_HOLE + 22) * math.sin(a), 7)
    D.save(surf, path)


PICTURES = {
    "splash_bramblo.png": splash,
    "main_screen_bg.png": main_screen_bg,
    "lvl_bg.png": lvl_bg,
    "Complete_PopupBg.png": popup_backdrop,
    "PopUp_Box.png": popup_box,
    "RoundFade_Iris.png": iris,
}
for _n in range(1, 5):
    PICTURES[f"LevelChar_{_n}.png"] = (lambda n: (lambda p: level_card(p, n)))(_n)
