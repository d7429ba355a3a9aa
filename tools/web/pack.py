#!/usr/bin/env python3
"""Lays out the browser build's folder around the linked program: the
packages of resources, the page's own files, its icons, the offline copy's
service worker and its list.

    pack.py --out build-web --resources DIR --scripts DIR --menus menus.txt
            --first first.txt --packager file_packager.py --cache DIR

- dazzle-duo-menus.data (+ its loader .js): what the first screens draw (the
  splash and the main screen at rest, first.txt) and the driver scripts; the
  page starts on it, with the parts of the device's language (below).
- Packages the page fetches after the first frame:
  - dazzle-duo-selections: the rest of what the menus use (menus.txt: the
    main screen's popups, the activity selection, the character selection);
  - dazzle-duo-music: the menus' two music tracks (they cannot sound before
    the first touch);
  - a part for each language that needs more than the Latin fonts: the fonts
    of its script (dazzle-duo-fonts-arabic, ...) and its title picture
    (dazzle-duo-title-de, ...). The page loads the device language's parts
    with the first package, the other scripts' fonts after the first frame
    (the language popup names every language in its own script) and a title
    picture when its language is chosen;
  - dazzle-duo-activities: every other resource.
  The page learns every package's size and each language's parts from the
  table written into page.js (@PACKAGES@).
- Pictures are recompressed to a palette (pngquant) only where the result
  cannot be told from the original: compared, as the game draws them
  (premultiplied by their alpha), by the peak signal-to-noise ratio over the
  whole picture (at least MIN_PSNR dB) and by the largest difference of any
  3 x 3 neighbourhood's average (at most MAX_LOCAL of 255: what an eye at
  arm's length sees of a dither). Any other picture stays as it was. Sounds
  stay as they are: the voices and music are already mono MP3 at 56 to 96
  kbit/s, where another encoding adds audible artefacts. recompression.txt
  lists every picture's figures and choice.
- Beside the code, the packages and the page's text files, the same bytes
  compressed with brotli (X.br, made once per content and kept in the
  cache): a server that has them sends them to a browser that takes brotli
  (serve.js does; so do the usual static hosts' "precompressed" settings).
  The code is about a fifth smaller so than gzipped.
- index.html (the page again, for hosts that serve a folder's index),
  favicon.ico and icon-192/512.png (the desktop icon's tile, and a maskable
  one with room round it for a launcher's shape), the web app
  manifest, the page's script, style and pictures, and sw.js with the
  content hash of every file it keeps (a changed build replaces the copy).
"""
import argparse
import brotli
import concurrent.futures
import hashlib
import json
import os
import shutil
import subprocess
import sys

import numpy as np
from PIL import Image

MIN_PSNR = 48.0
MAX_LOCAL = 12.0
HERE = os.path.dirname(os.path.abspath(__file__))
# Sounds of the menus that wait for the first touch anyway (a page opens its
# audio there): the two music tracks and the splash's voice.
MUSIC = ["MAIN SCREEN.mp3", "LEVEL SCREEN.mp3", "DAZZLE DUO.mp3"]
# Also drawn or read by the first screens, though the walks that made
# first.txt do not show it: the page's own host reads the language table at
# the start, and the main screen shows its switches off where the child
# turned the sound or the voices off.
FIRST_TOO = ["LanguageName.plist", "sound-off2.png", "vocal-off2.png"]
# Fonts of a script (by file name prefix) and the languages written in it.
SCRIPT_FONTS = {
    "arabic": ("NotoSansArabic-", ["ar", "fa", "ur"]),
    "hebrew": ("NotoSansHebrew-", ["he"]),
    "devanagari": ("NotoSansDevanagari-", ["hi", "mr"]),
    "bengali": ("NotoSansBengali-", ["bn"]),
    "gurmukhi": ("NotoSansGurmukhi-", ["pa"]),
    "tamil": ("NotoSansTamil-", ["ta"]),
    "telugu": ("NotoSansTelugu-", ["te"]),
    "kannada": ("NotoSansKannada-", ["kn"]),
    "thai": ("NotoSansThai-", ["th"]),
    "georgian": ("NotoSansGeorgian-", ["ka"]),
    "cjk": ("NotoSansCJKsc-", ["ja", "ko", "zh"]),
}
# The main screen's title pictures and their languages (the others' titles are text).
TITLE_PICTURES = {
    "title.png": "en", "German.png": "de", "Spanish.png": "es", "French.png": "fr", "Dutch.png": "nl",
    "Russian.png": "ru", "Arabic.png": "ar", "Hindi.png": "hi", "Japanese.png": "ja", "Korean.png": "ko",
    "Chinese(simplified).png": "zh",
}
PAGE_FILES = ["page.js", "page.css", "manifest.webmanifest", "turn-device.svg", "sorry.svg", "retry.svg"]


