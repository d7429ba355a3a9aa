"""Flags of the language popup, "FlagNo_1.png" .. "FlagNo_55.png".

Flag n belongs to the language with index n - 1 in the game's list of
language codes.  Each is a simple flag of a country where the language is
spoken; languages of India other than Hindi carry the Indian flag with a round
badge showing a letter of their own script, and codes that name no single
country get a clear badge with the code.
"""
from __future__ import annotations

import math

import cairo

import fonts_lang_tables
import pics_menus_ui_draw as D

LANGUAGE_CODES = fonts_lang_tables.CODES  # the game's list, app/Languages.csv

W, H = 120, 80          # 3:2; shown at 0.7 in the language cells (84 x 56)
R = 9                   # corner radius
FW, FH = W - 6, H - 6   # the flag cloth inside a 3-point margin
X0, Y0 = 3, 3

# Colours as the flags use them (slightly softened to sit with the pastels).
RED = (218, 41, 56)
DARK_RED = (180, 30, 45)
BLUE = (0, 70, 160)
NAVY = (20, 40, 110)
LIGHT_BLUE = (80, 160, 225)
WHITE = (255, 255, 255)
YELLOW = (253, 205, 20)
GOLD = (255, 190, 0)
GREEN = (0, 140, 70)
DARK_GREEN = (0, 100, 60)
BLACK = (40, 40, 48)
ORANGE = (255, 150, 50)
SAFFRON = (255, 153, 51)
INDIA_GREEN = (19, 136, 8)


def _c(ctx, col):
    ctx.set_source_rgb(col[0] / 255.0, col[1] / 255.0, col[2] / 255.0)


def rect(ctx, x, y, w, h, col):
    """Rectangle in flag units (0..1 of the cloth)."""
    _c(ctx, col)
    ctx.rectangle(X0 + x * FW, Y0 + y * FH, w * FW, h * FH)
    ctx.fill()


def hstripes(ctx, cols, weights=None):
    weights = weights or [1] * len(cols)
    total = float(sum(weights))
    y = 0.0
    for col, wgt in zip(cols, weights):
        rect(ctx, 0, y, 1, wgt / total + 0.002, col)
        y += wgt / total


def vstripes(ctx, cols, weights=None):
    weights = weights or [1] * len(cols)
    total = float(sum(weights))
    x = 0.0
    for col, wgt in zip(cols, weights):
        rect(ctx, x, 0, wgt / total + 0.002, 1, col)
        x += wgt / total


def poly(ctx, pts, col):
    _c(ctx, col)
    ctx.move_to(X0 + pts[0][0] * FW, Y0 + pts[0][1] * FH)
    for x, y in pts[1:]:
        ctx.line_to(X0 + x * FW, Y0 + y * FH)
    ctx.close_path()
    ctx.fill()


def disc(ctx, x, y, r, col):
    """Circle at flag units (x, y), radius r in units of the cloth height."""
    _c(ctx, col)
    ctx.arc(X0 + x * FW, Y0 + y * FH, r * FH, 0, 2 * math.pi)
    ctx.fill()


def star(ctx, x, y, r, col, points=5, rot=-math.pi / 2, inner=0.382):
    _c(ctx, col)
    D.star_path(ctx, X0 + x * FW, Y0 + y * FH, r * FH, r * FH * inner, points, rot)
    ctx.fill()


def nordic(ctx, bg, cross, inner=None, width=0.2):
    rect(ctx, 0, 0, 1, 1, bg)
    cx = 0.36
    rect(ctx, cx - width * FH / FW / 2, 0, width * FH / FW, 1, cross)
    rect(ctx, 0, 0.5 - width / 2, 1, width, cross)
    if inner is not None:
        w2 = width / 2
        rect(ctx, cx - w2 * FH / FW / 2, 0, w2 * FH / FW, 1, inner)
        rect(ctx, 0, 0.5 - w2 / 2, 1, w2, inner)


def crescent(ctx, x, y, r, col, bg, dx=0.25):
    disc(ctx, x, y, r, col)
    disc(ctx, x + dx * r * FH / FW * 1.0, y, r * 0.8, bg)


