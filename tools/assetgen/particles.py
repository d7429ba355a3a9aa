"""Every particle property list of the game, in the common particle format.

Each system carries its own texture inside the file (textureImageData: a
gzip'd PNG, base64), drawn here in white and light grey so the particle
colours tint it; textureFileName holds a name of its own that no picture
file uses, under which the engine caches the decoded texture.
"""

from __future__ import annotations

import base64
import gzip
import io
import math
import pathlib
from xml.sax.saxutils import escape

import cairo

# GL blend factors.
GL_ONE = 1
GL_SRC_ALPHA = 770
GL_ONE_MINUS_SRC_ALPHA = 771

TEX = 64  # texture size in pixels


# ---- textures --------------------------------------------------------------

def _surface() -> tuple[cairo.ImageSurface, cairo.Context]:
    s = cairo.ImageSurface(cairo.FORMAT_ARGB32, TEX, TEX)
    return s, cairo.Context(s)


def tex_dot() -> cairo.ImageSurface:
    """Soft round glow."""
    s, c = _surface()
    g = cairo.RadialGradient(TEX / 2, TEX / 2, 0, TEX / 2, TEX / 2, TEX / 2)
    g.add_color_stop_rgba(0.0, 1, 1, 1, 1)
    g.add_color_stop_rgba(0.35, 1, 1, 1, 0.8)
    g.add_color_stop_rgba(1.0, 1, 1, 1, 0)
    c.set_source(g)
    c.paint()
    return s


def _star_path(c: cairo.Context, cx: float, cy: float, r_out: float, r_in: float, points: int) -> None:
    for i in range(points * 2):
        r = r_out if i % 2 == 0 else r_in
        a = -math.pi / 2 + i * math.pi / points
        x, y = cx + r * math.cos(a), cy + r * math.sin(a)
        c.line_to(x, y) if i else c.move_to(x, y)
    c.close_path()


def tex_star() -> cairo.ImageSurface:
    """Rounded five-point star with a light grey rim and a white heart."""
    s, c = _surface()
    c.set_line_join(cairo.LINE_JOIN_ROUND)
    _star_path(c, TEX / 2, TEX / 2 + 2, TEX * 0.44, TEX * 0.2, 5)
    c.set_source_rgba(0.86, 0.86, 0.86, 1)
    c.set_line_width(5)
    c.stroke_preserve()
    c.set_source_rgba(1, 1, 1, 1)
    c.fill()
    g = cairo.RadialGradient(TEX / 2 - 6, TEX / 2 - 4, 0, TEX / 2, TEX / 2, TEX * 0.3)
    g.add_color_stop_rgba(0, 1, 1, 1, 0.9)
    g.add_color_stop_rgba(1, 1, 1, 1, 0)
    c.set_source(g)
    c.paint()
    return s


def tex_twinkle() -> cairo.ImageSurface:
    """Four-point sparkle with a glowing centre."""
    s, c = _surface()
    g = cairo.RadialGradient(TEX / 2, TEX / 2, 0, TEX / 2, TEX / 2, TEX * 0.28)
    g.add_color_stop_rgba(0, 1, 1, 1, 0.9)
    g.add_color_stop_rgba(1, 1, 1, 1, 0)
    c.set_source(g)
    c.paint()
    _star_path(c, TEX / 2, TEX / 2, TEX * 0.49, TEX * 0.09, 4)
    c.set_source_rgba(1, 1, 1, 1)
    c.fill()
    return s


def tex_confetti() -> cairo.ImageSurface:
    """A small rounded paper strip (light grey edge, white face)."""
    s, c = _surface()
    w, h, r = TEX * 0.8, TEX * 0.42, 6
    x, y = (TEX - w) / 2, (TEX - h) / 2
    c.new_sub_path()
    c.arc(x + w - r, y + r, r, -math.pi / 2, 0)
    c.arc(x + w - r, y + h - r, r, 0, math.pi / 2)
    c.arc(x + r, y + h - r, r, math.pi / 2, math.pi)
    c.arc(x + r, y + r, r, math.pi, 3 * math.pi / 2)
    c.close_path()
    c.set_source_rgba(0.88, 0.88, 0.88, 1)
    c.fill()
    c.rectangle(x + 4, y + 4, w - 8, h * 0.4)   # the light catches the upper half
    c.set_source_rgba(1, 1, 1, 1)
    c.fill()
    return s


