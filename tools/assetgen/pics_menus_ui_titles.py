"""Title pictures of the main screen, "Dazzle Duo" in eleven languages.

Text is shaped by PIL with libraqm (right-to-left Arabic, Devanagari
conjuncts, CJK), drawn in the title pink (255, 0, 127) with a white rim and a
deep pink edge, on a canvas of the size of the title area of the main screen.

The faces are those of the title label that shows the other languages: its
font "GROBOLD" (Cherry Bomb One) where that has the letters (Latin, kana),
and Noto Sans, the family of the label's fallbacks, for the other scripts.
"""
from __future__ import annotations


import numpy as np
from PIL import Image, ImageDraw, ImageFont

import fonts_lang
import pics_menus_ui_draw as D
import style as S

# Centred at (310, 560), the canvas is the part of the stage the title may
# take: right of the left curtain (x 80), under the valance (y 688) and well
# above the play button (top 387 at the height of its pulse): x 80..540,
# y 432..688.
W, H = 460, 256
MARGIN = 10

NOTO = "/usr/share/fonts/truetype/noto/"
CJK = "/usr/share/fonts/opentype/noto/NotoSansCJK-Bold.ttc"
GROBOLD = fonts_lang.GAME_FONTS["GROBOLD.ttf"][0]

# picture -> (lines, font file, font index in a collection, raqm language, direction)
TITLES = {
    "title.png": (["Dazzle", "Duo"], GROBOLD, 0, "en", "ltr"),
    "German.png": (["Glitzer-", "Duo"], GROBOLD, 0, "de", "ltr"),
    "Spanish.png": (["Dúo", "Deslumbrante"], GROBOLD, 0, "es", "ltr"),
    "French.png": (["Duo", "Éblouissant"], GROBOLD, 0, "fr", "ltr"),
    "Dutch.png": (["Stralend", "Duo"], GROBOLD, 0, "nl", "ltr"),
    "Russian.png": (["Блестящий", "дуэт"], NOTO + "NotoSans-Bold.ttf", 0, "ru", "ltr"),
    "Arabic.png": (["الثنائي", "المتألق"], NOTO + "NotoSansArabic-Bold.ttf", 0, "ar", "rtl"),
    "Hindi.png": (["चमकती", "जोड़ी"], NOTO + "NotoSansDevanagari-Bold.ttf", 0, "hi", "ltr"),
    "Japanese.png": (["キラキラ", "デュオ"], GROBOLD, 0, "ja", "ltr"),
    "Korean.png": (["반짝반짝", "듀오"], CJK, 1, "ko", "ltr"),
    "Chinese(simplified).png": (["闪耀", "二人组"], CJK, 2, "zh-Hans", "ltr"),
}

SS = 2   # drawn at twice the size, then reduced, for smooth edges


def _font(path, index, size):
    return ImageFont.truetype(path, size, index=index, layout_engine=ImageFont.Layout.RAQM)


def _line_boxes(lines, font, stroke, lang, direction):
    img = Image.new("L", (8, 8))
    dr = ImageDraw.Draw(img)
    out = []
    for ln in lines:
        out.append(dr.textbbox((0, 0), ln, font=font, stroke_width=stroke, language=lang,
                               direction=direction, anchor="ls"))
    return out


def _fit_width(line, path, index, lang, direction, w, start):
    size = start
    while size > 10:
        font = _font(path, index, size)
        stroke = max(2, int(size * 0.11))
        box = _line_boxes([line], font, stroke, lang, direction)[0]
        if box[2] - box[0] <= w:
            return size
        size = int(size * 0.96)
    raise RuntimeError("title line does not fit")


def _layout(lines, path, index, lang, direction, w, h):
    """Each line as large as the width allows (a short line at most 1.3 times
    the size of the longest), then all shrunk together until the block fits
    the height.  Returns per line: font, stroke, box; and the line gap and
    the block's height."""
    sizes = [_fit_width(ln, path, index, lang, direction, w, 220 * SS) for ln in lines]
    cap = int(min(sizes) * 1.3)
    sizes = [min(sz, cap) for sz in sizes]
    k = 1.0
    while k > 0.1:
        fonts, strokes, boxes = [], [], []
        for ln, sz in zip(lines, sizes):
            size = max(10, int(sz * k))
            font = _font(path, index, size)
            stroke = max(2, int(size * 0.11))
            fonts.append(font)
            strokes.append(stroke)
            boxes.append(_line_boxes([ln], font, stroke, lang, direction)[0])
        gap = -int(min(sizes) * k * 0.08)
        total = sum(bx[3] - bx[1] for bx in boxes) + gap * (len(lines) - 1)
        if total <= h:
            return fonts, strokes, boxes, gap, total
        k *= 0.96
    raise RuntimeError("title does not fit")