def shield(ctx, x, y, w, h, col, edge=None):
    """A small coat-of-arms shield in flag units, top-left at (x, y)."""
    px, py, pw, ph = X0 + x * FW, Y0 + y * FH, w * FW, h * FH
    ctx.new_path()
    ctx.move_to(px, py)
    ctx.line_to(px + pw, py)
    ctx.line_to(px + pw, py + ph * 0.55)
    ctx.curve_to(px + pw, py + ph * 0.85, px + pw * 0.6, py + ph, px + pw / 2, py + ph)
    ctx.curve_to(px + pw * 0.4, py + ph, px, py + ph * 0.85, px, py + ph * 0.55)
    ctx.close_path()
    _c(ctx, col)
    ctx.fill_preserve()
    ctx.set_line_width(1.6)
    _c(ctx, edge or D.shade(col, 0.6))
    ctx.stroke()
    return px, py, pw, ph


# ---------------------------------------------------------------- flags

def f_badge(ctx, code):
    """A badge for a code that names no single country."""
    g = cairo.LinearGradient(0, 0, 0, H)
    g.add_color_stop_rgb(0, *D.rgb(D.tint(D.LILAC, 0.2))[:3])
    g.add_color_stop_rgb(1, *D.rgb(D.shade(D.LILAC, 0.85))[:3])
    ctx.set_source(g)
    ctx.rectangle(0, 0, W, H)
    ctx.fill()
    # a little globe on the left and the code on the right
    ctx.save()
    ctx.translate(X0 + 0.27 * FW, H / 2.0)
    D.icon_globe(ctx, 56, D.LILAC)
    ctx.restore()
    _text(ctx, code.upper(), X0 + 0.70 * FW, H / 2.0, 30, WHITE, D.shade(D.LILAC, 0.55))


def _text(ctx, text, cx, cy, size, col, edge):
    ctx.select_font_face("Noto Sans", cairo.FONT_SLANT_NORMAL, cairo.FONT_WEIGHT_BOLD)
    ctx.set_font_size(size)
    xb, yb, tw, th, _xa, _ya = ctx.text_extents(text)
    ctx.move_to(cx - tw / 2 - xb, cy - th / 2 - yb)
    ctx.text_path(text)
    ctx.set_line_width(4)
    _c(ctx, edge)
    ctx.stroke_preserve()
    _c(ctx, col)
    ctx.fill()


def f_south_africa(ctx):
    hstripes(ctx, [RED, BLUE], [1, 1])
    poly(ctx, [(0, 0), (0.36, 0.5), (0, 1)], WHITE)
    poly(ctx, [(0, -0.05), (0.14, -0.05), (0.5, 0.33), (1, 0.33), (1, 0.67), (0.5, 0.67),
               (0.14, 1.05), (0, 1.05)], WHITE)
    poly(ctx, [(0, 0.06), (0.08, 0.06), (0.5, 0.4), (1, 0.4), (1, 0.6), (0.5, 0.6),
               (0.08, 0.94), (0, 0.94)], GREEN)
    poly(ctx, [(0, 0.14), (0.3, 0.5), (0, 0.86)], GOLD)
    poly(ctx, [(0, 0.2), (0.25, 0.5), (0, 0.8)], BLACK)


def f_uae(ctx):
    hstripes(ctx, [GREEN, WHITE, BLACK])
    rect(ctx, 0, 0, 0.26, 1, RED)


def f_belarus(ctx):
    hstripes(ctx, [(200, 16, 46), (0, 122, 61)], [2, 1])
    rect(ctx, 0, 0, 0.13, 1, WHITE)
    for i in range(6):
        cy = (i + 0.5) / 6.0
        poly(ctx, [(0.065, cy - 0.07), (0.11, cy), (0.065, cy + 0.07), (0.02, cy)], (200, 16, 46))


def f_bulgaria(ctx):
    hstripes(ctx, [WHITE, (0, 150, 110), (214, 38, 18)])


def f_bangladesh(ctx):
    rect(ctx, 0, 0, 1, 1, (0, 106, 78))
    disc(ctx, 0.45, 0.5, 0.3, (244, 42, 65))


