"""Drawing the mother and the baby, part by part.

All functions draw in eye units (see pics_characters_rig): the caller has put
the context into the rig's head frame or upright frame.  `rig.px` is one
scene point, used for line widths so outlines stay about 3 points wide at
every scale.
"""
from __future__ import annotations

import math
import random

import cairo

import style
import variants as V

S = style


# ------------------------------------------------------------- geometry ---
class Geo:
    """Face and body proportions of one character, in eye units."""

    def __init__(self, **kw):
        self.__dict__.update(kw)


MOTHER = Geo(kind="mother", head_c=(0.0, 0.3), head_rx=2.12, top=2.75, chin=-2.3, taper=0.2,
             eye_rx=0.66, eye_ry=0.52, iris=0.42, skin=S.SKIN_MOTHER, lips=V.LIPS[1]["color"],
             mouth_w=0.62, brow_in=0.45, brow_out=1.55, brow_w=0.14, brow_y=0.95, nose=(0.02, -0.85))
BABY = Geo(kind="baby", head_c=(-0.42, 0.62), head_rx=2.85, top=3.3, chin=-2.05, taper=0.12,
           eye_rx=0.66, eye_ry=0.6, iris=0.44, skin=S.SKIN_BABY, lips=(240, 120, 140),
           mouth_w=0.42, brow_in=0.5, brow_out=1.35, brow_w=0.16, brow_y=0.98, nose=(0.12, -0.72))

SKIN_LINE = {"mother": S.darker(S.SKIN_MOTHER, 0.3), "baby": S.darker(S.SKIN_BABY, 0.3)}
LID_LINE = (92, 56, 52)


def eye_centre(g, side):
    return (float(side), 0.0)


# ------------------------------------------------------------- helpers ----
def lw(rig, n=3.0):
    return n * rig.px


def fo(ctx, rig, fill, width=3.0, outline="auto"):
    S.fill_outline(ctx, fill, outline, lw(rig, width))


def sheen(ctx, cx, cy, rx, ry, strength=0.45):
    S.soft_highlight(ctx, cx, cy, rx, ry, strength)


def stroke(ctx, color, width, alpha=None):
    S.set_color(ctx, color, alpha)
    ctx.set_line_width(width)
    ctx.stroke()


def limb(ctx, rig, pts, width, color):
    """A rounded tube along pts with an outline in a darker shade."""
    S.smooth_path(ctx, pts, closed=False)
    path = ctx.copy_path()
    S.set_color(ctx, S.darker(color, 0.25))
    ctx.set_line_width(width + lw(rig, 5))
    ctx.stroke()
    ctx.append_path(path)
    S.set_color(ctx, color)
    ctx.set_line_width(width)
    ctx.stroke()


def head_path(ctx, g, grow=0.0):
    cx, cy = g.head_c
    rx = g.head_rx + grow
    n = 72
    pts = []
    for i in range(n):
        a = 2 * math.pi * i / n
        c, sn = math.cos(a), math.sin(a)
        if sn >= 0:
            y = cy + (g.top + grow - cy) * sn
            x = cx + rx * c
        else:
            y = cy + (cy - g.chin + grow) * sn
            x = cx + rx * c * (1.0 - g.taper * sn * sn)
        pts.append((x, y))
    ctx.move_to(*pts[0])
    for p in pts[1:]:
        ctx.line_to(*p)
    ctx.close_path()


def eye_path(ctx, g, side, grow=0.0):
    ex, ey = eye_centre(g, side)
    rx, ry = g.eye_rx + grow, g.eye_ry + grow
    n = 40
    ctx.new_sub_path()
    for i in range(n):
        a = 2 * math.pi * i / n
        c, sn = math.cos(a), math.sin(a)
        yy = ey + ry * sn * (1.0 if sn > 0 else 0.86)
        xx = ex + rx * c
        if i == 0:
            ctx.move_to(xx, yy)
        else:
            ctx.line_to(xx, yy)
    ctx.close_path()


def upper_lid_points(g, side, lift=0.0, n=14):
    """Points along the top edge of an eye, from the inner to the outer corner."""
    ex, ey = eye_centre(g, side)
    pts = []
    for i in range(n + 1):
        t = i / n
        a = math.pi * t  # 0 .. pi
        # inner corner is towards the nose (x = 0)
        c = math.cos(a) * (-side)
        pts.append((ex + g.eye_rx * c * 1.02, ey + (g.eye_ry + lift) * math.sin(a) + 0.02))
    return pts


def chin_upright(rig, g):
    return rig.head_to_upright((g.head_c[0] * 0.2 + g.nose[0] * 0.5, g.chin))


# ------------------------------------------------------------- face -------
def face(ctx, rig, g, holes=True, ears=True, cheeks=True):
    """The head: skin, ears, nose, soft cheeks, with the eye openings cut out."""
    skin = g.skin
    line = SKIN_LINE[g.kind]
    if g.kind == "baby" and ears:
        cx, cy = g.head_c
        for ex, rx in ((cx - g.head_rx + 0.05, 0.5), (cx + g.head_rx - 0.12, 0.36)):
            S.ellipse_path(ctx, ex, 0.05, rx, 0.62)
            fo(ctx, rig, skin, outline=line)
            S.ellipse_path(ctx, ex, 0.05, rx * 0.5, 0.34)
            S.set_color(ctx, S.mix(skin, S.CHEEK, 0.35))
            ctx.fill()
    # Skin with the eye openings left empty (even-odd clip), so the eye
    # pictures under the face show through them.
    ctx.save()
    head_path(ctx, g)
    if holes:
        eye_path(ctx, g, -1)
        eye_path(ctx, g, 1)
    ctx.set_fill_rule(cairo.FILL_RULE_EVEN_ODD)
    ctx.clip()
    ctx.set_fill_rule(cairo.FILL_RULE_WINDING)
    head_path(ctx, g)
    S.set_color(ctx, skin)
    ctx.fill()
    skin_shading(ctx, g, cheeks)
    ctx.restore()
    head_path(ctx, g)
    stroke(ctx, line, lw(rig, 3))
    if holes:
        for side in (-1, 1):
            eye_path(ctx, g, side)
            stroke(ctx, line, lw(rig, 2.5))
    # Nose.
    nx, ny = g.nose
    if g.kind == "mother":
        ctx.move_to(nx - 0.12, ny + 0.05)
        ctx.curve_to(nx - 0.05, ny - 0.12, nx + 0.12, ny - 0.12, nx + 0.16, ny + 0.02)
        stroke(ctx, line, lw(rig, 2.5))
    else:
        S.ellipse_path(ctx, nx, ny, 0.2, 0.14)
        S.set_color(ctx, S.mix(skin, S.CHEEK, 0.25))
        ctx.fill_preserve()
        stroke(ctx, line, lw(rig, 2))


# The salon's scalp: the strands' starting colour a shade deeper, as the hair
# looks where it is short or parted (the salon tints the strands, not this).
SCALP = (204, 160, 122)


def scalp(ctx, rig, g, hairline, crown, seed=5):
    """Short hair painted on the head under the salon's strand roots, so that
    a gap between strands reads as parted or short hair, not bare skin.

    hairline: scene points from the left temple over the forehead to the
    right temple (the scalp lies above it); crown: the scene point the hair
    grows from.  Drawn in the head frame, over the face, inside its outline.
    """
    rnd = random.Random(seed)
    pts = [rig.to_head(p) for p in hairline]
    cx, cy = rig.to_head(crown)
    ctx.save()
    head_path(ctx, g)
    ctx.clip()
    # the cap: above the hairline, up past the top of the head
    S.smooth_path(ctx, pts, closed=False)
    ctx.line_to(pts[-1][0] + 2.0, pts[-1][1])
    ctx.line_to(pts[-1][0] + 2.0, g.top + 2.0)
    ctx.line_to(pts[0][0] - 2.0, g.top + 2.0)
    ctx.line_to(pts[0][0] - 2.0, pts[0][1])
    ctx.close_path()
    cap = ctx.copy_path()
    S.set_color(ctx, SCALP)
    ctx.fill()
    ctx.append_path(cap)
    ctx.clip()
    # light on the crown, deeper towards the hairline
    sheen(ctx, cx - 0.35, cy - 0.25, 1.5, 0.55, 0.35)
    # short hairs combed from the crown down to the hairline: darker and
    # lighter fibres, so the cap has the strands' grain
    for k in range(150):
        j = rnd.random() * (len(pts) - 1)
        a, b = pts[int(j)], pts[min(len(pts) - 1, int(j) + 1)]
        f = j - int(j)
        ex, ey = a[0] + (b[0] - a[0]) * f, a[1] + (b[1] - a[1]) * f
        sx = cx + (ex - cx) * (0.05 + 0.35 * rnd.random())
        sy = cy + (ey - cy) * (0.05 + 0.35 * rnd.random())
        mx = (sx + ex) / 2 + (rnd.random() - 0.5) * 0.25
        my = (sy + ey) / 2 + 0.15
        ctx.move_to(sx, sy)
        ctx.curve_to(mx, my, mx, my, ex, ey - 0.04)
        shade = S.darker(SCALP, 0.22) if k % 3 else S.mix(SCALP, S.WHITE, 0.35)
        stroke(ctx, shade, lw(rig, 1.4 + rnd.random()), 0.55)
    ctx.restore()
    # where the cap meets the head's outline, the outline takes the hair's shade
    ctx.save()
    ctx.append_path(cap)
    ctx.clip()
    head_path(ctx, g)
    stroke(ctx, S.darker(SCALP, 0.3), lw(rig, 3.2))
    ctx.restore()
    # a soft hairline: fine tips over the forehead, fading out
    ctx.save()
    head_path(ctx, g)
    ctx.clip()
    for k in range(120):
        j = rnd.random() * (len(pts) - 1)
        a, b = pts[int(j)], pts[min(len(pts) - 1, int(j) + 1)]
        f = j - int(j)
        ex, ey = a[0] + (b[0] - a[0]) * f, a[1] + (b[1] - a[1]) * f
        dx, dy = ex - cx, ey - cy
        d = math.hypot(dx, dy) or 1.0
        ln = 0.12 + 0.14 * rnd.random()
        ctx.move_to(ex - dx / d * 0.1, ey - dy / d * 0.1)
        ctx.line_to(ex + dx / d * ln, ey + dy / d * ln)
        stroke(ctx, S.darker(SCALP, 0.08), lw(rig, 1.6), 0.45)
    ctx.restore()


