"""Contact sheet and scene previews of the salon's and the spa's pictures.

    pics_salon_spa_sheet.py --res DIR --out DIR

Writes "salon_spa_sheet.png" (every picture of the module with its name, on
a checkerboard) and "salon_preview.png" / "spa_preview.png": the scenery,
shelves and tools composed at the positions where the game puts them, with
the hit areas of the tools drawn over them.  Pictures of the other modules
found in DIR (characters, hint hand) are composed too.
"""
from __future__ import annotations

import argparse
import math
import pathlib
import sys

HERE = pathlib.Path(__file__).resolve().parent
sys.path.insert(0, str(HERE))

import cairo  # noqa: E402
import numpy as np  # noqa: E402
from PIL import Image  # noqa: E402

import style as S  # noqa: E402
import data_tables as tables  # noqa: E402
from pics_salon_spa import NAMES  # noqa: E402

W, H = 1024, 768


def load(res: pathlib.Path, name: str):
    p = res / name
    if not p.is_file():
        return None
    img = np.array(Image.open(p).convert("RGBA"))
    return S.rgba_to_surface(img)


def tinted(surf, rgb):
    arr = S.surface_to_rgba(surf).astype(np.float32)
    for i in range(3):
        arr[..., i] *= rgb[i] / 255.0
    return S.rgba_to_surface(arr.astype(np.uint8))


def place(ctx, surf, x, y, anchor=(0.5, 0.5), scale=(1.0, 1.0), rot=0.0, flip=False, alpha=1.0):
    """Draws a picture the way the game does: position in design points (y up),
    anchor, scale, clockwise rotation in degrees."""
    if surf is None:
        return
    w, h = surf.get_width(), surf.get_height()
    ctx.save()
    ctx.translate(x, H - y)
    ctx.rotate(math.radians(rot))
    ctx.scale(scale[0] * (-1 if flip else 1), scale[1])
    ctx.translate(-anchor[0] * w, -(1 - anchor[1]) * h)
    ctx.set_source_surface(surf, 0, 0)
    ctx.paint_with_alpha(alpha)
    ctx.restore()


def box(ctx, x, y, w, h, rgb, label=""):
    """A rectangle given by its bottom-left corner in design points."""
    ctx.rectangle(x, H - y - h, w, h)
    ctx.set_source_rgba(*(c / 255 for c in rgb), 0.9)
    ctx.set_line_width(2)
    ctx.stroke()
    if label:
        ctx.move_to(x + 2, H - y - h - 3)
        ctx.set_font_size(11)
        ctx.show_text(label)