def f_bosnia(ctx):
    rect(ctx, 0, 0, 1, 1, (0, 35, 149))
    poly(ctx, [(0.27, 0), (0.77, 0), (0.77, 1)], (254, 203, 0))
    for i in range(7):
        t = (i + 0.3) / 7.0
        star(ctx, 0.2 + t * 0.5, t * 1.0, 0.06, WHITE)


def f_andorra(ctx):
    vstripes(ctx, [(16, 6, 159), (254, 223, 0), (213, 0, 50)], [8, 9, 8])
    px, py, pw, ph = shield(ctx, 0.42, 0.3, 0.16, 0.42, (220, 160, 40))
    ctx.rectangle(px + pw * 0.2, py + ph * 0.15, pw * 0.6, ph * 0.5)
    _c(ctx, (213, 0, 50))
    ctx.fill()


def f_czech(ctx):
    hstripes(ctx, [WHITE, (215, 20, 26)])
    poly(ctx, [(0, 0), (0.5, 0.5), (0, 1)], (17, 69, 126))


def f_denmark(ctx):
    nordic(ctx, (200, 16, 46), WHITE)


def f_germany(ctx):
    hstripes(ctx, [BLACK, (221, 0, 0), (255, 206, 0)])


def f_greece(ctx):
    blue = (13, 94, 175)
    hstripes(ctx, [blue, WHITE] * 4 + [blue])
    rect(ctx, 0, 0, 0.37, 5 / 9.0, blue)
    rect(ctx, 0, 2 / 9.0, 0.37, 1 / 9.0, WHITE)
    rect(ctx, 0.37 / 2 - 0.03, 0, 0.06, 5 / 9.0, WHITE)


def f_uk(ctx):
    blue, red = (1, 33, 105), (200, 16, 46)
    rect(ctx, 0, 0, 1, 1, blue)
    ctx.save()
    ctx.rectangle(X0, Y0, FW, FH)
    ctx.clip()
    x0, y0, x1, y1 = X0, Y0, X0 + FW, Y0 + FH
    for lw, col in ((FH * 0.2, WHITE), (FH * 0.07, red)):
        ctx.set_line_width(lw)
        _c(ctx, col)
        ctx.move_to(x0, y0)
        ctx.line_to(x1, y1)
        ctx.move_to(x1, y0)
        ctx.line_to(x0, y1)
        ctx.stroke()
    ctx.restore()
    rect(ctx, 0.5 - 0.18 * FH / FW, 0, 0.36 * FH / FW, 1, WHITE)
    rect(ctx, 0, 0.32, 1, 0.36, WHITE)
    rect(ctx, 0.5 - 0.11 * FH / FW, 0, 0.22 * FH / FW, 1, red)
    rect(ctx, 0, 0.39, 1, 0.22, red)


def f_usa(ctx):
    red = (200, 30, 50)
    hstripes(ctx, [red if i % 2 == 0 else WHITE for i in range(13)])
    rect(ctx, 0, 0, 0.42, 7 / 13, (30, 50, 120))
    for row in range(4):
        for col in range(5 - row % 2):
            star(ctx, 0.05 + col * 0.08 + (row % 2) * 0.04, 0.08 + row * 0.12, 0.04, WHITE)


def f_australia(ctx):
    blue = (1, 33, 105)
    rect(ctx, 0, 0, 1, 1, blue)
    # the Union flag in the upper quarter
    ctx.save()
    ctx.translate(X0, Y0)
    ctx.scale(0.5, 0.5)
    ctx.translate(-X0, -Y0)
    f_uk(ctx)
    ctx.restore()
    star(ctx, 0.25, 0.76, 0.15, WHITE, points=7, inner=0.45)
    for x, y, r in ((0.75, 0.18, 0.07), (0.62, 0.48, 0.07), (0.88, 0.42, 0.07), (0.75, 0.85, 0.08),
                    (0.81, 0.58, 0.04)):
        star(ctx, x, y, r, WHITE, points=7 if r > 0.05 else 5, inner=0.45)


