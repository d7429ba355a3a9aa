"""Drawing helpers shared by the menu, popup, make-up and dress-up pictures.

Everything is drawn with cairo in picture pixels (y downwards, as cairo has
it), on top of the game's shared look in style.py (palette, outline shade,
paths, highlight, PNG writer); the helpers here add the candy buttons and
their icons.
"""
from __future__ import annotations

import math
import pathlib

import cairo

import style as S

# Warm pastels of the game and the title pink (shared palette), plus the few
# stronger tones the buttons need to read well on pastel backgrounds.
PINK = (255, 128, 185)
HOT_PINK = S.TITLE_PINK
LILAC = (180, 140, 232)
MINT = (98, 206, 164)
SKY = (96, 180, 242)
BUTTER = (255, 206, 84)
CORAL = S.CORAL
PEACH = S.PEACH
CREAM = S.CREAM
WHITE = S.WHITE
WOOD = (214, 160, 112)
GREEN = (96, 196, 110)
RED = (236, 70, 80)
GREY = (200, 200, 208)

# Many of the game's buttons are shown with a horizontal scale of 0.85
# (menus, switches, the language button).  Those pictures are drawn 1/0.85
# wider than they look, so that they appear round on screen.
SQUEEZE = 0.85

OUTLINE = 3.0


def rgb(c, a=1.0):
    return (c[0] / 255.0, c[1] / 255.0, c[2] / 255.0, a)


def shade(c, f=0.72):
    """A darker tone of the same colour (never black): f is what is kept."""
    return tuple(S.darker(c[:3], 1.0 - f)[:3])


def tint(c, f=0.5):
    """A lighter tone of the colour, mixed towards white by f."""
    return tuple(int(round(v + (255 - v) * f)) for v in c[:3])


def mix(a, b, f):
    return tuple(int(round(a[i] + (b[i] - a[i]) * f)) for i in range(3))


def canvas(w, h):
    return S.new_surface(w, h)


def save(surf, path: pathlib.Path):
    """Writes 8-bit RGBA with straight alpha, no profile and no time chunk."""
    S.save_png(surf, path)


# ---------------------------------------------------------------- shapes

def rounded_rect(ctx, x, y, w, h, r):
    S.rounded_rect_path(ctx, x, y, w, h, r)


def ellipse(ctx, cx, cy, rx, ry):
    S.ellipse_path(ctx, cx, cy, rx, ry)


def star_path(ctx, cx, cy, r_out, r_in, points=5, rot=-math.pi / 2):
    ctx.new_sub_path()
    for i in range(points * 2):
        r = r_out if i % 2 == 0 else r_in
        a = rot + i * math.pi / points
        x, y = cx + r * math.cos(a), cy + r * math.sin(a)
        if i == 0:
            ctx.move_to(x, y)
        else:
            ctx.line_to(x, y)
    ctx.close_path()


def heart_path(ctx, cx, cy, s):
    """A heart of about s across, centred on (cx, cy)."""
    ctx.new_sub_path()
    ctx.move_to(cx, cy + 0.42 * s)
    ctx.curve_to(cx - 0.62 * s, cy - 0.02 * s, cx - 0.42 * s, cy - 0.58 * s, cx, cy - 0.26 * s)
    ctx.curve_to(cx + 0.42 * s, cy - 0.58 * s, cx + 0.62 * s, cy - 0.02 * s, cx, cy + 0.42 * s)
    ctx.close_path()


def flower_path(ctx, cx, cy, r, petals=5):
    for i in range(petals):
        a = -math.pi / 2 + i * 2 * math.pi / petals
        ellipse(ctx, cx + 0.55 * r * math.cos(a), cy + 0.55 * r * math.sin(a), 0.45 * r, 0.45 * r)


def fill_outline(ctx, colour, lw=OUTLINE, alpha=1.0, outline=None):
    """Fills the current path and strokes it in a darker shade of the fill."""
    ctx.set_source_rgba(*rgb(colour, alpha))
    ctx.fill_preserve()
    ctx.set_line_width(lw)
    ctx.set_source_rgba(*rgb(outline if outline is not None else shade(colour), alpha))
    ctx.stroke()


def fill(ctx, colour, alpha=1.0):
    ctx.set_source_rgba(*rgb(colour, alpha))
    ctx.fill()


