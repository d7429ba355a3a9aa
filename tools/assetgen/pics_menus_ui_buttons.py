"""Buttons and small controls: main screen, activity selection, settings
panel, hint pointer, language popup and the dress-up's done button."""
from __future__ import annotations

import math

import cairo

import pics_menus_ui_draw as D

# Canvas sizes (w, h) in points; see docs/sizes-menus-ui.md for the reasons.
SIZES = {
    "play.png": (228, 194),
    "sound-on2.png": (132, 112),
    "sound-off2.png": (132, 112),
    "vocal-on2.png": (116, 100),
    "vocal-off2.png": (116, 100),
    "mulity.png": (116, 100),
    "home.png": (110, 96),
    "next.png": (112, 98),
    "previous.png": (112, 98),
    "btn_setting.png": (94, 94),
    "btn_menu.png": (94, 94),
    "btn_sound_on.png": (94, 94),
    "btn_sound_off.png": (94, 94),
    "btn_micon.png": (94, 94),
    "btn_micof.png": (94, 94),
    "btn_share.png": (94, 94),
    "btn_done.png": (90, 90),
    "PopUp_Close.png": (110, 96),
    "Indication_Hand.png": (124, 112),
    "Indication2.png": (150, 150),
    "RoundBox.png": (580, 92),
    "LanguageChosen.png": (56, 56),
    "scrollbar_vertical.png": (11, 11),
    "scrollbar_horizontal.png": (11, 11),
}


def _button(path, colour, icon, squeeze=1.0, off=False, icon_scale=1.0):
    w, h = SIZES[path.name]
    surf, ctx = D.canvas(w, h)
    body = D.mix(colour, D.GREY, 0.55) if off else colour
    s = D.round_button(ctx, w, h, body, squeeze) * icon_scale
    icon(ctx, s, body)
    if off:
        D.slash(ctx, s)
    D.end_button(ctx)
    D.save(surf, path)


def play(path):
    _button(path, D.HOT_PINK, D.icon_play, D.SQUEEZE, icon_scale=1.05)


def sound_on2(path):
    _button(path, D.SKY, D.icon_note, D.SQUEEZE)


def sound_off2(path):
    _button(path, D.SKY, D.icon_note, D.SQUEEZE, off=True)


def vocal_on2(path):
    _button(path, D.LILAC, D.icon_mic, D.SQUEEZE)


def vocal_off2(path):
    _button(path, D.LILAC, D.icon_mic, D.SQUEEZE, off=True)


def mulity(path):
    _button(path, D.MINT, D.icon_globe, D.SQUEEZE, icon_scale=1.1)


def home(path):
    # shown at scale (1.0, 1.15): drawn 1.15 times wider than tall
    _button(path, D.CORAL, D.icon_house, 1.0 / 1.15)


def _arrow(path, direction):
    _button(path, D.BUTTER, lambda c, s, col: D.icon_arrow(c, s, col, direction), 1.0 / 1.15,
            icon_scale=1.05)


def next_arrow(path):
    _arrow(path, 1)


def previous_arrow(path):
    _arrow(path, -1)


def btn_setting(path):
    _button(path, D.LILAC, D.icon_gear, D.SQUEEZE, icon_scale=1.08)


def btn_menu(path):
    _button(path, D.CORAL, D.icon_house, D.SQUEEZE)


def btn_sound_on(path):
    _button(path, D.SKY, D.icon_note, D.SQUEEZE)


def btn_sound_off(path):
    _button(path, D.SKY, D.icon_note, D.SQUEEZE, off=True)


def btn_micon(path):
    _button(path, D.PINK, D.icon_mic, D.SQUEEZE)


def btn_micof(path):
    _button(path, D.PINK, D.icon_mic, D.SQUEEZE, off=True)


def btn_share(path):
    _button(path, D.MINT, D.icon_share, D.SQUEEZE)


def btn_done(path):
    _button(path, D.GREEN, D.icon_check, 1.0, icon_scale=1.05)


def language_chosen(path):
    """The tick at the end of the language list's row for the language in use."""
    _button(path, D.GREEN, D.icon_check, 1.0, icon_scale=1.05)


def popup_close(path):
    def cross(ctx, s, colour):
        ctx.new_path()
        k = 0.24 * s
        ctx.move_to(-k, -k)
        ctx.line_to(k, k)
        ctx.move_to(k, -k)
        ctx.line_to(-k, k)
        D.icon_stroke(ctx, colour, 0.14 * s)

    _button(path, D.CORAL, cross, D.SQUEEZE)


