"""Runs the engine demo headless through a script and checks its trace, its
scene dump and its screenshot (pixels where the transforms put the pictures)."""
import json
import os
import shutil
import subprocess
import sys
import zlib

exe, script, res, work = sys.argv[1:5]
shutil.rmtree(work, ignore_errors=True)
os.makedirs(work)
failures = []


def check(cond, what):
    if not cond:
        failures.append(what)


def run(tag):
    trace = os.path.join(work, f"trace-{tag}.jsonl")
    p = subprocess.run([exe, "--headless", "--script", script, "--trace", trace, "--resources", res,
                        "--data-dir", os.path.join(work, "data"), "--seed", "5"],
                       cwd=work, capture_output=True, text=True, timeout=120)
    check(p.returncode == 0, f"exit code {p.returncode}: {p.stderr[-2000:]}")
    with open(trace, encoding="utf-8") as f:
        lines = [l for l in f.read().splitlines() if l]
    return lines


lines = run("a")
again = run("b")
check(lines == again, "same seed and script must give the same trace")
events = []
for l in lines:
    o = json.loads(l)
    check("t" in o and "ev" in o, f"line without t/ev: {l}")
    events.append(o)

scenes = [e for e in events if e["ev"] == "scene"]
check(scenes and scenes[0]["name"] == "DemoLayer" and scenes[0]["t"] == 0, f"scene events: {scenes}")
logs = [e["text"] for e in events if e["ev"] == "log"]
check("demo button pressed" in logs, "the menu item fired")
check("demo touch began 812 134" not in logs, "the menu swallowed its touch")
check("demo touch began 100 700" in logs and "demo touch ended 100 700" in logs, "the layer got the tap")
check("demo touch ended 200 650" in logs, "the drag ended at its end point")
check("demo back" in logs, "back key reached the layer")
check(any("no-such-picture.png" in t for t in logs), "a missing picture is logged")
press = next(e for e in events if e["ev"] == "log" and e["text"] == "demo button pressed")
check(abs(press["t"] - 31 / 60) < 1e-6, f"tap at 0.5 s lifts one frame later: {press['t']}")

dumps = [e for e in events if e["ev"] == "dump"]
check(len(dumps) == 1 and abs(dumps[0]["t"] - 1.0) < 1e-9, "one dump at 1.0 s")
FIELDS = ["type", "tex", "tag", "z", "pos", "anchor", "scale", "rot", "flip", "vis", "op", "color", "size",
          "box", "actions", "children"]
nodes = []


def walk(n, depth=0):
    nodes.append(n)
    for f in FIELDS:
        check(f in n, f"{n.get('type')} lacks {f}")
    if n.get("type") in ("Layer", "Menu"):
        check("touch" in n, f"{n['type']} lacks touch")
    if n.get("type") == "Label":
        check("text" in n, "label lacks text")
    for c in n.get("children", []):
        walk(c, depth + 1)


if dumps:
    tree = dumps[0]["tree"]
    check(tree["type"] == "Scene", "the dump starts at the scene")
    walk(tree)
    layer = tree["children"][0]
    check(layer.get("class") == "DemoLayer" and layer.get("touch") is True, "layer class and touch")
    by_tag = {n["tag"]: n for n in nodes if n.get("tag", -1) in (1, 2, 3)}

    def near(a, b):
        return all(abs(x - y) < 0.01 for x, y in zip(a, b))

    check(near(by_tag[1]["box"], [170, 550, 60, 100]), f"rotated box {by_tag[1]['box']}")
    check(near(by_tag[2]["box"], [340, 180, 120, 240]), f"scaled box {by_tag[2]['box']}")
    check(by_tag[2]["flip"] == [True, False], "flip recorded")
    check(near(by_tag[3]["box"], [680, 530, 40, 40]), f"nested world box {by_tag[3]['box']}")
    check(by_tag[1]["tex"] == "red.png", "tex is the file name")
    missing = [n for n in nodes if n.get("tex") == "no-such-picture.png"]
    check(missing and missing[0]["size"] == [0, 0], "missing picture: empty sprite")
    check(any(n["type"] == "Sprite" and n["tex"] == "dot.png" and n["actions"] == 1 for n in nodes),
          "the spinner runs one action")
    check(any(n["type"] == "Label" and n["text"] == "Hello" for n in nodes), "label text")
    check(any(n["type"] == "ParticleSystem" for n in nodes), "particle system in the tree")
    check(any(n["type"] == "Node" and n["tex"] is None for n in nodes), "plain nodes have tex null")

