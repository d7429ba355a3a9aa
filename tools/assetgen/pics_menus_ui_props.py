"""Props drawn on the menu cards, the make-up shelf and the wardrobe:
cosmetics, salon and spa things, clothes on hangers, decor.

Every function draws centred on (cx, cy) at a size s (about the prop's
height in points) into a cairo context with y downwards."""
from __future__ import annotations

import math

import cairo

import pics_menus_ui_draw as D
import style as S

COMIC_BOLD = "Comic Neue"


def shape(ctx, colour, lw=3.0, alpha=1.0):
    D.fill_outline(ctx, colour, lw, alpha)


def gloss(ctx, cx, cy, rx, ry, a=0.5):
    D.highlight(ctx, cx, cy, rx, ry, a)


# ---------------------------------------------------------------- text

def title_text(ctx, text, cx, cy, size, fill=D.HOT_PINK):
    """A chunky Latin title with a white rim and a deep pink edge."""
    ctx.save()
    ctx.select_font_face(COMIC_BOLD, cairo.FONT_SLANT_NORMAL, cairo.FONT_WEIGHT_BOLD)
    ctx.set_font_size(size)
    xb, yb, tw, th, _xa, _ya = ctx.text_extents(text)
    ctx.move_to(cx - tw / 2 - xb, cy - th / 2 - yb)
    ctx.text_path(text)
    path = ctx.copy_path()
    ctx.set_line_width(size * 0.26)
    ctx.set_source_rgba(*D.rgb(D.shade(fill, 0.55)))
    ctx.stroke()
    ctx.append_path(path)
    ctx.set_line_width(size * 0.16)
    ctx.set_source_rgba(1, 1, 1, 1)
    ctx.stroke()
    ctx.append_path(path)
    g = cairo.LinearGradient(0, cy - th / 2, 0, cy + th / 2)
    g.add_color_stop_rgb(0, *D.rgb(D.tint(fill, 0.35))[:3])
    g.add_color_stop_rgb(1, *D.rgb(fill)[:3])
    ctx.set_source(g)
    ctx.fill()
    ctx.restore()


# ---------------------------------------------------------------- decor

def berry_mascot(ctx, cx, cy, r):
    """A round smiling berry made of little drupelets, with a leaf."""
    berry = (170, 90, 200)
    ctx.arc(cx, cy + r * 0.05, r, 0, 2 * math.pi)
    shape(ctx, berry, 4)
    for i in range(5):
        for j in range(5):
            x = cx + (i - 2) * r * 0.36 + (j % 2) * r * 0.18
            y = cy + (j - 2) * r * 0.34 + r * 0.05
            if math.hypot(x - cx, y - cy - r * 0.05) < r * 0.78:
                ctx.arc(x, y, r * 0.16, 0, 2 * math.pi)
                ctx.set_source_rgba(*D.rgb(D.tint(berry, 0.25), 0.9))
                ctx.fill()
    gloss(ctx, cx - r * 0.35, cy - r * 0.45, r * 0.4, r * 0.22, 0.6)
    # leaf
    ctx.move_to(cx, cy - r * 0.9)
    ctx.curve_to(cx + r * 0.3, cy - r * 1.5, cx + r * 0.9, cy - r * 1.3, cx + r * 1.0, cy - r * 1.2)
    ctx.curve_to(cx + r * 0.7, cy - r * 0.8, cx + r * 0.3, cy - r * 0.8, cx, cy - r * 0.9)
    shape(ctx, D.MINT, 4)
    # face
    for s in (-1, 1):
        ctx.arc(cx + s * r * 0.32, cy - r * 0.05, r * 0.11, 0, 2 * math.pi)
        ctx.set_source_rgba(*D.rgb((70, 40, 80)))
        ctx.fill()
        ctx.arc(cx + s * r * 0.32 - r * 0.03, cy - r * 0.09, r * 0.04, 0, 2 * math.pi)
        ctx.set_source_rgba(1, 1, 1, 1)
        ctx.fill()
        ctx.arc(cx + s * r * 0.55, cy + r * 0.2, r * 0.12, 0, 2 * math.pi)
        ctx.set_source_rgba(*D.rgb(D.PINK, 0.8))
        ctx.fill()
    ctx.arc(cx, cy + r * 0.18, r * 0.24, 0.15 * math.pi, 0.85 * math.pi)
    ctx.set_line_width(r * 0.07)
    ctx.set_source_rgba(*D.rgb((70, 40, 80)))
    ctx.stroke()


def curtain_top(ctx, w, depth, colour):
    n = 8
    step = w / n
    ctx.move_to(0, 0)
    for i in range(n):
        x0 = i * step
        ctx.line_to(x0, depth * 0.6)
        ctx.curve_to(x0 + step * 0.25, depth * 1.25, x0 + step * 0.75, depth * 1.25, x0 + step, depth * 0.6)
    ctx.line_to(w, 0)
    ctx.close_path()
    shape(ctx, colour, 4)
    for i in range(n):
        x0 = i * step + step / 2
        ctx.arc(x0, depth * 0.98, 7, 0, 2 * math.pi)
        shape(ctx, D.BUTTER, 2.5)
    ctx.rectangle(0, 0, w, depth * 0.35)
    ctx.set_source_rgba(1, 1, 1, 0.18)
    ctx.fill()


def side_curtain(ctx, side, w, h, top, colour, reach=1.0):
    """A drape tied back at one side of a stage; `reach` scales how far it
    comes in from the edge."""
    x = 0 if side == 0 else w
    d = (1 if side == 0 else -1) * reach
    ctx.move_to(x, top)
    ctx.curve_to(x + d * 120, top + 40, x + d * 70, h * 0.45, x + d * 34, h * 0.55)
    ctx.curve_to(x + d * 60, h * 0.66, x + d * 60, h * 0.8, x + d * 40, h)
    ctx.line_to(x, h)
    ctx.close_path()
    shape(ctx, colour, 4)
    # tie-back
    ctx.arc(x + d * 36, h * 0.55, 12, 0, 2 * math.pi)
    shape(ctx, D.BUTTER, 3)
    for k in (0.3, 0.6):
        ctx.move_to(x + d * 20 * k * 2, top + 30)
        ctx.curve_to(x + d * 50 * k, h * 0.35, x + d * 20 * k, h * 0.5, x + d * 16 * k, h * 0.54)
        ctx.set_line_width(3)
        ctx.set_source_rgba(*D.rgb(D.shade(colour, 0.82)))
        ctx.stroke()


# ---------------------------------------------------------------- cosmetics