def baby_silhouette(ctx, rig, g, margin=4.0):
    """The baby's head with her ears and outline, grown by `margin` points (a path)."""
    grow = lw(rig, margin)
    head_path(ctx, g, grow=grow)
    cx, _cy = g.head_c
    for ex, rx in ((cx - g.head_rx + 0.05, 0.5), (cx + g.head_rx - 0.12, 0.36)):
        S.ellipse_path(ctx, ex, 0.05, rx + grow, 0.62 + grow)


def skin_shading(ctx, g, cheeks=True):
    """The face's soft sheen and cheeks (also painted on the eyelids so they match)."""
    cx, cy = g.head_c
    sheen(ctx, cx - 0.6, cy + 1.4, 1.3, 0.8, 0.35)
    if cheeks:
        for sx in (-1.35, 1.35):
            S.soft_highlight(ctx, sx + (g.head_c[0] * 0.3), -1.05, 0.55, 0.38, 0.28, S.CHEEK)


def eye_whites(ctx, rig, g):
    for side in (-1, 1):
        eye_path(ctx, g, side, grow=0.08)
        S.set_color(ctx, S.WHITE)
        ctx.fill_preserve()
        ctx.save()
        ctx.clip()
        ex, ey = eye_centre(g, side)
        S.soft_highlight(ctx, ex, ey + g.eye_ry, g.eye_rx * 1.2, g.eye_ry * 0.55, 0.35, (170, 180, 220))
        ctx.restore()
        ctx.new_path()
        eye_path(ctx, g, side, grow=0.08)
        stroke(ctx, (214, 218, 236), lw(rig, 2))


def iris(ctx, rig, g, colour, centre):
    cx, cy = centre
    r = g.iris
    S.ellipse_path(ctx, cx, cy, r, r)
    g1 = cairo.RadialGradient(cx, cy - r * 0.3, r * 0.1, cx, cy, r)
    hi = S.lighter(colour, 0.35)
    g1.add_color_stop_rgb(0, *(v / 255 for v in hi))
    g1.add_color_stop_rgb(1, *(v / 255 for v in colour))
    ctx.set_source(g1)
    ctx.fill_preserve()
    stroke(ctx, S.darker(colour, 0.4), lw(rig, 2.5))
    S.ellipse_path(ctx, cx, cy, r * 0.47, r * 0.47)
    S.set_color(ctx, S.mix(S.darker(colour, 0.7), (30, 20, 30), 0.5))
    ctx.fill()
    S.catch_light(ctx, cx - r * 0.32, cy + r * 0.34, r * 0.22)


# ------------------------------------------------------------- brows ------
BROW_EXPR = {
    # (raise, inner tilt, extra arch)
    "normal": (0.0, 0.0, 0.0), "happy": (0.12, -0.04, 0.1), "angry": (0.02, -0.26, -0.05),
    "sad": (0.05, 0.22, -0.08), "blow1": (0.12, 0.05, 0.05), "blow2": (0.2, 0.08, 0.08),
}


def brows(ctx, rig, g, anchor, colour, weight=1.0, arch=0.22, expr="normal"):
    # The brows sit at the character's own brow height in every scene (`brow_y`,
    # a lid's height above the eye, with room for the eye shadow between);
    # the scene's point only decides the picture's canvas and the brows' x.
    up, tilt, more = BROW_EXPR[expr]
    ax, ay = anchor[0], g.brow_y
    for side in (-1, 1):
        x_in = ax + side * g.brow_in
        x_out = ax + side * g.brow_out
        y_in = ay + up + tilt - 0.05
        y_out = ay + up - 0.1
        xm = (x_in + x_out) / 2
        ym = max(y_in, y_out) + arch + more
        w = g.brow_w * weight
        # A tapered arch: thick near the inner end, thin at the outer end.
        ctx.move_to(x_in, y_in - w * 0.6)
        ctx.curve_to(xm, ym - w * 0.7, xm + side * 0.2, ym - w * 0.5, x_out, y_out - w * 0.15)
        ctx.curve_to(xm + side * 0.2, ym + w * 0.5, xm, ym + w * 0.7, x_in, y_in + w * 0.6)
        ctx.close_path()
        fo(ctx, rig, colour, width=2.0)


# ------------------------------------------------------------- mouths -----
def lips_shape(ctx, cx, cy, w, smile=0.12, full=1.0):
    """Closed, smiling lips: upper lip with a soft bow, fuller lower lip."""
    h = w * 0.42 * full
    ctx.move_to(cx - w, cy + smile)
    ctx.curve_to(cx - w * 0.6, cy + h * 0.9, cx - w * 0.25, cy + h * 1.05, cx, cy + h * 0.7)
    ctx.curve_to(cx + w * 0.25, cy + h * 1.05, cx + w * 0.6, cy + h * 0.9, cx + w, cy + smile)
    ctx.curve_to(cx + w * 0.6, cy - h * 1.25, cx - w * 0.6, cy - h * 1.25, cx - w, cy + smile)
    ctx.close_path()


def mouth(ctx, rig, g, anchor, kind="normal", colour=None):
    colour = colour or g.lips
    cx, cy = anchor
    w = g.mouth_w
    line = S.darker(colour, 0.35)
    if kind in ("normal", "lips"):
        lips_shape(ctx, cx, cy, w)
        fo(ctx, rig, colour, 2.5, line)
        ctx.move_to(cx - w * 0.95, cy + 0.11)
        ctx.curve_to(cx - w * 0.4, cy - 0.02, cx + w * 0.4, cy - 0.02, cx + w * 0.95, cy + 0.11)
        stroke(ctx, line, lw(rig, 2))
        sheen(ctx, cx - w * 0.2, cy - w * 0.2, w * 0.35, w * 0.1, 0.7)
    elif kind == "happy":
        ctx.move_to(cx - w * 1.1, cy + w * 0.35)
        ctx.curve_to(cx - w * 0.5, cy + w * 0.5, cx + w * 0.5, cy + w * 0.5, cx + w * 1.1, cy + w * 0.35)
        ctx.curve_to(cx + w * 0.9, cy - w * 1.1, cx - w * 0.9, cy - w * 1.1, cx - w * 1.1, cy + w * 0.35)
        ctx.close_path()
        path = ctx.copy_path()
        S.set_color(ctx, (150, 40, 60))
        ctx.fill()
        ctx.save()
        ctx.append_path(path)
        ctx.clip()
        S.rounded_rect_path(ctx, cx - w, cy + w * 0.1, 2 * w, w * 0.5, w * 0.1)
        S.set_color(ctx, S.WHITE)
        ctx.fill()
        S.ellipse_path(ctx, cx + w * 0.1, cy - w * 0.75, w * 0.55, w * 0.35)
        S.set_color(ctx, (255, 120, 140))
        ctx.fill()
        ctx.restore()
        ctx.append_path(path)
        stroke(ctx, colour, lw(rig, 3.5))
    elif kind == "sad":
        ctx.move_to(cx - w * 0.8, cy - w * 0.25)
        ctx.curve_to(cx - w * 0.4, cy + w * 0.35, cx + w * 0.4, cy + w * 0.35, cx + w * 0.8, cy - w * 0.25)
        ctx.curve_to(cx + w * 0.4, cy + w * 0.05, cx - w * 0.4, cy + w * 0.05, cx - w * 0.8, cy - w * 0.25)
        ctx.close_path()
        fo(ctx, rig, colour, 2.5, line)
    elif kind == "weird":
        # A wobbly, squeezed grimace.
        pts_top = [(cx - w, cy), (cx - w * 0.5, cy + w * 0.22), (cx, cy - w * 0.05), (cx + w * 0.5, cy + w * 0.22),
                   (cx + w, cy + w * 0.05)]
        pts_bot = [(cx + w, cy + w * 0.05), (cx + w * 0.5, cy - w * 0.25), (cx, cy - w * 0.4),
                   (cx - w * 0.5, cy - w * 0.22), (cx - w, cy)]
        S.smooth_path(ctx, pts_top + pts_bot[1:], closed=True)
        shape_path = ctx.copy_path()
        fo(ctx, rig, colour, 2.5, line)
        ctx.save()
        ctx.append_path(shape_path)
        ctx.clip()
        ctx.move_to(cx - w * 0.8, cy - w * 0.05)
        for i in range(1, 7):
            ctx.line_to(cx - w * 0.8 + i * w * 0.27, cy - w * 0.05 + (0.06 if i % 2 else -0.06))
        stroke(ctx, (255, 255, 255), lw(rig, 2.2))
        ctx.restore()
        ctx.append_path(shape_path)
        stroke(ctx, line, lw(rig, 2.5))
    elif kind in ("blow1", "blow2"):
        r = w * (0.42 if kind == "blow1" else 0.32)
        S.ellipse_path(ctx, cx, cy, r * 1.25, r * 1.35)
        fo(ctx, rig, colour, 2.5, line)
        S.ellipse_path(ctx, cx, cy - 0.01, r * 0.55, r * 0.65)
        S.set_color(ctx, (140, 40, 60))
        ctx.fill()
        sheen(ctx, cx - r * 0.4, cy + r * 0.6, r * 0.4, r * 0.2, 0.7)
        # little puff of air
        k = 1.0 if kind == "blow1" else 1.4
        for i, (dx, dy, rr) in enumerate(((1.9, 0.25, 0.13), (2.5, 0.45, 0.1), (3.0, 0.1, 0.08))):
            S.ellipse_path(ctx, cx + r * dx * k, cy + r * dy, rr * k, rr * k)
            S.set_color(ctx, (200, 230, 255), 0.9)
            ctx.fill_preserve()
            stroke(ctx, (150, 190, 230), lw(rig, 1.5))
    else:
        raise ValueError(kind)


# ------------------------------------------------------------- eye make-up --
def lashes(ctx, rig, g, sides, colour, length=1.0, count=3, baby=False):
    for side in sides:
        pts = upper_lid_points(g, side, lift=0.02)
        S.smooth_path(ctx, pts, closed=False)
        stroke(ctx, colour, lw(rig, 4.5 if not baby else 3.5))
        # flicks at the outer half of the lid
        n = count
        for i in range(n):
            t = 0.62 + 0.36 * (i / max(1, n - 1))
            idx = t * (len(pts) - 1)
            k = int(idx)
            f = idx - k
            p0 = pts[k]
            p1 = pts[min(k + 1, len(pts) - 1)]
            x = p0[0] + (p1[0] - p0[0]) * f
            y = p0[1] + (p1[1] - p0[1]) * f
            ex, ey = eye_centre(g, side)
            dx, dy = x - ex, y - ey
            d = math.hypot(dx, dy) or 1.0
            L = 0.22 * length * (0.7 if baby else 1.0)
            tx, ty = x + dx / d * L, y + dy / d * L
            ctx.move_to(x, y)
            ctx.curve_to(x + dx / d * L * 0.5, y + dy / d * L * 0.5, tx, ty - L * 0.05,
                         tx + side * L * 0.35, ty + L * 0.1)
            stroke(ctx, colour, lw(rig, 2.6))