def f_esperanto(ctx):
    g = (0, 153, 0)
    rect(ctx, 0, 0, 1, 1, g)
    rect(ctx, 0, 0, 0.33, 0.5, WHITE)
    star(ctx, 0.165, 0.25, 0.2, g)


def f_spain(ctx):
    hstripes(ctx, [(198, 11, 30), (255, 196, 0), (198, 11, 30)], [1, 2, 1])
    px, py, pw, ph = shield(ctx, 0.22, 0.32, 0.12, 0.36, (198, 11, 30), (150, 100, 20))
    ctx.rectangle(px + pw * 0.5, py, pw * 0.5, ph * 0.5)
    _c(ctx, (255, 240, 220))
    ctx.fill()


def f_estonia(ctx):
    hstripes(ctx, [(0, 114, 206), BLACK, WHITE])


def f_iran(ctx):
    hstripes(ctx, [(35, 159, 64), WHITE, (218, 0, 0)])
    _c(ctx, (218, 0, 0))
    ctx.set_line_width(2.2)
    cx, cy = X0 + 0.5 * FW, Y0 + 0.5 * FH
    ctx.arc(cx, cy, 7, math.pi * 0.15, math.pi * 0.85)
    ctx.stroke()
    ctx.move_to(cx, cy - 8)
    ctx.line_to(cx, cy + 8)
    ctx.stroke()


def f_finland(ctx):
    nordic(ctx, WHITE, (0, 47, 108), width=0.26)


def f_france(ctx):
    vstripes(ctx, [(0, 85, 164), WHITE, (239, 65, 53)])


def f_israel(ctx):
    blue = (0, 56, 184)
    rect(ctx, 0, 0, 1, 1, WHITE)
    rect(ctx, 0, 0.1, 1, 0.14, blue)
    rect(ctx, 0, 0.76, 1, 0.14, blue)
    cx, cy, r = X0 + 0.5 * FW, Y0 + 0.5 * FH, 0.2 * FH
    ctx.set_line_width(2.6)
    _c(ctx, blue)
    for rot in (-math.pi / 2, math.pi / 2):
        for i in range(3):
            a = rot + i * 2 * math.pi / 3
            x, y = cx + r * math.cos(a), cy + r * math.sin(a)
            if i == 0:
                ctx.move_to(x, y)
            else:
                ctx.line_to(x, y)
        ctx.close_path()
    ctx.stroke()


def f_india(ctx, letter=None, badge=None):
    hstripes(ctx, [SAFFRON, WHITE, INDIA_GREEN])
    cx, cy, r = X0 + 0.5 * FW, Y0 + 0.5 * FH, 0.13 * FH
    navy = (0, 0, 128)
    _c(ctx, navy)
    ctx.set_line_width(1.5)
    ctx.arc(cx, cy, r, 0, 2 * math.pi)
    ctx.stroke()
    ctx.set_line_width(0.8)
    for i in range(24):
        a = i * math.pi / 12
        ctx.move_to(cx, cy)
        ctx.line_to(cx + r * math.cos(a), cy + r * math.sin(a))
    ctx.stroke()
    if letter:
        _script_badge(ctx, letter, badge)


def _script_badge(ctx, letter, colour):
    """A round badge with a letter of the language's own script."""
    from PIL import Image, ImageDraw, ImageFont
    import numpy as np

    font_file, ch = letter
    bx, by, br = W - 23, H - 23, 19
    ctx.arc(bx, by, br + 1.5, 0, 2 * math.pi)
    _c(ctx, D.shade(colour, 0.6))
    ctx.fill()
    ctx.arc(bx, by, br, 0, 2 * math.pi)
    _c(ctx, colour)
    ctx.fill()
    # the letter, shaped by PIL (raqm), pasted as a white mask
    size = 26
    font = ImageFont.truetype(font_file, size, layout_engine=ImageFont.Layout.RAQM)
    img = Image.new("L", (64, 64), 0)
    dr = ImageDraw.Draw(img)
    dr.text((32, 32), ch, font=font, fill=255, anchor="mm")
    a = np.asarray(img, dtype=np.uint8)
    ys, xs = np.nonzero(a)
    if len(xs):
        cx0, cy0 = (xs.min() + xs.max() + 1) / 2.0, (ys.min() + ys.max() + 1) / 2.0
    else:
        cx0 = cy0 = 32
    rgba = np.zeros((64, 64, 4), dtype=np.uint8)
    rgba[..., 0] = 255
    rgba[..., 1] = 255
    rgba[..., 2] = 255
    rgba[..., 3] = a
    import style as S
    mask_surf = S.rgba_to_surface(rgba)
    ctx.set_source_surface(mask_surf, bx - cx0, by - cy0)
    ctx.paint()


