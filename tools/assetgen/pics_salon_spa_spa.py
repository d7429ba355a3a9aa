"""The spa's scenery, shelf, tools in the hand, water drops and clock."""
from __future__ import annotations

import math

import cairo

import style as S
from pics_salon_spa_common import (BLUE_MASK, METAL, PINK_MASK, PURPLE_MASK, WATER, WOOD, WOOD_DARK, bubble,
                                   canvas, capsule, folded_towel, mirrored, rng, save, sparkle, water_drop)
from pics_salon_spa_geom import (BRUSH_CENTRE, BRUSH_COUNT_SQUARE, BRUSH_TRAIL, CLEANER_CENTRE, CLEANER_TIP,
                                 MIRRORED_BRUSHES, SIZES,
                                 SPA_SHOWER_CENTRE, SPA_SHOWER_SPRAY, SPA_TOWEL_CENTRE, TWEEZER_ANCHOR,
                                 TWEEZER_TIP, to_canvas)

TILE = (200, 236, 230)
TILE_LINE = (176, 222, 214)


# ---------------------------------------------------------------------------
# Scenery
# ---------------------------------------------------------------------------
def background(out, name):
    surf, ctx, w, h = canvas(name)
    ctx.set_source(S.vertical_gradient(ctx, 0, 0, h, (214, 242, 238), (196, 232, 226)))
    ctx.paint()
    # tiles
    S.set_color(ctx, TILE_LINE)
    ctx.set_line_width(2)
    for x in range(0, w + 1, 64):
        ctx.move_to(x, 0)
        ctx.line_to(x, 740)
    for y in range(0, 741, 64):
        ctx.move_to(0, y)
        ctx.line_to(w, y)
    ctx.stroke()
    # a wide, bright arch behind the two characters
    ctx.new_path()
    ctx.move_to(250, 600)
    ctx.line_to(250, 260)
    ctx.arc(512, 260, 262, math.pi, 2 * math.pi)
    ctx.line_to(774, 600)
    ctx.close_path()
    S.fill_outline(ctx, (236, 250, 246), (180, 226, 218), 6, preserve=True)
    ctx.save()
    ctx.clip()
    g = cairo.RadialGradient(512, 300, 40, 512, 300, 360)
    g.add_color_stop_rgba(0, 1, 1, 0.94, 0.9)
    g.add_color_stop_rgba(1, 1, 1, 1, 0)
    ctx.set_source(g)
    ctx.paint()
    ctx.restore()
    ctx.new_path()
    # hanging leaves at the top corners of the arch
    r = rng(name)
    for side in (-1, 1):
        for i in range(7):
            x = 512 + side * (150 + i * 22)
            length = 60 + (i % 3) * 30
            S.set_color(ctx, (120, 196, 160))
            ctx.set_line_width(3)
            ctx.move_to(x, 0)
            ctx.curve_to(x + side * 6, length * 0.4, x - side * 6, length * 0.7, x, length)
            ctx.stroke()
            for k in range(3):
                ly = length * (0.35 + 0.3 * k)
                S.ellipse(ctx, x + side * 8 * (1 if k % 2 else -1), ly, 10, 6, S.MINT,
                          angle=side * (0.6 if k % 2 else -0.6), highlight=False)
    # paper lanterns between the shelves and the arch
    for lx in (205, 819):
        S.set_color(ctx, WOOD_DARK)
        ctx.set_line_width(3)
        ctx.move_to(lx, 0)
        ctx.line_to(lx, 96)
        ctx.stroke()
        glow = cairo.RadialGradient(lx, 140, 10, lx, 140, 90)
        glow.add_color_stop_rgba(0, 1, 0.96, 0.8, 0.7)
        glow.add_color_stop_rgba(1, 1, 0.96, 0.8, 0)
        ctx.set_source(glow)
        ctx.arc(lx, 140, 90, 0, 2 * math.pi)
        ctx.fill()
        S.rounded_rect(ctx, lx - 16, 90, 32, 12, 5, WOOD)
        S.ellipse(ctx, lx, 140, 36, 42, (255, 236, 200))
        S.set_color(ctx, S.darker((255, 236, 200), 0.12))
        ctx.set_line_width(2)
        for k in (-20, 0, 20):
            ctx.move_to(lx - 34, 140 + k)
            ctx.curve_to(lx - 12, 140 + k + 6, lx + 12, 140 + k + 6, lx + 34, 140 + k)
        ctx.stroke()
        S.rounded_rect(ctx, lx - 12, 178, 24, 10, 4, WOOD)
    # lower wall: deeper tiles under a wooden rail (the shelves hang there too)
    ctx.rectangle(0, 600, w, 140)
    S.set_color(ctx, (182, 224, 216), 0.55)
    ctx.fill()
    S.rounded_rect(ctx, -10, 592, w + 20, 16, 8, WOOD, highlight=False)
    # floor strip, under the table
    ctx.rectangle(0, 740, w, h - 740)
    ctx.set_source(S.vertical_gradient(ctx, 0, 740, h, (246, 226, 210), (236, 210, 190)))
    ctx.fill()
    # soft bubbles drifting up
    for _ in range(12):
        bubble(ctx, r.uniform(190, 830), r.uniform(40, 560), r.uniform(6, 16), alpha=0.3)
    return save(surf, out, name)