def contact_sheet(res: pathlib.Path, out: pathlib.Path) -> None:
    cell_w, cell_h, cols = 250, 230, 8
    names = [n for n in NAMES if n not in ("ph4_i-pad_bg.png", "ph2_i_pad_bg.png")]
    rows = (len(names) + cols - 1) // cols
    bg_row = 400
    surf = cairo.ImageSurface(cairo.FORMAT_ARGB32, cell_w * cols, cell_h * rows + bg_row)
    ctx = cairo.Context(surf)
    ctx.set_source_rgb(1, 1, 1)
    ctx.paint()
    for i, n in enumerate(names):
        cx, cy = (i % cols) * cell_w, (i // cols) * cell_h
        for yy in range(0, cell_h - 30, 10):
            for xx in range(0, cell_w - 10, 10):
                if (xx // 10 + yy // 10) % 2:
                    ctx.rectangle(cx + 5 + xx, cy + 5 + yy, 10, 10)
        ctx.set_source_rgb(0.9, 0.9, 0.92)
        ctx.fill()
        img = load(res, n)
        if img is None:
            continue
        w, h = img.get_width(), img.get_height()
        k = min(1.0, (cell_w - 14) / w, (cell_h - 40) / h)
        ctx.save()
        ctx.translate(cx + (cell_w - w * k) / 2, cy + 5 + (cell_h - 40 - h * k) / 2)
        ctx.scale(k, k)
        ctx.set_source_surface(img, 0, 0)
        ctx.paint()
        ctx.restore()
        ctx.set_source_rgb(0.2, 0.1, 0.2)
        ctx.set_font_size(11)
        ctx.move_to(cx + 6, cy + cell_h - 20)
        ctx.show_text(n)
        ctx.move_to(cx + 6, cy + cell_h - 7)
        ctx.show_text(f"{w} x {h}")
    y0 = cell_h * rows
    for j, n in enumerate(("ph4_i-pad_bg.png", "ph2_i_pad_bg.png")):
        img = load(res, n)
        if img is None:
            continue
        ctx.save()
        ctx.translate(10 + j * 520, y0 + 10)
        ctx.scale(0.49, 0.49)
        ctx.set_source_surface(img, 0, 0)
        ctx.paint()
        ctx.restore()
        ctx.set_source_rgb(0.2, 0.1, 0.2)
        ctx.move_to(10 + j * 520, y0 + 395)
        ctx.show_text(n)
    surf.write_to_png(str(out / "salon_spa_sheet.png"))


MOTHER = [("ph4_Eye_white_bg.png", 524.97, 434.83), ("ph4_eyeball.png", 461.09, 440.83),
          ("ph4_eyeball.png", 590.79, 425.83), ("mummy_char_body.png", 547.02, 155.32),
          ("mummy_face.png", 524, 448.77), ("mummy_eyebrow_normal.png", 531.94, 471.79),
          ("mummy_normal.png", 517.03, 330.98), ("mummy_eyeani_1.png", 526.92, 439.83)]
BABY = [("ph4_baby_white_bg.png", 567.93, 394.86), ("ph4_baby_eyeball.png", 514.92, 390.89),
        ("ph4_baby_eyeball.png", 615.76, 397.86), ("body.png", 546.05, 282.1),
        ("baby_eyebrow_normal.png", 567.93, 431.83), ("baby_happy.png", 581.88, 320.04),
        ("baby_eyeani_L_1.png", 520.92, 389.92), ("baby_eyeani_R_1.png", 626.79, 402.89)]


def sample_strands(who: str):
    """The salon's default style, from the game's own strand tables:
    (root, rotation, length, kind, front)."""
    import pics_salon_spa_hair as HAIR
    kinds = {1: "Straight_Hair", 2: "Curl_Hair", 3: "Soft_Curl_Hair"}
    table = HAIR.strand_table(who)
    return [(p, rot, k, kinds[state], kind == "front") for kind in ("front", "back")
            for p, rot, k, state in table[kind]]


def salon_preview(res: pathlib.Path, out: pathlib.Path, page: int, who: str = "mother") -> None:
    surf = cairo.ImageSurface(cairo.FORMAT_ARGB32, W, H)
    ctx = cairo.Context(surf)
    L = lambda n: load(res, n)
    place(ctx, L("ph4_i-pad_bg.png"), 512, 384)
    hair = {k: tinted(L(f"{k}_1.png"), (236, 188, 147)) for k in ("Straight_Hair", "Curl_Hair", "Soft_Curl_Hair")}
    strands = sample_strands(who)
    for (x, y), rot, k, kind, front in strands:
        if not front:
            place(ctx, hair[kind], x, y, anchor=(0.5, 0.04), rot=rot, scale=(1.0, k))
    for n, x, y in (MOTHER if who == "mother" else BABY):
        place(ctx, L(n), x, y)
    for (x, y), rot, k, kind, front in strands:
        if front:
            place(ctx, hair[kind], x, y, anchor=(0.5, 0.05), rot=rot, scale=(1.0, k))
    place(ctx, L("ph4_panel.png"), 512, 45)
    tools = {1: ("Hairsaloon_shampoo.png", 218.55, 101.38), 2: ("Hairsaloon_towel.png", 518, 71.32),
             3: ("ph4_shower.png", 834.47, 105.22), 4: ("Hairsaloon_hair_grow.png", 221.47, 98.38),
             5: ("Hairsaloon_comb.png", 518, 75.32), 6: ("Hairsaloon_drayer.png", 799.61, 98.29),
             7: ("Hairsaloon_scissor.png", 221.47, 98.38), 8: ("Hairsaloon_trimmer.png", 547.99, 91.38),
             12: ("Hairsaloon_lazer.png", 810.64, 106.26), 9: ("Hairsaloon_hair_strightner.png", 225.52, 77.32),
             10: ("Hairsaloon_hair_curler.png", 535.02, 77.32), 11: ("Hairsaloon_hair_roll_curler.png", 851.5, 83.32)}
    groups = {1: (1, 2, 3), 2: (4, 5, 6), 3: (7, 8, 12), 4: (9, 10, 11)}
    tints = [(230, 221, 204), (235, 209, 160), (234, 199, 169), (204, 170, 142), (221, 170, 158), (229, 183, 209),
             (185, 172, 156), (190, 188, 185), (232, 167, 139), (194, 143, 93), (147, 110, 8), (111, 89, 130)]
    if page in groups:
        for t in groups[page]:
            n, x, y = tools[t]
            place(ctx, L(n), x, y)
            img = L(n)
            w, h = img.get_width(), img.get_height()
            box(ctx, x - w / 2, y - h / 2, w, h, (255, 0, 127), f"{w}x{h}")
    else:
        base = 0 if page == 5 else 6
        bottle, overlay = L("Hairsaloon_color_bottle.png"), L("color_bottle_grayscale02.png")
        for i, x in enumerate((125, 275, 425, 575, 725, 875)):
            place(ctx, tinted(bottle, tints[base + i]), x, 90)
            place(ctx, overlay, x, 90)
    arrow = L("Left_Arrow.png")
    if page > 1:
        place(ctx, arrow, 30, 90)
    if page < 6:
        place(ctx, arrow, 994, 90, flip=True)
    place(ctx, L("btn_next.png"), 991.8, 710, scale=(0.85, 1.0))
    # followers at an example finger
    fx, fy = 330, 420
    place(ctx, L("Moving_Shower.png"), fx, fy + 90, anchor=(0.5, 0.95))
    dot = L("Black_Dot.png")
    box(ctx, fx - 70 - dot.get_width(), fy + 51 - dot.get_height(), dot.get_width() * 2, dot.get_height() * 2,
        (0, 120, 255), "probe x2")
    ctx.arc(fx, H - fy, 5, 0, 2 * math.pi)
    ctx.set_source_rgb(1, 0, 0)
    ctx.fill()
    # where the game puts the shower spray's emitter: (shower x - 40, shower y + 65)
    box(ctx, fx - 40 - 22, fy + 90 + 65 - 6, 44, 12, (0, 160, 255), "spray")
    fx, fy = 700, 480
    place(ctx, L("ShampooHand.png"), fx, fy)
    place(ctx, L("ShampooBubble.png"), fx - 30, fy - 40, scale=(0.9, 0.9))
    place(ctx, L("sprywater.png"), 650, 300, scale=(0.9, 0.9))
    surf.write_to_png(str(out / f"salon_preview_{who}_page{page}.png"))


SPA_MOTHER = [("ph2_mummy_hair1_2.png", *tables.chair_at("mother", "back_hair")), ("ph2_m_body.png", *tables.chair_at("mother", "body")), ("ph2_m_Eye_white_bg.png", *tables.chair_at("mother", "eye_white")),
              ("ph2_use_item_7_1.png", *tables.chair_at("mother", "left_eye")), ("ph2_use_item_7_1.png", *tables.chair_at("mother", "right_eye")), ("ph2_m_face.png", *tables.chair_at("mother", "face")),
              ("ph2_use_item_4_1.png", *tables.chair_at("mother", "eyebrows")), ("ph2_use_item_1_1.png", *tables.chair_at("mother", "lips")),
              ("face_mask_02_durt.png", *tables.chair_at("mother", "dirt_b")), ("face_mask_01_durt.png", *tables.chair_at("mother", "dirt_a"))]
SPA_BABY = [("ph2_babby_hair1_2.png", *tables.chair_at("baby", "back_hair")), ("ph2_b_body.png", *tables.chair_at("baby", "body")), ("ph2_b_white_bg.png", *tables.chair_at("baby", "eye_white")),
            ("ph2_use_item_babby_7_1.png", *tables.chair_at("baby", "left_eye")), ("ph2_use_item_babby_7_1.png", *tables.chair_at("baby", "right_eye")),
            ("ph2_b_face.png", *tables.chair_at("baby", "face")), ("ph2_b_lips.png", *tables.chair_at("baby", "lips")), ("ph2_use_item_babby_4_1.png", *tables.chair_at("baby", "eyebrows")),
            ("ph2_b_Eyelash_left.png", *tables.chair_at("baby", "left_lash")), ("ph2_b_Eyelash_right.png", *tables.chair_at("baby", "right_lash")),
            ("ph2_b_Eyeliner_left.png", *tables.chair_at("baby", "left_liner")), ("ph2_b_Eyeliner_right.png", *tables.chair_at("baby", "right_liner")),
            ("ph2_b_dress_1.png", *tables.chair_at("baby", "dress"))]
SPA_FRONT = [("ph2_mummy_hair1_1.png", *tables.chair_at("mother", "front_hair")), ("ph2_babby_hair1_1.png", *tables.chair_at("baby", "front_hair")),
             ("ph2_use_item_5_1.png", *tables.chair_at("mother", "lashes")), ("ph2_use_item_6_1.png", *tables.chair_at("mother", "liner"))]


def spa_characters(ctx, L):
    for n, x, y in SPA_MOTHER + SPA_BABY:
        place(ctx, L(n), x, y)
    for n, x, y in SPA_FRONT:
        place(ctx, L(n), x, y)


def spa_preview(res: pathlib.Path, out: pathlib.Path) -> None:
    surf = cairo.ImageSurface(cairo.FORMAT_ARGB32, W, H)
    ctx = cairo.Context(surf)
    L = lambda n: load(res, n)
    place(ctx, L("ph2_i_pad_bg.png"), 512, 384)
    plate = L("ph2_panel.png")
    for y in (555, 387, 220, 57):
        place(ctx, plate, 79, y)
        place(ctx, plate, 946, y, flip=True)
    items = [it["position"] for it in tables.spa_shelf()]
    for i, (x, y) in enumerate(items, 1):
        img = L(f"ph1_panel_item_{i}.png")
        place(ctx, img, x, y, alpha=1.0 if i == 1 else 150 / 255)
        box(ctx, x - img.get_width() / 2, y - img.get_height() / 2, img.get_width(), img.get_height(), (255, 0, 127))
    place(ctx, L("ph2_chair.png"), *tables.chair_at("prop", "chair"))
    spa_characters(ctx, L)
    place(ctx, L("ph2_table.png"), *tables.chair_at("prop", "table"))
    place(ctx, L("btn_next.png"), 991.8, 710, scale=(0.85, 1.0))
    place(ctx, L("btn_pre.png"), 144.8, 710, scale=(0.85, 1.0))
    # the face markers' homes (where progress is counted)
    homes = tables.spa_markers()
    drop = L("spa_drop.png")
    for x, y in homes:
        place(ctx, drop, x, y)
    # a brush stroke at one finger, the shower at another, towel, cleaner, tweezers
    tx, ty = 640, 440
    place(ctx, L("Face_Mask_01_brush.png"), tx - 50, ty + 60)
    box(ctx, tx, ty + 80, 20, 20, (255, 0, 0), "count")
    clock = L("ph1_clock_p1.png")
    cw, ch = clock.get_width() * 0.15, clock.get_height() * 0.15
    box(ctx, tx - 80 - cw / 2, ty + 95 - ch / 2, cw, ch, (0, 0, 255), "erase")
    ctx.arc(tx, H - ty, 5, 0, 2 * math.pi)
    ctx.set_source_rgb(1, 0, 0)
    ctx.fill()
    tx, ty = 420, 300
    place(ctx, L("Face_Mask_02_brush.png"), tx - 50, ty + 60, flip=True)
    box(ctx, tx, ty + 80, 20, 20, (255, 0, 0), "count")
    box(ctx, tx - 80 - cw / 2, ty + 95 - ch / 2, cw, ch, (0, 0, 255), "erase")
    ctx.arc(tx, H - ty, 5, 0, 2 * math.pi)
    ctx.set_source_rgb(1, 0, 0)
    ctx.fill()
    surf.write_to_png(str(out / "spa_preview.png"))
    # second preview: shower with its stream boxes and the clock in place
    surf = cairo.ImageSurface(cairo.FORMAT_ARGB32, W, H)
    ctx = cairo.Context(surf)
    place(ctx, L("ph2_i_pad_bg.png"), 512, 384)
    place(ctx, L("ph2_chair.png"), *tables.chair_at("prop", "chair"))
    spa_characters(ctx, L)
    for x, y in homes:
        place(ctx, drop, x, y)
    tx, ty = 800, 660
    place(ctx, L("ph1_shower.png"), tx - 65, ty + 50)
    for dx, dy in ((-210, -90), (-310, -230), (-410, -370), (-510, -510)):
        box(ctx, tx + dx - clock.get_width() / 2, ty + dy - clock.get_height() / 2, clock.get_width(),
            clock.get_height(), (0, 90, 255), "stream")
    ctx.arc(tx, H - ty, 5, 0, 2 * math.pi)
    ctx.set_source_rgb(1, 0, 0)
    ctx.fill()
    tx, ty = 300, 500
    place(ctx, L("ph1_towel.png"), tx, ty + 80)
    box(ctx, tx - clock.get_width() * 0.125, ty + 80 - clock.get_height() * 0.125, clock.get_width() * 0.25,
        clock.get_height() * 0.25, (255, 0, 0), "towel")
    ctx.arc(tx, H - ty, 5, 0, 2 * math.pi)
    ctx.set_source_rgb(1, 0, 0)
    ctx.fill()
    place(ctx, clock, 686, 334)
    cw_, ch_ = clock.get_width(), clock.get_height()
    bl = (686 - cw_ / 2, 334 - ch_ / 2)
    place(ctx, L("ph1_clock_p2.png"), bl[0] + cw_ / 2, bl[1] + ch_ / 2)
    place(ctx, L("ph1_clock_p3.png"), bl[0] + 100, bl[1] + 90, anchor=(1, 0.6), rot=15)
    place(ctx, L("ph1_clock_p4.png"), bl[0] + 95, bl[1] + 92, anchor=(0.6, 0), rot=120)
    place(ctx, L("ph2_table.png"), *tables.chair_at("prop", "table"))
    # close-up tools
    tx, ty = 640, 560
    place(ctx, L("ph1_pimple_cleaner.png"), tx + 60, ty + 80)
    box(ctx, tx + 125 - 12, ty + 125 - 12, 24, 24, (255, 0, 0), "tip")
    tx, ty = 200, 560
    place(ctx, L("ph1_tweezer_back_part.png"), tx, ty + 20, anchor=(1, 0), rot=-5)
    place(ctx, L("ph1_tweezer_up_part.png"), tx, ty + 20, anchor=(1, 0))
    box(ctx, tx - 90 - 12, ty + 100 - 12, 24, 24, (255, 0, 0), "tip")
    surf.write_to_png(str(out / "spa_preview_tools.png"))


def makeup_preview(res: pathlib.Path, out: pathlib.Path) -> None:
    """The make-up room shares the spa's background, chair, table and plates."""
    surf = cairo.ImageSurface(cairo.FORMAT_ARGB32, W, H)
    ctx = cairo.Context(surf)
    L = lambda n: load(res, n)
    place(ctx, L("ph2_i_pad_bg.png"), 512, 384)
    plate = L("ph2_panel.png")
    shelf = [((79, 523), (72, 593), "ph2_panel_item_1_5.png"), ((79, 320), (75, 376), "ph2_panel_item_2_1.png"),
             ((79, 120), (66, 168), "ph2_panel_item_3_1.png"), ((946, 553), (952, 603), "ph2_panel_item_4_5.png"),
             ((946, 387), (951, 448), "ph2_panel_item_5_5.png"), ((946, 220), (951, 269), "ph2_panel_item_6_5.png"),
             ((946, 57), (955, 104), "ph2_panel_item_7_5.png")]
    for i, ((px, py), (ix, iy), icon) in enumerate(shelf):
        place(ctx, plate, px, py, flip=i >= 3)
        place(ctx, L(icon), ix, iy)
    place(ctx, L("ph2_chair.png"), *tables.chair_at("prop", "chair"))
    spa_characters(ctx, L)
    place(ctx, L("ph2_table.png"), *tables.chair_at("prop", "table"))
    place(ctx, L("btn_next.png"), 991.8, 710, scale=(0.85, 1.0))
    place(ctx, L("btn_pre.png"), 144.8, 710, scale=(0.85, 1.0))
    surf.write_to_png(str(out / "makeup_room_preview.png"))


def main() -> int:
    ap = argparse.ArgumentParser()
    ap.add_argument("--res", type=pathlib.Path, required=True)
    ap.add_argument("--out", type=pathlib.Path, required=True)
    a = ap.parse_args()
    a.out.mkdir(parents=True, exist_ok=True)
    contact_sheet(a.res, a.out)
    for page in range(1, 7):
        salon_preview(a.res, a.out, page, "mother")
    salon_preview(a.res, a.out, 1, "baby")
    spa_preview(a.res, a.out)
    makeup_preview(a.res, a.out)
    return 0


if __name__ == "__main__":
    sys.exit(main())