def f_croatia(ctx):
    hstripes(ctx, [(255, 0, 0), WHITE, (23, 23, 150)])
    px, py, pw, ph = shield(ctx, 0.42, 0.22, 0.16, 0.5, WHITE, (23, 23, 150))
    n = 4
    ctx.save()
    ctx.move_to(px, py)
    ctx.line_to(px + pw, py)
    ctx.line_to(px + pw, py + ph * 0.55)
    ctx.curve_to(px + pw, py + ph * 0.85, px + pw * 0.6, py + ph, px + pw / 2, py + ph)
    ctx.curve_to(px + pw * 0.4, py + ph, px, py + ph * 0.85, px, py + ph * 0.55)
    ctx.close_path()
    ctx.clip()
    for i in range(n):
        for j in range(n + 1):
            if (i + j) % 2 == 0:
                ctx.rectangle(px + i * pw / n, py + j * ph / (n + 1), pw / n, ph / (n + 1))
    _c(ctx, (255, 0, 0))
    ctx.fill()
    ctx.restore()


def f_hungary(ctx):
    hstripes(ctx, [(205, 42, 62), WHITE, (67, 111, 77)])


def f_indonesia(ctx):
    hstripes(ctx, [(206, 17, 38), WHITE])


def f_italy(ctx):
    vstripes(ctx, [(0, 146, 70), WHITE, (206, 43, 55)])


def f_japan(ctx):
    rect(ctx, 0, 0, 1, 1, WHITE)
    disc(ctx, 0.5, 0.5, 0.3, (188, 0, 45))


def f_georgia(ctx):
    red = (255, 0, 0)
    rect(ctx, 0, 0, 1, 1, WHITE)
    rect(ctx, 0.5 - 0.1 * FH / FW, 0, 0.2 * FH / FW, 1, red)
    rect(ctx, 0, 0.4, 1, 0.2, red)
    for x, y in ((0.2, 0.2), (0.8, 0.2), (0.2, 0.8), (0.8, 0.8)):
        rect(ctx, x - 0.035, y - 0.11, 0.07, 0.22, red)
        rect(ctx, x - 0.07, y - 0.045, 0.14, 0.09, red)


def f_korea(ctx):
    rect(ctx, 0, 0, 1, 1, WHITE)
    cx, cy, r = X0 + 0.5 * FW, Y0 + 0.5 * FH, 0.25 * FH
    red, blue = (205, 46, 58), (0, 71, 160)
    ctx.save()
    ctx.translate(cx, cy)
    ctx.rotate(math.radians(33.7))
    _c(ctx, red)
    ctx.arc(0, 0, r, math.pi, 2 * math.pi)
    ctx.fill()
    _c(ctx, blue)
    ctx.arc(0, 0, r, 0, math.pi)
    ctx.fill()
    _c(ctx, red)
    ctx.arc(-r / 2, 0, r / 2, 0, 2 * math.pi)
    ctx.fill()
    _c(ctx, blue)
    ctx.arc(r / 2, 0, r / 2, 0, 2 * math.pi)
    ctx.fill()
    ctx.restore()
    # the four trigrams as plain bars
    _c(ctx, BLACK)
    for ang, broken in ((-146.3, (0, 0, 0)), (-33.7, (1, 0, 1)), (146.3, (0, 1, 0)), (33.7, (1, 1, 1))):
        a = math.radians(ang)
        ctx.save()
        ctx.translate(cx + math.cos(a) * r * 1.75, cy + math.sin(a) * r * 1.75)
        ctx.rotate(a + math.pi / 2)
        for k, b in enumerate(broken):
            yy = (k - 1) * 4.2
            if b:
                ctx.rectangle(-7, yy - 1.4, 6, 2.8)
                ctx.rectangle(1, yy - 1.4, 6, 2.8)
            else:
                ctx.rectangle(-7, yy - 1.4, 14, 2.8)
        ctx.fill()
        ctx.restore()