def chair(out, name):
    """The spa chair behind the mother (chair at (628, 174), her body at (590, 241))."""
    surf, ctx, w, h = canvas(name)
    cushion = (255, 196, 214)
    frame = WOOD
    # backrest
    S.rounded_rect_path(ctx, 50, 10, w - 100, 250, 80)
    S.fill_outline(ctx, frame, preserve=False)
    S.rounded_rect_path(ctx, 68, 26, w - 136, 226, 66)
    S.fill_outline(ctx, cushion, preserve=True)
    ctx.save()
    ctx.clip()
    S.set_color(ctx, S.darker(cushion, 0.08))
    for x in (w / 2 - 60, w / 2, w / 2 + 60):
        for y in (80, 150):
            ctx.arc(x, y, 6, 0, 2 * math.pi)
            ctx.fill()
    S.soft_highlight(ctx, w / 2 - 50, 70, 60, 30, 0.5)
    ctx.restore()
    ctx.new_path()
    # seat
    S.rounded_rect(ctx, 30, 220, w - 60, 70, 32, cushion)
    # armrests
    for x in (8, w - 60):
        S.rounded_rect(ctx, x, 170, 52, 120, 24, S.lighter(cushion, 0.2))
    # legs
    for x in (60, w - 80):
        S.rounded_rect(ctx, x, 286, 20, 66, 9, WOOD_DARK)
    return save(surf, out, name)


def table(out, name):
    """The counter across the bottom; only its upper part is on screen."""
    surf, ctx, w, h = canvas(name)
    top = 58
    S.rounded_rect(ctx, 6, top, w - 12, 26, 12, WOOD)
    ctx.rectangle(16, top + 22, w - 32, h - top - 22)
    S.fill_outline(ctx, (250, 244, 236), preserve=False)
    S.set_color(ctx, (240, 228, 214))
    for x in range(40, w - 30, 80):
        S.rounded_rect_path(ctx, x, top + 36, 56, 70, 12)
        ctx.fill()
    # things on the counter: rolled towels, a candle, a flower bowl, stones
    for i, c in enumerate(((150, 226, 204), (255, 190, 210), (200, 228, 255))):
        x = 40 + i * 40
        S.ellipse(ctx, x, top - 14, 20, 16, c)
        S.ellipse(ctx, x, top - 14, 8, 7, S.darker(c, 0.12), highlight=False)
    # candle
    S.rounded_rect(ctx, w - 150, top - 44, 34, 46, 8, S.CREAM)
    S.ellipse(ctx, w - 133, top - 56, 7, 12, S.BUTTER)
    # flower bowl
    S.ellipse(ctx, w - 70, top - 12, 40, 16, S.LILAC)
    for k, (fx, fy) in enumerate(((w - 90, top - 30), (w - 64, top - 36), (w - 46, top - 26))):
        S.flower_path(ctx, fx, fy, 14, 5, k * 0.7)
        S.fill_outline(ctx, (S.PINK, S.BUTTER, S.CORAL_LIGHT)[k])
        S.ellipse(ctx, fx, fy, 4, 4, S.BUTTER, highlight=False)
    # stones
    for i, (sx, sw) in enumerate(((w * 0.62, 30), (w * 0.66, 22), (w * 0.64, 16))):
        S.ellipse(ctx, sx, top - 8 - i * 13, sw, 8, (214, 208, 226))
    return save(surf, out, name)


