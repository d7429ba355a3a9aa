#!/usr/bin/env python3
"""How much sharper picture A (a page at a pixel ratio above 1, in device
pixels) is than picture B (the same moment at ratio 1) as the screen would
show B: stretched to A's size. Sharpness is the mean absolute Laplacian of
the grey levels (edges and fine lines raise it; a stretched picture's
blur lowers it).

    sharpness.py A.png B.png [--at-least R] [--box X0 Y0 X1 Y1]

--box compares only that part (in B's pixels, from the top left).

Prints both figures and their ratio; exits 1 when the ratio is under R.
"""
import argparse
import sys

import numpy as np
from PIL import Image


def laplacian(img):
    g = np.asarray(img.convert("L"), dtype=np.float64)
    return float(np.abs(4 * g[1:-1, 1:-1] - g[:-2, 1:-1] - g[2:, 1:-1] - g[1:-1, :-2] - g[1:-1, 2:]).mean())


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("a")
    ap.add_argument("b")
    ap.add_argument("--at-least", type=float, default=1.0)
    ap.add_argument("--box", type=int, nargs=4)
    args = ap.parse_args()
    a = Image.open(args.a)
    b = Image.open(args.b)
    if args.box:
        kx, ky = a.width / b.width, a.height / b.height
        x0, y0, x1, y1 = args.box
        a = a.crop((round(x0 * kx), round(y0 * ky), round(x1 * kx), round(y1 * ky)))
        b = b.crop((x0, y0, x1, y1))
    b = b.resize(a.size, Image.BILINEAR)
    sa, sb = laplacian(a), laplacian(b)
    ratio = sa / sb if sb else float("inf")
    print(f"sharpness: {sa:.2f} at the high ratio, {sb:.2f} stretched from ratio 1: {ratio:.2f} times "
          f"(at least {args.at_least})")
    return 0 if ratio >= args.at_least else 1


if __name__ == "__main__":
    sys.exit(main())
