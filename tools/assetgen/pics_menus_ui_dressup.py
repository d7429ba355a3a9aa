"""Dress-up scene: background, wardrobe shelf plate and the shelf previews.

Each preview is a little display card showing the look a tap applies, in the
colours and styles of variants.py:
  "ph3_hair_mummy_%d.png"  mother's hair style on a stand     (1..5)
  "ph3_hair_%d.png"        baby's hair style on a small stand  (1..5)
  "ph3_dress_mummy_%d.png" mother's dress on a hanger          (1..5)
  "ph3_dress_%d.png"       baby's dress on a hanger            (1..5)
  "ph3_nakelace_%d.png"    necklace and the baby's matching face design (1..5, 6 = take off)
  "ph3_cloth_%d.png"       over-garment on a hanger            (1..5, 6 = take off)
"""
from __future__ import annotations

import math
import random

import cairo

import pics_menus_ui_draw as D
import pics_menus_ui_props as P
import style as S
import variants as V

BACKGROUND = (1024, 768)
PREVIEW = (104, 180)     # shelf previews: left ones at x 50..56, right ones at 961..967
PLATE = (156, 70)        # "ph3_panel.png" at x 77 (left), mirrored at 946 (right)

CARD_TONES = {
    "hair_mummy": D.PINK, "hair_baby": D.BUTTER, "dress_mummy": D.LILAC, "dress_baby": D.SKY,
    "necklace": D.MINT, "cloth": D.CORAL,
}

MUMMY_WIG = {1: "long", 2: "short", 3: "bun", 4: "curly_long", 5: "pony"}
BABY_WIG = {1: "curly", 2: "tuft", 3: "pigtails", 4: "short", 5: "topknot"}


def card(ctx, tone):
    """The display card every preview stands on."""
    w, h = PREVIEW
    D.rounded_rect(ctx, 5, 7, w - 8, h - 10, 22)
    ctx.set_source_rgba(0.3, 0.15, 0.3, 0.2)
    ctx.fill()
    D.rounded_rect(ctx, 3, 3, w - 8, h - 10, 22)
    g = cairo.LinearGradient(0, 3, 0, h - 7)
    g.add_color_stop_rgb(0, *D.rgb(D.tint(tone, 0.82))[:3])
    g.add_color_stop_rgb(1, *D.rgb(D.tint(tone, 0.55))[:3])
    ctx.set_source(g)
    ctx.fill_preserve()
    ctx.set_line_width(3)
    ctx.set_source_rgba(*D.rgb(D.shade(tone, 0.8)))
    ctx.stroke()
    D.highlight(ctx, w * 0.38, 16, w * 0.26, 6, 0.7)


def take_off_badge(ctx, x, y, r=15):
    ctx.arc(x, y, r, 0, 2 * math.pi)
    D.fill_outline(ctx, D.WHITE, 3, outline=D.shade(D.RED, 0.8))
    k = r * 0.45
    ctx.move_to(x - k, y - k)
    ctx.line_to(x + k, y + k)
    ctx.move_to(x + k, y - k)
    ctx.line_to(x - k, y + k)
    ctx.set_line_width(r * 0.3)
    ctx.set_source_rgba(*D.rgb(D.RED))
    ctx.stroke()


def _new(tone):
    surf, ctx = D.canvas(*PREVIEW)
    card(ctx, tone)
    return surf, ctx


def hair_mummy(path, n):
    v = V.MUMMY_HAIR[n]
    surf, ctx = _new(CARD_TONES["hair_mummy"])
    w, h = PREVIEW
    P.wig(ctx, w / 2 - 2, h / 2 + 4, 150, v["color"], MUMMY_WIG[n])
    D.save(surf, path)


def hair_baby(path, n):
    v = V.BABY_HAIR[n]
    surf, ctx = _new(CARD_TONES["hair_baby"])
    w, h = PREVIEW
    P.wig(ctx, w / 2 - 2, h / 2 + 6, 120, v["color"], BABY_WIG[n], accent=v.get("accent"), baby=True)
    D.save(surf, path)


def dress_mummy(path, n):
    v = V.MUMMY_DRESSES[n]
    surf, ctx = _new(CARD_TONES["dress_mummy"])
    w, h = PREVIEW
    top = 14
    P.hanger(ctx, w / 2 - 2, top, 66)
    s = 128 if v["length"] == "floor" else 108
    P.dress(ctx, w / 2 - 2, top + 20, s, v["color"], v["trim"], style=n - 1, sleeves=v["sleeves"],
            width=0.95 if v["length"] == "floor" else 1.0)
    D.save(surf, path)