def panel_plate(out, name):
    """A shelf plate; items stand on its top board about 50 points above its centre."""
    surf, ctx, w, h = canvas(name)
    # brackets
    for x in (24, w - 44):
        ctx.move_to(x, 26)
        ctx.line_to(x + 20, 26)
        ctx.line_to(x + 10, h - 4)
        ctx.close_path()
        S.fill_outline(ctx, WOOD_DARK)
    S.rounded_rect(ctx, 4, 8, w - 8, 22, 10, WOOD)
    return save(surf, out, name)


# ---------------------------------------------------------------------------
# Tools in the hand
# ---------------------------------------------------------------------------
def _brush(ctx, name, goo):
    """A wide fan brush: the bristles cover both the point that uncovers the
    mask and the square that counts the face markers; the handle ends at the
    finger."""
    trail = to_canvas(name, BRUSH_TRAIL, BRUSH_CENTRE)
    sx, sy, sw, sh = BRUSH_COUNT_SQUARE
    c0 = to_canvas(name, (sx, sy), BRUSH_CENTRE)
    c1 = to_canvas(name, (sx + sw, sy + sh), BRUSH_CENTRE)
    finger = to_canvas(name, (0, 0), BRUSH_CENTRE)
    top = min(trail[1], c1[1]) - 30
    bottom = max(trail[1], c0[1]) + 12
    w = SIZES[name][0]
    mid = (trail[0] + c1[0]) / 2 - 2
    top_half = min((c1[0] - trail[0]) / 2 + 18, w / 2 - 4)
    bottom_half = top_half - 24
    # handle from the ferrule down to the finger
    capsule(ctx, mid, bottom + 14, finger[0] + 2, finger[1] + 6, 9, WOOD)
    S.rounded_rect(ctx, mid - bottom_half * 0.7, bottom - 4, bottom_half * 1.4, 20, 7, METAL)
    # bristles: a fan, wide at the top
    ctx.new_path()
    ctx.move_to(mid - bottom_half, bottom)
    ctx.line_to(mid - top_half, top + 10)
    ctx.curve_to(mid - top_half * 0.6, top - 6, mid + top_half * 0.6, top - 6, mid + top_half, top + 10)
    ctx.line_to(mid + bottom_half, bottom)
    ctx.close_path()
    fan = ctx.copy_path()
    S.fill_outline(ctx, (255, 246, 230), preserve=False)
    ctx.save()
    ctx.append_path(fan)
    ctx.clip()
    S.set_color(ctx, (236, 222, 200))
    ctx.set_line_width(2)
    for k in range(-6, 7):
        ctx.move_to(mid + k * bottom_half / 7, bottom)
        ctx.line_to(mid + k * top_half / 6.5, top)
    ctx.stroke()
    # the mask on the bristles, dripping a little
    S.set_color(ctx, goo)
    ctx.move_to(mid - top_half - 4, top + 26)
    n = 7
    for i in range(n):
        x0 = mid - top_half + 2 * top_half * i / n
        x1 = mid - top_half + 2 * top_half * (i + 1) / n
        drip = 12 if i % 3 == 1 else 4
        ctx.curve_to(x0 + (x1 - x0) * 0.2, top + 26 + drip, x0 + (x1 - x0) * 0.8, top + 26 + drip,
                     x1, top + 24)
    ctx.line_to(mid + top_half + 4, top - 10)
    ctx.line_to(mid - top_half - 4, top - 10)
    ctx.close_path()
    ctx.fill()
    S.soft_highlight(ctx, mid - top_half * 0.35, top + 8, top_half * 0.4, 6, 0.85)
    ctx.restore()
    ctx.new_path()
    ctx.append_path(fan)
    S.set_color(ctx, S.darker((255, 246, 230), 0.3))
    ctx.set_line_width(S.OUTLINE_WIDTH)
    ctx.stroke()