def lipstick(ctx, cx, cy, s, colour, tilt=-0.18):
    """A lipstick of height s: gold case, open, with a slanted bullet."""
    ctx.save()
    ctx.translate(cx, cy)
    ctx.rotate(tilt)
    w = s * 0.32
    # case
    D.rounded_rect(ctx, -w / 2, s * 0.05, w, s * 0.45, w * 0.18)
    shape(ctx, (250, 200, 110))
    D.rounded_rect(ctx, -w * 0.42, -s * 0.1, w * 0.84, s * 0.18, w * 0.1)
    shape(ctx, (236, 180, 90))
    ctx.rectangle(-w / 2, s * 0.18, w, s * 0.05)
    ctx.set_source_rgba(*D.rgb((220, 160, 80)))
    ctx.fill()
    gloss(ctx, -w * 0.2, s * 0.28, w * 0.12, s * 0.16, 0.6)
    # bullet
    bw = w * 0.64
    ctx.move_to(-bw / 2, -s * 0.1)
    ctx.line_to(-bw / 2, -s * 0.32)
    ctx.curve_to(-bw / 2, -s * 0.44, bw * 0.1, -s * 0.52, bw / 2, -s * 0.5)
    ctx.line_to(bw / 2, -s * 0.1)
    ctx.close_path()
    shape(ctx, colour)
    gloss(ctx, -bw * 0.2, -s * 0.3, bw * 0.14, s * 0.12, 0.55)
    ctx.restore()


def palette(ctx, cx, cy, s, colours, empty=False):
    """An open eye-shadow compact: a lid with a mirror and pans of colour."""
    w, h = s * 1.0, s * 0.46
    # lid (mirror) behind
    D.rounded_rect(ctx, cx - w / 2, cy - h * 1.05, w, h * 0.95, h * 0.22)
    shape(ctx, (248, 196, 220))
    D.rounded_rect(ctx, cx - w / 2 + 8, cy - h * 1.05 + 8, w - 16, h * 0.95 - 16, h * 0.15)
    g = cairo.LinearGradient(cx - w / 2, cy - h, cx + w / 2, cy)
    g.add_color_stop_rgb(0, 0.88, 0.95, 1.0)
    g.add_color_stop_rgb(1, 0.72, 0.84, 0.96)
    ctx.set_source(g)
    ctx.fill()
    ctx.move_to(cx - w * 0.3, cy - h * 0.95)
    ctx.line_to(cx - w * 0.1, cy - h * 0.95)
    ctx.line_to(cx - w * 0.32, cy - h * 0.2)
    ctx.line_to(cx - w * 0.42, cy - h * 0.2)
    ctx.close_path()
    ctx.set_source_rgba(1, 1, 1, 0.55)
    ctx.fill()
    # base with pans
    D.rounded_rect(ctx, cx - w / 2, cy - h * 0.05, w, h, h * 0.22)
    shape(ctx, (250, 206, 226))
    n = len(colours)
    pr = min(w / (n * 2.3), h * 0.32)
    for i, col in enumerate(colours):
        px = cx - w / 2 + w * (i + 0.5) / n
        py = cy + h * 0.45
        ctx.arc(px, py, pr, 0, 2 * math.pi)
        if empty:
            ctx.set_source_rgba(*D.rgb((236, 236, 240)))
            ctx.fill_preserve()
            ctx.set_line_width(2.5)
            ctx.set_source_rgba(*D.rgb((200, 200, 210)))
            ctx.stroke()
        else:
            shape(ctx, col, 2.5)
            gloss(ctx, px - pr * 0.3, py - pr * 0.35, pr * 0.45, pr * 0.25, 0.55)


def blush_compact(ctx, cx, cy, s, colour, empty=False, heart=False):
    """A round blush compact with a brush leaning on it; with heart=True the
    powder is pressed into a big heart (the heart-shaped cheek marks)."""
    r = s * 0.36
    ctx.arc(cx, cy + s * 0.1, r, 0, 2 * math.pi)
    shape(ctx, (252, 214, 190))
    ctx.arc(cx, cy + s * 0.1, r * 0.78, 0, 2 * math.pi)
    if empty:
        ctx.set_source_rgba(*D.rgb((236, 236, 240)))
        ctx.fill_preserve()
        ctx.set_line_width(2.5)
        ctx.set_source_rgba(*D.rgb((200, 200, 210)))
        ctx.stroke()
    else:
        if heart:
            ctx.set_source_rgba(*D.rgb(D.tint(colour, 0.7)))
            ctx.fill()
            D.heart_path(ctx, cx, cy + s * 0.12, r * 1.5)
            shape(ctx, colour, 2.5)
        else:
            shape(ctx, colour, 2.5)
            # pressed swirl
            ctx.arc(cx, cy + s * 0.1, r * 0.45, 0, 2 * math.pi)
            ctx.set_line_width(3)
            ctx.set_source_rgba(*D.rgb(D.tint(colour, 0.35), 0.9))
            ctx.stroke()
        gloss(ctx, cx - r * 0.3, cy - r * 0.15, r * 0.4, r * 0.2, 0.5)
    brush(ctx, cx + s * 0.22, cy - s * 0.18, s * 0.75, 0.7, None if empty else colour)


def brush(ctx, cx, cy, s, tilt, tip=None):
    """A make-up brush of length s, handle down-right, bristles up-left."""
    ctx.save()
    ctx.translate(cx, cy)
    ctx.rotate(tilt)
    D.rounded_rect(ctx, -s * 0.05, -s * 0.05, s * 0.1, s * 0.5, s * 0.05)
    shape(ctx, D.LILAC)
    ctx.rectangle(-s * 0.06, -s * 0.16, s * 0.12, s * 0.14)
    shape(ctx, (220, 220, 232))
    ctx.move_to(-s * 0.06, -s * 0.15)
    ctx.curve_to(-s * 0.14, -s * 0.3, -s * 0.08, -s * 0.46, 0, -s * 0.48)
    ctx.curve_to(s * 0.08, -s * 0.46, s * 0.14, -s * 0.3, s * 0.06, -s * 0.15)
    ctx.close_path()
    shape(ctx, (120, 84, 70))
    if tip is not None:
        D.ellipse(ctx, 0, -s * 0.42, s * 0.055, s * 0.06)
        ctx.set_source_rgba(*D.rgb(tip, 0.95))
        ctx.fill()
    ctx.restore()


def pencil(ctx, cx, cy, s, colour, tilt=-0.6, body=None):
    """A cosmetic pencil of length s; the lead shows the colour."""
    body = body or D.mix(colour, D.WHITE, 0.35)
    ctx.save()
    ctx.translate(cx, cy)
    ctx.rotate(tilt)
    w = s * 0.14
    D.rounded_rect(ctx, -w / 2, -s * 0.3, w, s * 0.78, w * 0.3)
    shape(ctx, body)
    ctx.rectangle(-w / 2, s * 0.36, w, s * 0.06)
    ctx.set_source_rgba(*D.rgb((230, 190, 100)))
    ctx.fill()
    ctx.move_to(-w / 2, -s * 0.3)
    ctx.line_to(0, -s * 0.5)
    ctx.line_to(w / 2, -s * 0.3)
    ctx.close_path()
    shape(ctx, (238, 206, 166))
    ctx.move_to(-w * 0.2, -s * 0.42)
    ctx.line_to(0, -s * 0.5)
    ctx.line_to(w * 0.2, -s * 0.42)
    ctx.close_path()
    ctx.set_source_rgba(*D.rgb(colour))
    ctx.fill()
    gloss(ctx, -w * 0.18, 0, w * 0.14, s * 0.25, 0.55)
    ctx.restore()