def f_lithuania(ctx):
    hstripes(ctx, [(253, 185, 19), (0, 106, 68), (193, 39, 45)])


def f_latvia(ctx):
    hstripes(ctx, [(158, 48, 57), WHITE, (158, 48, 57)], [2, 1, 2])


def f_macedonia(ctx):
    red, yel = (215, 20, 26), (255, 232, 0)
    rect(ctx, 0, 0, 1, 1, red)
    cx, cy = 0.5, 0.5
    for ex, ey in ((0, 0), (1, 0), (0, 1), (1, 1)):
        poly(ctx, [(cx - 0.03, cy), (ex, ey - 0.1 if ey else ey + 0.1), (ex, ey), (cx + 0.0, cy - 0.03)], yel)
    for ex, ey in ((0.5, 0), (0.5, 1), (0, 0.5), (1, 0.5)):
        if ex == 0.5:
            poly(ctx, [(cx - 0.03, cy), (ex - 0.05, ey), (ex + 0.05, ey), (cx + 0.03, cy)], yel)
        else:
            poly(ctx, [(cx, cy - 0.05), (ex, ey - 0.07), (ex, ey + 0.07), (cx, cy + 0.05)], yel)
    disc(ctx, cx, cy, 0.17, red)
    disc(ctx, cx, cy, 0.14, yel)


def f_netherlands(ctx):
    hstripes(ctx, [(174, 28, 40), WHITE, (33, 70, 139)])


def f_norway(ctx):
    nordic(ctx, (186, 12, 47), WHITE, (0, 32, 91), width=0.28)


def f_poland(ctx):
    hstripes(ctx, [WHITE, (220, 20, 60)])


def f_portugal(ctx):
    vstripes(ctx, [(0, 102, 0), (255, 0, 0)], [2, 3])
    disc(ctx, 0.4, 0.5, 0.22, (255, 220, 0))
    px, py, pw, ph = shield(ctx, 0.4 - 0.07, 0.34, 0.14, 0.32, WHITE, (200, 0, 0))
    ctx.rectangle(px + pw * 0.38, py + ph * 0.2, pw * 0.24, ph * 0.5)
    _c(ctx, (0, 56, 168))
    ctx.fill()


def f_romania(ctx):
    vstripes(ctx, [(0, 43, 127), (252, 209, 22), (206, 17, 38)])


def f_russia(ctx):
    hstripes(ctx, [WHITE, (0, 57, 166), (213, 43, 30)])


def _double_cross_shield(ctx, x, y, red=(238, 28, 37), blue=(11, 78, 162)):
    px, py, pw, ph = shield(ctx, x, y, 0.2, 0.58, red, WHITE)
    ctx.set_source_rgb(1, 1, 1)
    cx = px + pw / 2
    ctx.rectangle(cx - pw * 0.07, py + ph * 0.12, pw * 0.14, ph * 0.58)
    ctx.rectangle(cx - pw * 0.3, py + ph * 0.24, pw * 0.6, ph * 0.1)
    ctx.rectangle(cx - pw * 0.38, py + ph * 0.42, pw * 0.76, ph * 0.1)
    ctx.fill()
    ctx.arc(cx, py + ph * 0.9, pw * 0.3, math.pi, 2 * math.pi)
    _c(ctx, blue)
    ctx.fill()


def f_slovakia(ctx):
    hstripes(ctx, [WHITE, (11, 78, 162), (238, 28, 37)])
    _double_cross_shield(ctx, 0.22, 0.2)


def f_slovenia(ctx):
    hstripes(ctx, [WHITE, (0, 91, 187), (237, 28, 36)])
    px, py, pw, ph = shield(ctx, 0.22, 0.14, 0.16, 0.42, (0, 91, 187), (237, 28, 36))
    poly(ctx, [(0.24, 0.47), (0.27, 0.37), (0.30, 0.30), (0.33, 0.37), (0.36, 0.47)], WHITE)
    star(ctx, 0.30, 0.22, 0.045, (255, 221, 0))