def mask_brush(out, name):
    goo = {"Face_Mask_01_brush.png": PURPLE_MASK, "Face_Mask_02_brush.png": PINK_MASK,
           "Face_Mask_03_brush.png": BLUE_MASK}[name]
    surf, ctx, w, h = canvas(name)
    if name in MIRRORED_BRUSHES:
        # the game flips these two: draw them flipped so they show like the first
        mirrored(ctx, w)
    _brush(ctx, name, goo)
    return save(surf, out, name)


def pimple_cleaner(out, name):
    """A blackhead loop: the loop at the working tip, the grip under the finger."""
    surf, ctx, w, h = canvas(name)
    tip = to_canvas(name, CLEANER_TIP, CLEANER_CENTRE)
    finger = to_canvas(name, (0, 0), CLEANER_CENTRE)
    dx, dy = tip[0] - finger[0], tip[1] - finger[1]
    ln = math.hypot(dx, dy)
    ux, uy = dx / ln, dy / ln
    stem_end = (tip[0] - ux * 14, tip[1] - uy * 14)
    capsule(ctx, finger[0] + ux * 50, finger[1] + uy * 50, stem_end[0], stem_end[1], 4.5, METAL)
    capsule(ctx, finger[0] + ux * 4, finger[1] + uy * 4, finger[0] + ux * 62, finger[1] + uy * 62, 11,
            (255, 160, 190))
    for k in (20, 32, 44):
        S.set_color(ctx, S.darker((255, 160, 190), 0.15))
        ctx.arc(finger[0] + ux * k, finger[1] + uy * k, 2.5, 0, 2 * math.pi)
        ctx.fill()
    # the loop
    S.ellipse_path(ctx, tip[0], tip[1], 13, 13)
    S.set_color(ctx, S.darker(METAL, 0.3))
    ctx.set_line_width(9)
    ctx.stroke_preserve()
    S.set_color(ctx, METAL)
    ctx.set_line_width(5)
    ctx.stroke()
    S.set_color(ctx, S.WHITE, 0.8)
    ctx.arc(tip[0] - 5, tip[1] - 7, 2.5, 0, 2 * math.pi)
    ctx.fill()
    return save(surf, out, name)