def dress_baby(path, n):
    v = V.BABY_DRESSES[n]
    surf, ctx = _new(CARD_TONES["dress_baby"])
    w, h = PREVIEW
    top = 34
    P.hanger(ctx, w / 2 - 2, top, 56)
    P.baby_dress(ctx, w / 2 - 2, top + 22, 98, v["color"], v["trim"], v["pattern"])
    D.save(surf, path)


def necklace(path, n):
    surf, ctx = _new(CARD_TONES["necklace"])
    w, h = PREVIEW
    cx = w / 2 - 2
    if n == V.NONE_VALUE:
        P.necklace(ctx, cx, 76, 92, None, None, None)
        take_off_badge(ctx, w - 24, 24)
    else:
        v = V.NECKLACES[n]
        P.necklace(ctx, cx, 76, 92, v["chain"], v["motif"], v["color"])
        # the baby's matching face design, as a little sticker below
        ctx.arc(cx, 146, 20, 0, 2 * math.pi)
        D.fill_outline(ctx, S.SKIN_BABY, 2.5)
        P.pendant(ctx, v["motif"], cx, 146, 24, v["color"])
    D.save(surf, path)


def cloth(path, n):
    surf, ctx = _new(CARD_TONES["cloth"])
    w, h = PREVIEW
    cx = w / 2 - 2
    P.hanger(ctx, cx, 26, 70)
    if n == V.NONE_VALUE:
        take_off_badge(ctx, w - 24, 24)
        D.sparkle(ctx, cx, 110, 18, D.WHITE, 0.9)
    else:
        v = V.OVER_GARMENTS[n]
        P.over_garment(ctx, cx, 46, 108, v["color"], v["trim"], v["kind"])
    D.save(surf, path)


# ---------------------------------------------------------------- scene pieces

def plate(path):
    """A wardrobe shelf board fixed to the left wall (mirrored on the right)."""
    w, h = PLATE
    surf, ctx = D.canvas(w, h)
    wood = (232, 186, 140)
    ctx.move_to(0, 34)
    ctx.line_to(40, 34)
    ctx.curve_to(28, 42, 10, 54, 0, 66)
    ctx.close_path()
    D.fill_outline(ctx, D.shade(wood, 0.9))
    D.rounded_rect(ctx, -6, 14, w - 2, 14, 7)
    D.fill_outline(ctx, D.tint(wood, 0.35))
    D.rounded_rect(ctx, -6, 24, w - 2, 16, 7)
    D.fill_outline(ctx, wood)
    D.highlight(ctx, w * 0.45, 19, w * 0.3, 3.5, 0.6)
    for k in range(3):
        ctx.arc(30 + k * 46, 32, 4, 0, 2 * math.pi)
        D.fill_outline(ctx, D.BUTTER, 2)
    D.save(surf, path)