def mascara(ctx, cx, cy, s, colour, tilt=0.35):
    """A mascara tube and its wand with a coloured brush."""
    ctx.save()
    ctx.translate(cx, cy)
    ctx.rotate(tilt)
    w = s * 0.22
    D.rounded_rect(ctx, -w / 2 - s * 0.16, -s * 0.2, w, s * 0.66, w * 0.45)
    shape(ctx, D.mix(colour, D.PINK, 0.5))
    gloss(ctx, -s * 0.2, 0.05 * s, w * 0.15, s * 0.2, 0.6)
    ctx.restore()
    ctx.save()
    ctx.translate(cx + s * 0.12, cy - s * 0.02)
    ctx.rotate(-0.3)
    D.rounded_rect(ctx, -s * 0.035, -s * 0.05, s * 0.07, s * 0.5, s * 0.03)
    shape(ctx, (214, 214, 226))
    D.rounded_rect(ctx, -s * 0.07, -s * 0.42, s * 0.14, s * 0.34, s * 0.07)
    shape(ctx, colour)
    for k in range(6):
        y = -s * 0.39 + k * s * 0.055
        ctx.move_to(-s * 0.1, y)
        ctx.line_to(s * 0.1, y)
    ctx.set_line_width(2)
    ctx.set_source_rgba(*D.rgb(D.shade(colour, 0.6)))
    ctx.stroke()
    ctx.restore()


def liner_pen(ctx, cx, cy, s, colour, tilt=0.55):
    """A liquid eye-liner pen with a fine coloured tip and a swoosh drawn."""
    ctx.save()
    ctx.translate(cx, cy)
    ctx.rotate(tilt)
    w = s * 0.13
    D.rounded_rect(ctx, -w / 2, -s * 0.25, w, s * 0.7, w * 0.4)
    shape(ctx, D.mix(colour, D.WHITE, 0.25))
    ctx.rectangle(-w / 2, -s * 0.05, w, s * 0.04)
    ctx.set_source_rgba(*D.rgb((240, 200, 110)))
    ctx.fill()
    ctx.move_to(-w / 2, -s * 0.25)
    ctx.curve_to(-w * 0.3, -s * 0.35, -w * 0.05, -s * 0.45, 0, -s * 0.5)
    ctx.curve_to(w * 0.05, -s * 0.45, w * 0.3, -s * 0.35, w / 2, -s * 0.25)
    ctx.close_path()
    shape(ctx, colour)
    gloss(ctx, -w * 0.15, s * 0.05, w * 0.12, s * 0.2, 0.55)
    ctx.restore()


def swoosh(ctx, x0, y0, x1, y1, colour, width):
    ctx.move_to(x0, y0)
    ctx.curve_to(x0 + (x1 - x0) * 0.4, y0 + width, x0 + (x1 - x0) * 0.8, y1 + width, x1, y1)
    ctx.set_line_width(width)
    ctx.set_source_rgba(*D.rgb(colour))
    ctx.stroke()


def eye_icon(ctx, cx, cy, s, iris, lash=(80, 50, 60)):
    """An open cartoon eye with the given iris colour (the eye-colour item)."""
    w, h = s * 0.9, s * 0.5
    ctx.move_to(cx - w / 2, cy)
    ctx.curve_to(cx - w / 4, cy - h * 0.75, cx + w / 4, cy - h * 0.75, cx + w / 2, cy)
    ctx.curve_to(cx + w / 4, cy + h * 0.7, cx - w / 4, cy + h * 0.7, cx - w / 2, cy)
    ctx.close_path()
    shape(ctx, D.WHITE, 3.0)
    ctx.save()
    ctx.move_to(cx - w / 2, cy)
    ctx.curve_to(cx - w / 4, cy - h * 0.75, cx + w / 4, cy - h * 0.75, cx + w / 2, cy)
    ctx.curve_to(cx + w / 4, cy + h * 0.7, cx - w / 4, cy + h * 0.7, cx - w / 2, cy)
    ctx.close_path()
    ctx.clip()
    ctx.arc(cx, cy, h * 0.42, 0, 2 * math.pi)
    g = cairo.RadialGradient(cx, cy, h * 0.1, cx, cy, h * 0.42)
    g.add_color_stop_rgb(0, *D.rgb(D.tint(iris, 0.3))[:3])
    g.add_color_stop_rgb(1, *D.rgb(D.shade(iris, 0.85))[:3])
    ctx.set_source(g)
    ctx.fill_preserve()
    ctx.set_line_width(2.5)
    ctx.set_source_rgba(*D.rgb(D.shade(iris, 0.6)))
    ctx.stroke()
    ctx.arc(cx, cy, h * 0.18, 0, 2 * math.pi)
    ctx.set_source_rgba(*D.rgb((50, 30, 50)))
    ctx.fill()
    ctx.arc(cx - h * 0.14, cy - h * 0.14, h * 0.1, 0, 2 * math.pi)
    ctx.set_source_rgba(1, 1, 1, 1)
    ctx.fill()
    ctx.restore()
    # upper lid line and lashes
    ctx.move_to(cx - w / 2, cy)
    ctx.curve_to(cx - w / 4, cy - h * 0.75, cx + w / 4, cy - h * 0.75, cx + w / 2, cy)
    ctx.set_line_width(4)
    ctx.set_source_rgba(*D.rgb(lash))
    ctx.stroke()
    for k in range(5):
        t = 0.2 + k * 0.15
        x = cx - w / 2 + w * t
        y = cy - h * 0.56 * math.sin(math.pi * t) - 1
        ctx.move_to(x, y)
        ctx.line_to(x + (t - 0.5) * 14, y - 9)
    ctx.set_line_width(3)
    ctx.stroke()


def lens_case(ctx, cx, cy, s, iris):
    """Two round lens cups holding coloured lenses, with an eye above."""
    for sx in (-1, 1):
        x = cx + sx * s * 0.24
        ctx.arc(x, cy + s * 0.26, s * 0.2, 0, 2 * math.pi)
        shape(ctx, (236, 240, 250))
        ctx.arc(x, cy + s * 0.26, s * 0.13, 0, 2 * math.pi)
        shape(ctx, iris, 2.5)
        ctx.arc(x, cy + s * 0.26, s * 0.055, 0, 2 * math.pi)
        ctx.set_source_rgba(*D.rgb((50, 30, 50)))
        ctx.fill()
        gloss(ctx, x - s * 0.05, cy + s * 0.2, s * 0.05, s * 0.03, 0.8)
    D.rounded_rect(ctx, cx - s * 0.06, cy + s * 0.22, s * 0.12, s * 0.08, 3)
    shape(ctx, (210, 216, 232))
    eye_icon(ctx, cx, cy - s * 0.2, s * 0.9, iris)


# ---------------------------------------------------------------- salon and spa