def _tweezer_arm(ctx, name, bulge, tip_off, fill):
    """One arm from the hinge (the picture's bottom-right corner) to the tip;
    `bulge` and `tip_off` push it sideways (positive: down and to the left)."""
    w, h = SIZES[name]
    hinge = (w - 6, h - 6)
    # the anchor (1, 0) is the bottom-right corner
    tip = (w + (TWEEZER_TIP[0] - TWEEZER_ANCHOR[0]), h - (TWEEZER_TIP[1] - TWEEZER_ANCHOR[1]))
    dx, dy = tip[0] - hinge[0], tip[1] - hinge[1]
    ln = math.hypot(dx, dy)
    ux, uy = dx / ln, dy / ln
    px, py = uy, -ux                  # perpendicular, on screen down and to the left
    pts = []
    n = 24
    for i in range(n + 1):
        t = i / n
        off = bulge * math.sin(math.pi * min(1.0, t / 0.92)) ** 0.7 * (1.0 - 0.35 * t) + tip_off * t
        half = 6.5 - 1.5 * t if t < 0.8 else 5.3 * (1.0 - t) / 0.2 + 1.5
        pts.append((hinge[0] + dx * t + px * off, hinge[1] + dy * t + py * off, half))
    left = [(x + px * hw, y + py * hw) for x, y, hw in pts]
    right = [(x - px * hw, y - py * hw) for x, y, hw in pts]
    S.polygon_path(ctx, left + right[::-1])
    S.fill_outline(ctx, fill, preserve=True)
    ctx.save()
    ctx.clip()
    S.set_color(ctx, S.darker(fill, 0.12))
    ctx.set_line_width(2)
    for t in (0.36, 0.43, 0.5):
        cx, cy, _ = pts[int(t * n)]
        ctx.move_to(cx - px * 6, cy - py * 6)
        ctx.line_to(cx + px * 6, cy + py * 6)
    ctx.stroke()
    ctx.restore()
    ctx.new_path()


def tweezer_back(out, name):
    """The arm that pinches: the game turns it -5 degrees (anticlockwise on
    screen) about the hinge, which moves its tip down and to the left, so it
    lies on the upper right side of the other arm and closes onto it."""
    surf, ctx, w, h = canvas(name)
    _tweezer_arm(ctx, name, -14.0, -6.0, (226, 168, 210))
    return save(surf, out, name)


def tweezer_up(out, name):
    surf, ctx, w, h = canvas(name)
    _tweezer_arm(ctx, name, 6.0, 1.0, (255, 200, 228))
    S.ellipse(ctx, w - 10, h - 10, 7, 7, S.LILAC)
    return save(surf, out, name)


def spa_shower(out, name):
    """The shower in the hand: head at the spray point, turned towards the
    stream that runs down and to the left, handle under the finger."""
    surf, ctx, w, h = canvas(name)
    spray = to_canvas(name, SPA_SHOWER_SPRAY, SPA_SHOWER_CENTRE)
    finger = to_canvas(name, (0, 0), SPA_SHOWER_CENTRE)
    nx, ny = -math.sqrt(0.5), math.sqrt(0.5)          # the nozzles face down-left
    back = (spray[0] - nx * 26, spray[1] - ny * 26)
    capsule(ctx, back[0], back[1], finger[0] + 12, finger[1] + 10, 11, S.SKY)
    # bell of the head, then the nozzle plate
    S.ellipse(ctx, back[0], back[1], 30, 30, METAL)
    plate = (spray[0] - nx * 4, spray[1] - ny * 4)
    S.ellipse(ctx, plate[0], plate[1], 13, 38, S.lighter(S.SKY, 0.35), highlight=False, angle=math.radians(135))
    S.set_color(ctx, S.darker(S.SKY, 0.35))
    for k in range(-2, 3):
        px = plate[0] + k * 11 * math.sqrt(0.5) + nx * 2
        py = plate[1] + k * 11 * math.sqrt(0.5) + ny * 2
        ctx.arc(px, py, 2.4, 0, 2 * math.pi)
        ctx.fill()
    for dx, dy in ((-22, 30), (-36, 16), (-10, 44)):
        water_drop(ctx, spray[0] + dx, spray[1] + dy, 9, 13, WATER, 1.5)
    return save(surf, out, name)