def liner(ctx, rig, g, sides, colour, width=1.0, wing=0.0):
    for side in sides:
        pts = upper_lid_points(g, side, lift=0.035)
        if wing > 0:
            ox, oy = pts[-1]
            pts = pts + [(ox + side * wing * 0.8, oy + wing * 0.55)]
        S.smooth_path(ctx, pts, closed=False)
        stroke(ctx, colour, lw(rig, 3.0 * width))


def eye_shadow(ctx, rig, g, colour):
    """A lid crescent: from the lash line up to below the brow, strongest on the
    lid, fading upwards; nothing below the lash line (no bruised look)."""
    lid_top = g.eye_ry + (g.brow_y - g.brow_w * 0.6 - g.eye_ry) * 0.94   # just under the brows
    for side in (-1, 1):
        ex, ey = eye_centre(g, side)
        lid = upper_lid_points(g, side, lift=0.0, n=20)          # inner corner to outer corner
        ctx.save()
        # The lower edge runs along the lash line; the upper edge arches to just
        # under the brow and meets the lash line again at both corners.
        ctx.move_to(*lid[0])
        for p in lid[1:]:
            ctx.line_to(*p)
        ox, oy = lid[-1]
        ix, iy = lid[0]
        ctx.curve_to(ox + side * 0.12, oy + 0.12, ex + side * g.eye_rx * 0.7, ey + lid_top,
                     ex, ey + lid_top)
        ctx.curve_to(ex - side * g.eye_rx * 0.7, ey + lid_top, ix - side * 0.02, iy + 0.16, ix, iy)
        ctx.close_path()
        ctx.clip()
        gr = cairo.LinearGradient(ex, ey + g.eye_ry * 0.75, ex, ey + lid_top)
        gr.add_color_stop_rgba(0, *(v / 255 for v in colour), 0.95)
        gr.add_color_stop_rgba(0.7, *(v / 255 for v in colour), 0.85)
        gr.add_color_stop_rgba(1, *(v / 255 for v in colour), 0.3)
        ctx.set_source(gr)
        ctx.paint()
        # a little shimmer on the lid
        S.soft_highlight(ctx, ex - side * 0.15, ey + g.eye_ry + 0.08, 0.16, 0.06, 0.8)
        ctx.restore()


def blush(ctx, rig, g, anchor, colour, shape="round"):
    ax, ay = anchor
    ctx.save()
    head_path(ctx, g, grow=-0.06)
    ctx.clip()
    for side in (-1, 1):
        x = ax + side * 1.38
        if shape == "heart":
            S.heart_path(ctx, x, ay, 0.62)
            S.set_color(ctx, colour, 0.7)
            ctx.fill()
            sheen(ctx, x - 0.1, ay + 0.1, 0.12, 0.07, 0.8)
        else:
            S.soft_highlight(ctx, x, ay, 0.66, 0.44, 0.95, colour)
            S.soft_highlight(ctx, x, ay, 0.36, 0.24, 0.5, colour)
            S.soft_highlight(ctx, x - 0.15, ay + 0.1, 0.12, 0.07, 0.7)
    ctx.restore()


def lids(ctx, rig, g, sides, state):
    """Eyelid frames of the salon: open (lash line only), closed, and two squints."""
    skin = g.skin
    for side in sides:
        ex, ey = eye_centre(g, side)
        if state == "open":
            lashes(ctx, rig, g, (side,), LID_LINE, 0.9, 3, baby=(g.kind == "baby"))
            continue
        f = {"closed": 1.0, "squint1": 0.55, "squint2": 0.68}[state]
        ctx.save()
        eye_path(ctx, g, side, grow=lw(rig, 2.2) + 0.01)
        ctx.clip()
        cut = ey + g.eye_ry * (1.0 - 2.0 * f) - 0.05
        ctx.rectangle(ex - 2, cut, 4, 4)
        ctx.clip()
        S.set_color(ctx, skin)
        ctx.paint()
        skin_shading(ctx, g)
        ctx.restore()
        # lash line along the lid edge
        if state == "closed":
            ctx.move_to(ex - g.eye_rx, ey)
            ctx.curve_to(ex - g.eye_rx * 0.5, ey - g.eye_ry * 0.55, ex + g.eye_rx * 0.5, ey - g.eye_ry * 0.55,
                         ex + g.eye_rx, ey)
            stroke(ctx, LID_LINE, lw(rig, 4))
            for i in range(3):
                t = 0.6 + 0.18 * i
                x = ex + side * g.eye_rx * (t - 0.5) * 1.6
                y = ey - g.eye_ry * 0.45 + 0.05 * i
                ctx.move_to(x, y)
                ctx.line_to(x + side * 0.1, y - 0.16)
                stroke(ctx, LID_LINE, lw(rig, 2.5))
        else:
            half = g.eye_rx * math.sqrt(max(0.0, 1 - ((cut - ey) / g.eye_ry) ** 2)) + 0.06
            ctx.move_to(ex - half, cut)
            ctx.curve_to(ex - half * 0.4, cut - 0.06, ex + half * 0.4, cut - 0.06, ex + half, cut)
            stroke(ctx, LID_LINE, lw(rig, 4))


def closed_eyes(ctx, rig, g):
    lids(ctx, rig, g, (-1, 1), "closed")


# ------------------------------------------------------------- hair -------
def _hair_fill(ctx, rig, colour, strands=None, shine=None):
    path = ctx.copy_path()
    x0, y0, x1, y1 = ctx.fill_extents()
    S.set_color(ctx, colour)
    ctx.fill()
    ctx.save()
    ctx.append_path(path)
    ctx.clip()
    # a little deeper towards the tips
    lo, hi = min(y0, y1), max(y0, y1)
    gr = cairo.LinearGradient(0, hi, 0, lo)
    dark = S.darker(colour, 0.16)
    gr.add_color_stop_rgba(0.0, *(v / 255 for v in dark), 0.0)
    gr.add_color_stop_rgba(1.0, *(v / 255 for v in dark), 0.75)
    ctx.set_source(gr)
    ctx.paint()
    if shine:
        sheen(ctx, *shine, strength=0.45)
    if strands:
        for pts in strands:
            S.smooth_path(ctx, pts, closed=False)
            stroke(ctx, S.darker(colour, 0.18), lw(rig, 2))
    ctx.restore()
    ctx.append_path(path)
    stroke(ctx, S.darker(colour, 0.3), lw(rig, 3))


def _closed(ctx, pts):
    S.smooth_path(ctx, pts, closed=True)


def _curl_blobs(ctx, rig, colour, centres):
    for (x, y, r) in centres:
        S.ellipse_path(ctx, x, y, r, r)
        S.set_color(ctx, S.darker(colour, 0.3))
        ctx.save()
        ctx.set_line_width(lw(rig, 6))
        ctx.stroke_preserve()
        ctx.restore()
        ctx.new_path()
    for (x, y, r) in centres:
        S.ellipse_path(ctx, x, y, r, r)
        S.set_color(ctx, colour)
        ctx.fill()
    for (x, y, r) in centres:
        ctx.arc(x - r * 0.1, y + r * 0.05, r * 0.55, math.pi * 0.9, math.pi * 1.9)
        stroke(ctx, S.darker(colour, 0.15), lw(rig, 2))


def _swirl(ctx, rig, x, y, r, turn, dark, light):
    """One curl's mark inside a mass of curly hair: a spiral of shadow that
    winds inwards, lit on its upper side."""
    n = 18
    for i in range(n + 1):
        a = turn * (math.pi * 1.7 * i / n) + (math.pi * 0.1 if turn > 0 else math.pi * 0.9)
        rr = r * (1.0 - 0.55 * i / n)
        pt = (x + rr * math.cos(a), y + rr * math.sin(a))
        ctx.line_to(*pt) if i else ctx.move_to(*pt)
    stroke(ctx, dark, lw(rig, 4.5), 0.65)
    ctx.arc(x - 0.15 * r, y + 0.2 * r, r * 0.75, math.pi * 0.35, math.pi * 0.8)
    stroke(ctx, light, lw(rig, 4), 0.75)


def _curly_mass(ctx, rig, colour, puffs, swirls):
    _curly_mass_with(ctx, rig, colour, None, puffs, swirls)


def _curly_mass_with(ctx, rig, colour, outline, puffs, swirls):
    """As _curly_mass, with a closed outline (a cap of hair) among the puffs."""
    line = S.darker(colour, 0.3)

    def pieces():
        if outline:
            yield lambda: _closed(ctx, outline)
        for (x, y, r) in puffs:
            yield lambda x=x, y=y, r=r: S.ellipse_path(ctx, x, y, r, r)

    # every piece's outline first: the fills cover the inner half of each, so
    # only the mass's outer edge keeps a line
    for piece in pieces():
        ctx.new_path()
        piece()
        stroke(ctx, line, lw(rig, 6))
    ctx.push_group()
    for piece in pieces():
        ctx.new_path()
        piece()
        S.set_color(ctx, colour)
        ctx.fill()
    # shading lands only on the hair itself
    ctx.set_operator(cairo.OPERATOR_ATOP)
    gr = cairo.LinearGradient(0, 3.5, 0, -5.5)
    dark = S.darker(colour, 0.16)
    gr.add_color_stop_rgba(0.0, *(v / 255 for v in dark), 0.0)
    gr.add_color_stop_rgba(1.0, *(v / 255 for v in dark), 0.7)
    ctx.set_source(gr)
    ctx.paint()
    for (x, y, r, turn) in swirls:
        ctx.new_path()
        _swirl(ctx, rig, x, y, r, turn, S.darker(colour, 0.24), S.lighter(colour, 0.3))
    ctx.set_operator(cairo.OPERATOR_OVER)
    ctx.pop_group_to_source()
    ctx.paint()
    ctx.new_path()


def _curl_column(side, x0, y0, y1, r0, r1, wobble, seed):
    """Puffs down one side of the head, alternating in and out a little and
    shrinking towards the ends."""
    out = []
    n = max(2, int(round((y0 - y1) / (0.8 * (r0 + r1) / 2))))
    for i in range(n + 1):
        t = i / n
        r = r0 + (r1 - r0) * t
        dx = wobble * (1 if (i + seed) % 2 else -1)
        out.append((side * (x0 + dx + 0.25 * t), y0 + (y1 - y0) * t, r))
    return out