def tex_sprinkle() -> cairo.ImageSurface:
    """A loose handful of confetti: a paper strip, a round dot and a little
    star apart from one another (light grey edges, white faces), so each
    particle scatters three pieces."""
    s, c = _surface()
    c.set_line_join(cairo.LINE_JOIN_ROUND)
    # the strip, on a slant in the upper left
    c.save()
    c.translate(TEX * 0.32, TEX * 0.3)
    c.rotate(-0.5)
    w, h, r = TEX * 0.42, TEX * 0.2, 4
    x, y = -w / 2, -h / 2
    c.new_sub_path()
    c.arc(x + w - r, y + r, r, -math.pi / 2, 0)
    c.arc(x + w - r, y + h - r, r, 0, math.pi / 2)
    c.arc(x + r, y + h - r, r, math.pi / 2, math.pi)
    c.arc(x + r, y + r, r, math.pi, 3 * math.pi / 2)
    c.close_path()
    c.set_source_rgba(0.88, 0.88, 0.88, 1)
    c.fill()
    c.rectangle(x + 3, y + 3, w - 6, h * 0.38)
    c.set_source_rgba(1, 1, 1, 1)
    c.fill()
    c.restore()
    # the dot, lower right
    c.arc(TEX * 0.74, TEX * 0.7, TEX * 0.13, 0, 2 * math.pi)
    c.set_source_rgba(0.88, 0.88, 0.88, 1)
    c.fill()
    c.arc(TEX * 0.72, TEX * 0.67, TEX * 0.08, 0, 2 * math.pi)
    c.set_source_rgba(1, 1, 1, 1)
    c.fill()
    # the star, lower left
    _star_path(c, TEX * 0.26, TEX * 0.74, TEX * 0.17, TEX * 0.08, 5)
    c.set_source_rgba(0.88, 0.88, 0.88, 1)
    c.set_line_width(3)
    c.stroke_preserve()
    c.set_source_rgba(1, 1, 1, 1)
    c.fill()
    return s


def tex_drop() -> cairo.ImageSurface:
    """A water drop, point up, with a catch-light."""
    s, c = _surface()
    cx, cy, r = TEX / 2, TEX * 0.62, TEX * 0.3
    c.move_to(cx, TEX * 0.08)
    c.curve_to(cx + r * 0.4, cy - r * 1.1, cx + r, cy - r * 0.5, cx + r, cy)
    c.arc(cx, cy, r, 0, math.pi)
    c.curve_to(cx - r, cy - r * 0.5, cx - r * 0.4, cy - r * 1.1, cx, TEX * 0.08)
    c.close_path()
    c.set_source_rgba(0.85, 0.85, 0.85, 0.9)
    c.fill()
    c.arc(cx - r * 0.35, cy - r * 0.2, r * 0.25, 0, 2 * math.pi)
    c.set_source_rgba(1, 1, 1, 1)
    c.fill()
    return s


def tex_puff() -> cairo.ImageSurface:
    """A soft cloud of air."""
    s, c = _surface()
    for (x, y, r) in ((0.5, 0.5, 0.34), (0.34, 0.56, 0.22), (0.66, 0.56, 0.22), (0.5, 0.38, 0.22)):
        g = cairo.RadialGradient(TEX * x, TEX * y, 0, TEX * x, TEX * y, TEX * r)
        g.add_color_stop_rgba(0, 1, 1, 1, 0.55)
        g.add_color_stop_rgba(1, 1, 1, 1, 0)
        c.set_source(g)
        c.paint()
    return s


