"""The hair salon's scenery, shelf tools, colour bottles, followers and buttons."""
from __future__ import annotations

import math

import cairo

import style as S
from pics_salon_spa_common import (METAL, WATER, WOOD, bubble, canvas, capsule, cloth_blob, draw_arrow,
                                   folded_towel, foam, round_button, save, sparkle, water_drop)
from pics_salon_spa_geom import SALON_SHOWER_ANCHOR, SALON_SHOWER_HEAD, SALON_SHOWER_PROBE, SIZES


# ---------------------------------------------------------------------------
# Background and shelf
# ---------------------------------------------------------------------------
def background(out, name):
    surf, ctx, w, h = canvas(name)
    # wall: a warm pink to lilac gradient with soft wallpaper stripes
    ctx.set_source(S.vertical_gradient(ctx, 0, 0, h, (255, 226, 236), (246, 214, 240)))
    ctx.paint()
    S.set_color(ctx, (255, 238, 244))
    for x in range(0, w, 64):
        ctx.rectangle(x + 8, 0, 26, h)
    ctx.fill()
    # little hearts on the stripes
    S.set_color(ctx, (255, 206, 224))
    for x in range(0, w, 64):
        for y in range(40, 560, 90):
            S.heart_path(ctx, x + 21, y + (x // 64 % 2) * 45, 12)
            ctx.fill()
    # wainscot along the lower wall: calm lilac panels so the tools stand out
    S.rounded_rect_path(ctx, -10, 520, w + 20, 36, 10)
    S.fill_outline(ctx, (236, 220, 250))
    ctx.rectangle(0, 548, w, h - 548)
    S.set_color(ctx, (232, 222, 248))
    ctx.fill()
    S.set_color(ctx, (218, 204, 240))
    for x in range(24, w, 96):
        S.rounded_rect_path(ctx, x, 580, 72, 150, 14)
        ctx.set_line_width(3)
        ctx.stroke()
    # big salon mirror with bulbs on the left
    mx, my, mw, mh = 36, 130, 190, 300
    S.rounded_rect_path(ctx, mx - 16, my - 16, mw + 32, mh + 32, 40)
    S.fill_outline(ctx, S.BUTTER, preserve=False)
    S.rounded_rect_path(ctx, mx, my, mw, mh, 30)
    ctx.set_source(S.vertical_gradient(ctx, 0, my, my + mh, (214, 238, 255), (236, 248, 255)))
    ctx.fill_preserve()
    S.set_color(ctx, S.darker(S.SKY_LIGHT, 0.18))
    ctx.set_line_width(3)
    ctx.stroke()
    S.set_color(ctx, S.WHITE, 0.7)
    ctx.move_to(mx + 40, my + 60)
    ctx.line_to(mx + 90, my + 20)
    ctx.move_to(mx + 40, my + 110)
    ctx.line_to(mx + 130, my + 30)
    ctx.set_line_width(10)
    ctx.stroke()
    for i in range(6):
        for bx, by in ((mx - 8 + (mw + 16) * (i % 2), my + 20 + i // 2 * 120),):
            S.ellipse(ctx, bx, by, 11, 11, (255, 248, 210))
    for i in range(4):
        S.ellipse(ctx, mx + 25 + i * 47, my - 12, 11, 11, (255, 248, 210))
    # dressing table under the mirror
    S.rounded_rect(ctx, 10, 448, 240, 30, 12, WOOD)
    # a flower pot and a bottle on the dressing table
    S.rounded_rect(ctx, 40, 400, 40, 50, 10, S.CORAL_LIGHT)
    for k, (fx, fy) in enumerate(((50, 380), (70, 372), (60, 358))):
        S.flower_path(ctx, fx, fy, 14, 5, k * 0.4)
        S.fill_outline(ctx, (S.PINK, S.LILAC, S.BUTTER)[k])
        S.ellipse(ctx, fx, fy, 4, 4, S.BUTTER, highlight=False)
    S.rounded_rect(ctx, 180, 396, 34, 54, 10, S.MINT)
    S.rounded_rect(ctx, 188, 384, 18, 16, 5, S.LILAC)
    # right side: shelves with towels and pots, a plant
    for sy in (200, 330):
        S.rounded_rect(ctx, 800, sy, 200, 16, 8, WOOD)
    folded_towel(ctx, 812, 150, 80, 50, S.MINT_LIGHT, S.MINT)
    folded_towel(ctx, 900, 160, 80, 40, S.PINK_LIGHT, S.PINK)
    for i, c in enumerate((S.SKY, S.LILAC, S.BUTTER, S.CORAL)):
        S.rounded_rect(ctx, 818 + i * 44, 280 - (i % 2) * 12, 30, 50 + (i % 2) * 12, 9, c)
        S.rounded_rect(ctx, 824 + i * 44, 270 - (i % 2) * 12, 18, 14, 4, S.WHITE)
    # plant
    S.rounded_rect(ctx, 890, 470, 76, 80, 18, S.CORAL_LIGHT)
    for i, a in enumerate((-1.1, -0.6, -0.15, 0.3, 0.75)):
        ctx.save()
        ctx.translate(928, 470)
        ctx.rotate(a)
        S.ellipse(ctx, 0, -50, 16, 48, S.mix(S.MINT, (110, 190, 150), (i % 2) * 0.5), highlight=True)
        ctx.restore()
    # floor
    ctx.rectangle(0, 690, w, h - 690)
    ctx.set_source(S.vertical_gradient(ctx, 0, 690, h, (228, 214, 246), (212, 196, 236)))
    ctx.fill()
    S.set_color(ctx, (200, 182, 228))
    ctx.set_line_width(2)
    for x in range(-40, w + 40, 80):
        ctx.move_to(x, 690)
        ctx.line_to(x - 60, h)
    ctx.stroke()
    # a calm, soft halo behind the character
    g = cairo.RadialGradient(524, 330, 40, 524, 330, 330)
    g.add_color_stop_rgba(0, 1, 1, 1, 0.55)
    g.add_color_stop_rgba(1, 1, 1, 1, 0)
    ctx.set_source(g)
    ctx.paint()
    # (no floating bubbles here: the player's shampoo bubbles are the only ones)
    return save(surf, out, name)


def shelf_panel(out, name):
    """The counter along the bottom edge on which the tools lie."""
    surf, ctx, w, h = canvas(name)
    # top board
    S.rounded_rect_path(ctx, -6, 4, w + 12, 30, 14)
    S.fill_outline(ctx, WOOD, preserve=True)
    ctx.save()
    ctx.clip()
    S.set_color(ctx, S.lighter(WOOD, 0.4))
    ctx.rectangle(0, 8, w, 6)
    ctx.fill()
    ctx.restore()
    ctx.new_path()
    # cream front with a mint scallop trim
    front = (255, 250, 242)
    ctx.rectangle(-4, 30, w + 8, h - 28)
    S.fill_outline(ctx, front, (226, 210, 196), preserve=False)
    S.set_color(ctx, S.MINT_LIGHT)
    for x in range(0, w + 64, 64):
        ctx.arc(x, 30, 24, 0, math.pi)
        ctx.fill()
    S.set_color(ctx, S.darker(S.MINT_LIGHT, 0.18))
    ctx.set_line_width(3)
    for x in range(0, w + 64, 64):
        ctx.arc(x, 30, 24, 0, math.pi)
        ctx.stroke()
    for x in range(32, w, 64):
        S.heart_path(ctx, x, 80, 14)
        S.set_color(ctx, S.PINK_LIGHT)
        ctx.fill()
    return save(surf, out, name)


# ---------------------------------------------------------------------------
# Buttons and arrows
# ---------------------------------------------------------------------------
# The next and previous buttons are shown with horizontal scale 0.85 and the
# next one 76.8 points right of its menu, at x 991.8: its disc is drawn 1/0.85
# times wider than tall and a little left of the centre so that it shows round
# and whole inside the screen's right edge.
BUTTON_X_SCALE = 0.85
BUTTON_DISC = 74.0          # on-screen diameter
BUTTON_SHIFT = 8.0          # file pixels towards the inside of the screen


def _next_prev(out, name, direction):
    surf, ctx, w, h = canvas(name)
    rx = BUTTON_DISC / 2.0 / BUTTON_X_SCALE
    ry = BUTTON_DISC / 2.0
    cx = w / 2.0 - direction * BUTTON_SHIFT
    cy = h / 2.0 - 2
    round_button(ctx, cx, cy, rx, ry, (255, 176, 92) if direction > 0 else (120, 196, 246))
    ctx.save()
    ctx.translate(cx, cy)
    ctx.scale(1.0 / BUTTON_X_SCALE, 1.0)
    draw_arrow(ctx, 2 * direction, 0, 46, direction, S.WHITE, (200, 120, 60) if direction > 0 else (70, 140, 200))
    ctx.restore()
    return save(surf, out, name)


def btn_next(out, name):
    return _next_prev(out, name, 1)


def btn_pre(out, name):
    return _next_prev(out, name, -1)


# The page arrows stand at the screen edges (x 30 and 994 in the mother's
# salon): the arrow is drawn in the inner part of the canvas, the part that
# stays on screen; the next-page arrow is this picture flipped.
ARROW_MARGIN = 16


def left_arrow(out, name):
    surf, ctx, w, h = canvas(name)
    x0 = ARROW_MARGIN
    cx = x0 + (w - x0) / 2.0
    cy = h / 2.0
    ctx.save()
    ctx.set_line_join(cairo.LINE_JOIN_ROUND)
    pts = [(x0 + 8, cy), (w - 8, 8), (w - 8, h - 8)]
    fill = (255, 160, 190)
    S.smooth_path(ctx, pts, closed=True, tension=0.25)
    S.set_color(ctx, S.darker(fill, 0.3))
    ctx.set_line_width(14)
    ctx.stroke_preserve()
    S.set_color(ctx, fill)
    ctx.set_line_width(8)
    ctx.stroke_preserve()
    ctx.fill_preserve()
    ctx.clip()
    S.soft_highlight(ctx, cx + 6, cy - 24, 22, 14, 0.8)
    ctx.restore()
    ctx.new_path()
    # a small white chevron inside
    ctx.move_to(cx + 12, cy - 18)
    ctx.line_to(cx - 6, cy)
    ctx.line_to(cx + 12, cy + 18)
    S.set_color(ctx, S.WHITE)
    ctx.set_line_width(7)
    ctx.stroke()
    return save(surf, out, name)


# Legacy corner pictures: the salon keeps five old buttons that do nothing, at
# scale (1.333, 0.75), half hidden behind the next button and the settings
# button.  Any shape there would peek out beside those buttons and invite a
# touch that does nothing, and, above the hair (z-order 30), cut off a strand
# blown into the corner; so they are left clear: the wall shows through.
def _ornament(out, name):
    surf, _ctx, _w, _h = canvas(name)
    return save(surf, out, name)


def home_btn(out, name):
    return _ornament(out, name)


def reload_btn(out, name):
    return _ornament(out, name)


def sound_btn(out, name):
    return _ornament(out, name)


def map_btn(out, name):
    return _ornament(out, name)


def picture_btn(out, name):
    return _ornament(out, name)


# ---------------------------------------------------------------------------
# Shelf tools
# ---------------------------------------------------------------------------
def shampoo(out, name):
    surf, ctx, w, h = canvas(name)
    body = (255, 150, 190)
    # pump
    S.rounded_rect(ctx, 52, 18, 24, 26, 6, S.WHITE, highlight=False)
    S.rounded_rect(ctx, 30, 8, 52, 16, 8, S.WHITE, highlight=False)
    S.rounded_rect(ctx, 18, 12, 18, 9, 4, S.WHITE, highlight=False)
    S.rounded_rect(ctx, 44, 38, 40, 16, 6, S.LILAC, highlight=False)
    # bottle
    S.rounded_rect_path(ctx, 18, 50, 92, 100, 30)
    S.fill_outline(ctx, body, preserve=True)
    ctx.save()
    ctx.clip()
    S.soft_highlight(ctx, 44, 78, 18, 34, 0.7)
    ctx.restore()
    ctx.new_path()
    # label with bubbles
    S.rounded_rect(ctx, 32, 82, 64, 46, 14, S.WHITE, highlight=False)
    bubble(ctx, 52, 104, 10, alpha=1.0)
    bubble(ctx, 72, 98, 7, alpha=1.0)
    bubble(ctx, 76, 116, 6, alpha=1.0)
    bubble(ctx, 98, 30, 9, alpha=0.9)
    bubble(ctx, 110, 48, 6, alpha=0.9)
    return save(surf, out, name)


def towel(out, name):
    surf, ctx, w, h = canvas(name)
    folded_towel(ctx, 10, 12, w - 20, h - 26, (150, 226, 204), S.WHITE)
    return save(surf, out, name)


def _hand_shower(ctx, head, handle_end, r, colour=S.SKY, metal=METAL):
    """A hand shower: round head facing the viewer at `head`, handle to `handle_end`."""
    hx, hy = head
    ex, ey = handle_end
    capsule(ctx, hx, hy, ex, ey, r * 0.36, colour)
    S.ellipse(ctx, hx, hy, r, r, metal)
    S.ellipse(ctx, hx, hy, r * 0.72, r * 0.72, S.lighter(colour, 0.35), highlight=False)
    S.set_color(ctx, S.darker(colour, 0.35))
    for i in range(7):
        a = 2 * math.pi * i / 7
        ctx.arc(hx + math.cos(a) * r * 0.45, hy + math.sin(a) * r * 0.45, r * 0.07, 0, 2 * math.pi)
        ctx.fill()
    ctx.arc(hx, hy, r * 0.07, 0, 2 * math.pi)
    ctx.fill()


def shelf_shower(out, name):
    surf, ctx, w, h = canvas(name)
    # hose
    for col, lw in ((S.darker(METAL, 0.25), 12), (METAL, 7)):
        S.set_color(ctx, col)
        ctx.set_line_width(lw)
        ctx.move_to(w - 20, 104)
        ctx.curve_to(w - 4, 138, w - 70, 146, 86, 136)
        ctx.stroke()
    _hand_shower(ctx, (52, 58), (w - 18, 100), 42)
    for dx, dy in ((20, 118), (38, 130), (8, 134)):
        water_drop(ctx, dx, dy - 14, 10, 15)
    return save(surf, out, name)


def hair_grow(out, name):
    surf, ctx, w, h = canvas(name)
    body = (188, 150, 232)
    # dropper cap
    S.ellipse(ctx, 64, 22, 16, 16, S.PINK)
    S.rounded_rect(ctx, 46, 30, 36, 26, 8, S.WHITE, highlight=False)
    # bottle
    S.rounded_rect_path(ctx, 22, 52, 84, 98, 26)
    S.fill_outline(ctx, body, preserve=True)
    ctx.save()
    ctx.clip()
    S.set_color(ctx, S.lighter(body, 0.3))
    ctx.rectangle(22, 110, 84, 40)
    ctx.fill()
    S.soft_highlight(ctx, 46, 78, 14, 30, 0.75)
    ctx.restore()
    ctx.new_path()
    # label: a sprouting leaf
    S.ellipse(ctx, 64, 104, 24, 24, S.WHITE, highlight=False)
    S.set_color(ctx, (110, 190, 140))
    ctx.set_line_width(3)
    ctx.move_to(64, 120)
    ctx.curve_to(64, 110, 62, 100, 64, 92)
    ctx.stroke()
    S.ellipse(ctx, 56, 98, 9, 5, S.MINT, angle=-0.6, highlight=False)
    S.ellipse(ctx, 72, 94, 9, 5, S.MINT, angle=0.6, highlight=False)
    sparkle(ctx, 106, 36, 12, S.BUTTER, S.darker(S.BUTTER, 0.25))
    sparkle(ctx, 18, 50, 9, S.BUTTER, S.darker(S.BUTTER, 0.25))
    sparkle(ctx, 112, 70, 7, S.WHITE, S.darker(S.BUTTER, 0.25))
    return save(surf, out, name)


def comb(out, name):
    surf, ctx, w, h = canvas(name)
    fill = (255, 150, 184)
    # teeth
    ctx.new_path()
    for i in range(18):
        x = 24 + i * 10.2
        tl = 42 if i % 2 == 0 else 36
        S.rounded_rect_path(ctx, x, 34, 6.5, tl + 8, 3.2)
    S.fill_outline(ctx, fill)
    # spine with a round handle end
    S.rounded_rect_path(ctx, 12, 14, w - 24, 30, 15)
    S.fill_outline(ctx, fill, preserve=True)
    ctx.save()
    ctx.clip()
    S.set_color(ctx, S.WHITE, 0.5)
    S.rounded_rect_path(ctx, 24, 19, w - 60, 8, 4)
    ctx.fill()
    ctx.restore()
    ctx.new_path()
    for i in range(3):
        S.heart_path(ctx, 150 + i * 20, 30, 10)
        S.set_color(ctx, S.WHITE)
        ctx.fill()
    return save(surf, out, name)


def dryer(out, name):
    surf, ctx, w, h = canvas(name)
    body = (255, 140, 130)
    # handle
    ctx.save()
    ctx.translate(128, 86)
    ctx.rotate(0.22)
    S.rounded_rect(ctx, -20, 0, 40, 62, 16, S.darker(body, 0.05))
    S.rounded_rect(ctx, -8, 14, 16, 10, 4, S.BUTTER, highlight=False)
    ctx.restore()
    # nozzle pointing left
    S.rounded_rect(ctx, 8, 40, 70, 46, 14, S.lighter(body, 0.25))
    S.rounded_rect(ctx, 4, 36, 16, 54, 7, S.darker(body, 0.1), highlight=False)
    # body
    S.ellipse(ctx, 124, 62, 58, 52, body)
    S.ellipse(ctx, 138, 62, 30, 30, S.WHITE, highlight=False)
    S.set_color(ctx, S.darker(S.WHITE, 0.2))
    ctx.set_line_width(3)
    for i in range(6):
        a = i * math.pi / 3
        ctx.move_to(138, 62)
        ctx.line_to(138 + 24 * math.cos(a), 62 + 24 * math.sin(a))
    ctx.stroke()
    S.ellipse(ctx, 138, 62, 6, 6, S.PINK, highlight=False)
    # air lines
    S.set_color(ctx, S.SKY)
    ctx.set_line_width(4)
    for y in (48, 63, 78):
        ctx.move_to(2, y)
        ctx.line_to(-10, y)
    ctx.stroke()
    return save(surf, out, name)


def scissors(out, name):
    surf, ctx, w, h = canvas(name)
    handle = (255, 140, 170)
    # blades, crossed, pointing left
    for sgn in (1, -1):
        ctx.new_path()
        ctx.move_to(110, 65 + sgn * 6)
        ctx.curve_to(80, 65 - sgn * 8, 40, 65 - sgn * 20, 10, 65 - sgn * 26)
        ctx.curve_to(40, 65 - sgn * 8, 80, 65 + sgn * 10, 112, 65 + sgn * 22)
        ctx.close_path()
        S.fill_outline(ctx, METAL, S.darker(METAL, 0.32), preserve=True)
        ctx.save()
        ctx.clip()
        S.set_color(ctx, S.WHITE, 0.6)
        ctx.set_line_width(4)
        ctx.move_to(100, 65 - sgn * 2)
        ctx.line_to(30, 65 - sgn * 20)
        ctx.stroke()
        ctx.restore()
        ctx.new_path()
    # finger loops
    for cy, ang in ((38, -0.35), (92, 0.35)):
        ctx.save()
        ctx.translate(146, cy)
        ctx.rotate(ang)
        S.ellipse_path(ctx, 0, 0, 34, 24)
        S.ellipse_path(ctx, 0, 0, 20, 12)
        ctx.set_fill_rule(cairo.FILL_RULE_EVEN_ODD)
        S.fill_outline(ctx, handle, preserve=False)
        ctx.restore()
    capsule(ctx, 112, 52, 124, 46, 8, handle, highlight=False)
    capsule(ctx, 112, 78, 124, 84, 8, handle, highlight=False)
    S.ellipse(ctx, 106, 65, 8, 8, S.BUTTER)
    return save(surf, out, name)


def trimmer(out, name):
    surf, ctx, w, h = canvas(name)
    body = (196, 160, 232)
    # body
    S.rounded_rect_path(ctx, 50, 26, 152, 62, 30)
    S.fill_outline(ctx, body, preserve=True)
    ctx.save()
    ctx.clip()
    S.soft_highlight(ctx, 120, 40, 56, 10, 0.8)
    ctx.restore()
    ctx.new_path()
    S.rounded_rect(ctx, 110, 48, 40, 18, 9, S.PINK, highlight=False)
    S.ellipse(ctx, 182, 57, 7, 7, S.MINT, highlight=False)
    # blade head with teeth
    S.rounded_rect(ctx, 26, 20, 32, 74, 8, METAL)
    ctx.new_path()
    for i in range(8):
        ctx.rectangle(10, 24 + i * 8.6, 20, 4.6)
    S.fill_outline(ctx, METAL, S.darker(METAL, 0.32), 2)
    # cord
    S.set_color(ctx, S.darker(body, 0.2))
    ctx.set_line_width(6)
    ctx.move_to(200, 60)
    ctx.curve_to(214, 80, 196, 100, 206, 110)
    ctx.stroke()
    return save(surf, out, name)


def razor(out, name):
    surf, ctx, w, h = canvas(name)
    handle = (140, 220, 190)
    capsule(ctx, 70, 56, 196, 90, 13, handle)
    for i in range(3):
        S.ellipse(ctx, 122 + i * 22, 72 + i * 6, 4, 6, S.darker(handle, 0.12), highlight=False, angle=0.26)
    # head
    ctx.save()
    ctx.translate(52, 50)
    ctx.rotate(0.26)
    S.rounded_rect(ctx, -44, -22, 88, 40, 12, (255, 196, 212))
    S.rounded_rect(ctx, -40, -30, 80, 12, 5, METAL, highlight=False)
    S.set_color(ctx, S.darker(METAL, 0.25))
    ctx.set_line_width(2)
    ctx.move_to(-36, -24)
    ctx.line_to(36, -24)
    ctx.stroke()
    ctx.restore()
    bubble(ctx, 20, 20, 9, alpha=0.9)
    bubble(ctx, 96, 18, 6, alpha=0.9)
    return save(surf, out, name)


def straightener(out, name):
    surf, ctx, w, h = canvas(name)
    arm = (255, 210, 120)
    plate = (255, 150, 170)
    # lower arm
    ctx.save()
    ctx.translate(210, 58)
    ctx.rotate(0.05)
    S.rounded_rect(ctx, -196, 4, 196, 30, 15, S.darker(arm, 0.06))
    S.rounded_rect(ctx, -192, 4, 96, 14, 7, plate, highlight=False)
    ctx.restore()
    # upper arm
    ctx.save()
    ctx.translate(210, 58)
    ctx.rotate(-0.07)
    S.rounded_rect(ctx, -198, -32, 198, 30, 15, arm)
    S.rounded_rect(ctx, -194, -16, 96, 12, 6, plate, highlight=False)
    ctx.restore()
    # hinge end and cord
    S.ellipse(ctx, 210, 58, 16, 16, S.CORAL)
    S.set_color(ctx, S.darker(S.CORAL, 0.2))
    ctx.set_line_width(6)
    ctx.move_to(222, 66)
    ctx.curve_to(232, 86, 214, 96, 226, 102)
    ctx.stroke()
    S.ellipse(ctx, 170, 44, 5, 5, S.MINT, highlight=False)
    return save(surf, out, name)


def curler(out, name):
    surf, ctx, w, h = canvas(name)
    handle = (255, 150, 184)
    # barrel
    S.rounded_rect_path(ctx, 10, 40, 130, 30, 15)
    S.fill_outline(ctx, METAL, S.darker(METAL, 0.3), preserve=True)
    ctx.save()
    ctx.clip()
    S.set_color(ctx, S.WHITE, 0.6)
    ctx.rectangle(10, 45, 130, 6)
    ctx.fill()
    ctx.restore()
    ctx.new_path()
    # clamp
    S.rounded_rect(ctx, 30, 28, 110, 14, 7, S.lighter(handle, 0.2), highlight=False)
    capsule(ctx, 140, 34, 168, 20, 6, S.lighter(handle, 0.2), highlight=False)
    # handle
    S.rounded_rect(ctx, 136, 34, 84, 42, 20, handle)
    S.rounded_rect(ctx, 150, 48, 22, 12, 6, S.BUTTER, highlight=False)
    S.ellipse(ctx, 16, 55, 8, 15, S.CORAL_LIGHT, highlight=False)
    # cord
    S.set_color(ctx, S.darker(handle, 0.2))
    ctx.set_line_width(6)
    ctx.move_to(218, 60)
    ctx.curve_to(230, 80, 210, 92, 224, 100)
    ctx.stroke()
    return save(surf, out, name)


def roll_curler(out, name):
    """Three hair rollers in a little pile."""
    surf, ctx, w, h = canvas(name)
    cols = ((255, 160, 190), (150, 226, 196), (196, 160, 232))
    rw, rh = 62, 46
    pos = ((40, h - 30), (w - 48, h - 30), (w / 2 - 4, 34))
    for (cx, cy), c in zip(pos, cols):
        S.rounded_rect_path(ctx, cx - rw / 2, cy - rh / 2, rw, rh, rh / 2 - 2)
        S.fill_outline(ctx, c, preserve=True)
        ctx.save()
        ctx.clip()
        S.set_color(ctx, S.darker(c, 0.14))
        ctx.set_line_width(3)
        for k in range(-2, 3):
            ctx.move_to(cx + k * 11, cy - rh / 2)
            ctx.line_to(cx + k * 11, cy + rh / 2)
        ctx.stroke()
        S.soft_highlight(ctx, cx - 8, cy - 12, 22, 7, 0.7)
        ctx.restore()
        ctx.new_path()
        S.ellipse(ctx, cx + rw / 2 - 2, cy, 9, rh / 2 - 2, S.lighter(c, 0.25), highlight=False)
        S.ellipse(ctx, cx + rw / 2 - 2, cy, 3.5, 9, S.darker(c, 0.2), outline=None, highlight=False)
    return save(surf, out, name)


# ---------------------------------------------------------------------------
# Colour bottles: the tinted body and its untinted overlay share one geometry.
# ---------------------------------------------------------------------------
def _bottle_body_path(ctx, w, h):
    ctx.new_path()
    ctx.move_to(w * 0.36, 30)
    ctx.line_to(w * 0.36, 42)
    ctx.curve_to(w * 0.36, 54, 10, 58, 10, 80)
    ctx.line_to(10, h - 22)
    ctx.curve_to(10, h - 8, 20, h - 6, 30, h - 6)
    ctx.line_to(w - 30, h - 6)
    ctx.curve_to(w - 20, h - 6, w - 10, h - 8, w - 10, h - 22)
    ctx.line_to(w - 10, 80)
    ctx.curve_to(w - 10, 58, w * 0.64, 54, w * 0.64, 42)
    ctx.line_to(w * 0.64, 30)
    ctx.close_path()


def color_bottle(out, name):
    """White and light grey: the game tints it with the colour it paints."""
    surf, ctx, w, h = canvas(name)
    _bottle_body_path(ctx, w, h)
    S.fill_outline(ctx, S.WHITE, (178, 178, 178), 3.0, preserve=True)
    ctx.save()
    ctx.clip()
    S.set_color(ctx, (228, 228, 228))
    ctx.rectangle(w * 0.62, 50, w, h)
    ctx.fill()
    ctx.restore()
    ctx.new_path()
    return save(surf, out, name)


def color_bottle_overlay(out, name):
    """Cap, label and gloss in greys, laid untinted over the tinted bottle."""
    surf, ctx, w, h = canvas(name)
    # cap over the neck
    S.rounded_rect(ctx, w * 0.3, 4, w * 0.4, 32, 9, (236, 236, 242))
    S.set_color(ctx, (200, 200, 210))
    ctx.set_line_width(2)
    for i in range(4):
        x = w * 0.36 + i * w * 0.09
        ctx.move_to(x, 12)
        ctx.line_to(x, 30)
    ctx.stroke()
    # label
    S.rounded_rect_path(ctx, 20, 72, w - 40, 38, 10)
    S.fill_outline(ctx, (252, 252, 255), (196, 196, 206), 2.5)
    # a little heart and drop on the label
    S.heart_path(ctx, w * 0.38, 91, 16)
    S.set_color(ctx, (190, 190, 200))
    ctx.fill()
    ctx.new_path()
    from pics_salon_spa_common import drop_path
    drop_path(ctx, w * 0.62, 82, 12, 18)
    ctx.fill()
    # gloss
    ctx.save()
    _bottle_body_path(ctx, w, h)
    ctx.clip()
    S.set_color(ctx, S.WHITE, 0.55)
    S.rounded_rect_path(ctx, 16, 60, 9, h - 84, 4.5)
    ctx.fill()
    S.set_color(ctx, (120, 120, 130), 0.14)
    ctx.rectangle(10, h - 20, w - 20, 16)
    ctx.fill()
    ctx.restore()
    return save(surf, out, name)


# ---------------------------------------------------------------------------
# Followers, probe, bubbles, drops
# ---------------------------------------------------------------------------
def shampoo_hand(out, name):
    """A stylist's gloved hand lathering: the foam is at the centre, under the
    finger, where the bubbles appear."""
    surf, ctx, w, h = canvas(name)
    glove = (200, 182, 244)
    cuff = S.lighter(glove, 0.35)
    # fingers reaching up-left from the palm (drawn first, the palm covers their roots)
    for i, (ang, length) in enumerate(((-2.05, 44), (-2.35, 50), (-2.65, 48), (-2.95, 40))):
        x0, y0 = 86 + math.cos(ang + 1.2) * 4, 86 + math.sin(ang + 1.2) * 4
        x1, y1 = 86 + math.cos(ang) * length, 86 + math.sin(ang) * length
        capsule(ctx, x0, y0, x1, y1, 8.5, glove, highlight=False)
    capsule(ctx, 98, 92, 112, 62, 8.5, glove, highlight=False)          # thumb
    S.ellipse(ctx, 88, 90, 26, 24, glove, angle=-0.6)
    capsule(ctx, 98, 104, 118, 124, 16, cuff, highlight=False)
    foam(ctx, w / 2 - 4, h / 2 - 6, 44, 32, seed=7)
    bubble(ctx, 18, 28, 9, alpha=0.9)
    bubble(ctx, 40, 12, 6, alpha=0.9)
    bubble(ctx, 112, 30, 7, alpha=0.9)
    return save(surf, out, name)


def towel_on_face(out, name):
    surf, ctx, w, h = canvas(name)
    cloth_blob(ctx, w / 2, h / 2, w / 2 - 8, h / 2 - 8, (150, 226, 204), S.WHITE, seed=3)
    return save(surf, out, name)


def moving_shower(out, name):
    """The shower in the hand: its anchor (0.5, 0.95) is 90 points above the
    finger; the rinsing probe works 70 points left of and 51 above the finger,
    so the head sits at the top left and points there."""
    surf, ctx, w, h = canvas(name)
    ax, ay = w * SALON_SHOWER_ANCHOR[0], h * (1 - SALON_SHOWER_ANCHOR[1])
    finger = (ax - SALON_SHOWER_HEAD[0], ay + SALON_SHOWER_HEAD[1])
    probe = (finger[0] + SALON_SHOWER_PROBE[0], finger[1] - SALON_SHOWER_PROBE[1])
    head = (46, 38)
    # water falling from the head towards where it rinses
    for i, (dx, dy) in enumerate(((-6, 34), (8, 44), (-20, 48), (-2, 60), (-28, 30))):
        water_drop(ctx, probe[0] + dx + 14, probe[1] + dy - 40, 9, 14, WATER, 1.5)
    _hand_shower(ctx, head, (finger[0] + 10, finger[1] + 34), 34)
    return save(surf, out, name)


def black_dot(out, name):
    """The invisible touch probe: only its size matters (see the sizes table)."""
    surf, ctx, w, h = canvas(name)
    S.ellipse_path(ctx, w / 2, h / 2, w / 2 - 1, h / 2 - 1)
    S.set_color(ctx, (40, 28, 36))
    ctx.fill()
    return save(surf, out, name)


def shampoo_bubble(out, name):
    surf, ctx, w, h = canvas(name)
    bubble(ctx, w / 2, h / 2, w / 2 - 3, alpha=0.9)
    return save(surf, out, name)


def spray_water(out, name):
    surf, ctx, w, h = canvas(name)
    water_drop(ctx, w / 2, 2, w - 6, h - 5, WATER, 2.0)
    return save(surf, out, name)


def hair_particle(out, name):
    """White glitter puff, tinted by the game with the new hair colour."""
    surf, ctx, w, h = canvas(name)
    S.ellipse_path(ctx, w / 2, h / 2, w * 0.3, h * 0.3)
    S.fill_outline(ctx, S.WHITE, (216, 216, 216), 2)
    sparkle(ctx, w / 2, h / 2, w / 2 - 2, S.WHITE, (208, 208, 208), 1.5)
    for dx, dy in ((-12, -12), (12, 10)):
        S.set_color(ctx, (238, 238, 238))
        ctx.arc(w / 2 + dx, h / 2 + dy, 3, 0, 2 * math.pi)
        ctx.fill()
    return save(surf, out, name)


DRAWERS = {
    "ph4_i-pad_bg.png": background,
    "ph4_panel.png": shelf_panel,
    "Left_Arrow.png": left_arrow,
    "btn_next.png": btn_next,
    "btn_pre.png": btn_pre,
    "homeBtn.png": home_btn,
    "reloadBtn.png": reload_btn,
    "soundBtn.png": sound_btn,
    "mapBtn.png": map_btn,
    "take_a_picture.png": picture_btn,
    "Hairsaloon_shampoo.png": shampoo,
    "Hairsaloon_towel.png": towel,
    "ph4_shower.png": shelf_shower,
    "Hairsaloon_hair_grow.png": hair_grow,
    "Hairsaloon_comb.png": comb,
    "Hairsaloon_drayer.png": dryer,
    "Hairsaloon_scissor.png": scissors,
    "Hairsaloon_trimmer.png": trimmer,
    "Hairsaloon_lazer.png": razor,
    "Hairsaloon_hair_strightner.png": straightener,
    "Hairsaloon_hair_curler.png": curler,
    "Hairsaloon_hair_roll_curler.png": roll_curler,
    "Hairsaloon_color_bottle.png": color_bottle,
    "color_bottle_grayscale02.png": color_bottle_overlay,
    "ShampooHand.png": shampoo_hand,
    "Towel_On_Face.png": towel_on_face,
    "Moving_Shower.png": moving_shower,
    "Black_Dot.png": black_dot,
    "ShampooBubble.png": shampoo_bubble,
    "sprywater.png": spray_water,
    "HairParticleImage.png": hair_particle,
}
assert all(n in SIZES for n in DRAWERS)