def mother_hair_back(ctx, rig, style_no):
    col = V.MUMMY_HAIR[style_no]["color"]
    if style_no == 1:
        _closed(ctx, [(-2.75, -5.0), (-2.95, -2.0), (-2.85, 1.0), (-2.25, 2.65), (0, 3.3), (2.25, 2.65),
                      (2.85, 1.0), (2.95, -2.0), (2.75, -5.0), (1.4, -5.35), (0, -5.2), (-1.4, -5.35)])
        _hair_fill(ctx, rig, S.darker(col, 0.08),
                   strands=[[(-2.4, 1.0), (-2.5, -2.0), (-2.3, -4.8)], [(2.4, 1.0), (2.5, -2.0), (2.3, -4.8)]])
    elif style_no == 4:
        # a full, round mass of curls behind the head, down over the shoulders
        back = S.darker(col, 0.08)
        puffs = [(-1.9, 2.6, 0.95), (-0.75, 3.25, 0.95), (0.55, 3.3, 0.95), (1.75, 2.75, 0.95), (0.0, 2.4, 1.2)]
        for side in (-1, 1):
            puffs += _curl_column(side, 2.45, 1.6, -4.6, 0.9, 0.62, 0.14, 0 if side < 0 else 1)
            puffs += _curl_column(side, 1.75, 0.6, -3.9, 0.8, 0.6, 0.1, 1 if side < 0 else 0)
        swirls = []
        for side in (-1, 1):
            swirls += [(side * 2.55, 1.1, 0.42, side), (side * 2.35, -0.6, 0.4, -side), (side * 2.6, -2.3, 0.38, side),
                       (side * 2.45, -3.9, 0.34, -side), (side * 1.6, 2.9, 0.4, side)]
        _curly_mass(ctx, rig, back, puffs, swirls)
    elif style_no == 5:
        _closed(ctx, [(1.1, 3.0), (2.4, 3.35), (3.35, 2.2), (3.45, 0.0), (3.2, -2.2), (2.85, -3.7),
                      (2.55, -2.2), (2.45, 0.0), (2.2, 1.6), (1.5, 2.3)])
        _hair_fill(ctx, rig, S.darker(col, 0.06),
                   strands=[[(1.8, 2.8), (2.9, 1.5), (3.0, -1.5), (2.85, -3.3)]], shine=(2.7, 1.8, 0.35, 0.9))
    else:
        raise ValueError("mother style %d has no back hair" % style_no)


def mother_hair_front(ctx, rig, style_no):
    col = V.MUMMY_HAIR[style_no]["color"]
    if style_no == 1:
        # One long lock in front over her left shoulder; on the other side the
        # hair is tucked away at the eyes and falls behind her (the back hair),
        # clear of the baby who stands at that side in the spa and the make-up.
        _closed(ctx, [(-2.3, 0.1), (-2.55, 0.5), (-2.45, 1.25), (-2.0, 2.3), (-1.0, 3.05), (0.3, 3.15),
                      (1.5, 2.8), (2.3, 1.8), (2.6, 0.2), (2.7, -2.0), (2.55, -4.7), (2.1, -4.3),
                      (2.08, -2.0), (2.02, 0.3), (1.75, 1.1), (1.15, 1.55), (0.3, 1.68), (-0.5, 1.62),
                      (-1.3, 1.35), (-1.85, 0.75), (-2.05, 0.35)])
        _hair_fill(ctx, rig, col, strands=[[(1.6, 2.7), (0.2, 2.3), (-1.5, 1.4)], [(0.9, 2.95), (-0.6, 2.3), (-1.9, 0.8)],
                                           [(-2.1, 1.6), (-2.3, 0.9), (-2.3, 0.4)],
                                           [(2.25, 0.5), (2.3, -2.0), (2.25, -4.3)]],
                   shine=(-0.6, 2.5, 1.2, 0.3))
    elif style_no == 2:
        _closed(ctx, [(-2.5, -2.35), (-2.65, -0.5), (-2.45, 1.5), (-1.6, 2.8), (0, 3.2), (1.6, 2.8), (2.45, 1.5),
                      (2.65, -0.5), (2.5, -2.35), (2.1, -2.6), (1.85, -2.0), (1.85, 0.2), (1.72, 1.3),
                      (0.9, 1.5), (0, 1.42), (-0.9, 1.5), (-1.72, 1.3), (-1.85, 0.2), (-1.85, -2.0), (-2.1, -2.6)])
        # the fringe ends above the brows
        _hair_fill(ctx, rig, col, strands=[[(-0.9, 1.6), (-1.0, 2.5)], [(0.0, 1.55), (0.0, 2.7)], [(0.9, 1.6), (1.0, 2.5)],
                                           [(-2.2, 1.0), (-2.25, -2.2)], [(2.2, 1.0), (2.25, -2.2)]],
                   shine=(-0.5, 2.6, 1.2, 0.3))
    elif style_no == 3:
        S.ellipse_path(ctx, 0.2, 3.5, 1.0, 0.9)
        _hair_fill(ctx, rig, col, strands=[[(-0.4, 3.6), (0.2, 4.0), (0.8, 3.5), (0.3, 3.1)]], shine=(-0.1, 3.9, 0.4, 0.2))
        _closed(ctx, [(-2.3, -0.2), (-2.25, 1.4), (-1.6, 2.65), (0, 3.1), (1.6, 2.65), (2.25, 1.4), (2.3, -0.2),
                      (2.0, -0.5), (1.95, 0.8), (1.5, 1.7), (0.6, 1.95), (-0.2, 1.85), (-1.2, 1.75),
                      (-1.85, 1.0), (-2.0, -0.5)])
        _hair_fill(ctx, rig, col, strands=[[(-0.2, 1.9), (-0.9, 2.6), (-1.9, 2.0)], [(-0.2, 1.9), (0.8, 2.7), (1.9, 2.0)]],
                   shine=(-0.7, 2.6, 0.9, 0.25))
        S.rounded_rect_path(ctx, -0.5, 2.85, 1.4, 0.32, 0.14)
        fo(ctx, rig, (255, 120, 170), 2.5)
    elif style_no == 4:
        # a cap of curls over the crown with a soft fringe of big swept curls
        # that ends above the brows, and curls framing each side of the face
        cap = [(-2.5, 0.3), (-2.35, 1.9), (-1.3, 2.95), (0.2, 3.2), (1.6, 2.85), (2.45, 1.8), (2.55, 0.3),
               (2.05, 0.7), (1.6, 1.6), (0.5, 1.85), (-0.6, 1.85), (-1.65, 1.55), (-2.05, 0.6)]
        puffs = [(-1.55, 2.45, 0.75), (-0.45, 2.85, 0.75), (0.75, 2.8, 0.75), (1.8, 2.3, 0.7)]
        for side in (-1, 1):
            puffs += _curl_column(side, 2.3, 1.0, -4.0, 0.55, 0.42, 0.08, 0 if side < 0 else 1)
        swirls = [(-1.5, 2.2, 0.42, 1), (-0.35, 2.55, 0.45, 1), (0.85, 2.5, 0.45, -1), (1.8, 2.0, 0.4, -1),
                  (-0.95, 3.05, 0.35, -1), (0.3, 3.15, 0.35, 1)]
        for side in (-1, 1):
            swirls += [(side * 2.35, 0.3, 0.32, side), (side * 2.4, -1.5, 0.3, -side), (side * 2.5, -3.2, 0.28, side)]
        # the cap's own edge is the fringe: one shape with the puffs
        _curly_mass_with(ctx, rig, col, cap, puffs, swirls)
    elif style_no == 5:
        _closed(ctx, [(-2.3, -0.3), (-2.3, 1.4), (-1.6, 2.7), (0, 3.15), (1.6, 2.75), (2.3, 1.5), (2.35, -0.3),
                      (2.0, -0.5), (1.95, 0.9), (1.6, 1.6), (0.8, 1.75), (0.0, 1.62), (-0.8, 1.45), (-1.5, 1.32),
                      (-1.95, 0.85), (-2.0, -0.5)])
        # a side-swept fringe that ends above the brows
        _hair_fill(ctx, rig, col, strands=[[(-1.6, 1.5), (-0.5, 2.4), (1.2, 2.9)], [(-0.4, 1.7), (0.6, 2.4), (1.6, 2.7)]],
                   shine=(-0.6, 2.6, 1.0, 0.28))
        S.ellipse_path(ctx, 1.35, 2.95, 0.32, 0.38, 0.6)
        fo(ctx, rig, (255, 110, 150), 2.5)
    else:
        raise ValueError(style_no)


def baby_hair_back(ctx, rig, style_no):
    col = S.darker(V.BABY_HAIR[style_no]["color"], 0.08)
    cx, cy = BABY.head_c
    if style_no == 1:
        cs = []
        for i in range(11):
            a = math.pi * (-0.08 + 1.16 * i / 10)
            cs.append((cx + 3.0 * math.cos(a), cy + 0.2 + 2.85 * math.sin(a), 0.62))
        _curl_blobs(ctx, rig, col, cs)
    elif style_no == 3:
        # bunches that hang from the ties beside her head, below her mother's
        # cheek where the two stand close
        for side in (-1, 1):
            e = cx + side * BABY.head_rx
            _closed(ctx, [(cx + side * 2.2, 2.2), (e + side * 0.45, 2.1), (e + side * 0.85, 1.25), (e + side * 0.85, 0.1),
                          (e + side * 0.5, -0.75), (e + side * 0.2, 0.0), (e + side * 0.1, 1.2), (cx + side * 2.4, 1.4)])
            _hair_fill(ctx, rig, col, strands=[[(e + side * 0.4, 1.7), (e + side * 0.6, 0.6), (e + side * 0.5, -0.3)]])
    elif style_no == 4:
        _closed(ctx, [(cx - 3.15, -1.2), (cx - 3.2, 0.8), (cx - 2.6, 2.8), (cx, 3.7), (cx + 2.6, 2.8), (cx + 3.2, 0.8),
                      (cx + 3.15, -1.2), (cx, -1.0)])
        _hair_fill(ctx, rig, col)
    else:
        raise ValueError("baby style %d has no back hair" % style_no)