def premultiplied(path):
    a = np.asarray(Image.open(path).convert("RGBA"), dtype=np.float64) / 255.0
    return np.concatenate([a[..., :3] * a[..., 3:4], a[..., 3:4]], axis=2)


def box3(a):
    p = np.pad(a, ((1, 1), (1, 1), (0, 0)), mode="edge")
    h, w = a.shape[:2]
    return sum(p[y:y + h, x:x + w] for y in range(3) for x in range(3)) / 9.0


def compare(original, candidate):
    """(psnr dB, largest local difference of 255)."""
    a, b = premultiplied(original), premultiplied(candidate)
    if a.shape != b.shape:
        return 0.0, 255.0
    d = a - b
    mse = float(np.mean(d * d))
    psnr = 99.0 if mse == 0 else 10 * np.log10(1.0 / mse)
    return psnr, float(np.abs(box3(a) - box3(b)).max() * 255)


def recompressed(src, cache):
    """The bytes to ship for picture `src`, and a report line."""
    data = open(src, "rb").read()
    key = hashlib.sha256(data + f"{MIN_PSNR}/{MAX_LOCAL}".encode()).hexdigest()
    hit = os.path.join(cache, key + ".png")
    note = os.path.join(cache, key + ".txt")
    if os.path.exists(note):
        line = open(note).read()
        return (open(hit, "rb").read() if os.path.exists(hit) else data), line
    # Two pictures of the same bytes may be in work at once: each its own file.
    tmp = f"{hit}.{os.getpid()}.tmp"
    r = subprocess.run(["pngquant", "--quality=80-100", "--speed", "1", "--strip", "--force", "--output", tmp, src],
                       stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    name = os.path.basename(src)
    if r.returncode != 0 or not os.path.exists(tmp):
        line = f"{name}\t{len(data)}\t{len(data)}\tkept (no palette within quality)\n"
    else:
        psnr, local = compare(src, tmp)
        size = os.path.getsize(tmp)
        if psnr >= MIN_PSNR and local <= MAX_LOCAL and size < len(data):
            os.replace(tmp, hit)
            line = f"{name}\t{len(data)}\t{size}\tpalette (psnr {psnr:.1f} dB, local {local:.1f})\n"
        else:
            line = f"{name}\t{len(data)}\t{len(data)}\tkept (palette psnr {psnr:.1f} dB, local {local:.1f})\n"
    if os.path.exists(tmp):
        os.remove(tmp)
    with open(f"{note}.{os.getpid()}", "w") as f:
        f.write(line)
    os.replace(f"{note}.{os.getpid()}", note)
    return (open(hit, "rb").read() if os.path.exists(hit) else data), line


def stage(files, resources, dest, cache, report, pool):
    os.makedirs(dest, exist_ok=True)
    pictures = [n for n in files if n.lower().endswith(".png")]
    done = pool.map(recompressed, [os.path.join(resources, n) for n in pictures], [cache] * len(pictures))
    for name, (data, line) in zip(pictures, done):
        report.append(line)
        with open(os.path.join(dest, name), "wb") as f:
            f.write(data)
    for name in files:
        if not name.lower().endswith(".png"):
            shutil.copyfile(os.path.join(resources, name), os.path.join(dest, name))


def package(packager, out, name, preloads):
    cmd = [sys.executable, packager, os.path.join(out, name + ".data"), "--preload", *preloads,
           f"--js-output={os.path.join(out, name + '.js')}", "--no-node"]
    # Its reminder to build with -sFORCE_FILESYSTEM (we do) is shown only with a failure.
    r = subprocess.run(cmd, stdout=subprocess.DEVNULL, stderr=subprocess.PIPE, text=True)
    if r.returncode != 0:
        sys.exit(f"file_packager failed for {name}:\n{r.stderr}")


def icons(resources, out):
    tmp = os.path.join(out, "icon-256.png")
    subprocess.run([sys.executable, os.path.join(HERE, "..", "package", "make_icon.py"), resources, tmp], check=True)
    tile = Image.open(tmp).convert("RGBA")
    for size in (192, 512):
        tile.resize((size, size), Image.LANCZOS).save(os.path.join(out, f"icon-{size}.png"))
    tile.save(os.path.join(out, "favicon.ico"), sizes=[(16, 16), (32, 32), (48, 48)])
    # The maskable icon: a launcher cuts it to its own shape (a circle, a
    # squircle), keeping only the middle 80 %; the tile sits inside that on
    # the page's colour.
    mask = Image.new("RGBA", (512, 512), (0xb2, 0x3a, 0x8e, 255))
    inner = tile.resize((368, 368), Image.LANCZOS)
    mask.alpha_composite(inner, (72, 72))
    mask.save(os.path.join(out, "icon-maskable-512.png"))
    os.remove(tmp)


def precompress(path, cache):
    """Writes path + ".br" where brotli saves at least 5 % (cached by content)."""
    data = open(path, "rb").read()
    hit = os.path.join(cache, hashlib.sha256(data + b"br11").hexdigest() + ".br")
    if not os.path.exists(hit):
        z = brotli.compress(data, quality=11)
        tmp = f"{hit}.{os.getpid()}.tmp"
        with open(tmp, "wb") as f:
            f.write(z if len(z) < len(data) * 0.95 else b"")
        os.replace(tmp, hit)
    z = open(hit, "rb").read()
    if os.path.exists(path + ".br"):
        os.remove(path + ".br")
    if z:
        with open(path + ".br", "wb") as f:
            f.write(z)


def split(every, listed, first):
    """The packages' files by package name, in the order they are made:
    menus (the first), then the parts the page fetches later."""
    groups = {"menus": [], "selections": [], "music": []}
    parts = {}
    for script, (prefix, _) in SCRIPT_FONTS.items():
        parts["fonts-" + script] = [f for f in every if f.startswith(prefix)]
    for picture, code in TITLE_PICTURES.items():
        parts["title-" + code] = [picture] if picture in every else []
    in_part = {f for files in parts.values() for f in files}
    for f in every:
        if f in in_part:
            continue
        if f in MUSIC:
            groups["music"].append(f)
        elif f in first or f in FIRST_TOO:
            groups["menus"].append(f)
        elif f in listed:
            groups["selections"].append(f)
    groups.update({name: files for name, files in parts.items() if files})
    groups["activities"] = [f for f in every if f not in listed and f not in first and f not in in_part and
                            f not in MUSIC and f not in FIRST_TOO]
    return groups


def language_parts(groups):
    """Each language code's parts beyond the first package."""
    out = {}
    for script, (_, codes) in SCRIPT_FONTS.items():
        if "fonts-" + script in groups:
            for c in codes:
                out.setdefault(c, []).append("fonts-" + script)
    for code in TITLE_PICTURES.values():
        if "title-" + code in groups:
            out.setdefault(code, []).append("title-" + code)
    return out


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("--out", required=True)
    ap.add_argument("--resources", required=True)
    ap.add_argument("--scripts", required=True)
    ap.add_argument("--menus", required=True)
    ap.add_argument("--first", required=True)
    ap.add_argument("--packager", required=True)
    ap.add_argument("--cache", required=True)
    args = ap.parse_args()
    out = os.path.abspath(args.out)
    os.makedirs(args.cache, exist_ok=True)

    def names(path):
        return {l.strip() for l in open(path, encoding="utf-8") if l.strip() and not l.startswith("#")}
    listed, first = names(args.menus), names(args.first)
    every = sorted(f for f in os.listdir(args.resources) if os.path.isfile(os.path.join(args.resources, f)))
    groups = split(every, listed, first)

    work = os.path.join(out, "pack-stage")
    shutil.rmtree(work, ignore_errors=True)
    report = []
    with concurrent.futures.ProcessPoolExecutor(max_workers=min(4, os.cpu_count() or 1)) as pool:
        for name, files in groups.items():
            stage(files, args.resources, os.path.join(work, name), args.cache, report, pool)
    shutil.copytree(args.scripts, os.path.join(work, "scripts"))
    # The packager names files by the folder it is given: run it from the stage.
    cwd = os.getcwd()
    os.chdir(work)
    try:
        for name in groups:
            extra = ["scripts@/scripts"] if name == "menus" else []
            package(args.packager, out, "dazzle-duo-" + name, [name + "@/Resources", *extra])
    finally:
        os.chdir(cwd)
    shutil.rmtree(work, ignore_errors=True)

    before = sum(int(l.split("\t")[1]) for l in report)
    after = sum(int(l.split("\t")[2]) for l in report)
    with open(os.path.join(out, "recompression.txt"), "w") as f:
        f.write(f"# picture\tbytes\tshipped\tchoice (at least {MIN_PSNR} dB, local at most {MAX_LOCAL})\n")
        f.writelines(sorted(report))
        f.write(f"# {len(report)} pictures: {before} bytes, {after} shipped\n")

    for name in PAGE_FILES:
        shutil.copyfile(os.path.join(HERE, name), os.path.join(out, name))
    # The page checks each download against its size (a gzipped answer cut
    # short may end as if it were whole) and counts every byte of the first
    # ones in its loading bar.
    size = lambda f: os.path.getsize(os.path.join(out, f))
    table = {
        "code": {f: size(f) for f in ["dazzle-duo.js", "dazzle-duo.wasm"]},
        "packages": {n: [size(f"dazzle-duo-{n}.data"), size(f"dazzle-duo-{n}.js")] for n in groups},
        "languages": language_parts(groups),
    }
    page = open(os.path.join(out, "page.js"), encoding="utf-8").read()
    with open(os.path.join(out, "page.js"), "w", encoding="utf-8") as f:
        f.write(page.replace('"@PACKAGES@"', json.dumps(table, sort_keys=True)))
    icons(args.resources, out)
    shutil.copyfile(os.path.join(out, "dazzle-duo.html"), os.path.join(out, "index.html"))

    # The offline copy: every file the game needs, and a version from their contents.
    kept = ["index.html", "dazzle-duo.html", "dazzle-duo.js", "dazzle-duo.wasm"]
    kept += [f"dazzle-duo-{n}.{ext}" for n in groups for ext in ("js", "data")]
    kept += ["icon-192.png", "icon-512.png", "icon-maskable-512.png", "favicon.ico"] + PAGE_FILES
    with concurrent.futures.ThreadPoolExecutor(max_workers=min(4, os.cpu_count() or 1)) as pool:
        list(pool.map(lambda n: precompress(os.path.join(out, n), args.cache),
                      [n for n in kept if n.endswith((".js", ".wasm", ".data", ".html", ".css", ".svg", ".webmanifest"))]))
    h = hashlib.sha256()
    for name in kept:
        h.update(name.encode() + b"\0" + open(os.path.join(out, name), "rb").read())
    sw = open(os.path.join(HERE, "sw.js"), encoding="utf-8").read()
    sw = sw.replace("@VERSION@", h.hexdigest()[:16]).replace("@FILES@", json.dumps(kept))
    with open(os.path.join(out, "sw.js"), "w", encoding="utf-8") as f:
        f.write(sw)
    counts = ", ".join(f"{n} {len(f)}" for n, f in groups.items())
    print(f"web pack: files by package: {counts}; pictures {before} -> {after} bytes")


if __name__ == "__main__":
    main()
