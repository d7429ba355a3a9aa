#!/usr/bin/env python3
"""Compares two screenshots of the same moment, allowing for small differences
in drawing (another rasteriser's rounding and filtering, an animation a frame
or two apart).

    compare.py A.png B.png [--diff OUT.png] [--max-mean M] [--max-changed F]

A pixel counts as changed when a channel differs by more than 48 of 255.
Exits 1 when the mean difference (0..255) is over M or the changed share of
the pixels is over F.
"""
import argparse
import sys

import numpy as np
from PIL import Image


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("a")
    ap.add_argument("b")
    ap.add_argument("--diff")
    ap.add_argument("--max-mean", type=float, default=6.0)
    ap.add_argument("--max-changed", type=float, default=0.04)
    args = ap.parse_args()
    a = Image.open(args.a).convert("RGB")
    b = Image.open(args.b).convert("RGB")
    if a.size != b.size:
        print(f"compare: sizes differ: {a.size} and {b.size}")
        return 1
    da = np.asarray(a, dtype=np.int16)
    db = np.asarray(b, dtype=np.int16)
    d = np.abs(da - db).max(axis=2)
    mean = float(d.mean())
    changed = float((d > 48).mean())
    if args.diff:
        Image.fromarray(np.clip(d * 4, 0, 255).astype(np.uint8)).save(args.diff)
    ok = mean <= args.max_mean and changed <= args.max_changed
    print(f"compare: mean difference {mean:.2f} (at most {args.max_mean}), "
          f"changed pixels {changed * 100:.2f}% (at most {args.max_changed * 100:.1f}%): {'same' if ok else 'DIFFERENT'}")
    return 0 if ok else 1


if __name__ == "__main__":
    sys.exit(main())
