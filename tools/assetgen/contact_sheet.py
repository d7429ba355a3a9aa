#!/usr/bin/env python3
"""One PNG showing every picture of a resources folder with its name.

    contact_sheet.py --res DIR --out FILE [--cell 150] [--columns 12] [--particles]

Pictures are scaled down (never up) to fit their cell, drawn over a light
checkerboard so transparent parts show, with the file name and the pixel size
under each. With --particles a last row shows each particle file's embedded
texture, tinted with its start colour, and a still of the system in flight.
"""

from __future__ import annotations

import argparse
import base64
import gzip
import io
import math
import pathlib
import plistlib
import random
import re
import sys

from PIL import Image, ImageDraw, ImageFont

FONT_CANDIDATES = ["/usr/share/fonts/truetype/liberation/LiberationSans-Regular.ttf",
                   "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf"]
LABEL_H = 34


def natural_key(p: pathlib.Path) -> list:
    """"FlagNo_2.png" before "FlagNo_10.png"."""
    return [int(part) if part.isdigit() else part.lower() for part in re.split(r"(\d+)", p.name)]


def load_font(size: int) -> ImageFont.ImageFont:
    for p in FONT_CANDIDATES:
        if pathlib.Path(p).exists():
            return ImageFont.truetype(p, size)
    return ImageFont.load_default()


