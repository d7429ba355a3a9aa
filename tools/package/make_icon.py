#!/usr/bin/env python3
"""The desktop icon: the game's title picture on a rounded tile cut from the
main screen's background, 256 x 256, made from the generated resources.

    make_icon.py [--if-present] <Resources folder> <out.png>

With --if-present (a build that does not generate its resources), a folder
without the two pictures leaves the icon out with one line, and no error.
"""
import os
import sys

from PIL import Image, ImageDraw

SIZE = 256
RADIUS = 48   # corner of the tile, as desktop icon themes round theirs
MARGIN = 12   # room between the title and the tile's edge


PICTURES = ("main_screen_bg.png", "title.png")


def main():
    args = sys.argv[1:]
    if_present = args[:1] == ["--if-present"]
    if if_present:
        args = args[1:]
    res, out = args[0], args[1]
    missing = [p for p in PICTURES if not os.path.isfile(os.path.join(res, p))]
    if missing and if_present:
        print(f"make_icon.py: no {missing[0]} in {res}: the desktop icon is left out")
        return
    bg = Image.open(f"{res}/main_screen_bg.png").convert("RGBA")
    title = Image.open(f"{res}/title.png").convert("RGBA")

    # The middle of the background, square, as the tile.
    side = min(bg.size)
    left, top = (bg.width - side) // 2, (bg.height - side) // 2
    tile = bg.crop((left, top, left + side, top + side)).resize((SIZE, SIZE), Image.LANCZOS)

    # The title keeps its proportions and fills the tile's width.
    width = SIZE - 2 * MARGIN
    height = round(title.height * width / title.width)
    title = title.resize((width, height), Image.LANCZOS)
    tile.alpha_composite(title, (MARGIN, (SIZE - height) // 2))

    mask = Image.new("L", (SIZE, SIZE), 0)
    ImageDraw.Draw(mask).rounded_rectangle((0, 0, SIZE - 1, SIZE - 1), RADIUS, fill=255)
    icon = Image.new("RGBA", (SIZE, SIZE), (0, 0, 0, 0))
    icon.paste(tile, (0, 0), mask)
    icon.save(out, optimize=True)


if __name__ == "__main__":
    main()