def baby_hair_front(ctx, rig, style_no):
    v = V.BABY_HAIR[style_no]
    col = v["color"]
    g = BABY
    cx, cy = g.head_c
    rx = g.head_rx
    if style_no == 1:
        # a cap of soft curls with a little curl on top
        pts = []
        for i in range(13):
            a = math.pi * (0.03 + 0.94 * i / 12)
            pts.append((cx + (rx + 0.15) * math.cos(a), cy + (g.top - cy + 0.15) * math.sin(a)))
        edge = [(cx + rx * 0.88, 1.35), (cx + rx * 0.55, 2.0), (cx + 0.5, 1.75), (cx, 2.1), (cx - 0.7, 1.75),
                (cx - rx * 0.55, 2.0), (cx - rx * 0.88, 1.35)]
        _closed(ctx, pts + edge[::-1])
        _hair_fill(ctx, rig, col, strands=[[(cx - 1.2, 2.3), (cx - 0.6, 2.9)], [(cx + 0.6, 2.3), (cx + 1.2, 2.9)]],
                   shine=(cx - 0.7, 3.0, 1.0, 0.25))
        ctx.move_to(cx + 0.1, g.top + 0.05)
        ctx.curve_to(cx + 0.3, g.top + 0.9, cx + 1.0, g.top + 0.6, cx + 0.7, g.top + 0.25)
        ctx.curve_to(cx + 0.5, g.top + 0.05, cx + 0.3, g.top + 0.35, cx + 0.5, g.top + 0.45)
        stroke(ctx, S.darker(col, 0.3), lw(rig, 6))
        ctx.move_to(cx + 0.1, g.top + 0.05)
        ctx.curve_to(cx + 0.3, g.top + 0.9, cx + 1.0, g.top + 0.6, cx + 0.7, g.top + 0.25)
        ctx.curve_to(cx + 0.5, g.top + 0.05, cx + 0.3, g.top + 0.35, cx + 0.5, g.top + 0.45)
        stroke(ctx, col, lw(rig, 3))
    elif style_no == 2:
        # short, soft baby hair over the whole crown with a swept fringe, and a
        # curly tuft on top tied with a bow (the shelf's "top tuft with bow")
        pts = []
        for i in range(13):
            a = math.pi * (0.04 + 0.92 * i / 12)
            pts.append((cx + (rx + 0.1) * math.cos(a), cy + (g.top - cy + 0.1) * math.sin(a)))
        edge = [(cx + rx * 0.9, 1.2), (cx + rx * 0.62, 1.9), (cx + 0.9, 2.05), (cx + 0.2, 1.85), (cx - 0.5, 2.0),
                (cx - 1.2, 1.8), (cx - rx * 0.62, 1.75), (cx - rx * 0.9, 1.15)]
        _closed(ctx, pts + edge[::-1])
        _hair_fill(ctx, rig, col, strands=[[(cx - 1.6, 2.1), (cx - 0.9, 2.8), (cx - 0.2, g.top - 0.1)],
                                           [(cx + 1.5, 2.15), (cx + 0.9, 2.8), (cx + 0.3, g.top - 0.1)],
                                           [(cx - 0.3, 2.0), (cx - 0.1, 2.6)]],
                   shine=(cx - 0.8, 2.9, 1.0, 0.24))
        # the tuft: a full little curl that springs from the crown
        tuft = [(cx - 0.35, g.top - 0.05), (cx - 0.55, g.top + 0.55), (cx - 0.1, g.top + 1.05), (cx + 0.6, g.top + 0.95),
                (cx + 0.75, g.top + 0.45), (cx + 0.35, g.top + 0.3), (cx + 0.2, g.top + 0.6), (cx + 0.05, g.top + 0.45),
                (cx + 0.3, g.top - 0.05)]
        _closed(ctx, tuft)
        _hair_fill(ctx, rig, col, strands=[[(cx - 0.3, g.top + 0.2), (cx - 0.2, g.top + 0.75), (cx + 0.35, g.top + 0.8)]],
                   shine=(cx - 0.15, g.top + 0.7, 0.2, 0.1))
        bow(ctx, rig, cx + 0.55, g.top + 0.02, 0.45, v["accent"])
    elif style_no == 3:
        pts = []
        for i in range(11):
            a = math.pi * (0.05 + 0.9 * i / 10)
            pts.append((cx + (rx + 0.12) * math.cos(a), cy + (g.top - cy + 0.12) * math.sin(a)))
        edge = [(cx + rx * 0.86, 1.0), (cx + 1.2, 1.75), (cx + 0.1, 1.95), (cx - 1.0, 1.8), (cx - rx * 0.86, 1.0)]
        _closed(ctx, pts + edge[::-1])
        _hair_fill(ctx, rig, col, strands=[[(cx, g.top + 0.1), (cx + 0.05, 2.0)]], shine=(cx - 0.9, 2.9, 0.9, 0.25))
        for side in (-1, 1):
            S.ellipse_path(ctx, cx + side * (rx + 0.05), 2.1, 0.3, 0.3)
            fo(ctx, rig, v["accent"], 2.5)
    elif style_no == 4:
        _closed(ctx, [(cx - 3.05, -0.9), (cx - 3.1, 1.0), (cx - 2.5, 2.9), (cx, 3.62), (cx + 2.5, 2.9), (cx + 3.1, 1.0),
                      (cx + 3.05, -0.9), (cx + 2.6, -1.0), (cx + 2.55, 0.6), (cx + 2.2, 1.55), (cx + 1.0, 1.65),
                      (cx, 1.6), (cx - 1.0, 1.65), (cx - 2.2, 1.55), (cx - 2.6, 0.6), (cx - 2.65, -1.0)])
        _hair_fill(ctx, rig, col, strands=[[(cx - 1.0, 1.7), (cx - 1.1, 2.9)], [(cx, 1.65), (cx, 3.1)],
                                           [(cx + 1.0, 1.7), (cx + 1.1, 2.9)]], shine=(cx - 0.8, 3.0, 1.1, 0.25))
    elif style_no == 5:
        S.ellipse_path(ctx, cx + 0.1, g.top + 0.55, 0.72, 0.62)
        _hair_fill(ctx, rig, col, strands=[[(cx - 0.3, g.top + 0.6), (cx + 0.2, g.top + 0.95), (cx + 0.5, g.top + 0.5)]],
                   shine=(cx - 0.15, g.top + 0.85, 0.3, 0.15))
        pts = []
        for i in range(11):
            a = math.pi * (0.08 + 0.84 * i / 10)
            pts.append((cx + (rx + 0.1) * math.cos(a), cy + (g.top - cy + 0.1) * math.sin(a)))
        edge = [(cx + rx * 0.8, 1.55), (cx + 0.9, 2.1), (cx - 0.3, 2.0), (cx - 1.3, 2.15), (cx - rx * 0.8, 1.55)]
        _closed(ctx, pts + edge[::-1])
        _hair_fill(ctx, rig, col, strands=[[(cx - 1.5, 2.4), (cx - 0.2, 3.2)], [(cx + 1.3, 2.4), (cx + 0.2, 3.2)]],
                   shine=(cx - 0.8, 3.0, 0.9, 0.22))
        S.ellipse_path(ctx, cx + 0.1, g.top + 0.05, 0.5, 0.2)
        fo(ctx, rig, v["accent"], 2.5)
    else:
        raise ValueError(style_no)


def bow(ctx, rig, x, y, size, colour):
    for side in (-1, 1):
        ctx.move_to(x, y)
        ctx.curve_to(x + side * size, y + size * 0.9, x + side * size * 1.2, y - size * 0.8, x, y)
        ctx.close_path()
        fo(ctx, rig, colour, 2.5)
    S.ellipse_path(ctx, x, y, size * 0.25, size * 0.25)
    fo(ctx, rig, S.darker(colour, 0.1), 2.5)


# ------------------------------------------------------------- motifs -----
def motif_path(ctx, kind, x, y, r):
    if kind == "heart":
        S.heart_path(ctx, x, y, r * 2.0)
    elif kind == "star":
        S.star_path(ctx, x, y, r * 1.1, r * 0.5, 5, math.pi / 2)
    elif kind == "flower":
        S.flower_path(ctx, x, y, r * 1.05, 5, math.pi / 2)
    elif kind == "butterfly":
        for side in (-1, 1):
            S.ellipse_path(ctx, x + side * r * 0.55, y + r * 0.3, r * 0.55, r * 0.6, side * 0.4)
            S.ellipse_path(ctx, x + side * r * 0.45, y - r * 0.45, r * 0.38, r * 0.42, -side * 0.3)
    else:
        raise ValueError(kind)


def motif(ctx, rig, kind, x, y, r, colour):
    if kind == "moon":
        # a crescent: the disc minus an offset disc
        ix, iy, ir = x + r * 0.5, y + r * 0.28, r * 0.8
        line = S.darker(colour, 0.3)
        ctx.save()
        ctx.arc(x, y, r, 0, 2 * math.pi)
        ctx.clip()
        ctx.rectangle(x - 4 * r, y - 4 * r, 8 * r, 8 * r)
        ctx.new_sub_path()
        ctx.arc(ix, iy, ir, 0, 2 * math.pi)
        ctx.set_fill_rule(cairo.FILL_RULE_EVEN_ODD)
        S.set_color(ctx, colour)
        ctx.fill()
        ctx.set_fill_rule(cairo.FILL_RULE_WINDING)
        ctx.arc(ix, iy, ir, 0, 2 * math.pi)
        stroke(ctx, line, lw(rig, 2))
        ctx.restore()
        ctx.save()
        ctx.rectangle(x - 4 * r, y - 4 * r, 8 * r, 8 * r)
        ctx.new_sub_path()
        ctx.arc(ix, iy, ir, 0, 2 * math.pi)
        ctx.set_fill_rule(cairo.FILL_RULE_EVEN_ODD)
        ctx.clip()
        ctx.set_fill_rule(cairo.FILL_RULE_WINDING)
        ctx.arc(x, y, r, 0, 2 * math.pi)
        stroke(ctx, line, lw(rig, 2))
        ctx.restore()
        return
    motif_path(ctx, kind, x, y, r)
    path = ctx.copy_path()
    S.set_color(ctx, colour)
    ctx.fill()
    ctx.append_path(path)
    stroke(ctx, S.darker(colour, 0.3), lw(rig, 2))
    if kind == "flower":
        S.ellipse_path(ctx, x, y, r * 0.3, r * 0.3)
        fo(ctx, rig, (255, 220, 90), 1.5)
    if kind == "butterfly":
        S.ellipse_path(ctx, x, y, r * 0.12, r * 0.5)
        fo(ctx, rig, S.darker(colour, 0.45), 1.0)
    sheen(ctx, x - r * 0.3, y + r * 0.35, r * 0.3, r * 0.18, 0.7)


def necklace(ctx, rig, anchor, value, g=MOTHER):
    v = V.NECKLACES[value]
    ax, ay = anchor
    top = ay + 0.5
    half = 0.68
    # chain: a U from one side of the neck to the other
    pts = []
    n = 16
    for i in range(n + 1):
        t = -1 + 2 * i / n
        pts.append((ax + half * t, top - 0.75 * (1 - t * t)))
    S.smooth_path(ctx, pts, closed=False)
    stroke(ctx, S.darker(v["chain"], 0.3), lw(rig, 4.5))
    S.smooth_path(ctx, pts, closed=False)
    stroke(ctx, v["chain"], lw(rig, 2.5))
    if value == 4:
        for i in range(1, n, 2):
            x, y = pts[i]
            S.ellipse_path(ctx, x, y, 0.085, 0.085)
            fo(ctx, rig, (250, 248, 255), 1.5, (190, 190, 210))
    motif(ctx, rig, v["motif"], ax, top - 0.75 - 0.3, 0.3, v["color"])