def scissors(ctx, cx, cy, s, colour=D.CORAL, tilt=-0.5):
    """Open scissors: each half is one piece, a steel blade that runs through
    the pivot into a plastic shank and its finger loop, so blade and loop meet."""
    blade_turn, loop_turn = 0.22, 0.35
    loop_at, loop_rx, loop_ry = s * 0.30, s * 0.12, s * 0.16
    ctx.save()
    ctx.translate(cx, cy)
    ctx.rotate(tilt)
    # the shanks and loops first: the blades lie over them at the pivot
    for sx in (-1, 1):
        ctx.save()
        ctx.rotate(sx * loop_turn)
        ctx.move_to(-s * 0.045, -s * 0.02)
        ctx.line_to(s * 0.045, -s * 0.02)
        ctx.line_to(s * 0.06, loop_at - loop_ry * 0.8)
        ctx.line_to(-s * 0.06, loop_at - loop_ry * 0.8)
        ctx.close_path()
        shape(ctx, colour)
        D.ellipse(ctx, 0, loop_at, loop_rx, loop_ry)
        ctx.new_sub_path()
        ctx.arc_negative(0, loop_at, s * 0.07, 2 * math.pi, 0)
        ctx.set_fill_rule(cairo.FILL_RULE_EVEN_ODD)
        shape(ctx, colour)
        ctx.set_fill_rule(cairo.FILL_RULE_WINDING)
        ctx.restore()
    for sx in (-1, 1):
        ctx.save()
        ctx.rotate(sx * blade_turn)
        ctx.move_to(0, -s * 0.55)
        ctx.line_to(s * 0.055, -s * 0.02)
        ctx.line_to(s * 0.04, s * 0.06)
        ctx.line_to(-s * 0.04, s * 0.06)
        ctx.line_to(-s * 0.04, -s * 0.02)
        ctx.close_path()
        shape(ctx, (226, 230, 240))
        gloss(ctx, s * 0.012, -s * 0.28, s * 0.012, s * 0.16, 0.6)
        ctx.restore()
    ctx.arc(0, 0, s * 0.045, 0, 2 * math.pi)
    shape(ctx, (200, 200, 214), 2)
    ctx.restore()


def comb(ctx, cx, cy, s, colour=D.SKY, tilt=0.4):
    ctx.save()
    ctx.translate(cx, cy)
    ctx.rotate(tilt)
    w, h = s, s * 0.26
    ctx.move_to(-w / 2, -h / 2)
    ctx.line_to(w / 2, -h / 2)
    for k in range(12, -1, -1):
        x = -w / 2 + w * k / 12.0
        ctx.line_to(x, -h / 2 + h * 0.35)
        ctx.line_to(x, h / 2)
        ctx.line_to(x - w / 24.0, h / 2)
        ctx.line_to(x - w / 24.0, -h / 2 + h * 0.35)
    ctx.close_path()
    shape(ctx, colour, 2.5)
    ctx.restore()


def hair_dryer(ctx, cx, cy, s, colour=D.LILAC):
    # handle
    ctx.save()
    ctx.translate(cx + s * 0.1, cy + s * 0.18)
    ctx.rotate(0.25)
    D.rounded_rect(ctx, -s * 0.09, -s * 0.05, s * 0.18, s * 0.42, s * 0.08)
    shape(ctx, D.shade(colour, 0.9))
    ctx.restore()
    # barrel
    D.rounded_rect(ctx, cx - s * 0.45, cy - s * 0.2, s * 0.7, s * 0.32, s * 0.16)
    shape(ctx, colour)
    ctx.arc(cx + s * 0.25, cy - s * 0.04, s * 0.22, 0, 2 * math.pi)
    shape(ctx, colour)
    ctx.arc(cx + s * 0.25, cy - s * 0.04, s * 0.12, 0, 2 * math.pi)
    shape(ctx, D.tint(colour, 0.5), 2.5)
    D.rounded_rect(ctx, cx - s * 0.52, cy - s * 0.16, s * 0.1, s * 0.24, s * 0.04)
    shape(ctx, D.shade(colour, 0.85))
    gloss(ctx, cx - s * 0.15, cy - s * 0.13, s * 0.18, s * 0.04, 0.6)
    # air puffs
    for k in range(3):
        y = cy - s * 0.12 + k * s * 0.09
        ctx.move_to(cx - s * 0.6, y)
        ctx.curve_to(cx - s * 0.68, y - 6, cx - s * 0.74, y + 6, cx - s * 0.84, y)
        ctx.set_line_width(4)
        ctx.set_source_rgba(1, 1, 1, 0.9)
        ctx.stroke()


def hair_lock(ctx, cx, cy, s, colour=(236, 188, 147)):
    """A thick wavy lock of hair with a ribbon at its top."""
    def side(k):
        pts = []
        for i in range(13):
            t = i / 12.0
            w = s * 0.2 * math.sin(math.pi * min(1.0, t * 0.9 + 0.12))
            x = cx + s * 0.14 * math.sin(t * 2.0 * math.pi) + k * w
            pts.append((x, cy - s * 0.5 + t * s))
        return pts

    left, right = side(-1), side(1)
    S.smooth_path(ctx, left + list(reversed(right)), closed=True)
    shape(ctx, colour)
    mid = side(0)
    S.smooth_path(ctx, mid[1:-1], closed=False)
    ctx.set_line_width(2.5)
    ctx.set_source_rgba(*D.rgb(D.shade(colour, 0.8)))
    ctx.stroke()
    gloss(ctx, cx - s * 0.05, cy - s * 0.25, s * 0.05, s * 0.12, 0.55)
    bow(ctx, mid[1][0], mid[1][1], s * 0.1, D.PINK)


def towel_roll(ctx, cx, cy, s, colour=D.SKY):
    D.rounded_rect(ctx, cx - s * 0.5, cy - s * 0.22, s, s * 0.44, s * 0.2)
    shape(ctx, colour)
    ctx.arc(cx + s * 0.3, cy, s * 0.2, 0, 2 * math.pi)
    shape(ctx, D.tint(colour, 0.35))
    ctx.arc(cx + s * 0.3, cy, s * 0.11, 0, 2 * math.pi)
    ctx.set_line_width(3)
    ctx.set_source_rgba(*D.rgb(D.shade(colour, 0.8)))
    ctx.stroke()
    ctx.rectangle(cx - s * 0.35, cy - s * 0.22, s * 0.06, s * 0.44)
    ctx.set_source_rgba(1, 1, 1, 0.6)
    ctx.fill()


def cucumber(ctx, cx, cy, r):
    ctx.arc(cx, cy, r, 0, 2 * math.pi)
    shape(ctx, (96, 176, 90))
    ctx.arc(cx, cy, r * 0.82, 0, 2 * math.pi)
    ctx.set_source_rgba(*D.rgb((200, 236, 170)))
    ctx.fill()
    for k in range(6):
        a = k * math.pi / 3
        D.ellipse(ctx, cx + r * 0.4 * math.cos(a), cy + r * 0.4 * math.sin(a), r * 0.09, r * 0.14)
        ctx.set_source_rgba(*D.rgb((170, 210, 140)))
        ctx.fill()


def bottle(ctx, cx, cy, s, colour):
    D.rounded_rect(ctx, cx - s * 0.2, cy - s * 0.2, s * 0.4, s * 0.6, s * 0.12)
    shape(ctx, colour)
    D.rounded_rect(ctx, cx - s * 0.08, cy - s * 0.36, s * 0.16, s * 0.18, s * 0.04)
    shape(ctx, D.WHITE)
    D.rounded_rect(ctx, cx - s * 0.13, cy, s * 0.26, s * 0.2, s * 0.04)
    shape(ctx, D.WHITE, 2)
    D.heart_path(ctx, cx, cy + s * 0.1, s * 0.12)
    ctx.set_source_rgba(*D.rgb(colour))
    ctx.fill()
    gloss(ctx, cx - s * 0.1, cy - s * 0.08, s * 0.05, s * 0.1, 0.6)