def spa_towel(out, name):
    """A folded face towel held by its lower corner; the wiping box is its centre."""
    surf, ctx, w, h = canvas(name)
    finger = to_canvas(name, (0, 0), SPA_TOWEL_CENTRE)
    col, stripe = (255, 200, 220), S.WHITE
    # corner hanging towards the finger
    ctx.move_to(w / 2 - 22, h - 40)
    ctx.curve_to(w / 2 - 14, h - 20, w / 2 - 6, h - 8, w / 2, min(h - 3, finger[1] - 6))
    ctx.curve_to(w / 2 + 6, h - 8, w / 2 + 14, h - 20, w / 2 + 22, h - 40)
    ctx.close_path()
    S.fill_outline(ctx, S.darker(col, 0.06))
    S.rounded_rect_path(ctx, 10, 10, w - 20, h - 44, 22)
    S.fill_outline(ctx, col, preserve=True)
    ctx.save()
    ctx.clip()
    S.set_color(ctx, stripe)
    ctx.rectangle(10, 28, w, 10)
    ctx.rectangle(10, 44, w, 4)
    ctx.fill()
    S.set_color(ctx, S.darker(col, 0.1))
    ctx.set_line_width(3)
    for x in (40, 70, 100):
        ctx.move_to(x, 60)
        ctx.curve_to(x + 6, 72, x - 6, 84, x, 94)
        ctx.stroke()
    S.soft_highlight(ctx, 50, 26, 36, 12, 0.5)
    ctx.restore()
    ctx.new_path()
    return save(surf, out, name)


def spa_drop(out, name):
    surf, ctx, w, h = canvas(name)
    water_drop(ctx, w / 2, 2, w - 6, h - 5, (170, 218, 252), 2.0)
    return save(surf, out, name)


# ---------------------------------------------------------------------------
# The clock
# ---------------------------------------------------------------------------
def clock_face(out, name):
    """An alarm clock; its centre is where the game pins the hands
    ((100, 90) and (95, 92) from the bottom-left of this picture)."""
    surf, ctx, w, h = canvas(name)
    cx, cy = w / 2.0, h / 2.0
    rim = (255, 150, 150)
    # bells and feet
    for sgn in (-1, 1):
        ctx.save()
        ctx.translate(cx + sgn * 58, 26)
        ctx.rotate(sgn * 0.6)
        S.ellipse_path(ctx, 0, 0, 26, 18)
        S.fill_outline(ctx, S.BUTTER)
        ctx.restore()
        capsule(ctx, cx + sgn * 40, h - 26, cx + sgn * 56, h - 10, 6, S.darker(rim, 0.1), highlight=False)
    S.rounded_rect(ctx, cx - 9, 4, 18, 16, 6, S.BUTTER, highlight=False)
    # body and face
    S.ellipse(ctx, cx, cy, 80, 80, rim)
    S.ellipse(ctx, cx, cy, 64, 64, S.CREAM, highlight=False)
    S.set_color(ctx, S.darker(rim, 0.2))
    for i in range(12):
        a = i * math.pi / 6
        r0 = 50 if i % 3 else 44
        ctx.move_to(cx + math.sin(a) * r0, cy - math.cos(a) * r0)
        ctx.line_to(cx + math.sin(a) * 57, cy - math.cos(a) * 57)
        ctx.set_line_width(5 if i % 3 == 0 else 3)
        ctx.stroke()
    S.soft_highlight(ctx, cx - 28, cy - 36, 26, 14, 0.6)
    return save(surf, out, name)


def clock_centre(out, name):
    surf, ctx, w, h = canvas(name)
    S.ellipse(ctx, w / 2, h / 2, w / 2 - 3, h / 2 - 3, S.CORAL)
    return save(surf, out, name)


def clock_short_hand(out, name):
    """Pivot at its right end, 60 % up (anchor (1, 0.6)); it points left."""
    surf, ctx, w, h = canvas(name)
    py = h * (1 - 0.6)
    ctx.move_to(w - 2, py - 4.5)
    ctx.line_to(12, py - 3)
    ctx.curve_to(2, py - 2, 2, py + 2, 12, py + 3)
    ctx.line_to(w - 2, py + 4.5)
    ctx.close_path()
    S.fill_outline(ctx, (120, 90, 150), S.darker((120, 90, 150), 0.2), 2)
    return save(surf, out, name)