def png_bytes(surface: cairo.ImageSurface) -> bytes:
    """8-bit RGBA PNG with straight alpha and no extra chunks (PIL writes none by default)."""
    from PIL import Image
    w, h = surface.get_width(), surface.get_height()
    buf = bytes(surface.get_data())
    img = Image.frombuffer("RGBA", (w, h), buf, "raw", "BGRa", surface.get_stride(), 1)
    out = io.BytesIO()
    img.save(out, format="PNG", optimize=True)
    return out.getvalue()


def embed(surface: cairo.ImageSurface) -> str:
    # mtime=0: no time stamp in the gzip header, so the file is the same on every run.
    return base64.b64encode(gzip.compress(png_bytes(surface), compresslevel=9, mtime=0)).decode("ascii")


TEXTURES = {"dot": tex_dot, "star": tex_star, "twinkle": tex_twinkle, "confetti": tex_confetti, "sprinkle": tex_sprinkle,
            "drop": tex_drop, "puff": tex_puff}


# ---- systems ---------------------------------------------------------------

def rgba(r: float, g: float, b: float, a: float = 1.0) -> tuple[float, float, float, float]:
    return (r / 255.0, g / 255.0, b / 255.0, a)


def system(texture: str, *, max_particles: int, duration: float, life: float, life_var: float = 0.0,
           angle: float = 90.0, angle_var: float = 0.0, speed: float = 0.0, speed_var: float = 0.0,
           gravity: tuple[float, float] = (0.0, 0.0), radial: float = 0.0, radial_var: float = 0.0,
           tangential: float = 0.0, tangential_var: float = 0.0,
           pos: tuple[float, float] = (0.0, 0.0), pos_var: tuple[float, float] = (0.0, 0.0),
           size: float = 32.0, size_var: float = 0.0, end_size: float = 16.0, end_size_var: float = 0.0,
           spin: tuple[float, float, float, float] = (0.0, 0.0, 0.0, 0.0),
           start: tuple = rgba(255, 255, 255), start_var: tuple = (0, 0, 0, 0),
           end: tuple = rgba(255, 255, 255, 0), end_var: tuple = (0, 0, 0, 0),
           additive: bool = False) -> dict:
    d = {
        "maxParticles": max_particles, "duration": duration, "emitterType": 0,
        "angle": angle, "angleVariance": angle_var,
        "speed": speed, "speedVariance": speed_var,
        "gravityx": gravity[0], "gravityy": gravity[1],
        "radialAcceleration": radial, "radialAccelVariance": radial_var,
        "tangentialAcceleration": tangential, "tangentialAccelVariance": tangential_var,
        "particleLifespan": life, "particleLifespanVariance": life_var,
        "startParticleSize": size, "startParticleSizeVariance": size_var,
        "finishParticleSize": end_size, "finishParticleSizeVariance": end_size_var,
        "rotationStart": spin[0], "rotationStartVariance": spin[1],
        "rotationEnd": spin[2], "rotationEndVariance": spin[3],
        "sourcePositionx": pos[0], "sourcePositiony": pos[1],
        "sourcePositionVariancex": pos_var[0], "sourcePositionVariancey": pos_var[1],
        # Radius mode is unused (gravity emitters), but the keys are part of the format.
        "maxRadius": 0.0, "maxRadiusVariance": 0.0, "minRadius": 0.0, "minRadiusVariance": 0.0,
        "rotatePerSecond": 0.0, "rotatePerSecondVariance": 0.0,
        "blendFuncSource": GL_SRC_ALPHA,
        "blendFuncDestination": GL_ONE if additive else GL_ONE_MINUS_SRC_ALPHA,
        "_texture": texture,
    }
    ints = {"maxParticles", "emitterType", "blendFuncSource", "blendFuncDestination"}
    d = {k: (v if k in ints or isinstance(v, str) else float(v)) for k, v in d.items()}
    for prefix, c in (("startColor", start), ("startColorVariance", start_var),
                      ("finishColor", end), ("finishColorVariance", end_var)):
        for ch, v in zip(("Red", "Green", "Blue", "Alpha"), c):
            d[prefix + ch] = float(v)
    return d


