"""Make-up scene: the item previews "ph2_panel_item_<item>_<colour>.png".
(The room, chair, table and shelf plates are shared with the spa and drawn
with the spa's pictures.)

Preview j of item i shows the look that a tap applies when the item's counter
is j, in the colours of variants.py (the same tables the character pictures
are drawn from).  Colour 6 of items 2 and 3 means "no colour": the preview
shows the compact wiped clean with a remover badge.
"""
from __future__ import annotations

import math

import cairo

import pics_menus_ui_draw as D
import pics_menus_ui_props as P
import variants as V

PREVIEW = (132, 140)     # every item preview (and icon); see docs/sizes-menus-ui.md

ITEM_COLOURS = {1: 5, 2: 6, 3: 6, 4: 5, 5: 5, 6: 5, 7: 5}   # pictures per item


def _preview_canvas():
    return D.canvas(*PREVIEW)


def remover_badge(ctx, x, y, r=16):
    """Round badge with a cross: this tap wipes the colour off."""
    ctx.arc(x, y, r, 0, 2 * math.pi)
    D.fill_outline(ctx, D.WHITE, 3, outline=D.shade(D.RED, 0.8))
    ctx.move_to(x - r * 0.45, y - r * 0.45)
    ctx.line_to(x + r * 0.45, y + r * 0.45)
    ctx.move_to(x + r * 0.45, y - r * 0.45)
    ctx.line_to(x - r * 0.45, y + r * 0.45)
    ctx.set_line_width(r * 0.3)
    ctx.set_source_rgba(*D.rgb(D.RED))
    ctx.stroke()


def preview(path, item, colour):
    w, h = PREVIEW
    surf, ctx = _preview_canvas()
    cx, cy = w / 2.0, h / 2.0
    # a soft round glow behind the item, in its colour, so it reads as a button
    if item == 1:
        c = V.LIPS[colour]["color"]
        _glow(ctx, cx, cy, c)
        P.lipstick(ctx, cx, cy + 4, 124, c, -0.18)
    elif item == 2:
        empty = colour == V.NONE_VALUE
        c = (230, 230, 236) if empty else V.EYE_SHADOWS[colour]["color"]
        _glow(ctx, cx, cy, c)
        shadow_compact(ctx, cx, cy + 6, 118, c, empty)
        if empty:
            remover_badge(ctx, w - 22, 24)
    elif item == 3:
        empty = colour == V.NONE_VALUE
        v = None if empty else V.BLUSHES[colour]
        c = (230, 230, 236) if empty else v["color"]
        _glow(ctx, cx, cy, c)
        P.blush_compact(ctx, cx - 8, cy + 8, 128, c, empty, heart=not empty and v["shape"] == "heart")
        if empty:
            remover_badge(ctx, w - 22, 24)
    elif item == 4:
        v = V.BROWS[colour]
        _glow(ctx, cx, cy, v["color"])
        brow_sample(ctx, cx + 4, cy - 26, 86, v)
        P.pencil(ctx, cx - 2, cy + 22, 116, v["color"], -1.15)
    elif item == 5:
        v = V.LASHES[colour]
        _glow(ctx, cx, cy, v["color"])
        lash_sample(ctx, cx, cy - 30, 92, v)
        P.mascara(ctx, cx - 4, cy + 26, 96, v["color"], 0.35)
    elif item == 6:
        v = V.LINERS[colour]
        _glow(ctx, cx, cy, v["color"])
        liner_sample(ctx, cx, cy - 32, 96, v)
        P.liner_pen(ctx, cx + 2, cy + 22, 100, v["color"], 0.9)
    else:
        c = V.EYE_COLOURS[colour]["color"]
        _glow(ctx, cx, cy, c)
        P.lens_case(ctx, cx, cy + 4, 124, c)
    D.save(surf, path)


def _glow(ctx, cx, cy, colour):
    # light colours glow in their own tone, dark ones (black liner) in white
    tone = D.tint(colour, 0.6) if sum(colour) > 300 else D.WHITE
    g = cairo.RadialGradient(cx, cy, 8, cx, cy, 66)
    g.add_color_stop_rgba(0, *D.rgb(tone)[:3], 0.75)
    g.add_color_stop_rgba(0.7, *D.rgb(tone)[:3], 0.35)
    g.add_color_stop_rgba(1, *D.rgb(tone)[:3], 0.0)
    ctx.set_source(g)
    ctx.arc(cx, cy, 66, 0, 2 * math.pi)
    ctx.fill()


