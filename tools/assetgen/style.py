"""Shared look of every picture the generator draws.

Flat vector shapes with soft rounded corners, an outline about 3 px wide in a
darker shade of the shape's own fill (never black), one soft highlight per
shape, warm pastel palette.  All drawing goes through pycairo; pictures are
written with `save_png`, which stores 8-bit RGBA with straight alpha and no
colour profile or time chunk, so that the same code always gives the same
bytes.

Colours are (r, g, b) or (r, g, b, a) tuples with components 0..255.
"""
from __future__ import annotations

import math
import pathlib
import struct
import zlib
from typing import Iterable, Sequence

import cairo
import numpy as np

# --------------------------------------------------------------------------
# Palette
# --------------------------------------------------------------------------
PINK = (255, 154, 196)
PINK_LIGHT = (255, 205, 225)
TITLE_PINK = (255, 0, 127)
LILAC = (196, 160, 232)
LILAC_LIGHT = (228, 210, 246)
MINT = (150, 226, 196)
MINT_LIGHT = (205, 243, 226)
SKY = (140, 200, 250)
SKY_LIGHT = (200, 230, 255)
BUTTER = (255, 228, 130)
BUTTER_LIGHT = (255, 243, 196)
CORAL = (255, 140, 120)
CORAL_LIGHT = (255, 198, 184)
PEACH = (255, 200, 160)
WHITE = (255, 255, 255)
CREAM = (255, 250, 240)
GREY_LIGHT = (226, 226, 232)
GREY = (170, 170, 182)
INK = (92, 62, 78)          # darkest line colour used anywhere (a warm plum, not black)

# Skin: warm and light, the mother slightly darker than the baby.
SKIN_MOTHER = (246, 204, 170)
SKIN_BABY = (255, 224, 198)
CHEEK = (255, 150, 150)

# Hair base colour the game tints strands with at start.
HAIR_START = (236, 188, 147)

PALETTE = {
    "pink": PINK, "pink_light": PINK_LIGHT, "title_pink": TITLE_PINK,
    "lilac": LILAC, "lilac_light": LILAC_LIGHT, "mint": MINT, "mint_light": MINT_LIGHT,
    "sky": SKY, "sky_light": SKY_LIGHT, "butter": BUTTER, "butter_light": BUTTER_LIGHT,
    "coral": CORAL, "coral_light": CORAL_LIGHT, "peach": PEACH, "white": WHITE,
    "cream": CREAM, "grey_light": GREY_LIGHT, "grey": GREY, "ink": INK,
    "skin_mother": SKIN_MOTHER, "skin_baby": SKIN_BABY, "cheek": CHEEK,
    "hair_start": HAIR_START,
}

OUTLINE_WIDTH = 3.0


# --------------------------------------------------------------------------
# Colour helpers
# --------------------------------------------------------------------------
def _clamp(v: float) -> float:
    return 0.0 if v < 0 else 255.0 if v > 255 else v


def darker(c: Sequence[int], amount: float = 0.28) -> tuple:
    """A darker shade of the same hue (used for outlines).

    The shade keeps some of the colour's own saturation, so a white shape gets a
    soft grey outline and a pink shape a deep pink one."""
    r, g, b = c[:3]
    out = tuple(int(round(_clamp(x * (1.0 - amount)))) for x in (r, g, b))
    return out + tuple(c[3:4])


def lighter(c: Sequence[int], amount: float = 0.45) -> tuple:
    r, g, b = c[:3]
    out = tuple(int(round(_clamp(x + (255 - x) * amount))) for x in (r, g, b))
    return out + tuple(c[3:4])


def mix(a: Sequence[int], b: Sequence[int], t: float) -> tuple:
    return tuple(int(round(a[i] + (b[i] - a[i]) * t)) for i in range(3))


def with_alpha(c: Sequence[int], alpha: float) -> tuple:
    return (c[0], c[1], c[2], int(round(_clamp(alpha * 255))))


def set_color(ctx: cairo.Context, c: Sequence[int], alpha: float | None = None) -> None:
    a = (c[3] / 255.0 if len(c) > 3 else 1.0) if alpha is None else alpha
    ctx.set_source_rgba(c[0] / 255.0, c[1] / 255.0, c[2] / 255.0, a)