def bubbles(ctx, pts):
    for x, y, r in pts:
        ctx.arc(x, y, r, 0, 2 * math.pi)
        ctx.set_source_rgba(1, 1, 1, 0.55)
        ctx.fill_preserve()
        ctx.set_line_width(2.5)
        ctx.set_source_rgba(*D.rgb(D.shade(D.SKY, 0.9), 0.9))
        ctx.stroke()
        ctx.arc(x - r * 0.35, y - r * 0.35, r * 0.22, 0, 2 * math.pi)
        ctx.set_source_rgba(1, 1, 1, 0.9)
        ctx.fill()


# ---------------------------------------------------------------- clothes

def hanger(ctx, cx, top, w):
    ctx.move_to(cx, top + 14)
    ctx.line_to(cx, top + 6)
    ctx.arc_negative(cx + 6, top + 6, 6, math.pi, 0)
    ctx.set_line_width(3.5)
    ctx.set_source_rgba(*D.rgb((170, 150, 160)))
    ctx.stroke()
    ctx.move_to(cx - w / 2, top + 34)
    ctx.line_to(cx, top + 14)
    ctx.line_to(cx + w / 2, top + 34)
    ctx.set_line_width(5)
    ctx.set_source_rgba(*D.rgb(D.WOOD))
    ctx.stroke()


def dress(ctx, cx, top, s, colour, accent=None, style=0, sleeves=None, width=1.0):
    """A grown-up dress hanging from 'top', s tall.  'style' (0..4) picks the
    trim; sleeves None, "puff" or "long"."""
    accent = accent or D.tint(colour, 0.5)
    w = s * 0.62 * width
    sh = top + s * 0.1
    waist = top + s * 0.38
    hem = top + s
    flare = [0.55, 0.66, 0.5, 0.7, 0.6][style % 5]
    if sleeves == "long":
        for sx in (-1, 1):
            ctx.move_to(cx + sx * w * 0.26, sh + s * 0.02)
            ctx.line_to(cx + sx * w * 0.52, sh + s * 0.36)
            ctx.line_to(cx + sx * w * 0.40, sh + s * 0.40)
            ctx.line_to(cx + sx * w * 0.22, sh + s * 0.16)
            ctx.close_path()
            shape(ctx, D.shade(colour, 0.95))
    ctx.move_to(cx - w * 0.22, sh)
    ctx.curve_to(cx - w * 0.1, sh + s * 0.06, cx + w * 0.1, sh + s * 0.06, cx + w * 0.22, sh)
    ctx.line_to(cx + w * 0.3, sh + s * 0.04)
    ctx.line_to(cx + w * 0.22, waist)
    ctx.curve_to(cx + w * flare, hem - s * 0.2, cx + w * flare * 1.05, hem - s * 0.05, cx + w * flare, hem)
    n = 5
    for k in range(n):
        x0 = cx + w * flare - 2 * w * flare * k / n
        x1 = cx + w * flare - 2 * w * flare * (k + 1) / n
        ctx.curve_to(x0 - (x0 - x1) * 0.2, hem + s * 0.04, x1 + (x0 - x1) * 0.2, hem + s * 0.04, x1, hem)
    ctx.curve_to(cx - w * flare * 1.05, hem - s * 0.05, cx - w * flare, hem - s * 0.2, cx - w * 0.22, waist)
    ctx.line_to(cx - w * 0.3, sh + s * 0.04)
    ctx.close_path()
    shape(ctx, colour)
    if sleeves == "puff":
        for sx in (-1, 1):
            D.ellipse(ctx, cx + sx * w * 0.34, sh + s * 0.06, w * 0.14, s * 0.07)
            shape(ctx, D.tint(colour, 0.2))
    ctx.rectangle(cx - w * 0.22, waist - s * 0.03, w * 0.44, s * 0.06)
    ctx.set_source_rgba(*D.rgb(accent))
    ctx.fill()
    if style % 2 == 0:
        bow(ctx, cx, waist, s * 0.09, accent)
    else:
        for k in range(3):
            ctx.arc(cx, sh + s * 0.08 + k * s * 0.07, s * 0.018, 0, 2 * math.pi)
            ctx.set_source_rgba(*D.rgb(accent))
            ctx.fill()
    # hem trim in the accent colour
    ctx.move_to(cx - w * flare * 0.98, hem - s * 0.05)
    ctx.curve_to(cx - w * flare * 0.4, hem - s * 0.02, cx + w * flare * 0.4, hem - s * 0.02,
                 cx + w * flare * 0.98, hem - s * 0.05)
    ctx.set_line_width(s * 0.035)
    ctx.set_source_rgba(*D.rgb(accent))
    ctx.stroke()
    if style in (3, 4):
        for k in range(5):
            x = cx + (k - 2) * w * 0.22
            y = hem - s * 0.16 - (k % 2) * s * 0.1
            D.star_path(ctx, x, y, s * 0.035, s * 0.015)
            ctx.set_source_rgba(1, 1, 1, 0.9)
            ctx.fill()
    gloss(ctx, cx - w * 0.16, sh + s * 0.14, w * 0.07, s * 0.1, 0.45)


