"""Placing the characters' parts: one rig per character and scene.

A rig is fixed by the two eye positions a scene gives.  Everything about a
face is drawn in "eye units": the midpoint between the eyes is the origin,
the eyes sit at (-1, 0) and (1, 0), y points up.  The rig maps eye units to
scene points (1024 x 768, y up), turning the head by the tilt of the eye line.
Bodies use the upright frame (same origin and scale, no tilt).

`render` draws a part through a rig and cuts a canvas centred exactly on the
point the game places the picture at, just large enough for what was drawn:
parts placed at different points of one scene therefore line up.
"""
from __future__ import annotations

import math
import pathlib

import cairo
import numpy as np

import style

# The scratch canvas covers the screen with a margin (scene coordinates).
SCR_X0, SCR_Y0 = -64, -64
SCR_W, SCR_H = 1152, 896


class Rig:
    def __init__(self, left_eye, right_eye):
        self.left = left_eye
        self.right = right_eye
        dx, dy = right_eye[0] - left_eye[0], right_eye[1] - left_eye[1]
        self.mid = ((left_eye[0] + right_eye[0]) / 2.0, (left_eye[1] + right_eye[1]) / 2.0)
        self.s = math.hypot(dx, dy) / 2.0
        self.ang = math.atan2(dy, dx)
        self.px = 1.0 / self.s          # one scene point in eye units

    # Frames -------------------------------------------------------------
    def head(self, ctx):
        ctx.translate(*self.mid)
        ctx.rotate(self.ang)
        ctx.scale(self.s, self.s)

    def upright(self, ctx):
        ctx.translate(*self.mid)
        ctx.scale(self.s, self.s)

    def to_head(self, p):
        """Scene point -> eye units of the (tilted) head frame."""
        x, y = (p[0] - self.mid[0]) / self.s, (p[1] - self.mid[1]) / self.s
        c, sn = math.cos(-self.ang), math.sin(-self.ang)
        return (x * c - y * sn, x * sn + y * c)

    def to_upright(self, p):
        return ((p[0] - self.mid[0]) / self.s, (p[1] - self.mid[1]) / self.s)

    def head_to_upright(self, u):
        c, sn = math.cos(self.ang), math.sin(self.ang)
        return (u[0] * c - u[1] * sn, u[0] * sn + u[1] * c)

    def head_to_scene(self, u):
        x, y = self.head_to_upright(u)
        return (self.mid[0] + x * self.s, self.mid[1] + y * self.s)


def _scene_transform(ctx, left, top_scene):
    """Canvas whose top-left corner shows scene point (left, top_scene); y up."""
    ctx.translate(-left, top_scene)
    ctx.scale(1, -1)


def _alpha_box(surface):
    surface.flush()
    w, h = surface.get_width(), surface.get_height()
    a = np.frombuffer(surface.get_data(), np.uint8).reshape(h, surface.get_stride())[:, : w * 4]
    a = a.reshape(h, w, 4)[..., 3]
    rows = np.flatnonzero(a.any(axis=1))
    cols = np.flatnonzero(a.any(axis=0))
    if len(rows) == 0:
        return None
    return int(cols[0]), int(rows[0]), int(cols[-1]) + 1, int(rows[-1]) + 1


def measure(draw) -> tuple[float, float, float, float] | None:
    """Scene box (x0, y0, x1, y1) of what draw(ctx) paints (ctx in scene points, y up)."""
    s = cairo.ImageSurface(cairo.FORMAT_ARGB32, SCR_W, SCR_H)
    ctx = cairo.Context(s)
    ctx.set_line_join(cairo.LINE_JOIN_ROUND)
    ctx.set_line_cap(cairo.LINE_CAP_ROUND)
    _scene_transform(ctx, SCR_X0, SCR_Y0 + SCR_H)
    draw(ctx)
    box = _alpha_box(s)
    if box is None:
        return None
    x0, r0, x1, r1 = box
    top = SCR_Y0 + SCR_H
    return (SCR_X0 + x0, top - r1, SCR_X0 + x1, top - r0)


def canvas_size(draw, placement) -> tuple[int, int]:
    """Smallest even canvas centred on `placement` that holds what draw(ctx) paints."""
    box = measure(draw)
    if box is None:
        raise ValueError("nothing was drawn")
    px, py = placement
    x0, y0, x1, y1 = box
    hw = max(px - x0, x1 - px) + 1.0
    hh = max(py - y0, y1 - py) + 1.0
    return 2 * int(math.ceil(hw)), 2 * int(math.ceil(hh))


def render(draw, placement, size=None) -> cairo.ImageSurface:
    """Draws draw(ctx) on a canvas centred on `placement` that holds all of it.

    `size` (w, h) asks for a larger canvas: pictures that the game swaps on
    one sprite share one canvas size."""
    px, py = placement
    w, h = canvas_size(draw, placement)
    if size:
        w, h = max(w, size[0]), max(h, size[1])
    s, ctx = style.new_surface(w, h)
    _scene_transform(ctx, px - w / 2.0, py + h / 2.0)
    # Same screen clip as the measuring pass.
    ctx.rectangle(SCR_X0, SCR_Y0, SCR_W, SCR_H)
    ctx.clip()
    draw(ctx)
    return s


def render_to(path: pathlib.Path, draw, placement, size=None) -> None:
    style.save_png(render(draw, placement, size), path)