def clock_long_hand(out, name):
    """Pivot at its bottom, 60 % across (anchor (0.6, 0)); it points up."""
    surf, ctx, w, h = canvas(name)
    px = w * 0.6
    ctx.move_to(px - 3.5, h - 1)
    ctx.line_to(px - 2.5, 10)
    ctx.curve_to(px - 1.5, 2, px + 1.5, 2, px + 2.5, 10)
    ctx.line_to(px + 3.5, h - 1)
    ctx.close_path()
    S.fill_outline(ctx, (150, 110, 190), S.darker((150, 110, 190), 0.2), 2)
    return save(surf, out, name)


# ---------------------------------------------------------------------------
# Shelf items
# ---------------------------------------------------------------------------
def _bowl(ctx, cx, base, goo):
    S.ellipse(ctx, cx, base - 24, 34, 12, S.darker(goo, 0.05), highlight=False)
    ctx.new_path()
    ctx.move_to(cx - 38, base - 26)
    ctx.curve_to(cx - 36, base + 2, cx + 36, base + 2, cx + 38, base - 26)
    ctx.close_path()
    S.fill_outline(ctx, S.WHITE, (196, 200, 214), preserve=True)
    ctx.save()
    ctx.clip()
    S.set_color(ctx, S.lighter(goo, 0.4))
    ctx.rectangle(cx - 40, base - 16, 80, 5)
    ctx.fill()
    ctx.restore()
    ctx.new_path()


def _mini_brush(ctx, x0, y0, x1, y1, goo):
    capsule(ctx, x0, y0, x1, y1, 5, WOOD, highlight=False)
    ctx.save()
    ctx.translate(x1, y1)
    ctx.rotate(math.atan2(y1 - y0, x1 - x0) + math.pi / 2)
    S.rounded_rect(ctx, -14, -18, 28, 20, 7, goo, highlight=False)
    S.rounded_rect(ctx, -12, -2, 24, 8, 3, METAL, highlight=False)
    ctx.restore()


def _item_mask(out, name, goo):
    surf, ctx, w, h = canvas(name)
    _mini_brush(ctx, 88, 80, 60, 22, goo)
    _bowl(ctx, 50, h - 10, goo)
    sparkle(ctx, 94, 30, 8, S.WHITE, S.darker(goo, 0.2))
    return save(surf, out, name)


def item_1(out, name):
    return _item_mask(out, name, PURPLE_MASK)


def item_2(out, name):
    return _item_mask(out, name, PINK_MASK)


def item_6(out, name):
    return _item_mask(out, name, BLUE_MASK)


def item_3(out, name):
    surf, ctx, w, h = canvas(name)
    S.ellipse(ctx, w / 2, h - 20, 46, 12, S.LILAC_LIGHT)
    capsule(ctx, 20, 76, 60, 40, 9, (255, 160, 190))
    capsule(ctx, 58, 42, 88, 16, 3.5, METAL, highlight=False)
    S.ellipse_path(ctx, 94, 12, 9, 9)
    S.set_color(ctx, S.darker(METAL, 0.3))
    ctx.set_line_width(7)
    ctx.stroke_preserve()
    S.set_color(ctx, METAL)
    ctx.set_line_width(3.5)
    ctx.stroke()
    return save(surf, out, name)


def item_4(out, name):
    surf, ctx, w, h = canvas(name)
    folded_towel(ctx, 10, 30, w - 20, h - 38, (255, 200, 220), S.WHITE)
    return save(surf, out, name)


def item_5(out, name):
    surf, ctx, w, h = canvas(name)
    ctx.save()
    ctx.translate(w / 2, h / 2)
    ctx.rotate(-0.5)
    for side, col in ((1, (230, 176, 214)), (-1, (255, 196, 226))):
        ctx.move_to(-4, 42)
        ctx.curve_to(side * 18, 10, side * 10, -30, side * 3, -46)
        ctx.line_to(side * 9, -44)
        ctx.curve_to(side * 20, -20, side * 26, 10, 6, 44)
        ctx.close_path()
        S.fill_outline(ctx, col)
    ctx.restore()
    sparkle(ctx, 24, 20, 9, S.BUTTER, S.darker(S.BUTTER, 0.25))
    return save(surf, out, name)