def baby_dress(ctx, cx, top, s, colour, trim, pattern):
    """A little dress (or romper) with a pattern: dots, stripes, tutu,
    flowers or stars."""
    w = s * 0.7
    sh = top + s * 0.08
    hem = top + s * 0.9

    def body_path():
        ctx.new_path()
        if pattern == "stripes":   # romper with two legs
            ctx.move_to(cx - w * 0.3, sh)
            ctx.curve_to(cx - w * 0.1, sh + s * 0.08, cx + w * 0.1, sh + s * 0.08, cx + w * 0.3, sh)
            ctx.line_to(cx + w * 0.48, sh + s * 0.16)
            ctx.line_to(cx + w * 0.38, sh + s * 0.26)
            ctx.line_to(cx + w * 0.36, hem - s * 0.2)
            ctx.line_to(cx + w * 0.46, hem)
            ctx.line_to(cx + w * 0.06, hem)
            ctx.line_to(cx, hem - s * 0.2)
            ctx.line_to(cx - w * 0.06, hem)
            ctx.line_to(cx - w * 0.46, hem)
            ctx.line_to(cx - w * 0.36, hem - s * 0.2)
            ctx.line_to(cx - w * 0.38, sh + s * 0.26)
            ctx.line_to(cx - w * 0.48, sh + s * 0.16)
            ctx.close_path()
        else:
            flare = 0.68 if pattern == "tutu" else 0.6
            ctx.move_to(cx - w * 0.3, sh)
            ctx.curve_to(cx - w * 0.1, sh + s * 0.08, cx + w * 0.1, sh + s * 0.08, cx + w * 0.3, sh)
            ctx.line_to(cx + w * 0.48, sh + s * 0.16)
            ctx.line_to(cx + w * 0.36, sh + s * 0.28)
            ctx.curve_to(cx + w * flare, hem - s * 0.1, cx + w * flare, hem, cx + w * flare, hem)
            ctx.curve_to(cx + w * 0.2, hem + s * 0.05, cx - w * 0.2, hem + s * 0.05, cx - w * flare, hem)
            ctx.curve_to(cx - w * flare, hem, cx - w * flare, hem - s * 0.1, cx - w * 0.36, sh + s * 0.28)
            ctx.line_to(cx - w * 0.48, sh + s * 0.16)
            ctx.close_path()

    body_path()
    shape(ctx, colour)
    ctx.save()
    body_path()
    ctx.clip()
    if pattern == "dots":
        for j in range(6):
            for i in range(5):
                ctx.arc(cx - w * 0.5 + i * w * 0.25 + (j % 2) * w * 0.12, sh + s * 0.12 + j * s * 0.14, s * 0.03,
                        0, 2 * math.pi)
                ctx.set_source_rgba(*D.rgb(trim))
                ctx.fill()
    elif pattern == "stripes":
        for j in range(7):
            ctx.rectangle(cx - w, sh + s * 0.1 + j * s * 0.12, 2 * w, s * 0.05)
            ctx.set_source_rgba(*D.rgb(trim))
            ctx.fill()
    elif pattern == "tutu":
        for k in range(3):
            y = hem - s * 0.08 - k * s * 0.1
            for i in range(7):
                x = cx - w * 0.6 + i * w * 0.2
                ctx.arc(x, y, s * 0.07, 0, 2 * math.pi)
                ctx.set_source_rgba(*D.rgb(trim, 0.6))
                ctx.fill()
    elif pattern == "flowers":
        for x, y in ((-0.3, 0.45), (0.25, 0.4), (0.0, 0.62), (-0.35, 0.75), (0.35, 0.72)):
            D.flower_path(ctx, cx + x * w, top + y * s, s * 0.1)
            ctx.set_source_rgba(*D.rgb(trim))
            ctx.fill()
            ctx.arc(cx + x * w, top + y * s, s * 0.025, 0, 2 * math.pi)
            ctx.set_source_rgba(1, 1, 1, 1)
            ctx.fill()
    elif pattern == "stars":
        for x, y in ((-0.3, 0.45), (0.25, 0.4), (0.0, 0.62), (-0.35, 0.75), (0.35, 0.72)):
            D.star_path(ctx, cx + x * w, top + y * s, s * 0.07, s * 0.03)
            ctx.set_source_rgba(*D.rgb(trim))
            ctx.fill()
    ctx.restore()
    # collar
    ctx.move_to(cx - w * 0.2, sh + s * 0.03)
    ctx.curve_to(cx - w * 0.1, sh + s * 0.12, cx + w * 0.1, sh + s * 0.12, cx + w * 0.2, sh + s * 0.03)
    ctx.set_line_width(s * 0.05)
    ctx.set_source_rgba(*D.rgb(D.WHITE))
    ctx.stroke()
    gloss(ctx, cx - w * 0.2, sh + s * 0.2, w * 0.08, s * 0.1, 0.45)


def bow(ctx, cx, cy, s, colour):
    for sx in (-1, 1):
        ctx.move_to(cx, cy)
        ctx.curve_to(cx + sx * s * 1.2, cy - s * 0.9, cx + sx * s * 1.3, cy + s * 0.9, cx, cy)
        shape(ctx, colour, 2)
    ctx.arc(cx, cy, s * 0.28, 0, 2 * math.pi)
    shape(ctx, D.shade(colour, 0.9), 2)


def over_garment(ctx, cx, top, s, colour, trim, kind):
    """An over-garment on a hanger: cardigan, cape, jacket, coat or shawl."""
    w = s * 0.8
    sh = top + s * 0.06
    if kind == "cape":
        w *= 0.82
        ctx.move_to(cx - w * 0.18, sh)
        ctx.curve_to(cx - w * 0.5, sh + s * 0.2, cx - w * 0.62, sh + s * 0.6, cx - w * 0.6, sh + s * 0.8)
        ctx.curve_to(cx - w * 0.2, sh + s * 0.86, cx + w * 0.2, sh + s * 0.86, cx + w * 0.6, sh + s * 0.8)
        ctx.curve_to(cx + w * 0.62, sh + s * 0.6, cx + w * 0.5, sh + s * 0.2, cx + w * 0.18, sh)
        ctx.curve_to(cx + w * 0.1, sh + s * 0.08, cx - w * 0.1, sh + s * 0.08, cx - w * 0.18, sh)
        ctx.close_path()
        shape(ctx, colour)
        bow(ctx, cx, sh + s * 0.08, s * 0.08, trim)
        ctx.move_to(cx - w * 0.58, sh + s * 0.76)
        ctx.curve_to(cx - w * 0.2, sh + s * 0.82, cx + w * 0.2, sh + s * 0.82, cx + w * 0.58, sh + s * 0.76)
        ctx.set_line_width(s * 0.04)
        ctx.set_source_rgba(*D.rgb(trim))
        ctx.stroke()
        return
    if kind == "shawl":
        ctx.move_to(cx - w * 0.5, sh + s * 0.02)
        ctx.curve_to(cx - w * 0.2, sh + s * 0.1, cx + w * 0.2, sh + s * 0.1, cx + w * 0.5, sh + s * 0.02)
        ctx.line_to(cx + w * 0.2, sh + s * 0.7)
        ctx.line_to(cx, sh + s * 0.78)
        ctx.line_to(cx - w * 0.2, sh + s * 0.7)
        ctx.close_path()
        shape(ctx, colour)
        for k in range(7):
            x = cx - w * 0.18 + k * w * 0.06
            y = sh + s * 0.7 + (s * 0.08 if k == 3 else abs(k - 3) * -s * 0.012 + s * 0.06)
            ctx.move_to(x, y - s * 0.04)
            ctx.line_to(x, y + s * 0.05)
        ctx.set_line_width(2.5)
        ctx.set_source_rgba(*D.rgb(trim))
        ctx.stroke()
        for x, y in ((-0.2, 0.2), (0.15, 0.25), (0.0, 0.45), (-0.08, 0.6), (0.1, 0.58)):
            D.flower_path(ctx, cx + x * w, sh + y * s, s * 0.06)
            ctx.set_source_rgba(*D.rgb(trim))
            ctx.fill()
        return
    length = {"cardigan": 0.6, "jacket": 0.55, "coat": 0.86}[kind]
    hem = sh + s * length
    ctx.move_to(cx - w * 0.2, sh)
    ctx.line_to(cx - w * 0.5, sh + s * 0.1)
    ctx.line_to(cx - w * 0.58, hem - s * 0.05)
    ctx.line_to(cx - w * 0.4, hem)
    ctx.line_to(cx - w * 0.36, sh + s * 0.3)
    ctx.line_to(cx - w * 0.34, hem)
    ctx.line_to(cx - w * 0.03, hem)
    ctx.line_to(cx, sh + s * 0.22)
    ctx.line_to(cx + w * 0.03, hem)
    ctx.line_to(cx + w * 0.34, hem)
    ctx.line_to(cx + w * 0.36, sh + s * 0.3)
    ctx.line_to(cx + w * 0.4, hem)
    ctx.line_to(cx + w * 0.58, hem - s * 0.05)
    ctx.line_to(cx + w * 0.5, sh + s * 0.1)
    ctx.line_to(cx + w * 0.2, sh)
    ctx.curve_to(cx + w * 0.1, sh + s * 0.1, cx - w * 0.1, sh + s * 0.1, cx - w * 0.2, sh)
    ctx.close_path()
    shape(ctx, colour)
    if kind in ("jacket", "coat"):
        for sx in (-1, 1):
            ctx.move_to(cx + sx * w * 0.2, sh)
            ctx.line_to(cx + sx * w * 0.04, sh + s * 0.24)
            ctx.line_to(cx + sx * w * 0.26, sh + s * 0.12)
            ctx.close_path()
            shape(ctx, D.tint(colour, 0.35), 2.5)
    else:
        for sx in (-1, 1):
            ctx.move_to(cx + sx * w * 0.2, sh)
            ctx.line_to(cx + sx * w * 0.03, sh + s * 0.22)
            ctx.set_line_width(s * 0.04)
            ctx.set_source_rgba(*D.rgb(trim))
            ctx.stroke()
        ctx.move_to(cx - w * 0.56, hem - s * 0.04)
        ctx.line_to(cx + w * 0.56, hem - s * 0.04)
        ctx.set_line_width(s * 0.035)
        ctx.set_source_rgba(*D.rgb(trim))
        ctx.stroke()
    n = 4 if kind == "coat" else 3
    for k in range(n):
        ctx.arc(cx + w * 0.09, sh + s * 0.3 + k * s * 0.1, s * 0.022, 0, 2 * math.pi)
        shape(ctx, trim, 1.5)
    gloss(ctx, cx - w * 0.3, sh + s * 0.2, w * 0.05, s * 0.12, 0.45)