def f_albania(ctx):
    rect(ctx, 0, 0, 1, 1, (228, 30, 32))
    blk = (30, 30, 36)
    cx, cy = X0 + 0.5 * FW, Y0 + 0.5 * FH
    _c(ctx, blk)
    # a stylised double-headed eagle: body, two wings, two heads, tail
    D.ellipse(ctx, cx, cy + 2, 7, 14)
    ctx.fill()
    for s in (-1, 1):
        ctx.move_to(cx + s * 4, cy - 6)
        ctx.line_to(cx + s * 26, cy - 18)
        ctx.line_to(cx + s * 22, cy - 6)
        ctx.line_to(cx + s * 26, cy - 2)
        ctx.line_to(cx + s * 19, cy + 4)
        ctx.line_to(cx + s * 22, cy + 9)
        ctx.line_to(cx + s * 5, cy + 8)
        ctx.close_path()
        ctx.fill()
        D.ellipse(ctx, cx + s * 6, cy - 16, 4, 4)
        ctx.fill()
        ctx.move_to(cx + s * 9, cy - 17)
        ctx.line_to(cx + s * 14, cy - 15)
        ctx.line_to(cx + s * 9, cy - 13)
        ctx.fill()
    ctx.move_to(cx - 6, cy + 14)
    ctx.line_to(cx + 6, cy + 14)
    ctx.line_to(cx + 9, cy + 24)
    ctx.line_to(cx - 9, cy + 24)
    ctx.close_path()
    ctx.fill()


def f_serbia(ctx):
    red = (198, 54, 60)
    hstripes(ctx, [red, (12, 64, 118), WHITE])
    # red shield with the white cross, under a small gold crown
    px, py, pw, ph = shield(ctx, 0.24, 0.26, 0.17, 0.5, red, WHITE)
    cx = px + pw / 2
    ctx.rectangle(cx - pw * 0.09, py + ph * 0.12, pw * 0.18, ph * 0.66)
    ctx.rectangle(px + pw * 0.18, py + ph * 0.34, pw * 0.64, ph * 0.16)
    ctx.set_source_rgb(1, 1, 1)
    ctx.fill()
    poly(ctx, [(0.25, 0.25), (0.27, 0.14), (0.30, 0.2), (0.325, 0.12), (0.35, 0.2), (0.38, 0.14),
               (0.40, 0.25)], (230, 180, 40))


def f_sweden(ctx):
    nordic(ctx, (0, 106, 167), (254, 204, 0))


def f_thailand(ctx):
    hstripes(ctx, [(165, 25, 49), WHITE, (45, 42, 74), WHITE, (165, 25, 49)], [1, 1, 2, 1, 1])


def f_turkey(ctx):
    red = (227, 10, 23)
    rect(ctx, 0, 0, 1, 1, red)
    disc(ctx, 0.36, 0.5, 0.25, WHITE)
    disc(ctx, 0.39, 0.5, 0.2, red)
    star(ctx, 0.53, 0.5, 0.12, WHITE, rot=math.pi)


def f_ukraine(ctx):
    hstripes(ctx, [(0, 87, 183), (255, 215, 0)])


def f_pakistan(ctx):
    g = (1, 65, 28)
    rect(ctx, 0, 0, 1, 1, g)
    rect(ctx, 0, 0, 0.25, 1, WHITE)
    disc(ctx, 0.62, 0.5, 0.3, WHITE)
    disc(ctx, 0.67, 0.44, 0.27, g)
    star(ctx, 0.7, 0.38, 0.1, WHITE, rot=-math.pi / 2 + 0.5)


def f_vietnam(ctx):
    rect(ctx, 0, 0, 1, 1, (218, 37, 29))
    star(ctx, 0.5, 0.52, 0.3, (255, 255, 0))