def checkerboard(w: int, h: int, step: int = 10) -> Image.Image:
    img = Image.new("RGBA", (w, h), (236, 236, 240, 255))
    d = ImageDraw.Draw(img)
    for y in range(0, h, step):
        for x in range((y // step) % 2 * step, w, step * 2):
            d.rectangle([x, y, x + step - 1, y + step - 1], fill=(212, 212, 220, 255))
    return img


def fit(img: Image.Image, box: int) -> Image.Image:
    scale = min(1.0, box / max(img.width, 1), box / max(img.height, 1))
    if scale < 1.0:
        img = img.resize((max(1, round(img.width * scale)), max(1, round(img.height * scale))), Image.LANCZOS)
    return img


def wrap_name(draw: ImageDraw.ImageDraw, text: str, font, width: int) -> list[str]:
    """Splits a file name into at most two lines that fit `width`."""
    if draw.textlength(text, font=font) <= width:
        return [text]
    for cut in range(len(text) - 1, 0, -1):
        if draw.textlength(text[:cut], font=font) <= width:
            rest = text[cut:]
            while rest and draw.textlength(rest, font=font) > width:
                rest = rest[:-2] + "…"
            return [text[:cut], rest]
    return [text]


def cell_image(name: str, img: Image.Image | None, cell: int, font, note: str = "") -> Image.Image:
    tile = Image.new("RGBA", (cell, cell + LABEL_H), (255, 255, 255, 255))
    board = checkerboard(cell - 6, cell - 6)
    if img is not None:
        thumb = fit(img.convert("RGBA"), cell - 10)
        board.alpha_composite(thumb, ((board.width - thumb.width) // 2, (board.height - thumb.height) // 2))
    tile.paste(board, (3, 3))
    d = ImageDraw.Draw(tile)
    lines = wrap_name(d, name, font, cell - 4)
    if note:
        lines = lines[:1] + [note] if len(lines) > 1 else lines + [note]
    for i, line in enumerate(lines[:2]):
        d.text((2, cell + 1 + i * 15), line, fill=(40, 30, 60, 255), font=font)
    return tile


# ---- particle stills --------------------------------------------------------

def particle_texture(d: dict) -> Image.Image | None:
    data = d.get("textureImageData")
    if not data:
        return None
    raw = base64.b64decode(data)
    if raw[:2] == b"\x1f\x8b":
        raw = gzip.decompress(raw)
    return Image.open(io.BytesIO(raw)).convert("RGBA")


def tinted(tex: Image.Image, rgba: tuple[float, float, float, float]) -> Image.Image:
    r, g, b, a = rgba
    px = tex.split()
    out = Image.merge("RGBA", [px[0].point(lambda v: int(v * r)), px[1].point(lambda v: int(v * g)),
                               px[2].point(lambda v: int(v * b)), px[3].point(lambda v: int(v * a))])
    return out


def particle_still(d: dict, size: int, seed: int = 1) -> Image.Image:
    """Simulates a gravity emitter for a moment and draws where its particles are."""
    rnd = random.Random(seed)
    pad = size  # particles may stick out of the still: draw on a larger canvas, crop at the end
    canvas = Image.new("RGBA", (size + 2 * pad, size + 2 * pad), (34, 30, 60, 255))
    tex = particle_texture(d)
    if tex is None:
        return canvas.crop((pad, pad, pad + size, pad + size))
    var = lambda base, v: base + v * (rnd.random() * 2 - 1)
    life, lifev = d["particleLifespan"], d["particleLifespanVariance"]
    duration = d["duration"] if d["duration"] > 0 else 2 * life
    rate = d["maxParticles"] / max(life, 1e-3)
    t_now = min(duration, life) * 0.9 + 0.1
    # Scene points -> still pixels: the emitter in the middle, a 600-point window.
    span = 600.0
    k = size / span
    emitted = int(rate * min(t_now, duration))
    for i in range(min(emitted, d["maxParticles"] * 2)):
        born = i / rate
        age = t_now - born
        lf = max(0.05, var(life, lifev))
        if age < 0 or age > lf:
            continue
        f = age / lf
        ang = math.radians(var(d["angle"], d["angleVariance"]))
        spd = var(d["speed"], d["speedVariance"])
        x0 = var(0, d["sourcePositionVariancex"])
        y0 = var(0, d["sourcePositionVariancey"])
        x = x0 + math.cos(ang) * spd * age + 0.5 * d["gravityx"] * age * age
        y = y0 + math.sin(ang) * spd * age + 0.5 * d["gravityy"] * age * age
        s0 = max(1, var(d["startParticleSize"], d["startParticleSizeVariance"]))
        s1 = max(1, var(d["finishParticleSize"], d["finishParticleSizeVariance"]))
        sz = max(2, int((s0 + (s1 - s0) * f) * k * 1.6))
        col = []
        for ch in ("Red", "Green", "Blue", "Alpha"):
            a = min(1, max(0, var(d["startColor" + ch], d["startColorVariance" + ch])))
            b = min(1, max(0, var(d["finishColor" + ch], d["finishColorVariance" + ch])))
            col.append(a + (b - a) * f)
        sprite = tinted(tex.resize((sz, sz), Image.LANCZOS), tuple(col))
        rot = var(d["rotationStart"], d["rotationStartVariance"])
        sprite = sprite.rotate(-rot, expand=True)
        px = int(pad + size / 2 + x * k - sprite.width / 2)
        py = int(pad + size / 2 - y * k - sprite.height / 2)
        if 0 <= px <= canvas.width - sprite.width and 0 <= py <= canvas.height - sprite.height:
            canvas.alpha_composite(sprite, (px, py))
    return canvas.crop((pad, pad, pad + size, pad + size))


def particle_cells(res: pathlib.Path, cell: int, font) -> list[Image.Image]:
    cells = []
    for p in sorted(res.glob("*.plist"), key=natural_key):
        try:
            d = plistlib.loads(p.read_bytes())
        except Exception:
            continue
        if not isinstance(d, dict) or "maxParticles" not in d:
            continue
        tex = particle_texture(d)
        if tex is not None:
            start = tuple(d[f"startColor{c}"] for c in ("Red", "Green", "Blue", "Alpha"))
            cells.append(cell_image(p.name + " (texture)", tinted(tex, start), cell, font))
        cells.append(cell_image(p.name, particle_still(d, cell - 10), cell, font, "still in flight"))
    return cells


def build_sheet(res: pathlib.Path, cell: int, columns: int, with_particles: bool) -> Image.Image:
    font = load_font(12)
    title_font = load_font(22)
    tiles = []
    for p in sorted(res.glob("*.png"), key=natural_key):
        try:
            img = Image.open(p)
            img.load()
            note = f"{img.width} x {img.height}"
        except Exception as exc:  # a broken file still gets its cell, marked
            img, note = None, f"BROKEN: {exc}"[:40]
        tiles.append(cell_image(p.name, img, cell, font, note))
    if with_particles:
        tiles += particle_cells(res, cell, font)
    rows = max(1, math.ceil(len(tiles) / columns))
    head = 40
    sheet = Image.new("RGBA", (columns * cell, head + rows * (cell + LABEL_H)), (255, 255, 255, 255))
    ImageDraw.Draw(sheet).text((8, 8), f"{res}  ({len(tiles)} cells)", fill=(120, 20, 80, 255), font=title_font)
    for i, t in enumerate(tiles):
        sheet.paste(t, ((i % columns) * cell, head + (i // columns) * (cell + LABEL_H)))
    return sheet


def main(argv: list[str] | None = None) -> int:
    ap = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    ap.add_argument("--res", required=True, type=pathlib.Path)
    ap.add_argument("--out", required=True, type=pathlib.Path)
    ap.add_argument("--cell", type=int, default=150)
    ap.add_argument("--columns", type=int, default=12)
    ap.add_argument("--particles", action="store_true", help="add the particle files' textures and stills")
    a = ap.parse_args(argv)
    if not a.res.is_dir():
        print(f"contact_sheet: {a.res} is not a folder", file=sys.stderr)
        return 2
    sheet = build_sheet(a.res, a.cell, a.columns, a.particles)
    a.out.parent.mkdir(parents=True, exist_ok=True)
    sheet.convert("RGB").save(a.out, optimize=True)
    print(f"contact_sheet: {a.out} ({sheet.width} x {sheet.height})")
    return 0


if __name__ == "__main__":
    sys.exit(main())