def shadow_compact(ctx, cx, cy, s, colour, empty):
    """A square eye-shadow compact: a mirror lid, one big pan and a sponge."""
    w = s * 0.9
    lid_h = s * 0.42
    D.rounded_rect(ctx, cx - w / 2, cy - lid_h - s * 0.08, w, lid_h, 12)
    D.fill_outline(ctx, (250, 206, 226))
    D.rounded_rect(ctx, cx - w / 2 + 9, cy - lid_h - s * 0.08 + 8, w - 18, lid_h - 16, 8)
    g = cairo.LinearGradient(cx - w / 2, cy - lid_h, cx + w / 2, cy)
    g.add_color_stop_rgb(0, 0.88, 0.95, 1.0)
    g.add_color_stop_rgb(1, 0.70, 0.82, 0.95)
    ctx.set_source(g)
    ctx.fill()
    D.rounded_rect(ctx, cx - w / 2, cy - s * 0.06, w, s * 0.5, 14)
    D.fill_outline(ctx, (250, 206, 226))
    # one big pan in the colour
    D.rounded_rect(ctx, cx - w * 0.38, cy + s * 0.02, w * 0.56, s * 0.34, 10)
    if empty:
        ctx.set_source_rgba(*D.rgb((240, 240, 244)))
        ctx.fill_preserve()
        ctx.set_line_width(2.5)
        ctx.set_source_rgba(*D.rgb((196, 196, 206)))
        ctx.stroke()
    else:
        g = cairo.LinearGradient(0, cy, 0, cy + s * 0.36)
        g.add_color_stop_rgb(0, *D.rgb(D.tint(colour, 0.3))[:3])
        g.add_color_stop_rgb(1, *D.rgb(colour)[:3])
        ctx.set_source(g)
        ctx.fill_preserve()
        ctx.set_line_width(2.5)
        ctx.set_source_rgba(*D.rgb(D.shade(colour)))
        ctx.stroke()
        D.highlight(ctx, cx - w * 0.2, cy + s * 0.08, w * 0.16, s * 0.05, 0.6)
    # sponge applicator
    D.rounded_rect(ctx, cx + w * 0.24, cy + s * 0.0, w * 0.16, s * 0.38, 8)
    D.fill_outline(ctx, D.WHITE if empty else D.tint(colour, 0.6))


def brow_sample(ctx, cx, cy, s, v):
    """One brow stroke as the variant draws it: colour, weight and arch."""
    wgt = v["weight"] * s * 0.09
    arch = v["arch"] * s
    x0, x1 = cx - s / 2, cx + s / 2
    ctx.move_to(x0, cy + arch * 0.35)
    ctx.curve_to(cx - s * 0.2, cy - arch * 0.9, cx + s * 0.15, cy - arch * 0.9, x1, cy + arch * 0.2)
    ctx.curve_to(cx + s * 0.15, cy - arch * 0.9 + wgt * 1.2, cx - s * 0.2, cy - arch * 0.9 + wgt * 1.8,
                 x0, cy + arch * 0.35 + wgt * 1.6)
    ctx.close_path()
    D.fill_outline(ctx, v["color"], 2.5)


def lash_sample(ctx, cx, cy, s, v):
    """An upper lid line with the variant's lash flicks."""
    ln = v["length"] * s * 0.12
    n = v["count"]
    col = v["color"]
    ctx.move_to(cx - s / 2, cy + s * 0.08)
    ctx.curve_to(cx - s * 0.2, cy - s * 0.12, cx + s * 0.2, cy - s * 0.12, cx + s / 2, cy + s * 0.08)
    ctx.set_line_width(4)
    ctx.set_source_rgba(*D.rgb(col))
    ctx.stroke()
    for k in range(n):
        t = (k + 0.5) / n
        x = cx - s / 2 + s * t
        y = cy + s * 0.08 - s * 0.2 * math.sin(math.pi * t) * 0.75
        ang = -math.pi / 2 + (t - 0.5) * 1.4
        ctx.move_to(x, y)
        ctx.curve_to(x + math.cos(ang) * ln * 0.5, y + math.sin(ang) * ln * 0.5,
                     x + math.cos(ang + 0.4) * ln, y + math.sin(ang + 0.4) * ln,
                     x + math.cos(ang + 0.7) * ln * 1.1, y + math.sin(ang + 0.7) * ln * 1.1)
        ctx.set_line_width(3.2)
        ctx.stroke()


def liner_sample(ctx, cx, cy, s, v):
    """A liner stroke with the variant's width and wing."""
    width = v["width"] * 4.0
    col = v["color"]
    ctx.move_to(cx - s / 2, cy + s * 0.1)
    ctx.curve_to(cx - s * 0.2, cy - s * 0.1, cx + s * 0.2, cy - s * 0.1, cx + s * 0.36, cy + s * 0.04)
    if v["wing"] > 0:
        ctx.line_to(cx + s * 0.36 + s * v["wing"] * 0.45, cy - s * v["wing"] * 0.4)
    ctx.set_line_width(width)
    ctx.set_source_rgba(*D.rgb(col))
    ctx.stroke()


PICTURES = {}
for _i, _n in ITEM_COLOURS.items():
    for _j in range(1, _n + 1):
        PICTURES[f"ph2_panel_item_{_i}_{_j}.png"] = (lambda i, j: (lambda p: preview(p, i, j)))(_i, _j)
