"""Contact sheet of this module's pictures, for looking at them while
drawing:  pics_menus_ui_sheet.py RESOURCES_DIR OUT.png [group ...]"""
from __future__ import annotations

import pathlib
import sys

from PIL import Image, ImageDraw, ImageFont

HERE = pathlib.Path(__file__).resolve().parent
sys.path.insert(0, str(HERE))

import pics_menus_ui  # noqa: E402


def sheet(res: pathlib.Path, out: pathlib.Path, groups=None, cell=180, cols=8):
    pics = pics_menus_ui.all_pictures()
    names = sorted(n for n, (g, _f) in pics.items() if not groups or g in groups)
    rows = (len(names) + cols - 1) // cols
    img = Image.new("RGBA", (cols * cell, rows * (cell + 18)), (255, 255, 255, 255))
    font = ImageFont.truetype("/usr/share/fonts/truetype/noto/NotoSans-Regular.ttf", 11)
    dr = ImageDraw.Draw(img)
    for i, n in enumerate(names):
        x, y = (i % cols) * cell, (i // cols) * (cell + 18)
        for yy in range(0, cell, 12):
            for xx in range(0, cell, 12):
                if (xx // 12 + yy // 12) % 2:
                    dr.rectangle([x + xx, y + yy, x + xx + 11, y + yy + 11], fill=(226, 226, 232, 255))
        try:
            p = Image.open(res / n).convert("RGBA")
        except OSError:
            dr.text((x + 4, y + 4), "missing", fill=(255, 0, 0, 255), font=font)
            continue
        w, h = p.size
        k = min(1.0, (cell - 8) / max(w, h))
        q = p.resize((max(1, int(w * k)), max(1, int(h * k))), Image.LANCZOS)
        img.alpha_composite(q, (x + (cell - q.width) // 2, y + (cell - q.height) // 2))
        dr.text((x + 3, y + cell + 2), f"{n} {w}x{h}", fill=(0, 0, 0, 255), font=font)
    img.convert("RGB").save(out)


if __name__ == "__main__":
    sheet(pathlib.Path(sys.argv[1]), pathlib.Path(sys.argv[2]), sys.argv[3:] or None)