def pendant(ctx, kind, cx, cy, s, colour):
    """The pendant shapes shared by the necklaces and the baby's designs."""
    if kind == "heart":
        D.heart_path(ctx, cx, cy, s)
    elif kind == "star":
        D.star_path(ctx, cx, cy, s * 0.55, s * 0.25)
    elif kind == "flower":
        D.flower_path(ctx, cx, cy, s * 0.5)
    elif kind == "moon":
        ctx.arc(cx, cy, s * 0.45, 0.25 * math.pi, 1.75 * math.pi)
        ctx.arc_negative(cx + s * 0.2, cy - s * 0.05, s * 0.34, 1.6 * math.pi, 0.35 * math.pi)
        ctx.close_path()
    elif kind == "butterfly":
        for sx in (-1, 1):
            D.ellipse(ctx, cx + sx * s * 0.24, cy - s * 0.12, s * 0.24, s * 0.2)
            D.ellipse(ctx, cx + sx * s * 0.2, cy + s * 0.18, s * 0.17, s * 0.14)
    else:  # gem
        ctx.move_to(cx, cy - s * 0.45)
        ctx.line_to(cx + s * 0.38, cy - s * 0.1)
        ctx.line_to(cx, cy + s * 0.45)
        ctx.line_to(cx - s * 0.38, cy - s * 0.1)
        ctx.close_path()
    shape(ctx, colour, 2.5)
    if kind == "flower":
        ctx.arc(cx, cy, s * 0.16, 0, 2 * math.pi)
        shape(ctx, D.BUTTER, 2)
    gloss(ctx, cx - s * 0.12, cy - s * 0.15, s * 0.12, s * 0.08, 0.7)


def necklace(ctx, cx, cy, s, chain, kind, stone):
    """A necklace laid on a velvet bust: a chain of beads and a pendant.
    With chain None the bust is shown bare."""
    ctx.move_to(cx - s * 0.46, cy + s * 0.5)
    ctx.curve_to(cx - s * 0.46, cy + s * 0.05, cx - s * 0.3, cy - s * 0.05, cx - s * 0.14, cy - s * 0.12)
    ctx.line_to(cx - s * 0.12, cy - s * 0.42)
    ctx.curve_to(cx - s * 0.06, cy - s * 0.48, cx + s * 0.06, cy - s * 0.48, cx + s * 0.12, cy - s * 0.42)
    ctx.line_to(cx + s * 0.14, cy - s * 0.12)
    ctx.curve_to(cx + s * 0.3, cy - s * 0.05, cx + s * 0.46, cy + s * 0.05, cx + s * 0.46, cy + s * 0.5)
    ctx.close_path()
    shape(ctx, (120, 84, 140))
    gloss(ctx, cx - s * 0.22, cy + s * 0.05, s * 0.1, s * 0.16, 0.3)
    if chain is None:
        return
    n = 13
    for k in range(n):
        t = k / (n - 1.0)
        y = cy - s * 0.14 + s * 0.3 * (1 - (2 * t - 1) ** 2)
        x = cx + s * 0.3 * (2 * t - 1)
        ctx.arc(x, y, s * 0.032, 0, 2 * math.pi)
        shape(ctx, chain, 1.5)
    pendant(ctx, kind, cx, cy + s * 0.27, s * 0.3, stone)