# --------------------------------------------------------------------------
# Surfaces
# --------------------------------------------------------------------------
def new_surface(w: int, h: int) -> tuple[cairo.ImageSurface, cairo.Context]:
    """A transparent ARGB canvas and a context with round joins and caps."""
    s = cairo.ImageSurface(cairo.FORMAT_ARGB32, int(w), int(h))
    ctx = cairo.Context(s)
    ctx.set_line_join(cairo.LINE_JOIN_ROUND)
    ctx.set_line_cap(cairo.LINE_CAP_ROUND)
    ctx.set_antialias(cairo.ANTIALIAS_GOOD)
    return s, ctx


def surface_to_rgba(surface: cairo.ImageSurface) -> np.ndarray:
    """Straight-alpha RGBA array (h, w, 4) uint8 from a premultiplied cairo surface."""
    surface.flush()
    w, h = surface.get_width(), surface.get_height()
    stride = surface.get_stride()
    buf = np.frombuffer(surface.get_data(), dtype=np.uint8).reshape(h, stride)[:, : w * 4]
    bgra = buf.reshape(h, w, 4).astype(np.uint32)
    a = bgra[..., 3]
    out = np.zeros((h, w, 4), dtype=np.uint8)
    nz = a > 0
    for dst, src in ((0, 2), (1, 1), (2, 0)):
        ch = np.zeros((h, w), dtype=np.uint32)
        ch[nz] = (bgra[..., src][nz] * 255 + a[nz] // 2) // a[nz]
        out[..., dst] = np.minimum(ch, 255).astype(np.uint8)
    out[..., 3] = a.astype(np.uint8)
    return out


def rgba_to_surface(rgba: np.ndarray) -> cairo.ImageSurface:
    """Premultiplied cairo surface from a straight-alpha RGBA array."""
    h, w = rgba.shape[:2]
    s = cairo.ImageSurface(cairo.FORMAT_ARGB32, w, h)
    stride = s.get_stride()
    a = rgba[..., 3].astype(np.uint32)
    pm = np.zeros((h, stride // 4, 4), dtype=np.uint8)
    for dst, src in ((2, 0), (1, 1), (0, 2)):
        pm[:, :w, dst] = ((rgba[..., src].astype(np.uint32) * a + 127) // 255).astype(np.uint8)
    pm[:, :w, 3] = rgba[..., 3]
    s.get_data()[:] = pm.tobytes()
    s.mark_dirty()
    return s


def _png_chunk(tag: bytes, data: bytes) -> bytes:
    return struct.pack(">I", len(data)) + tag + data + struct.pack(">I", zlib.crc32(tag + data) & 0xFFFFFFFF)


def write_png_rgba(rgba: np.ndarray, path: pathlib.Path | str) -> None:
    """Writes an 8-bit RGBA PNG with only IHDR, IDAT and IEND (no profile, no time)."""
    rgba = np.ascontiguousarray(rgba, dtype=np.uint8)
    h, w = rgba.shape[:2]
    raw = np.zeros((h, w * 4 + 1), dtype=np.uint8)
    raw[:, 1:] = rgba.reshape(h, w * 4)
    # Filter type 1 (sub) on every row: small files for flat art, still simple.
    rows = rgba.reshape(h, w * 4).astype(np.int16)
    sub = rows.copy()
    sub[:, 4:] = rows[:, 4:] - rows[:, :-4]
    raw[:, 0] = 1
    raw[:, 1:] = (sub & 0xFF).astype(np.uint8)
    ihdr = struct.pack(">IIBBBBB", w, h, 8, 6, 0, 0, 0)
    data = b"\x89PNG\r\n\x1a\n" + _png_chunk(b"IHDR", ihdr) + \
        _png_chunk(b"IDAT", zlib.compress(raw.tobytes(), 9)) + _png_chunk(b"IEND", b"")
    pathlib.Path(path).write_bytes(data)


def save_png(surface: cairo.ImageSurface, path: pathlib.Path | str) -> None:
    """Saves a cairo surface as 8-bit RGBA PNG with straight (un-premultiplied) alpha."""
    write_png_rgba(surface_to_rgba(surface), path)


# --------------------------------------------------------------------------
# Paths
# --------------------------------------------------------------------------
def rounded_rect_path(ctx: cairo.Context, x: float, y: float, w: float, h: float, r: float) -> None:
    r = max(0.0, min(r, w / 2.0, h / 2.0))
    ctx.new_sub_path()
    ctx.arc(x + w - r, y + r, r, -math.pi / 2, 0)
    ctx.arc(x + w - r, y + h - r, r, 0, math.pi / 2)
    ctx.arc(x + r, y + h - r, r, math.pi / 2, math.pi)
    ctx.arc(x + r, y + r, r, math.pi, 3 * math.pi / 2)
    ctx.close_path()


def ellipse_path(ctx: cairo.Context, cx: float, cy: float, rx: float, ry: float, angle: float = 0.0) -> None:
    ctx.save()
    ctx.translate(cx, cy)
    if angle:
        ctx.rotate(angle)
    ctx.scale(max(rx, 1e-3), max(ry, 1e-3))
    ctx.new_sub_path()
    ctx.arc(0, 0, 1, 0, 2 * math.pi)
    ctx.close_path()
    ctx.restore()


def smooth_path(ctx: cairo.Context, pts: Sequence[tuple[float, float]], closed: bool = True,
                tension: float = 1.0) -> None:
    """Catmull-Rom spline through the points, as cubic Béziers (soft blobs and curves)."""
    n = len(pts)
    if n < 2:
        return
    ctx.move_to(*pts[0])
    count = n if closed else n - 1
    for i in range(count):
        p0 = pts[(i - 1) % n] if closed or i > 0 else pts[0]
        p1 = pts[i]
        p2 = pts[(i + 1) % n]
        p3 = pts[(i + 2) % n] if closed or i + 2 < n else pts[-1]
        t = tension / 6.0
        c1 = (p1[0] + (p2[0] - p0[0]) * t, p1[1] + (p2[1] - p0[1]) * t)
        c2 = (p2[0] - (p3[0] - p1[0]) * t, p2[1] - (p3[1] - p1[1]) * t)
        ctx.curve_to(c1[0], c1[1], c2[0], c2[1], p2[0], p2[1])
    if closed:
        ctx.close_path()


def blob_path(ctx: cairo.Context, cx: float, cy: float, rx: float, ry: float,
              wobble: Sequence[float] = (0, 0.06, -0.04, 0.05, -0.03, 0.04), phase: float = 0.0) -> None:
    """A soft, slightly irregular round shape (clouds, foam, hair puffs)."""
    n = 18
    pts = []
    for i in range(n):
        a = phase + 2 * math.pi * i / n
        k = 1.0 + sum(w * math.cos((j + 2) * a + j) for j, w in enumerate(wobble))
        pts.append((cx + rx * k * math.cos(a), cy + ry * k * math.sin(a)))
    smooth_path(ctx, pts, closed=True)


# --------------------------------------------------------------------------
# Fill + outline + highlight
# --------------------------------------------------------------------------
def fill_outline(ctx: cairo.Context, fill: Sequence[int] | None, outline: Sequence[int] | None = "auto",
                 width: float = OUTLINE_WIDTH, preserve: bool = False) -> None:
    """Fills the current path and strokes it in a darker shade of the fill.

    outline="auto" picks darker(fill); None draws no outline."""
    if fill is not None:
        set_color(ctx, fill)
        ctx.fill_preserve()
    if outline == "auto":
        outline = darker(fill) if fill is not None else INK
    if outline is not None and width > 0:
        set_color(ctx, outline)
        ctx.set_line_width(width)
        ctx.stroke_preserve()
    if not preserve:
        ctx.new_path()


def shape(ctx: cairo.Context, path_fn, fill: Sequence[int], outline="auto", width: float = OUTLINE_WIDTH,
          highlight: tuple | None = None) -> None:
    """Draws path_fn(ctx) filled and outlined; optional highlight=(cx, cy, rx, ry) ellipse
    clipped to the shape."""
    path_fn(ctx)
    fill_outline(ctx, fill, outline, width, preserve=bool(highlight))
    if highlight:
        ctx.save()
        ctx.clip()
        soft_highlight(ctx, *highlight)
        ctx.restore()
        ctx.new_path()


def soft_highlight(ctx: cairo.Context, cx: float, cy: float, rx: float, ry: float,
                   strength: float = 0.55, color: Sequence[int] = WHITE) -> None:
    """One soft white sheen: a radial gradient ellipse fading to transparent."""
    ctx.save()
    ctx.translate(cx, cy)
    ctx.scale(max(rx, 1e-3), max(ry, 1e-3))
    g = cairo.RadialGradient(0, 0, 0, 0, 0, 1)
    r, gg, b = (v / 255.0 for v in color[:3])
    g.add_color_stop_rgba(0.0, r, gg, b, strength)
    g.add_color_stop_rgba(0.6, r, gg, b, strength * 0.45)
    g.add_color_stop_rgba(1.0, r, gg, b, 0.0)
    ctx.set_source(g)
    ctx.arc(0, 0, 1, 0, 2 * math.pi)
    ctx.fill()
    ctx.restore()


def catch_light(ctx: cairo.Context, cx: float, cy: float, r: float) -> None:
    """The white sparkle in an eye: one big dot and a small one."""
    set_color(ctx, WHITE)
    ctx.arc(cx, cy, r, 0, 2 * math.pi)
    ctx.fill()
    ctx.arc(cx + r * 1.35, cy + r * 1.25, r * 0.45, 0, 2 * math.pi)
    ctx.fill()


def rounded_rect(ctx, x, y, w, h, r, fill, outline="auto", width=OUTLINE_WIDTH, highlight=True):
    hl = (x + w * 0.35, y + h * 0.28, w * 0.32, h * 0.18) if highlight else None
    shape(ctx, lambda c: rounded_rect_path(c, x, y, w, h, r), fill, outline, width, hl)


def ellipse(ctx, cx, cy, rx, ry, fill, outline="auto", width=OUTLINE_WIDTH, highlight=True, angle=0.0):
    hl = (cx - rx * 0.3, cy - ry * 0.38, rx * 0.45, ry * 0.3) if highlight else None
    shape(ctx, lambda c: ellipse_path(c, cx, cy, rx, ry, angle), fill, outline, width, hl)


def blob(ctx, cx, cy, rx, ry, fill, outline="auto", width=OUTLINE_WIDTH, highlight=True, phase=0.0,
         wobble=(0, 0.06, -0.04, 0.05, -0.03, 0.04)):
    hl = (cx - rx * 0.3, cy - ry * 0.38, rx * 0.45, ry * 0.3) if highlight else None
    shape(ctx, lambda c: blob_path(c, cx, cy, rx, ry, wobble, phase), fill, outline, width, hl)


def star_path(ctx: cairo.Context, cx: float, cy: float, r_out: float, r_in: float, points: int = 5,
              rotation: float = -math.pi / 2, roundness: float = 0.35) -> None:
    """A star with softened tips."""
    pts = []
    for i in range(points * 2):
        r = r_out if i % 2 == 0 else r_in
        a = rotation + math.pi * i / points
        pts.append((cx + r * math.cos(a), cy + r * math.sin(a)))
    if roundness <= 0:
        ctx.move_to(*pts[0])
        for p in pts[1:]:
            ctx.line_to(*p)
        ctx.close_path()
    else:
        smooth_path(ctx, pts, closed=True, tension=roundness)


def heart_path(ctx: cairo.Context, cx: float, cy: float, size: float) -> None:
    s = size / 2.0
    ctx.move_to(cx, cy + s * 0.95)
    ctx.curve_to(cx - s * 1.4, cy + s * 0.1, cx - s * 0.9, cy - s * 1.05, cx, cy - s * 0.45)
    ctx.curve_to(cx + s * 0.9, cy - s * 1.05, cx + s * 1.4, cy + s * 0.1, cx, cy + s * 0.95)
    ctx.close_path()


def flower_path(ctx: cairo.Context, cx: float, cy: float, r: float, petals: int = 5, rotation: float = 0.0) -> None:
    for i in range(petals):
        a = rotation + 2 * math.pi * i / petals
        ellipse_path(ctx, cx + math.cos(a) * r * 0.55, cy + math.sin(a) * r * 0.55, r * 0.48, r * 0.36, a)


def polygon_path(ctx: cairo.Context, pts: Iterable[tuple[float, float]]) -> None:
    pts = list(pts)
    ctx.move_to(*pts[0])
    for p in pts[1:]:
        ctx.line_to(*p)
    ctx.close_path()


def vertical_gradient(ctx: cairo.Context, x: float, y0: float, y1: float, top: Sequence[int],
                      bottom: Sequence[int]) -> cairo.LinearGradient:
    g = cairo.LinearGradient(x, y0, x, y1)
    g.add_color_stop_rgb(0, *(v / 255.0 for v in top[:3]))
    g.add_color_stop_rgb(1, *(v / 255.0 for v in bottom[:3]))
    return g


def tight_box(surface: cairo.ImageSurface, threshold: int = 0) -> tuple[int, int, int, int] | None:
    """Bounding box (x0, y0, x1, y1) of the pixels whose alpha exceeds threshold."""
    a = surface_to_rgba(surface)[..., 3]
    ys, xs = np.nonzero(a > threshold)
    if len(xs) == 0:
        return None
    return int(xs.min()), int(ys.min()), int(xs.max()) + 1, int(ys.max()) + 1