def highlight(ctx, cx, cy, rx, ry, alpha=0.45):
    """The one soft highlight of a shape: a white glow fading at its edge."""
    S.soft_highlight(ctx, cx, cy, rx, ry, alpha)


def soft_shadow(ctx, path_fn, dx=0, dy=4, alpha=0.18, colour=(80, 40, 80)):
    ctx.save()
    ctx.translate(dx, dy)
    path_fn()
    ctx.set_source_rgba(*rgb(colour, alpha))
    ctx.fill()
    ctx.restore()


def vgradient(ctx, x, y, w, h, top, bottom):
    g = cairo.LinearGradient(0, y, 0, y + h)
    g.add_color_stop_rgb(0, *rgb(top)[:3])
    g.add_color_stop_rgb(1, *rgb(bottom)[:3])
    ctx.set_source(g)
    ctx.rectangle(x, y, w, h)
    ctx.fill()


# ---------------------------------------------------------------- buttons

def round_button(ctx, w, h, colour, squeeze=1.0, margin=4.0):
    """A round candy button filling a w x h canvas.

    With squeeze < 1 the disc is drawn wider by 1/squeeze, so it looks round
    when the game shows it with that horizontal scale.  Leaves the context
    transformed so that the icon can be drawn in a square box of side 'size'
    centred at (0, 0); returns that size.
    """
    d = min(w * squeeze, h) - 2 * margin
    r = d / 2.0
    ctx.save()
    ctx.translate(w / 2.0, h / 2.0)
    ctx.scale(1.0 / squeeze, 1.0)
    # shadow below, body, rim and the one highlight
    ellipse(ctx, 0, r * 0.06, r, r * 0.97)
    ctx.set_source_rgba(*rgb(shade(colour, 0.6), 0.35))
    ctx.fill()
    ellipse(ctx, 0, 0, r - 1.5, r - 1.5)
    g = cairo.LinearGradient(0, -r, 0, r)
    g.add_color_stop_rgb(0, *rgb(tint(colour, 0.25))[:3])
    g.add_color_stop_rgb(1, *rgb(shade(colour, 0.9))[:3])
    ctx.set_source(g)
    ctx.fill_preserve()
    ctx.set_line_width(OUTLINE)
    ctx.set_source_rgba(*rgb(shade(colour)))
    ctx.stroke()
    ellipse(ctx, 0, 0, r * 0.80, r * 0.80)
    ctx.set_line_width(max(2.0, r * 0.05))
    ctx.set_source_rgba(1, 1, 1, 0.35)
    ctx.stroke()
    highlight(ctx, -r * 0.22, -r * 0.52, r * 0.5, r * 0.26, 0.5)
    return r * 1.45


def end_button(ctx):
    ctx.restore()


def icon_stroke(ctx, colour, lw):
    """Icons are white with a darker edge in the button's colour."""
    ctx.set_line_width(lw + 3.0)
    ctx.set_source_rgba(*rgb(shade(colour, 0.62)))
    ctx.stroke_preserve()
    ctx.set_line_width(lw)
    ctx.set_source_rgba(1, 1, 1, 1)
    ctx.stroke()


def icon_fill(ctx, colour, lw=3.0):
    ctx.set_source_rgba(1, 1, 1, 1)
    ctx.fill_preserve()
    ctx.set_line_width(lw)
    ctx.set_source_rgba(*rgb(shade(colour, 0.62)))
    ctx.stroke()


# ---------------------------------------------------------------- icons
# Each icon is drawn in a box of side s centred on (0, 0).

def icon_house(ctx, s, colour):
    ctx.new_path()
    ctx.move_to(-0.42 * s, -0.02 * s)
    ctx.line_to(0, -0.40 * s)
    ctx.line_to(0.42 * s, -0.02 * s)
    ctx.line_to(0.30 * s, -0.02 * s)
    ctx.line_to(0.30 * s, 0.36 * s)
    ctx.line_to(0.09 * s, 0.36 * s)
    ctx.line_to(0.09 * s, 0.12 * s)
    ctx.line_to(-0.09 * s, 0.12 * s)
    ctx.line_to(-0.09 * s, 0.36 * s)
    ctx.line_to(-0.30 * s, 0.36 * s)
    ctx.line_to(-0.30 * s, -0.02 * s)
    ctx.close_path()
    icon_fill(ctx, colour)