PINK = rgba(255, 0, 127)

SYSTEMS: dict[str, dict] = {
    # Main screen, play button: a puff of pink stars flying out of the button.
    "Pink_Star_Particle.plist": system(
        "star", max_particles=70, duration=0.5, life=0.9, life_var=0.25, angle=90, angle_var=180,
        speed=260, speed_var=90, gravity=(0, -120), size=46, size_var=14, end_size=12, end_size_var=6,
        spin=(0, 180, 360, 180), start=PINK, start_var=(0.0, 0.25, 0.25, 0),
        end=rgba(255, 170, 210, 0.0), pos=(512, 384), pos_var=(30, 30)),
    # Activity and character choice: fireworks of many-coloured stars.
    "fireworkstars.plist": system(
        "star", max_particles=220, duration=0.7, life=1.3, life_var=0.35, angle=90, angle_var=180,
        speed=380, speed_var=140, gravity=(0, -260), size=40, size_var=14, end_size=8, end_size_var=4,
        spin=(0, 180, 540, 180), start=rgba(255, 210, 120), start_var=(0.5, 0.5, 0.5, 0),
        end=rgba(255, 255, 255, 0), additive=True, pos=(512, 384), pos_var=(10, 10)),
    # A tool has finished: a small golden twinkle burst on the face.
    "toolComplete123.plist": system(
        "twinkle", max_particles=50, duration=0.4, life=0.8, life_var=0.25, angle=90, angle_var=180,
        speed=140, speed_var=60, gravity=(0, -40), size=38, size_var=12, end_size=4,
        spin=(0, 90, 180, 90), start=rgba(255, 236, 150), start_var=(0.0, 0.1, 0.3, 0),
        end=rgba(255, 255, 255, 0), additive=True, pos=(512, 384), pos_var=(18, 18)),
    # A phase is complete: a confetti cannon that covers the screen and
    # flutters down. It throws as many particles as it always has (the rate,
    # maxParticles / life, and the duration are kept: every particle draws
    # from the game's random source, so more would change what the game picks
    # after a celebration); it is fuller for each particle scattering three
    # pieces, larger, and staying longer. Red is always full, so they come out pink, coral, peach,
    # butter yellow, lilac and white, never a muddy brown or grey.
    "PhaseCompleteParticle.plist": system(
        "sprinkle", max_particles=525, duration=1.2, life=4.0, life_var=0.6, angle=90, angle_var=75,
        speed=680, speed_var=220, gravity=(0, -380), size=70, size_var=16, end_size=62, end_size_var=12,
        spin=(0, 180, 900, 400), start=rgba(255, 150, 200), start_var=(0.0, 0.42, 0.3, 0),
        end=rgba(255, 170, 210, 0.9), end_var=(0.0, 0.42, 0.3, 0.1),
        pos=(512, 300), pos_var=(420, 80)),
    # Mask sparkles: a few slow twinkles on each mask piece, for as long as it shows.
    "Sine_Particle1.plist": system(
        "twinkle", max_particles=5, duration=-1, life=1.2, life_var=0.5, angle=90, angle_var=180,
        speed=8, speed_var=6, size=26, size_var=10, end_size=4, spin=(0, 45, 90, 45),
        start=rgba(255, 255, 255, 0.95), end=rgba(255, 240, 255, 0), additive=True,
        pos=(0, 0), pos_var=(22, 18)),
    # Salon hint: a small ring of sparkles where the hand taps.
    "TapPartical.plist": system(
        "dot", max_particles=24, duration=0.25, life=0.55, life_var=0.15, angle=90, angle_var=180,
        speed=110, speed_var=20, size=22, size_var=6, end_size=4, start=rgba(255, 255, 255, 0.95),
        end=rgba(120, 220, 255, 0), additive=True),
    # The shower's water: drops falling from the head (the salon turns the system
    # by -20 degrees, which brings the fall to straight down).
    "shower_view1_particle1.plist": system(
        "drop", max_particles=160, duration=-1, life=0.7, life_var=0.15, angle=250, angle_var=10,
        speed=300, speed_var=60, gravity=(0, -500), size=16, size_var=5, end_size=10, end_size_var=3,
        start=rgba(190, 235, 255, 0.95), start_var=(0.05, 0.05, 0, 0.05), end=rgba(220, 245, 255, 0.15),
        pos_var=(22, 6)),
    # The drier's air: soft puffs streaming away along the blower's direction.
    "drier.plist": system(
        "puff", max_particles=40, duration=-1, life=0.6, life_var=0.15, angle=90, angle_var=14,
        speed=260, speed_var=50, size=26, size_var=8, end_size=70, end_size_var=14,
        spin=(0, 180, 90, 90), start=rgba(255, 255, 255, 0.75), end=rgba(230, 245, 255, 0),
        pos_var=(6, 6)),
    # Hair grow: rising glitter in many colours around the finger.
    "magic.plist": system(
        "star", max_particles=60, duration=-1, life=0.9, life_var=0.3, angle=90, angle_var=40,
        speed=90, speed_var=40, gravity=(0, 60), size=24, size_var=10, end_size=4,
        spin=(0, 180, 360, 180), start=rgba(255, 180, 240), start_var=(0.2, 0.5, 0.2, 0),
        end=rgba(255, 255, 255, 0), additive=True, pos_var=(24, 24)),
    # A pimple has gone: a small bright pop of twinkles.
    "pimpleRemoverPartical.plist": system(
        "twinkle", max_particles=26, duration=0.2, life=0.55, life_var=0.15, angle=90, angle_var=180,
        speed=120, speed_var=40, size=22, size_var=8, end_size=2, start=rgba(255, 255, 255),
        end=rgba(255, 200, 230, 0), additive=True, pos_var=(4, 4)),
    # A brow hair plucked: a tiny sparkle at the tip of the tweezers.
    "eyebrow_pra.plist": system(
        "dot", max_particles=14, duration=0.15, life=0.4, life_var=0.1, angle=90, angle_var=180,
        speed=80, speed_var=25, size=14, size_var=4, end_size=2, start=rgba(255, 250, 200),
        end=rgba(255, 255, 255, 0), additive=True),
}