def indication_hand(path):
    """A cartoon hand pointing left; its fingertip sits 50 points left of the
    picture's centre, on the point a sliding hint follows."""
    w, h = SIZES[path.name]
    surf, ctx = D.canvas(w, h)
    skin = (255, 214, 186)
    line = D.shade(skin, 0.62)
    cy = h / 2.0 + 4
    tip = w / 2.0 - 50.0          # fingertip x

    def hand_path():
        ctx.new_path()
        D.rounded_rect(ctx, tip, cy - 12, 60, 24, 12)           # index finger
        D.rounded_rect(ctx, tip + 40, cy - 20, 56, 58, 22)      # palm and folded fingers
        D.rounded_rect(ctx, tip + 30, cy - 27, 40, 17, 8.5)     # thumb along the finger

    D.soft_shadow(ctx, hand_path, 3, 4, 0.2)
    # outline the union only: a wide stroke first, the fill on top
    hand_path()
    ctx.set_line_width(6.0)
    ctx.set_source_rgba(*D.rgb(line))
    ctx.stroke()
    hand_path()
    ctx.set_source_rgba(*D.rgb(skin))
    ctx.fill()
    ctx.move_to(tip + 40, cy - 10)                           # crease between thumb and finger
    ctx.line_to(tip + 62, cy - 10)
    ctx.set_line_width(2.0)
    ctx.set_source_rgba(*D.rgb(line))
    ctx.stroke()
    ctx.set_line_width(2.5)
    for i in range(3):
        y = cy + 14 + i * 9
        ctx.move_to(tip + 50, y)
        ctx.line_to(tip + 72, y)
    ctx.stroke()
    D.rounded_rect(ctx, tip + 4, cy - 7, 11, 10, 5)          # nail
    ctx.set_source_rgba(*D.rgb(D.tint(skin, 0.6)))
    ctx.fill()
    D.rounded_rect(ctx, tip + 92, cy - 24, 18, 64, 8)        # sleeve cuff
    D.fill_outline(ctx, D.PINK)
    D.highlight(ctx, tip + 28, cy - 5, 18, 4, 0.55)
    D.save(surf, path)


def indication_circle(path):
    """A glowing ring that pulses around a spot."""
    w, h = SIZES[path.name]
    surf, ctx = D.canvas(w, h)
    cx, cy = w / 2.0, h / 2.0
    r = w / 2.0 - 10
    g = cairo.RadialGradient(cx, cy, r * 0.55, cx, cy, r + 9)
    g.add_color_stop_rgba(0, 1, 1, 0.7, 0)
    g.add_color_stop_rgba(0.75, 1, 0.95, 0.6, 0.55)
    g.add_color_stop_rgba(1, 1, 0.9, 0.5, 0)
    ctx.set_source(g)
    ctx.arc(cx, cy, r + 9, 0, 2 * math.pi)
    ctx.fill()
    ctx.arc(cx, cy, r - 4, 0, 2 * math.pi)
    ctx.set_line_width(13)
    ctx.set_source_rgba(*D.rgb(D.shade(D.BUTTER, 0.8)))
    ctx.stroke_preserve()
    ctx.set_line_width(8)
    ctx.set_source_rgba(1, 1, 1, 1)
    ctx.stroke()
    for i in range(4):
        a = math.pi / 4 + i * math.pi / 2
        D.sparkle(ctx, cx + (r - 4) * math.cos(a), cy + (r - 4) * math.sin(a), 11, D.WHITE)
    D.save(surf, path)


def round_box(path):
    """A language cell; the game tints it sky blue, so it is white with a
    light grey rim and shading."""
    w, h = SIZES[path.name]
    surf, ctx = D.canvas(w, h)
    D.rounded_rect(ctx, 6, 5, w - 12, h - 10, (h - 10) / 2.0)
    g = cairo.LinearGradient(0, 5, 0, h - 5)
    g.add_color_stop_rgb(0, 1, 1, 1)
    g.add_color_stop_rgb(1, 0.87, 0.87, 0.87)
    ctx.set_source(g)
    ctx.fill_preserve()
    ctx.set_line_width(3)
    ctx.set_source_rgb(0.75, 0.75, 0.75)
    ctx.stroke()
    D.highlight(ctx, w * 0.3, 18, w * 0.22, 7, 0.55)
    D.save(surf, path)


def scrollbar(path):
    """The scroll thumb: cap insets (5, 5, 1, 1), so corners of 5 and a 1-point
    stretchable middle."""
    w, h = SIZES[path.name]
    surf, ctx = D.canvas(w, h)
    D.rounded_rect(ctx, 0.5, 0.5, w - 1, h - 1, 5)
    ctx.set_source_rgba(0.97, 0.97, 0.97, 0.92)
    ctx.fill_preserve()
    ctx.set_line_width(1.0)
    ctx.set_source_rgba(0.62, 0.62, 0.62, 0.9)
    ctx.stroke()
    D.save(surf, path)


PICTURES = {
    "play.png": play,
    "sound-on2.png": sound_on2,
    "sound-off2.png": sound_off2,
    "vocal-on2.png": vocal_on2,
    "vocal-off2.png": vocal_off2,
    "mulity.png": mulity,
    "home.png": home,
    "next.png": next_arrow,
    "previous.png": previous_arrow,
    "btn_setting.png": btn_setting,
    "btn_menu.png": btn_menu,
    "btn_sound_on.png": btn_sound_on,
    "btn_sound_off.png": btn_sound_off,
    "btn_micon.png": btn_micon,
    "btn_micof.png": btn_micof,
    "btn_share.png": btn_share,
    "btn_done.png": btn_done,
    "PopUp_Close.png": popup_close,
    "Indication_Hand.png": indication_hand,
    "Indication2.png": indication_circle,
    "RoundBox.png": round_box,
    "LanguageChosen.png": language_chosen,
    "scrollbar_vertical.png": scrollbar,
    "scrollbar_horizontal.png": scrollbar,
}