def face_design(ctx, rig, anchor, value):
    v = V.NECKLACES[value]
    ax, ay = anchor
    for side, k in ((-1, 1.0), (1, 0.85)):
        motif(ctx, rig, v["motif"], ax + side * 1.4, ay + 0.05, 0.27 * k, v["color"])
        S.star_path(ctx, ax + side * 1.4 + 0.38 * k, ay + 0.37 * k, 0.09, 0.04, 4, 0)
        S.set_color(ctx, (255, 255, 255))
        ctx.fill()


# ------------------------------------------------------------- bodies -----
def mother_torso(nx):
    return [(nx - 0.55, -2.9), (nx - 1.85, -3.25), (nx - 2.05, -3.7), (nx - 1.75, -4.6), (nx - 1.3, -5.35),
            (nx - 1.45, -6.1), (nx - 1.62, -6.7), (nx + 1.62, -6.7), (nx + 1.45, -6.1), (nx + 1.3, -5.35),
            (nx + 1.75, -4.6), (nx + 2.05, -3.7), (nx + 1.85, -3.25), (nx + 0.55, -2.9)]


def mother_neck(ctx, rig, nx, cy, skin):
    def path():
        ctx.move_to(nx - 0.46, cy + 0.6)
        ctx.line_to(nx - 0.46, -2.85)
        ctx.curve_to(nx - 0.5, -3.2, nx - 0.8, -3.35, nx - 1.0, -3.5)
        ctx.line_to(nx + 1.0, -3.5)
        ctx.curve_to(nx + 0.8, -3.35, nx + 0.5, -3.2, nx + 0.46, -2.85)
        ctx.line_to(nx + 0.46, cy + 0.6)
        ctx.close_path()
    path()
    fo(ctx, rig, skin, 3, SKIN_LINE["mother"])
    ctx.save()
    path()
    ctx.clip()
    S.soft_highlight(ctx, nx, cy - 0.05, 0.6, 0.32, 0.5, S.darker(skin, 0.18))
    ctx.restore()


def mother_legs(ctx, rig, nx, floor, shoe=(255, 110, 150)):
    skin = MOTHER.skin
    for side in (-1, 1):
        limb(ctx, rig, [(nx + side * 0.72, -6.4), (nx + side * 0.7, (floor - 6.4) / 2 - 0.3),
                        (nx + side * 0.6, floor + 0.45)], 0.62, skin)
        S.ellipse_path(ctx, nx + side * 0.72, floor + 0.2, 0.5, 0.26)
        fo(ctx, rig, shoe)
        sheen(ctx, nx + side * 0.6, floor + 0.3, 0.2, 0.08)


ARM_PTS = [(1.85, -3.45), (2.28, -5.3), (2.42, -6.95)]


def arm_points(nx, side, scale=1.0):
    return [(nx + side * x, y) for (x, y) in ARM_PTS]


def tapered_path(ctx, pts, w0, w1):
    """Closed outline of a tube along pts, w0 wide at the start and w1 at the end."""
    n = len(pts)
    left, right = [], []
    for i, (x, y) in enumerate(pts):
        a = pts[max(0, i - 1)]
        b = pts[min(n - 1, i + 1)]
        dx, dy = b[0] - a[0], b[1] - a[1]
        d = math.hypot(dx, dy) or 1.0
        nxv, nyv = -dy / d, dx / d
        w = (w0 + (w1 - w0) * i / (n - 1)) / 2
        left.append((x + nxv * w, y + nyv * w))
        right.append((x - nxv * w, y - nyv * w))
    # round caps
    (x0, y0), (x1, y1) = pts[0], pts[1]
    d = math.hypot(x1 - x0, y1 - y0) or 1.0
    start = (x0 - (x1 - x0) / d * w0 * 0.45, y0 - (y1 - y0) / d * w0 * 0.45)
    (xa, ya), (xb, yb) = pts[-2], pts[-1]
    d = math.hypot(xb - xa, yb - ya) or 1.0
    end = (xb + (xb - xa) / d * w1 * 0.45, yb + (yb - ya) / d * w1 * 0.45)
    S.smooth_path(ctx, [start] + left + [end] + right[::-1], closed=True, tension=0.8)


def hand(ctx, rig, x, y, side, skin, line):
    S.ellipse_path(ctx, x, y, 0.27, 0.36)
    fo(ctx, rig, skin, 3, line)
    S.ellipse_path(ctx, x - side * 0.2, y + 0.1, 0.1, 0.17, side * 0.5)
    fo(ctx, rig, skin, 2, line)


def mother_arms(ctx, rig, nx):
    skin = MOTHER.skin
    line = SKIN_LINE["mother"]
    for side in (-1, 1):
        pts = arm_points(nx, side)
        tapered_path(ctx, [pts[0], ((pts[0][0] + pts[1][0]) / 2, (pts[0][1] + pts[1][1]) / 2), pts[1],
                           ((pts[1][0] + pts[2][0]) / 2, (pts[1][1] + pts[2][1]) / 2), pts[2]], 0.62, 0.42)
        fo(ctx, rig, skin, 3, line)
        hand(ctx, rig, nx + side * 2.43, -7.2, side, skin, line)


def skirt_path(ctx, nx, hem, half, mermaid=False):
    """Skirt from the waist to a softly curved hem."""
    w = 1.3
    ctx.move_to(nx - w, -5.35)
    if mermaid:
        ctx.curve_to(nx - 1.7, -6.4, nx - 1.5, -8.0, nx - 1.1, -9.4)
        ctx.curve_to(nx - 1.2, -10.8, nx - half, hem + 0.6, nx - half, hem + 0.15)
    else:
        ctx.curve_to(nx - w - 0.2, -6.2, nx - half + 0.1, hem + 1.6, nx - half, hem + 0.15)
    ctx.curve_to(nx - half * 0.5, hem - 0.2, nx + half * 0.5, hem - 0.2, nx + half, hem + 0.15)
    if mermaid:
        ctx.curve_to(nx + half, hem + 0.6, nx + 1.2, -10.8, nx + 1.1, -9.4)
        ctx.curve_to(nx + 1.5, -8.0, nx + 1.7, -6.4, nx + w, -5.35)
    else:
        ctx.curve_to(nx + half - 0.1, hem + 1.6, nx + w + 0.2, -6.2, nx + w, -5.35)
    ctx.close_path()


def mother_dress(ctx, rig, nx, value):
    v = V.MUMMY_DRESSES[value]
    col, trim = v["color"], v["trim"]
    floor_len = v["length"] == "floor"
    hem = -12.55 if floor_len else -9.5
    half = 3.6 if value == 2 else (2.7 if value == 4 else 2.55)
    # skirt
    skirt_path(ctx, nx, hem, half, mermaid=(value == 4))
    fo(ctx, rig, col)
    ctx.save()
    skirt_path(ctx, nx, hem, half, mermaid=(value == 4))
    ctx.clip()
    sheen(ctx, nx - 0.6, -6.4, 0.8, 1.6, 0.35)
    if value == 3:
        rnd = random.Random(3)
        for i in range(18):
            x = nx + rnd.uniform(-2.4, 2.4)
            y = rnd.uniform(hem + 0.4, -5.8)
            S.flower_path(ctx, x, y, 0.22, 5)
            S.set_color(ctx, trim)
            ctx.fill()
    if value == 4:
        rnd = random.Random(4)
        for i in range(22):
            S.star_path(ctx, nx + rnd.uniform(-2.5, 2.5), rnd.uniform(hem + 0.3, -5.8), 0.13, 0.05, 4, 0)
            S.set_color(ctx, trim)
            ctx.fill()
    if value == 5:
        for k in range(1, 3):
            y = -5.35 + (hem + 5.35) * k / 3
            ctx.rectangle(nx - 4, y - 0.12, 8, 0.24)
            S.set_color(ctx, trim)
            ctx.fill()
    if value == 2:
        for i in range(-3, 4):
            ctx.move_to(nx + i * 0.25, -5.5)
            ctx.line_to(nx + i * 1.05, hem)
            stroke(ctx, S.darker(col, 0.12), lw(rig, 2))
    ctx.restore()
    # scalloped hem trim
    if value in (1, 2):
        n = 9 if value == 1 else 12
        for i in range(n):
            x = nx - half + (2 * half) * (i + 0.5) / n
            S.ellipse_path(ctx, x, hem, half / n, 0.15)
            fo(ctx, rig, trim, 2)
    # bodice
    bod = [(nx - 1.75, -3.3), (nx - 0.7, -3.35), (nx, -3.75), (nx + 0.7, -3.35), (nx + 1.75, -3.3),
           (nx + 1.95, -3.75), (nx + 1.7, -4.6), (nx + 1.32, -5.45), (nx - 1.32, -5.45), (nx - 1.7, -4.6),
           (nx - 1.95, -3.75)]
    if value == 3:
        bod = [(nx - 1.6, -3.9), (nx, -4.05), (nx + 1.6, -3.9), (nx + 1.7, -4.6), (nx + 1.32, -5.45),
               (nx - 1.32, -5.45), (nx - 1.7, -4.6)]
    S.smooth_path(ctx, bod, closed=True, tension=0.5)
    fo(ctx, rig, col)
    if value == 3:
        for side in (-1, 1):
            ctx.move_to(nx + side * 1.2, -3.95)
            ctx.line_to(nx + side * 1.35, -3.15)
            stroke(ctx, S.darker(col, 0.3), lw(rig, 5))
            ctx.move_to(nx + side * 1.2, -3.95)
            ctx.line_to(nx + side * 1.35, -3.15)
            stroke(ctx, col, lw(rig, 2.5))
    # waist band and bow
    S.rounded_rect_path(ctx, nx - 1.38, -5.55, 2.76, 0.32, 0.14)
    fo(ctx, rig, trim, 2)
    if value in (1, 5):
        bow(ctx, rig, nx + 0.9, -5.4, 0.35, trim if value == 5 else (255, 90, 150))
    if value == 2:
        S.star_path(ctx, nx, -4.2, 0.28, 0.12, 5)
        fo(ctx, rig, trim, 2)