def item_7(out, name):
    """Eye masks and a small clock."""
    surf, ctx, w, h = canvas(name)
    for i, (cx, cy, c) in enumerate(((46, 70, (255, 170, 200)), (66, 44, (196, 170, 236)))):
        S.set_color(ctx, S.darker(c, 0.2))
        ctx.set_line_width(3)
        ctx.move_to(cx - 40, cy)
        ctx.line_to(cx + 40, cy)
        ctx.stroke()
        ctx.new_path()
        for sgn in (-1, 1):
            S.ellipse_path(ctx, cx + sgn * 14, cy, 18, 13)
        S.fill_outline(ctx, c)
        S.set_color(ctx, S.darker(c, 0.3))
        ctx.set_line_width(2.5)
        for sgn in (-1, 1):
            ctx.arc(cx + sgn * 14, cy - 2, 8, 0.2, math.pi - 0.2)
            ctx.stroke()
    S.ellipse(ctx, 92, 80, 17, 17, (255, 150, 150))
    S.ellipse(ctx, 92, 80, 12, 12, S.CREAM, highlight=False)
    S.set_color(ctx, (120, 90, 150))
    ctx.set_line_width(2.5)
    ctx.move_to(92, 80)
    ctx.line_to(92, 71)
    ctx.move_to(92, 80)
    ctx.line_to(86, 82)
    ctx.stroke()
    return save(surf, out, name)


def item_8(out, name):
    surf, ctx, w, h = canvas(name)
    capsule(ctx, 44, 42, 92, 92, 9, S.SKY)
    S.ellipse(ctx, 40, 38, 30, 30, METAL)
    S.ellipse(ctx, 40, 38, 21, 21, S.lighter(S.SKY, 0.35), highlight=False)
    S.set_color(ctx, S.darker(S.SKY, 0.35))
    for i in range(6):
        a = 2 * math.pi * i / 6
        ctx.arc(40 + math.cos(a) * 12, 38 + math.sin(a) * 12, 2.2, 0, 2 * math.pi)
        ctx.fill()
    for dx, dy in ((12, 78), (28, 88), (4, 94)):
        water_drop(ctx, dx, dy - 12, 9, 13)
    return save(surf, out, name)


DRAWERS = {
    "ph2_i_pad_bg.png": background,
    "ph2_chair.png": chair,
    "ph2_table.png": table,
    "ph2_panel.png": panel_plate,
    "ph1_panel_item_1.png": item_1,
    "ph1_panel_item_2.png": item_2,
    "ph1_panel_item_3.png": item_3,
    "ph1_panel_item_4.png": item_4,
    "ph1_panel_item_5.png": item_5,
    "ph1_panel_item_6.png": item_6,
    "ph1_panel_item_7.png": item_7,
    "ph1_panel_item_8.png": item_8,
    "Face_Mask_01_brush.png": mask_brush,
    "Face_Mask_02_brush.png": mask_brush,
    "Face_Mask_03_brush.png": mask_brush,
    "ph1_pimple_cleaner.png": pimple_cleaner,
    "ph1_tweezer_back_part.png": tweezer_back,
    "ph1_tweezer_up_part.png": tweezer_up,
    "ph1_shower.png": spa_shower,
    "ph1_towel.png": spa_towel,
    "spa_drop.png": spa_drop,
    "ph1_clock_p1.png": clock_face,
    "ph1_clock_p2.png": clock_centre,
    "ph1_clock_p3.png": clock_short_hand,
    "ph1_clock_p4.png": clock_long_hand,
}
assert all(n in SIZES for n in DRAWERS)