def wig(ctx, cx, cy, s, hair, style, mannequin=(234, 232, 244), accent=None, baby=False):
    """A hair style shown on a faceless stand, for the wardrobe shelf.
    Styles: long, short, bun, curly_long, pony (grown-up); curly, tuft,
    pigtails, short, topknot (baby, with a rounder head)."""
    head_r = s * (0.25 if baby else 0.22)
    hy = cy - s * 0.08
    dark = D.shade(hair, 0.92)
    # hair behind the head (the stand is drawn in front of it)
    if style == "curly_long":
        # one puffy mass of curls down both sides, outlined round its edge
        # only, with a few swirls: as the dress-up draws it on the mother
        puffs = [(cx + sx * head_r * (1.0 + (0.1 if k % 2 else -0.05)), hy + head_r * 0.1 + k * s * 0.085,
                  head_r * (0.46 - 0.035 * k)) for sx in (-1, 1) for k in range(5)]
        for (x, y, r) in puffs:
            ctx.new_sub_path()
            ctx.arc(x, y, r, 0, 2 * math.pi)
            ctx.set_line_width(6)
            ctx.set_source_rgba(*D.rgb(D.shade(dark, 0.72)))
            ctx.stroke()
        for (x, y, r) in puffs:
            ctx.new_sub_path()
            ctx.arc(x, y, r, 0, 2 * math.pi)
            ctx.set_source_rgba(*D.rgb(dark))
            ctx.fill()
        for (x, y, r) in puffs[1::2]:
            ctx.new_sub_path()
            ctx.arc(x, y, r * 0.5, math.pi * 0.9, math.pi * 2.2)
            ctx.set_line_width(2)
            ctx.set_source_rgba(*D.rgb(D.shade(hair, 0.75)))
            ctx.stroke()
    elif style == "long":
        length = 0.46
        ctx.move_to(cx - head_r * 1.1, hy)
        ctx.curve_to(cx - head_r * 1.2, hy + s * length * 0.6, cx - head_r * 1.1, hy + s * length,
                     cx - head_r * 0.7, hy + s * length)
        ctx.curve_to(cx - head_r * 0.3, hy + s * length * 1.04, cx + head_r * 0.3, hy + s * length * 1.04,
                     cx + head_r * 0.7, hy + s * length)
        ctx.curve_to(cx + head_r * 1.1, hy + s * length, cx + head_r * 1.2, hy + s * length * 0.6,
                     cx + head_r * 1.1, hy)
        ctx.close_path()
        shape(ctx, dark)
        for sx in (-1, 1):
            for k in range(2):
                x = cx + sx * head_r * (0.75 + 0.2 * k)
                ctx.move_to(x, hy + head_r * 0.6)
                ctx.line_to(x - sx * 2, hy + s * length * 0.92)
        ctx.set_line_width(2)
        ctx.set_source_rgba(*D.rgb(D.shade(hair, 0.75)))
        ctx.stroke()
    elif style == "pony":
        ctx.move_to(cx + head_r * 0.2, hy - head_r * 0.95)
        ctx.curve_to(cx + head_r * 1.8, hy - head_r * 1.3, cx + head_r * 1.7, hy + s * 0.26,
                     cx + head_r * 1.15, hy + s * 0.36)
        ctx.curve_to(cx + head_r * 1.3, hy + s * 0.18, cx + head_r * 1.2, hy - head_r * 0.3,
                     cx + head_r * 0.4, hy - head_r * 0.5)
        ctx.close_path()
        shape(ctx, dark)
    elif style == "pigtails":
        for sx in (-1, 1):
            ctx.arc(cx + sx * head_r * 1.25, hy - head_r * 0.2, head_r * 0.4, 0, 2 * math.pi)
            shape(ctx, hair)
    D.rounded_rect(ctx, cx - s * 0.05, hy + head_r * 0.9, s * 0.1, s * 0.3, s * 0.03)
    shape(ctx, (210, 190, 200))
    D.ellipse(ctx, cx, hy + head_r * 0.9 + s * 0.3, s * 0.22, s * 0.05)
    shape(ctx, (200, 178, 190))
    # head
    ctx.arc(cx, hy, head_r, 0, 2 * math.pi)
    shape(ctx, mannequin)
    # cap of hair with a fringe
    ctx.move_to(cx - head_r * 1.12, hy + head_r * 0.25)
    ctx.curve_to(cx - head_r * 1.3, hy - head_r * 1.45, cx + head_r * 1.3, hy - head_r * 1.45,
                 cx + head_r * 1.12, hy + head_r * 0.25)
    if style == "short":
        ctx.line_to(cx + head_r * 1.1, hy + head_r * 0.7)
        ctx.curve_to(cx + head_r * 0.95, hy + head_r * 0.2, cx + head_r * 0.5, hy - head_r * 0.35,
                     cx - head_r * 0.1, hy - head_r * 0.3)
        ctx.curve_to(cx - head_r * 0.6, hy - head_r * 0.2, cx - head_r * 0.95, hy + head_r * 0.2,
                     cx - head_r * 1.1, hy + head_r * 0.7)
    else:
        ctx.curve_to(cx + head_r * 0.8, hy - head_r * 0.3, cx + head_r * 0.2, hy - head_r * 0.45,
                     cx - head_r * 0.2, hy - head_r * 0.2)
        ctx.curve_to(cx - head_r * 0.5, hy - head_r * 0.1, cx - head_r * 0.9, hy - head_r * 0.1,
                     cx - head_r * 1.12, hy + head_r * 0.25)
    ctx.close_path()
    shape(ctx, hair)
    if style in ("bun", "topknot"):
        ctx.arc(cx, hy - head_r * 1.25, head_r * (0.5 if style == "bun" else 0.38), 0, 2 * math.pi)
        shape(ctx, hair)
        if accent:
            bow(ctx, cx, hy - head_r * 0.95, head_r * 0.22, accent)
    elif style == "curly":
        for k in range(7):
            a = math.pi + k * math.pi / 6
            ctx.arc(cx + head_r * 1.08 * math.cos(a), hy + head_r * 1.0 * math.sin(a) + head_r * 0.12,
                    head_r * 0.3, 0, 2 * math.pi)
            shape(ctx, hair)
    elif style == "tuft":
        ctx.move_to(cx - head_r * 0.2, hy - head_r * 0.95)
        ctx.curve_to(cx - head_r * 0.4, hy - head_r * 1.8, cx + head_r * 0.5, hy - head_r * 1.9,
                     cx + head_r * 0.3, hy - head_r * 1.4)
        ctx.curve_to(cx + head_r * 0.1, hy - head_r * 1.6, cx, hy - head_r * 1.3, cx + head_r * 0.2, hy - head_r * 0.95)
        ctx.close_path()
        shape(ctx, hair)
        if accent:
            bow(ctx, cx + head_r * 0.55, hy - head_r * 0.95, head_r * 0.25, accent)
    elif style == "pigtails" and accent:
        for sx in (-1, 1):
            bow(ctx, cx + sx * head_r * 1.0, hy - head_r * 0.55, head_r * 0.2, accent)
    elif style == "pony":
        ctx.arc(cx + head_r * 0.35, hy - head_r * 0.9, head_r * 0.16, 0, 2 * math.pi)
        shape(ctx, D.PINK, 2)
    gloss(ctx, cx - head_r * 0.35, hy - head_r * 0.78, head_r * 0.35, head_r * 0.14, 0.5)


# ---------------------------------------------------------------- activity cards

def card_salon(ctx, cx, cy):
    hair_lock(ctx, cx - 190, cy + 10, 250)
    hair_dryer(ctx, cx + 80, cy - 70, 260, D.LILAC)
    scissors(ctx, cx - 40, cy + 110, 200, D.CORAL, -1.0)
    comb(ctx, cx + 150, cy + 120, 200, D.SKY, -0.35)


def card_spa(ctx, cx, cy):
    towel_roll(ctx, cx - 120, cy + 110, 230, D.SKY)
    bottle(ctx, cx + 160, cy + 10, 220, D.MINT)
    cucumber(ctx, cx - 150, cy - 80, 58)
    cucumber(ctx, cx - 40, cy - 110, 50)
    bubbles(ctx, [(cx + 40, cy - 40, 30), (cx + 80, cy - 130, 20), (cx + 10, cy + 10, 16),
                  (cx + 250, cy - 120, 22), (cx + 220, cy + 150, 16)])


def card_makeup(ctx, cx, cy):
    palette(ctx, cx - 110, cy + 40, 230, [(255, 140, 190), (180, 140, 230), (120, 200, 240), (255, 200, 120)])
    lipstick(ctx, cx + 130, cy + 10, 240, (230, 40, 110), -0.2)
    brush(ctx, cx + 220, cy + 20, 230, 0.5, (255, 150, 160))


def card_dressup(ctx, cx, cy):
    hanger(ctx, cx - 90, cy - 190, 150)
    dress(ctx, cx - 90, cy - 160, 330, (255, 120, 170), (255, 230, 120), 0)
    necklace(ctx, cx + 150, cy + 40, 230, (255, 220, 120), "heart", (240, 70, 130))
    D.star_path(ctx, cx + 170, cy - 150, 40, 18)
    shape(ctx, D.BUTTER)