def mother_sleeves(ctx, rig, nx, value):
    v = V.MUMMY_DRESSES[value]
    col, trim = v["color"], v["trim"]
    if v["sleeves"] == "puff":
        for side in (-1, 1):
            S.blob_path(ctx, nx + side * 1.98, -3.75, 0.62, 0.55, phase=side)
            fo(ctx, rig, col)
            S.rounded_rect_path(ctx, nx + side * 1.98 - 0.5, -4.35, 1.0, 0.2, 0.1)
            fo(ctx, rig, trim, 2)
    elif v["sleeves"] == "long":
        for side in (-1, 1):
            pts = arm_points(nx, side)
            pts = pts[:2] + [(pts[2][0], pts[2][1] + 0.25)]
            limb(ctx, rig, pts, 0.72, col)
            x, y = pts[2]
            S.ellipse_path(ctx, x, y, 0.4, 0.16)
            fo(ctx, rig, trim, 2)


def mother_robe(ctx, rig, nx, bottom):
    col = (255, 236, 244)
    trim = S.PINK
    pts = [(nx - 0.6, -2.95), (nx - 1.95, -3.25), (nx - 2.25, -3.9), (nx - 2.1, -6.3), (nx - 2.6, bottom),
           (nx + 2.6, bottom), (nx + 2.1, -6.3), (nx + 2.25, -3.9), (nx + 1.95, -3.25), (nx + 0.6, -2.95)]
    S.smooth_path(ctx, pts, closed=True, tension=0.5)
    fo(ctx, rig, col, 3, S.darker(trim, 0.2))
    # lapels
    for side in (-1, 1):
        S.polygon_path(ctx, [(nx + side * 0.55, -2.95), (nx + side * 0.95, -3.2), (nx + side * 0.1, -5.4),
                             (nx - side * 0.15, -5.2)])
        fo(ctx, rig, trim, 2.5)
    S.rounded_rect_path(ctx, nx - 2.15, -6.1, 4.3, 0.42, 0.2)
    fo(ctx, rig, trim, 2.5)
    bow(ctx, rig, nx - 0.6, -5.9, 0.42, trim)
    # arms in sleeves, hands resting on the lap
    for side in (-1, 1):
        limb(ctx, rig, [(nx + side * 1.9, -3.5), (nx + side * 2.35, -5.5), (nx + side * 1.2, -6.9)], 0.75, col)
        S.ellipse_path(ctx, nx + side * 0.85, -7.0, 0.36, 0.3)
        fo(ctx, rig, MOTHER.skin, 3, SKIN_LINE["mother"])
    sheen(ctx, nx - 0.9, -4.2, 0.6, 0.9, 0.5)


def salon_cape(ctx, rig, nx, neck_y, bottom, half, colour=(190, 160, 235)):
    pts = [(nx - 0.75, neck_y), (nx - half * 0.75, neck_y - 0.9), (nx - half, bottom), (nx + half, bottom),
           (nx + half * 0.75, neck_y - 0.9), (nx + 0.75, neck_y)]
    S.smooth_path(ctx, pts, closed=True, tension=0.5)
    fo(ctx, rig, colour)
    ctx.save()
    S.smooth_path(ctx, pts, closed=True, tension=0.5)
    ctx.clip()
    rnd = random.Random(7)
    for i in range(26):
        S.star_path(ctx, nx + rnd.uniform(-half, half), rnd.uniform(bottom, neck_y - 0.6), 0.14, 0.06, 5)
        S.set_color(ctx, (255, 255, 255), 0.8)
        ctx.fill()
    sheen(ctx, nx - half * 0.4, neck_y - 1.5, half * 0.3, 1.0, 0.4)
    ctx.restore()
    # collar
    S.ellipse_path(ctx, nx, neck_y - 0.15, 0.95, 0.32)
    fo(ctx, rig, (255, 255, 255), 2.5, (200, 190, 220))


def baby_body_skin(ctx, rig, nx, with_arms=True, with_legs=True, floor=-6.6):
    skin = BABY.skin
    line = SKIN_LINE["baby"]
    if with_legs:
        for side in (-1, 1):
            limb(ctx, rig, [(nx + side * 0.55, -4.2), (nx + side * 0.55, floor + 0.4)], 0.62, skin)
            S.ellipse_path(ctx, nx + side * 0.68, floor + 0.22, 0.45, 0.25)
            fo(ctx, rig, (255, 130, 170))
    pts = [(nx - 0.55, -1.8), (nx - 1.3, -2.25), (nx - 1.55, -3.4), (nx - 1.35, -4.5), (nx + 1.35, -4.5),
           (nx + 1.55, -3.4), (nx + 1.3, -2.25), (nx + 0.55, -1.8)]
    S.smooth_path(ctx, pts, closed=True, tension=0.6)
    fo(ctx, rig, skin, 3, line)
    if with_arms:
        for side in (-1, 1):
            limb(ctx, rig, [(nx + side * 1.3, -2.5), (nx + side * 1.75, -3.4), (nx + side * 1.85, -4.05)], 0.55, skin)
            S.ellipse_path(ctx, nx + side * 1.87, -4.22, 0.3, 0.3)
            fo(ctx, rig, skin, 3, line)


def baby_dress(ctx, rig, nx, value):
    v = V.BABY_DRESSES[value]
    col, trim, pat = v["color"], v["trim"], v["pattern"]
    if pat == "stripes":
        pts = [(nx - 0.6, -2.0), (nx - 1.35, -2.3), (nx - 1.55, -3.4), (nx - 1.45, -4.75), (nx - 0.15, -4.85),
               (nx, -4.5), (nx + 0.15, -4.85), (nx + 1.45, -4.75), (nx + 1.55, -3.4), (nx + 1.35, -2.3),
               (nx + 0.6, -2.0)]
    elif pat == "tutu":
        pts = [(nx - 0.6, -2.0), (nx - 1.35, -2.3), (nx - 1.45, -3.5), (nx + 1.45, -3.5), (nx + 1.35, -2.3),
               (nx + 0.6, -2.0)]
    else:
        pts = [(nx - 0.6, -2.0), (nx - 1.35, -2.3), (nx - 1.4, -3.3), (nx - 2.0, -4.85), (nx + 2.0, -4.85),
               (nx + 1.4, -3.3), (nx + 1.35, -2.3), (nx + 0.6, -2.0)]
    if pat == "tutu":
        cs = [(nx + 0.42 * i, -4.05 - 0.12 * (i % 2), 0.55) for i in range(-4, 5)]
        for (x, y, r) in cs:
            S.ellipse_path(ctx, x, y, r, r * 0.8)
            fo(ctx, rig, trim, 2.5)
    S.smooth_path(ctx, pts, closed=True, tension=0.5)
    fo(ctx, rig, col)
    ctx.save()
    S.smooth_path(ctx, pts, closed=True, tension=0.5)
    ctx.clip()
    if pat == "dots":
        for i in range(-4, 5):
            for j in range(5):
                x = nx + i * 0.5 + (0.25 if j % 2 else 0)
                y = -2.5 - j * 0.55
                S.ellipse_path(ctx, x, y, 0.11, 0.11)
                S.set_color(ctx, trim)
                ctx.fill()
    elif pat == "stripes":
        for j in range(7):
            ctx.rectangle(nx - 2, -2.3 - j * 0.42, 4, 0.16)
            S.set_color(ctx, trim)
            ctx.fill()
    elif pat == "flowers":
        rnd = random.Random(11)
        for i in range(9):
            S.flower_path(ctx, nx + rnd.uniform(-1.6, 1.6), rnd.uniform(-4.6, -2.6), 0.22)
            S.set_color(ctx, trim)
            ctx.fill()
    elif pat == "stars":
        rnd = random.Random(13)
        for i in range(9):
            S.star_path(ctx, nx + rnd.uniform(-1.6, 1.6), rnd.uniform(-4.6, -2.6), 0.2, 0.09, 5)
            S.set_color(ctx, trim)
            ctx.fill()
    sheen(ctx, nx - 0.5, -2.8, 0.6, 0.6, 0.4)
    ctx.restore()
    # collar and sleeves
    for side in (-1, 1):
        S.ellipse_path(ctx, nx + side * 1.35, -2.5, 0.42, 0.36)
        fo(ctx, rig, col)
    S.ellipse_path(ctx, nx, -2.08, 0.65, 0.2)
    fo(ctx, rig, trim, 2)
    if pat in ("dots", "tutu"):
        bow(ctx, rig, nx, -2.3, 0.3, (255, 90, 150) if pat == "dots" else trim)


def stool(ctx, rig, nx, top, bottom, colour=(255, 196, 120)):
    for side in (-1, 1):
        S.rounded_rect_path(ctx, nx + side * 1.2 - 0.2, bottom, 0.4, top - bottom - 0.2, 0.15)
        fo(ctx, rig, S.darker(colour, 0.1))
    S.rounded_rect_path(ctx, nx - 1.8, top - 0.55, 3.6, 0.55, 0.25)
    fo(ctx, rig, colour)
    sheen(ctx, nx - 0.5, top - 0.2, 1.0, 0.12)


def stage(ctx, rig, nx, top, bottom, colour=(255, 170, 205)):
    ctx.rectangle(nx - 2.3, bottom, 4.6, top - bottom - 0.3)
    fo(ctx, rig, colour)
    S.ellipse_path(ctx, nx, top - 0.3, 2.3, 0.45)
    fo(ctx, rig, S.lighter(colour, 0.4))
    S.star_path(ctx, nx, (top + bottom) / 2 - 0.2, 0.6, 0.26, 5)
    fo(ctx, rig, (255, 230, 120))


# ------------------------------------------------------------- over-garments
def over_garment_back(ctx, rig, nx, value):
    v = V.OVER_GARMENTS[value]
    col = S.darker(v["color"], 0.12)
    kind = v["kind"]
    bottom = {"cardigan": -7.1, "cape": -9.9, "jacket": -6.0, "coat": -10.6, "shawl": -6.3}[kind]
    half = {"cardigan": 2.3, "cape": 3.6, "jacket": 2.25, "coat": 2.6, "shawl": 2.8}[kind]
    pts = [(nx - 1.0, -2.9), (nx - 2.1, -3.15), (nx - half, bottom), (nx + half, bottom), (nx + 2.1, -3.15),
           (nx + 1.0, -2.9)]
    S.smooth_path(ctx, pts, closed=True, tension=0.45)
    fo(ctx, rig, col)
    if kind == "shawl":
        for i in range(13):
            x = nx - half + 0.1 + i * (2 * half - 0.2) / 12
            ctx.move_to(x, bottom)
            ctx.line_to(x, bottom - 0.35)
            stroke(ctx, v["trim"], lw(rig, 2.5))