def plist_xml(d: dict) -> str:
    lines = ['<?xml version="1.0" encoding="UTF-8"?>',
             '<!DOCTYPE plist PUBLIC "-//Apple//DTD PLIST 1.0//EN" "http://www.apple.com/DTDs/PropertyList-1.0.dtd">',
             '<plist version="1.0">', "<dict>"]
    for k, v in d.items():
        lines.append(f"\t<key>{escape(k)}</key>")
        if isinstance(v, bool):
            lines.append("\t<true/>" if v else "\t<false/>")
        elif isinstance(v, int):
            lines.append(f"\t<integer>{v}</integer>")
        elif isinstance(v, float):
            lines.append(f"\t<real>{v:.6g}</real>")
        else:
            lines.append(f"\t<string>{escape(str(v))}</string>")
    lines += ["</dict>", "</plist>", ""]
    return "\n".join(lines)


def texture_key(plist_name: str) -> str:
    return plist_name[: -len(".plist")] + "_texture.png"


def build(name: str) -> str:
    d = dict(SYSTEMS[name])
    tex = d.pop("_texture")
    d["textureFileName"] = texture_key(name)
    d["textureImageData"] = embed(TEXTURES[tex]())
    return plist_xml(d)


def generate(out: pathlib.Path, jobs: int) -> list[str]:
    out = pathlib.Path(out)
    out.mkdir(parents=True, exist_ok=True)
    for name in SYSTEMS:
        (out / name).write_text(build(name), encoding="utf-8")
    return list(SYSTEMS)