def icon_gear(ctx, s, colour):
    teeth = 8
    r_out, r_in = 0.40 * s, 0.30 * s
    ctx.new_path()
    for i in range(teeth * 4):
        a = i * 2 * math.pi / (teeth * 4) - math.pi / 2
        r = r_out if (i % 4) in (1, 2) else r_in
        x, y = r * math.cos(a), r * math.sin(a)
        if i == 0:
            ctx.move_to(x, y)
        else:
            ctx.line_to(x, y)
    ctx.close_path()
    ctx.new_sub_path()
    ctx.arc_negative(0, 0, 0.13 * s, 2 * math.pi, 0)
    ctx.close_path()
    ctx.set_fill_rule(cairo.FILL_RULE_EVEN_ODD)
    icon_fill(ctx, colour)
    ctx.set_fill_rule(cairo.FILL_RULE_WINDING)


def icon_note(ctx, s, colour):
    ctx.new_path()
    # two joined quavers
    ellipse(ctx, -0.20 * s, 0.26 * s, 0.13 * s, 0.10 * s)
    ellipse(ctx, 0.22 * s, 0.18 * s, 0.13 * s, 0.10 * s)
    icon_fill(ctx, colour)
    ctx.new_path()
    ctx.move_to(-0.085 * s, 0.25 * s)
    ctx.line_to(-0.085 * s, -0.24 * s)
    ctx.line_to(0.335 * s, -0.34 * s)
    ctx.line_to(0.335 * s, 0.17 * s)
    ctx.line_to(0.265 * s, 0.17 * s)
    ctx.line_to(0.265 * s, -0.18 * s)
    ctx.line_to(-0.015 * s, -0.11 * s)
    ctx.line_to(-0.015 * s, 0.25 * s)
    ctx.close_path()
    icon_fill(ctx, colour, 2.5)


def icon_mic(ctx, s, colour):
    ctx.new_path()
    ctx.arc(0, -0.06 * s, 0.25 * s, 0.15, math.pi - 0.15)
    icon_stroke(ctx, colour, 0.08 * s)
    ctx.new_path()
    ctx.move_to(0, 0.2 * s)
    ctx.line_to(0, 0.33 * s)
    ctx.move_to(-0.16 * s, 0.36 * s)
    ctx.line_to(0.16 * s, 0.36 * s)
    icon_stroke(ctx, colour, 0.08 * s)
    ctx.new_path()
    rounded_rect(ctx, -0.15 * s, -0.42 * s, 0.30 * s, 0.50 * s, 0.15 * s)
    icon_fill(ctx, colour)


def icon_share(ctx, s, colour):
    pts = [(0.22 * s, -0.26 * s), (-0.22 * s, 0.0), (0.22 * s, 0.26 * s)]
    ctx.new_path()
    ctx.move_to(*pts[0])
    ctx.line_to(*pts[1])
    ctx.line_to(*pts[2])
    icon_stroke(ctx, colour, 0.07 * s)
    for x, y in pts:
        ctx.new_path()
        ctx.arc(x, y, 0.12 * s, 0, 2 * math.pi)
        icon_fill(ctx, colour)


def icon_check(ctx, s, colour):
    ctx.new_path()
    ctx.move_to(-0.30 * s, 0.0)
    ctx.line_to(-0.08 * s, 0.22 * s)
    ctx.line_to(0.32 * s, -0.24 * s)
    icon_stroke(ctx, colour, 0.14 * s)


def icon_play(ctx, s, colour):
    ctx.new_path()
    r = 0.34 * s
    pts = [(r * math.cos(a) + 0.06 * s, r * math.sin(a)) for a in (0, 2 * math.pi / 3, 4 * math.pi / 3)]
    ctx.move_to(*pts[0])
    for p in pts[1:]:
        ctx.line_to(*p)
    ctx.close_path()
    ctx.set_line_join(cairo.LINE_JOIN_ROUND)
    ctx.set_line_width(0.10 * s)
    ctx.set_source_rgba(1, 1, 1, 1)
    ctx.stroke_preserve()
    ctx.fill_preserve()
    ctx.set_line_width(3.0)
    ctx.new_path()
    # outline outside the rounded triangle
    r2 = r + 0.05 * s
    pts2 = [(r2 * math.cos(a) + 0.06 * s, r2 * math.sin(a)) for a in (0, 2 * math.pi / 3, 4 * math.pi / 3)]
    ctx.move_to(*pts2[0])
    for p in pts2[1:]:
        ctx.line_to(*p)
    ctx.close_path()
    ctx.set_line_width(3.0)
    ctx.set_source_rgba(*rgb(shade(colour, 0.62)))
    ctx.stroke()