def render(lines, path, index, lang, direction, w=W, h=H, fill=S.TITLE_PINK):
    cw, ch = w * SS, h * SS
    inner_w, inner_h = cw - 2 * MARGIN * SS, ch - 2 * MARGIN * SS - 10 * SS
    fonts, strokes, boxes, gap, total = _layout(lines, path, index, lang, direction, inner_w, inner_h)
    edge = D.shade(fill, 0.55)
    rim = (255, 255, 255)

    layers = {k: Image.new("L", (cw, ch), 0) for k in ("shadow", "edge", "rim", "fill")}
    draws = {k: ImageDraw.Draw(v) for k, v in layers.items()}
    y = (ch - total) / 2.0 - 4 * SS
    for ln, font, stroke, b in zip(lines, fonts, strokes, boxes):
        a, d = -b[1], b[3]
        base = y + a
        x = (cw - (b[2] - b[0])) / 2.0 - b[0]
        kw = dict(font=font, language=lang, direction=direction, anchor="ls")
        draws["shadow"].text((x, base + 7 * SS), ln, fill=255, stroke_width=stroke + 2 * SS, stroke_fill=255, **kw)
        draws["edge"].text((x, base), ln, fill=255, stroke_width=stroke + 2 * SS, stroke_fill=255, **kw)
        draws["rim"].text((x, base), ln, fill=255, stroke_width=max(1, int(stroke * 0.55)), stroke_fill=255, **kw)
        draws["fill"].text((x, base), ln, fill=255, **kw)
        y += a + d + gap

    out = np.zeros((ch, cw, 4), dtype=np.float32)

    def over(mask, colour, alpha=1.0, gradient=None):
        m = np.asarray(mask, dtype=np.float32)[..., None] / 255.0 * alpha
        col = np.empty((ch, cw, 3), dtype=np.float32)
        if gradient is None:
            col[...] = colour
        else:
            top, bottom = gradient
            t = np.linspace(0, 1, ch, dtype=np.float32)[:, None, None]
            col[...] = np.asarray(top, np.float32) * (1 - t) + np.asarray(bottom, np.float32) * t
        a0 = out[..., 3:4]
        a1 = m + a0 * (1 - m)
        safe = np.where(a1 > 0, a1, 1)
        out[..., :3] = (col * m + out[..., :3] * a0 * (1 - m)) / safe
        out[..., 3:4] = a1

    over(layers["shadow"], D.shade(fill, 0.45), 0.35)
    over(layers["edge"], edge)
    over(layers["rim"], rim)
    over(layers["fill"], None, gradient=(D.tint(fill, 0.45), fill))
    img = np.clip(out * np.array([1, 1, 1, 255], np.float32) + np.array([0, 0, 0, 0.5]), 0, 255)
    rgba = Image.fromarray(img.astype(np.uint8), "RGBA")
    # reduce with straight alpha handled by premultiplying first
    pm = np.asarray(rgba, np.float32)
    pm[..., :3] *= pm[..., 3:4] / 255.0
    small = np.stack([np.asarray(Image.fromarray(pm[..., i].astype(np.float32), "F").resize((w, h), Image.LANCZOS))
                      for i in range(4)], axis=-1)
    a = np.clip(small[..., 3:4], 0, 255)
    safe = np.where(a > 0, a, 1)
    colour = np.where(a > 0.5, np.clip(small[..., :3] * 255.0 / safe, 0, 255), 0)
    res = np.concatenate([colour, a], axis=-1)
    return np.clip(res + 0.5, 0, 255).astype(np.uint8)


def _sparkles(rgba, seed):
    """Adds a few white twinkles around the lettering."""
    surf = S.rgba_to_surface(rgba)
    import cairo
    ctx = cairo.Context(surf)
    # inside the canvas with their rims
    spots = [(0.05, 0.2, 13), (0.95, 0.2, 11), (0.93, 0.84, 14), (0.06, 0.84, 10), (0.5, 0.07, 9)]
    for i, (fx, fy, r) in enumerate(spots):
        x, y = fx * W, fy * H
        D.sparkle(ctx, x, y, r + 3, D.shade(S.TITLE_PINK, 0.7), 0.6)
        D.sparkle(ctx, x, y, r, D.WHITE, 1.0)
    return surf


def draw_title(path, key):
    lines, font, index, lang, direction = TITLES[key]
    rgba = render(lines, font, index, lang, direction)
    surf = _sparkles(rgba, hash(key) & 0xFF)
    S.save_png(surf, path)


PICTURES = {name: (lambda k: (lambda p: draw_title(p, k)))(name) for name in TITLES}