def f_china(ctx):
    rect(ctx, 0, 0, 1, 1, (238, 28, 37))
    yel = (255, 255, 0)
    star(ctx, 0.17, 0.27, 0.15, yel)
    for x, y in ((0.33, 0.1), (0.4, 0.2), (0.4, 0.35), (0.33, 0.45)):
        star(ctx, x, y, 0.05, yel, rot=math.atan2(0.27 - y, 0.17 - x))


_NOTO = "/usr/share/fonts/truetype/noto/"

FLAG_OF = {
    "ad": f_usa,
    "af": f_south_africa,
    "ar": f_uae,
    "be": f_belarus,
    "bg": f_bulgaria,
    "bn": f_bangladesh,
    "bs": f_bosnia,
    "ca": f_andorra,
    "cs": f_czech,
    "da": f_denmark,
    "de": f_germany,
    "el": f_greece,
    "em": f_australia,
    "en": f_uk,
    "eo": f_esperanto,
    "es": f_spain,
    "et": f_estonia,
    "fa": f_iran,
    "fi": f_finland,
    "fr": f_france,
    "he": f_israel,
    "hi": f_india,
    "hr": f_croatia,
    "hu": f_hungary,
    "id": f_indonesia,
    "it": f_italy,
    "ja": f_japan,
    "ka": f_georgia,
    "kn": lambda c: f_india(c, (_NOTO + "NotoSansKannada-Bold.ttf", "ಕ"), D.LILAC),
    "ko": f_korea,
    "lt": f_lithuania,
    "lv": f_latvia,
    "mk": f_macedonia,
    "mr": lambda c: f_india(c, (_NOTO + "NotoSansDevanagari-Bold.ttf", "म"), D.CORAL),
    "nl": f_netherlands,
    "no": f_norway,
    "pa": lambda c: f_india(c, (_NOTO + "NotoSansGurmukhi-Bold.ttf", "ਪ"), D.SKY),
    "pl": f_poland,
    "pt": f_portugal,
    "px": lambda c: f_badge(c, "px"),
    "ro": f_romania,
    "ru": f_russia,
    "sk": f_slovakia,
    "sl": f_slovenia,
    "sq": f_albania,
    "sr": f_serbia,
    "sv": f_sweden,
    "ta": lambda c: f_india(c, (_NOTO + "NotoSansTamil-Bold.ttf", "த"), D.MINT),
    "te": lambda c: f_india(c, (_NOTO + "NotoSansTelugu-Bold.ttf", "తె"), (236, 150, 30)),
    "th": f_thailand,
    "tr": f_turkey,
    "uk": f_ukraine,
    "ur": f_pakistan,
    "vi": f_vietnam,
    "zh": f_china,
}


def draw_flag(path, code):
    surf, ctx = D.canvas(W, H)
    # soft shadow under the cloth
    D.rounded_rect(ctx, X0 + 1, Y0 + 3, FW, FH, R)
    ctx.set_source_rgba(0.3, 0.2, 0.3, 0.22)
    ctx.fill()
    ctx.save()
    D.rounded_rect(ctx, X0, Y0, FW, FH, R)
    ctx.clip()
    if code == "px":
        ctx.save()
        ctx.translate(0, 0)
        FLAG_OF[code](ctx)
        ctx.restore()
    else:
        FLAG_OF[code](ctx)
    # one soft gloss across the top
    g = cairo.LinearGradient(0, Y0, 0, Y0 + FH * 0.5)
    g.add_color_stop_rgba(0, 1, 1, 1, 0.38)
    g.add_color_stop_rgba(1, 1, 1, 1, 0.0)
    ctx.set_source(g)
    ctx.rectangle(X0, Y0, FW, FH * 0.5)
    ctx.fill()
    ctx.restore()
    D.rounded_rect(ctx, X0, Y0, FW, FH, R)
    ctx.set_line_width(3.0)
    ctx.set_source_rgba(0.35, 0.32, 0.42, 0.55)
    ctx.stroke()
    D.save(surf, path)


def _maker(code):
    return lambda path: draw_flag(path, code)


PICTURES = {f"FlagNo_{i + 1}.png": _maker(code) for i, code in enumerate(LANGUAGE_CODES)}