def icon_arrow(ctx, s, colour, direction=1):
    """A fat arrow pointing right (direction 1) or left (-1)."""
    d = direction
    ctx.new_path()
    ctx.move_to(d * 0.38 * s, 0)
    ctx.line_to(d * 0.02 * s, -0.32 * s)
    ctx.line_to(d * 0.02 * s, -0.13 * s)
    ctx.line_to(-d * 0.34 * s, -0.13 * s)
    ctx.line_to(-d * 0.34 * s, 0.13 * s)
    ctx.line_to(d * 0.02 * s, 0.13 * s)
    ctx.line_to(d * 0.02 * s, 0.32 * s)
    ctx.close_path()
    ctx.set_line_width(0.06 * s)
    ctx.set_source_rgba(1, 1, 1, 1)
    ctx.stroke_preserve()
    icon_fill(ctx, colour, 3.0)


def icon_globe(ctx, s, colour):
    r = 0.36 * s
    ctx.new_path()
    ctx.arc(0, 0, r, 0, 2 * math.pi)
    icon_fill(ctx, colour)
    line = rgb(shade(colour, 0.7))
    ctx.set_source_rgba(*line)
    ctx.set_line_width(max(2.0, 0.035 * s))
    ellipse(ctx, 0, 0, r * 0.45, r)
    ctx.stroke()
    ctx.move_to(0, -r)
    ctx.line_to(0, r)
    ctx.stroke()
    ctx.move_to(-r, 0)
    ctx.line_to(r, 0)
    ctx.stroke()
    for yy in (-0.55, 0.55):
        hw = r * math.sqrt(1 - yy * yy)
        ctx.move_to(-hw, yy * r)
        ctx.line_to(hw, yy * r)
        ctx.stroke()


def icon_speech(ctx, s, colour, text_colour):
    """Two speech bubbles, 'A' and a second script, for languages."""
    ctx.new_path()
    rounded_rect(ctx, -0.40 * s, -0.36 * s, 0.46 * s, 0.36 * s, 0.10 * s)
    ctx.move_to(-0.28 * s, 0.0)
    ctx.line_to(-0.34 * s, 0.12 * s)
    ctx.line_to(-0.18 * s, 0.0)
    icon_fill(ctx, colour)


def slash(ctx, s):
    """The red 'off' stroke across an icon."""
    ctx.new_path()
    ctx.move_to(-0.36 * s, -0.36 * s)
    ctx.line_to(0.36 * s, 0.36 * s)
    ctx.set_line_width(0.13 * s + 3)
    ctx.set_source_rgba(*rgb(shade(RED, 0.7)))
    ctx.stroke_preserve()
    ctx.set_line_width(0.13 * s)
    ctx.set_source_rgba(*rgb(RED))
    ctx.stroke()


def sparkle(ctx, cx, cy, r, colour=WHITE, alpha=1.0):
    """A four-pointed twinkle."""
    ctx.new_path()
    ctx.move_to(cx, cy - r)
    ctx.curve_to(cx + 0.12 * r, cy - 0.12 * r, cx + 0.12 * r, cy - 0.12 * r, cx + r, cy)
    ctx.curve_to(cx + 0.12 * r, cy + 0.12 * r, cx + 0.12 * r, cy + 0.12 * r, cx, cy + r)
    ctx.curve_to(cx - 0.12 * r, cy + 0.12 * r, cx - 0.12 * r, cy + 0.12 * r, cx - r, cy)
    ctx.curve_to(cx - 0.12 * r, cy - 0.12 * r, cx - 0.12 * r, cy - 0.12 * r, cx, cy - r)
    ctx.close_path()
    ctx.set_source_rgba(*rgb(colour, alpha))
    ctx.fill()