shots = [e for e in events if e["ev"] == "screenshot"]
check(len(shots) == 1 and shots[0]["ok"] is True and shots[0]["file"] == "demo.png", f"screenshot event {shots}")


def read_png(path):
    """Minimal PNG reader (8-bit RGBA or RGB, non-interlaced) so the test needs no imaging library."""
    data = open(path, "rb").read()
    assert data[:8] == b"\x89PNG\r\n\x1a\n"
    pos, idat, w = 8, b"", 0
    while pos < len(data):
        n = int.from_bytes(data[pos:pos + 4], "big")
        kind = data[pos + 4:pos + 8]
        body = data[pos + 8:pos + 8 + n]
        if kind == b"IHDR":
            w, h = int.from_bytes(body[0:4], "big"), int.from_bytes(body[4:8], "big")
            depth, ctype, inter = body[8], body[9], body[12]
            assert depth == 8 and ctype in (2, 6) and inter == 0
            bpp = 4 if ctype == 6 else 3
        elif kind == b"IDAT":
            idat += body
        pos += 12 + n
    raw = zlib.decompress(idat)
    stride = w * bpp
    rows, prev = [], bytearray(stride)
    for y in range(h):
        f = raw[y * (stride + 1)]
        line = bytearray(raw[y * (stride + 1) + 1:(y + 1) * (stride + 1)])
        for i in range(stride):
            a = line[i - bpp] if i >= bpp else 0
            b = prev[i]
            c = prev[i - bpp] if i >= bpp else 0
            if f == 1:
                line[i] = (line[i] + a) & 255
            elif f == 2:
                line[i] = (line[i] + b) & 255
            elif f == 3:
                line[i] = (line[i] + (a + b) // 2) & 255
            elif f == 4:
                p = a + b - c
                pa, pb, pc = abs(p - a), abs(p - b), abs(p - c)
                line[i] = (line[i] + (a if pa <= pb and pa <= pc else b if pb <= pc else c)) & 255
        rows.append(bytes(line))
        prev = line
    return w, h, bpp, rows


shot = os.path.join(work, "demo.png")
if os.path.exists(shot):
    w, h, bpp, rows = read_png(shot)
    check((w, h) == (1024, 768), f"screenshot size {w}x{h}")

    def px(x, y):  # design point, y up
        r = rows[h - 1 - y]
        return tuple(r[x * bpp:x * bpp + 3])

    def close(c, want, tol=40):
        return all(abs(a - b) <= tol for a, b in zip(c, want))

    expect = [
        ((50, 400), (40, 40, 90), "background"),
        ((200, 600), (230, 30, 30), "red centre"),
        ((224, 556), (255, 255, 255), "red's top-right mark turned to its bottom-right"),
        ((176, 644), (230, 30, 30), "red's top-left stays red"),
        ((400, 300), (30, 60, 230), "blue centre"),
        ((350, 410), (255, 255, 255), "blue's mark flipped to the top-left"),
        ((450, 410), (30, 60, 230), "blue's top-right is plain after the flip"),
        ((700, 550), (30, 200, 60), "green inside its scaled parent"),
        ((812, 134), (250, 200, 40), "menu item at menu centre + item offset"),
    ]
    for (x, y), want, what in expect:
        got = px(x, y)
        check(close(got, want), f"{what}: pixel ({x},{y}) is {got}, expected {want}")
    label_pixels = sum(1 for x in range(470, 555) for y in range(705, 735) if sum(px(x, y)) > 500)
    check(label_pixels > 30, f"label drawn ({label_pixels} bright pixels)")
    spark_pixels = sum(1 for x in range(780, 920, 2) for y in range(110, 260, 2) if px(x, y)[0] > 150)
    check(spark_pixels > 5, f"particles drawn ({spark_pixels} bright pixels)")
else:
    failures.append("no screenshot written")

if failures:
    print("FAILED:\n  " + "\n  ".join(failures))
    sys.exit(1)
print(f"demo scene: {len(lines)} trace lines, dump of {len(nodes)} nodes and screenshot checked")