def over_garment_front(ctx, rig, nx, value):
    v = V.OVER_GARMENTS[value]
    col, trim, kind = v["color"], v["trim"], v["kind"]
    if kind in ("cardigan", "jacket", "coat"):
        bottom = {"cardigan": -7.1, "jacket": -6.0, "coat": -10.6}[kind]
        for side in (-1, 1):
            pts = [(nx + side * 0.75, -3.05), (nx + side * 1.95, -3.2), (nx + side * 2.15, -3.8),
                   (nx + side * (2.0 if kind != "coat" else 2.45), bottom), (nx + side * 1.15, bottom),
                   (nx + side * 1.05, -5.3), (nx + side * 0.9, -4.1)]
            S.polygon_path(ctx, pts)
            fo(ctx, rig, col)
            if kind != "cardigan":
                S.polygon_path(ctx, [(nx + side * 0.75, -3.05), (nx + side * 1.25, -3.15), (nx + side * 1.0, -4.4)])
                fo(ctx, rig, trim, 2)
            for k in range(3 if kind != "coat" else 4):
                S.ellipse_path(ctx, nx + side * 1.25, -4.6 - k * 0.75, 0.1, 0.1)
                fo(ctx, rig, trim, 1.5)
            if kind == "cardigan":
                S.rounded_rect_path(ctx, nx + side * 1.6 - 0.35, bottom, 0.7, 0.25, 0.1)
                fo(ctx, rig, trim, 2)
        for side in (-1, 1):
            pts = arm_points(nx, side)
            pts = pts[:2] + [(pts[2][0], pts[2][1] + 0.3)]
            limb(ctx, rig, pts, 0.74, col)
            x, y = pts[2]
            S.ellipse_path(ctx, x, y, 0.42, 0.16)
            fo(ctx, rig, trim, 2)
        if kind == "coat":
            S.rounded_rect_path(ctx, nx - 2.3, -5.55, 1.0, 0.3, 0.12)
            fo(ctx, rig, S.darker(col, 0.15), 2)
            S.rounded_rect_path(ctx, nx + 1.3, -5.55, 1.0, 0.3, 0.12)
            fo(ctx, rig, S.darker(col, 0.15), 2)
    elif kind == "cape":
        for side in (-1, 1):
            pts = [(nx + side * 1.05, -2.95), (nx + side * 2.2, -3.1), (nx + side * 3.0, -4.6),
                   (nx + side * 2.9, -5.7), (nx + side * 1.8, -5.2), (nx + side * 1.3, -4.0)]
            S.smooth_path(ctx, pts, closed=True, tension=0.5)
            fo(ctx, rig, col)
            sheen(ctx, nx + side * 1.9, -3.9, 0.4, 0.5, 0.35)
            S.ellipse_path(ctx, nx + side * 1.3, -3.25, 0.18, 0.18)
            fo(ctx, rig, trim, 2)
    elif kind == "shawl":
        for side in (-1, 1):
            pts = [(nx + side * 0.65, -2.95), (nx + side * 2.2, -3.05), (nx + side * 2.85, -4.3),
                   (nx + side * 2.75, -6.4), (nx + side * 2.0, -6.4), (nx + side * 1.9, -4.6), (nx + side * 0.9, -3.7)]
            S.smooth_path(ctx, pts, closed=True, tension=0.45)
            fo(ctx, rig, col)
            for i in range(6):
                x = nx + side * (2.0 + i * 0.15)
                ctx.move_to(x, -6.4)
                ctx.line_to(x, -6.8)
                stroke(ctx, trim, lw(rig, 2.5))
            # the flowers of the shelf's shawl, on both hanging ends
            for fx, fy, r in ((1.45, -3.35, 0.2), (2.35, -3.75, 0.22), (2.4, -4.9, 0.24), (2.3, -5.95, 0.2)):
                S.flower_path(ctx, nx + side * fx, fy, r)
                fo(ctx, rig, trim, 1.5)
                S.ellipse_path(ctx, nx + side * fx, fy, r * 0.32, r * 0.32)
                S.set_color(ctx, (255, 200, 80))
                ctx.fill()


# ------------------------------------------------------------- spa bits ---
MASK_COLOURS = {1: (186, 140, 232), 2: (255, 150, 196), 3: (130, 196, 250)}


def _face_clip(ctx, g, mouth_anchor=None, mouth_hole=False):
    head_path(ctx, g, grow=-0.04)
    ctx.clip()
    ctx.rectangle(-20, -20, 40, 40)
    eye_path(ctx, g, -1, grow=0.06)
    eye_path(ctx, g, 1, grow=0.06)
    if mouth_hole and mouth_anchor:
        S.ellipse_path(ctx, mouth_anchor[0], mouth_anchor[1], g.mouth_w * 1.3, g.mouth_w * 0.75)
    ctx.set_fill_rule(cairo.FILL_RULE_EVEN_ODD)
    ctx.clip()
    ctx.set_fill_rule(cairo.FILL_RULE_WINDING)


def mask_piece(ctx, rig, g, mask_no, centre, size, seed, mouth_anchor=None, whole=False):
    col = MASK_COLOURS[mask_no]
    ctx.save()
    _face_clip(ctx, g, mouth_anchor, mouth_hole=True)
    cx, cy = centre
    w, h = size
    S.blob_path(ctx, cx, cy, w / 2, h / 2, wobble=(0, 0.05, -0.04, 0.04, -0.03, 0.03), phase=seed)
    path = ctx.copy_path()
    S.set_color(ctx, col)
    ctx.fill()
    ctx.append_path(path)
    ctx.clip()
    rnd = random.Random(seed * 31 + mask_no)
    for i in range(int(w * h * 4) + 3):
        x = cx + rnd.uniform(-w / 2, w / 2)
        y = cy + rnd.uniform(-h / 2, h / 2)
        S.ellipse_path(ctx, x, y, 0.05, 0.05)
        S.set_color(ctx, S.lighter(col, 0.5), 0.9)
        ctx.fill()
    sheen(ctx, cx - w * 0.2, cy + h * 0.2, w * 0.3, h * 0.2, 0.45)
    ctx.restore()
    ctx.save()
    _face_clip(ctx, g, mouth_anchor, mouth_hole=True)
    ctx.append_path(path)
    stroke(ctx, S.darker(col, 0.25), lw(rig, 3))
    ctx.restore()


def dirt(ctx, rig, g, which):
    rnd = random.Random(17 if which == "A" else 29)
    spots = ([(-1.2, -1.1), (1.3, -1.3), (0.3, 1.5), (-0.6, 1.8), (1.5, -0.7)] if which == "A"
             else [(0.1, -0.6), (-0.3, -2.0), (-1.5, -0.6), (1.0, 1.7), (0.8, -1.9)])
    ctx.save()
    _face_clip(ctx, g)
    for (x, y) in spots:
        for k in range(4):
            dx, dy = rnd.uniform(-0.2, 0.2), rnd.uniform(-0.15, 0.15)
            r = rnd.uniform(0.08, 0.16)
            S.ellipse_path(ctx, x + dx, y + dy, r, r * 0.8)
            S.set_color(ctx, (160, 125, 96), 0.38)
            ctx.fill()
    ctx.restore()


def pimple(ctx, r=1.0):
    S.soft_highlight(ctx, 0, 0, 12.5 * r, 12.5 * r, 0.5, (255, 120, 110))
    S.ellipse_path(ctx, 0, 0, 5.5 * r, 5.5 * r)
    S.set_color(ctx, (236, 92, 92))
    ctx.fill_preserve()
    S.set_color(ctx, (200, 70, 70))
    ctx.set_line_width(1.5)
    ctx.stroke()
    S.ellipse_path(ctx, -1.5 * r, 1.8 * r, 1.8 * r, 1.3 * r)
    S.set_color(ctx, (255, 230, 220))
    ctx.fill()


def brow_hair(ctx, kind, mirror=False):
    m = -1 if mirror else 1
    col = (96, 62, 44)
    if kind == 1:
        pts = [(-2 * m, -6), (0, 0), (2 * m, 6)]
    elif kind == 2:
        pts = [(-3 * m, -8), (1 * m, -1), (0, 4), (3 * m, 9)]
    elif kind == 3:
        pts = [(-3 * m, -7), (2 * m, -3), (-2 * m, 1), (2 * m, 5), (0, 8)]
    else:
        for dx in (-2.5, 2.5):
            S.smooth_path(ctx, [(dx * m - 1 * m, -7), (dx * m, 0), (dx * m + 2 * m, 6)], closed=False)
            stroke(ctx, col, 2.2)
        return
    S.smooth_path(ctx, pts, closed=False)
    stroke(ctx, col, 2.4)


def eye_mask(ctx, rig, g, centre, colour, accent):
    cx, cy = centre
    w = 1 + g.eye_rx + 0.45
    h = g.eye_ry + 0.42
    # strap stubs
    for side in (-1, 1):
        S.rounded_rect_path(ctx, cx + side * (w - 0.1) - 0.4, cy - 0.12, 0.8, 0.3, 0.12)
        fo(ctx, rig, S.darker(colour, 0.15), 2)
    pts = [(cx - w, cy + 0.1), (cx - w * 0.7, cy + h), (cx - 0.15, cy + h * 0.8), (cx + 0.15, cy + h * 0.8),
           (cx + w * 0.7, cy + h), (cx + w, cy + 0.1), (cx + w * 0.75, cy - h), (cx + 0.2, cy - h * 0.55),
           (cx, cy - h * 0.35), (cx - 0.2, cy - h * 0.55), (cx - w * 0.75, cy - h)]
    S.smooth_path(ctx, pts, closed=True, tension=0.7)
    fo(ctx, rig, colour)
    ctx.save()
    S.smooth_path(ctx, pts, closed=True, tension=0.7)
    ctx.clip()
    sheen(ctx, cx - w * 0.45, cy + h * 0.5, w * 0.35, h * 0.25, 0.5)
    ctx.restore()
    # sleepy eyes stitched on the mask
    for side in (-1, 1):
        ex = cx + side * 0.98
        ctx.move_to(ex - 0.42, cy + 0.05)
        ctx.curve_to(ex - 0.2, cy - 0.22, ex + 0.2, cy - 0.22, ex + 0.42, cy + 0.05)
        stroke(ctx, S.darker(colour, 0.5), lw(rig, 3))
        for k in (-0.25, 0.0, 0.25):
            ctx.move_to(ex + k, cy - 0.14)
            ctx.line_to(ex + k * 1.3, cy - 0.3)
            stroke(ctx, S.darker(colour, 0.5), lw(rig, 2))
    S.heart_path(ctx, cx, cy + h * 0.35, 0.32)
    fo(ctx, rig, accent, 2)