def background(path):
    """A bright boutique: striped wall, an arched window with curtains in the
    middle, wardrobe panels at the sides behind the shelves, a round rug on
    the floor where the characters stand."""
    w, h = BACKGROUND
    surf, ctx = D.canvas(w, h)
    D.vgradient(ctx, 0, 0, w, h * 0.78, (214, 236, 255), (232, 244, 255))
    for i in range(0, w, 48):
        ctx.rectangle(i, 0, 24, h * 0.78)
        ctx.set_source_rgba(1, 1, 1, 0.3)
        ctx.fill()
    # arched window
    wx, wy, ww, wh = 300, 70, 420, 420
    ctx.move_to(wx, wy + wh)
    ctx.line_to(wx, wy + ww / 2)
    ctx.arc(wx + ww / 2, wy + ww / 2, ww / 2, math.pi, 2 * math.pi)
    ctx.line_to(wx + ww, wy + wh)
    ctx.close_path()
    D.fill_outline(ctx, (255, 250, 240), 5)
    ctx.move_to(wx + 18, wy + wh - 16)
    ctx.line_to(wx + 18, wy + ww / 2)
    ctx.arc(wx + ww / 2, wy + ww / 2, ww / 2 - 18, math.pi, 2 * math.pi)
    ctx.line_to(wx + ww - 18, wy + wh - 16)
    ctx.close_path()
    g = cairo.LinearGradient(0, wy, 0, wy + wh)
    g.add_color_stop_rgb(0, 0.62, 0.84, 1.0)
    g.add_color_stop_rgb(1, 0.86, 0.95, 1.0)
    ctx.set_source(g)
    ctx.fill()
    for cx, cy, s in ((420, 190, 30), (600, 250, 24)):
        for dx, dy, r in ((-0.9, 0.15, 0.55), (-0.35, -0.2, 0.7), (0.35, -0.1, 0.62), (0.9, 0.18, 0.5)):
            ctx.arc(cx + dx * s, cy + dy * s, r * s, 0, 2 * math.pi)
            ctx.new_sub_path()
        ctx.set_source_rgba(1, 1, 1, 0.9)
        ctx.fill()
    ctx.rectangle(wx + ww / 2 - 5, wy + 18, 10, wh - 34)
    ctx.rectangle(wx + 18, wy + wh * 0.55, ww - 36, 10)
    ctx.set_source_rgba(*D.rgb((255, 250, 240)))
    ctx.fill()
    # curtains
    for side in (0, 1):
        x = wx - 40 if side == 0 else wx + ww + 40
        d = 1 if side == 0 else -1
        ctx.move_to(x, wy - 20)
        ctx.curve_to(x + d * 110, wy + 80, x + d * 60, wy + 280, x + d * 30, wy + 300)
        ctx.curve_to(x + d * 70, wy + 360, x + d * 80, wy + 440, x + d * 60, wy + wh + 40)
        ctx.line_to(x - d * 10, wy + wh + 40)
        ctx.line_to(x - d * 10, wy - 20)
        ctx.close_path()
        D.fill_outline(ctx, D.tint(D.PINK, 0.2), 4)
    D.rounded_rect(ctx, wx - 70, wy - 34, ww + 140, 20, 10)
    D.fill_outline(ctx, (250, 206, 120), 3)
    # wardrobe panels behind the shelves
    for x in (-20, w - 170):
        D.rounded_rect(ctx, x, 30, 190, h * 0.78 - 10, 26)
        D.fill_outline(ctx, (250, 228, 238), 4)
        D.rounded_rect(ctx, x + 22, 52, 146, h * 0.78 - 56, 18)
        ctx.set_line_width(3)
        ctx.set_source_rgba(*D.rgb((232, 196, 214)))
        ctx.stroke()
    # floor with a round rug
    D.vgradient(ctx, 0, h * 0.78, w, h * 0.22, (246, 214, 196), (232, 192, 172))
    ctx.rectangle(0, h * 0.78, w, 5)
    ctx.set_source_rgba(*D.rgb((220, 176, 156)))
    ctx.fill()
    D.ellipse(ctx, 470, h * 0.9, 330, 56)
    D.fill_outline(ctx, D.tint(D.LILAC, 0.5), 4)
    D.ellipse(ctx, 470, h * 0.9, 280, 42)
    ctx.set_line_width(4)
    ctx.set_source_rgba(1, 1, 1, 0.65)
    ctx.stroke()
    rng = random.Random(8)
    for _ in range(12):
        D.sparkle(ctx, rng.uniform(200, 820), rng.uniform(40, 520), rng.uniform(6, 12), D.WHITE, 0.85)
    D.save(surf, path)


PICTURES = {
    "phase3_i-pad_bg.png": background,
    "ph3_panel.png": plate,
}
for _n in range(1, 6):
    PICTURES[f"ph3_hair_mummy_{_n}.png"] = (lambda n: (lambda p: hair_mummy(p, n)))(_n)
    PICTURES[f"ph3_hair_{_n}.png"] = (lambda n: (lambda p: hair_baby(p, n)))(_n)
    PICTURES[f"ph3_dress_mummy_{_n}.png"] = (lambda n: (lambda p: dress_mummy(p, n)))(_n)
    PICTURES[f"ph3_dress_{_n}.png"] = (lambda n: (lambda p: dress_baby(p, n)))(_n)
for _n in range(1, 7):
    PICTURES[f"ph3_nakelace_{_n}.png"] = (lambda n: (lambda p: necklace(p, n)))(_n)
    PICTURES[f"ph3_cloth_{_n}.png"] = (lambda n: (lambda p: cloth(p, n)))(_n)
