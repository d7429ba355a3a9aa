#!/usr/bin/python3
"""Composes the menu screens and the make-up and dress-up shelves from the
generated pictures, at the positions and scales the game uses, to judge the
layout as a player sees it:

    pics_menus_ui_preview.py RESOURCES_DIR OUT_DIR

Writes preview_main_screen.png (one per title language in a strip too),
preview_level_screen.png, preview_character_selection.png,
preview_language_popup.png, preview_settings_panel.png,
preview_makeup_shelves.png, preview_dressup_shelves.png and
preview_menus_variants.png.  Pictures another module has not written yet
are left out.
"""
from __future__ import annotations

import pathlib
import plistlib
import sys

from PIL import Image, ImageDraw, ImageFont

HERE = pathlib.Path(__file__).resolve().parent
sys.path.insert(0, str(HERE))

import data_tables as tables  # noqa: E402
import pics_menus_ui_titles as T  # noqa: E402
import variants as V  # noqa: E402

SCREEN = (1024, 768)


class Screen:
    """A 1024 x 768 design-space canvas; positions with y up, pictures
    centred on their position like the game's sprites."""

    def __init__(self, res: pathlib.Path):
        self.res = res
        self.img = Image.new("RGBA", SCREEN, (0, 0, 0, 255))
        self.missing: list[str] = []

    def pic(self, name):
        p = self.res / name
        if not p.is_file():
            self.missing.append(name)
            return None
        return Image.open(p).convert("RGBA")

    def place(self, name, x, y, sx=1.0, sy=1.0, rot=0.0, opacity=255, tint=None, layer=None,
              img=None, anchor=(0.5, 0.5)):
        im = img if img is not None else self.pic(name)
        if im is None:
            return
        if tint is not None:
            r, g, b, a = im.split()
            r = r.point(lambda v: v * tint[0] // 255)
            g = g.point(lambda v: v * tint[1] // 255)
            b = b.point(lambda v: v * tint[2] // 255)
            im = Image.merge("RGBA", (r, g, b, a))
        w, h = im.size
        nw, nh = max(1, round(w * abs(sx))), max(1, round(h * abs(sy)))
        if (nw, nh) != (w, h):
            im = im.resize((nw, nh), Image.LANCZOS)
        if sx < 0:
            im = im.transpose(Image.FLIP_LEFT_RIGHT)
        if sy < 0:
            im = im.transpose(Image.FLIP_TOP_BOTTOM)
        ax, ay = anchor[0] * nw, (1 - anchor[1]) * nh
        if rot:
            # clockwise degrees, as the game's rotation
            im = im.rotate(-rot, expand=True, resample=Image.BICUBIC)
            ax, ay = im.size[0] / 2, im.size[1] / 2
        if opacity < 255:
            a = im.getchannel("A").point(lambda v: v * opacity // 255)
            im.putalpha(a)
        target = layer if layer is not None else self.img
        target.alpha_composite(im, (round(x - ax), round(SCREEN[1] - y - ay)))

    def menu_item(self, name, menu_x, menu_y, item_sx=1.0, item_sy=1.0, menu_sx=0.85):
        """An item at (0, 0) of a menu placed at (menu_x, menu_y) with x scale menu_sx."""
        x = menu_x + (0 - 512) * menu_sx + 512
        self.place(name, x, menu_y, item_sx * menu_sx, item_sy)

    def save(self, path):
        self.img.convert("RGB").save(path)


def _font(res, name, size):
    for cand in (res / name, pathlib.Path("/usr/share/fonts/truetype/noto/NotoSans-Bold.ttf")):
        if cand.is_file():
            try:
                return ImageFont.truetype(str(cand), size, layout_engine=ImageFont.Layout.RAQM)
            except OSError:
                continue
    return ImageFont.load_default()


MOTHER_MAIN = [("MOM_eye-liner.png", *tables.main_at("mother", "liner")), ("MOM_eye-back.png", *tables.main_at("mother", "eye_back")), ("MOM_charactr.png", *tables.main_at("mother", "body")),
               ("MOM_eye-colour.png", *tables.main_at("mother", "left_eye")), ("MOM_eye-colour.png", *tables.main_at("mother", "right_eye")), ("MOM_eye-brow.png", *tables.main_at("mother", "eyebrows")),
               ("MOM_hair.png", *tables.main_at("mother", "hair")), ("MOM_lips.png", *tables.main_at("mother", "lips")), ("MOM_eye-lash.png", *tables.main_at("mother", "lashes"))]
BABY_MAIN = [("BABY_eye-liner.png", *tables.main_at("baby", "liner")), ("BABY_eye-back.png", *tables.main_at("baby", "eye_back")), ("BABY_character.png", *tables.main_at("baby", "body")),
             ("BABY_hair.png", *tables.main_at("baby", "hair")), ("BABY_eye-colour.png", *tables.main_at("baby", "left_eye")), ("BABY_eye-colour.png", *tables.main_at("baby", "right_eye")),
             ("BABY_lips.png", *tables.main_at("baby", "lips")), ("BABY_eye-brow.png", *tables.main_at("baby", "eyebrows")), ("BABY_eye-lash.png", *tables.main_at("baby", "lashes"))]


def main_screen(res, title="title.png"):
    s = Screen(res)
    s.place("main_screen_bg.png", 512, 384)
    s.place("play.png", 280, 280, 0.85, 1.0)
    s.place("mulity.png", 850, 700, 0.85, 1.0)
    s.place("sound-on2.png", 140, 115, 0.85, 1.0)
    s.place("vocal-on2.png", 750, 700, 0.85, 1.0)
    s.place(title, 310, 560)
    for name, x, y in BABY_MAIN + MOTHER_MAIN:
        s.place(name, x, y)
    return s


def level_screen(res, level=1):
    s = Screen(res)
    s.place("lvl_bg.png", 512, 384)
    s.place("mulity.png", 170, 700, 0.75, 0.9)
    s.place("home.png", 70, 700, 1.0, 1.15)
    s.place("next.png", 960, 384, 1.0, 1.15, opacity=150 if level == 4 else 255)
    s.place("previous.png", 64, 384, 1.0, 1.15, opacity=150 if level == 1 else 255)
    for i in range(1, 5):
        sc = 1.0 if i == level else 0.8
        s.place(f"LevelChar_{i}.png", 1000 * i - 488 - 1000 * (level - 1), 384, sc, sc)
    return s


def character_selection(res):
    s = Screen(res)
    s.place("lvl_bg.png", 512, 384)
    s.place("ch_MOM.png", 282, 450)
    s.place("ch_BABY.png", 761, 250)
    s.menu_item("btn_pre.png", 36, 710)
    s.place("mulity.png", 850, 700, 0.85, 1.0)
    return s


def language_popup(res, offset=0):
    s = main_screen(res)
    s.place("Complete_PopupBg.png", 512, 384)
    s.place("PopUp_Box.png", 512, 384, rot=90)
    names = codes = None
    p = res / "LanguageName.plist"
    if p.is_file():
        with open(p, "rb") as f:
            d = plistlib.load(f)
        names, codes = d.get("Name"), d.get("LanguageCode")
    cell = s.pic("RoundBox.png")
    if cell is not None:
        view = Image.new("RGBA", SCREEN, (0, 0, 0, 0))
        W, H = cell.size
        bold, regular = _font(res, "Arial Bold.ttf", 30), _font(res, "Arial.ttf", 30)
        top = 384 + 568 / 2 + offset
        for i in range(55):
            cy = top - H * i - H / 2
            if cy < 384 - 284 - H or cy > 384 + 284 + H:
                continue
            cx = 512
            s.place("RoundBox.png", cx, cy, tint=(27, 181, 247), layer=view)
            left = cx - W / 2
            s.place(f"FlagNo_{i + 1}.png", left + W / 7.5, cy, 0.7, 0.7, layer=view)
            dr = ImageDraw.Draw(view)
            code = codes[i] if codes else ""
            name = names[i] if names else ""
            dr.text((left + W / 3.8, SCREEN[1] - cy), code, font=bold, fill=(0, 0, 0, 255), anchor="mm")
            dr.text((left + W / 1.8, SCREEN[1] - cy), name, font=regular, fill=(0, 0, 0, 255), anchor="mm")
        # clip to the 600 x 568 view
        mask = Image.new("L", SCREEN, 0)
        ImageDraw.Draw(mask).rectangle([512 - 300, 384 - 284, 512 + 300, 384 + 284], fill=255)
        view.putalpha(Image.composite(view.getchannel("A"), Image.new("L", SCREEN, 0), mask))
        s.img.alpha_composite(view)
        bar = s.pic("scrollbar_vertical.png")
        if bar is not None:
            length = max(30, 568 * 568 / (55 * H))
            b = bar.resize((bar.size[0], round(length)), Image.NEAREST)
            s.place("", 512 + 300 - 6, 384 + 284 - length / 2 - offset * 568 / (55 * H), img=b)
    s.place("PopUp_Close.png", 850, 680, 0.85, 1.0)
    return s


PANEL_X = [("btn_setting.png", 70), ("btn_menu.png", 165), ("btn_sound_on.png", 260), ("btn_micon.png", 355),
           ("btn_share.png", 450)]


def settings_panel(s, open_=True, off=False):
    for name, x in PANEL_X:
        if not open_ and name != "btn_setting.png":
            continue
        if off:
            name = {"btn_sound_on.png": "btn_sound_off.png", "btn_micon.png": "btn_micof.png"}.get(name, name)
        sx = 448 + 0.85 * (x - 512)
        s.place(name, sx, 710, 0.85, 1.0)


MAKEUP_ITEMS = [(1, (79, 523), (72, 593)), (2, (79, 320), (75, 376)), (3, (79, 120), (66, 168)),
                (4, (946, 553), (952, 603)), (5, (946, 387), (951, 448)), (6, (946, 220), (951, 269)),
                (7, (946, 57), (955, 104))]

MUMMY_MAKEUP = [("ph2_m_body.png", *tables.chair_at("mother", "body")), ("ph2_m_Eye_white_bg.png", *tables.chair_at("mother", "eye_white")),
                ("ph2_use_item_7_{eye}.png", *tables.chair_at("mother", "left_eye")), ("ph2_use_item_7_{eye}.png", *tables.chair_at("mother", "right_eye")),
                ("ph2_m_face.png", *tables.chair_at("mother", "face")), ("ph2_use_item_4_{brow}.png", *tables.chair_at("mother", "eyebrows")),
                ("ph2_use_item_1_{lips}.png", *tables.chair_at("mother", "lips")), ("ph2_use_item_5_{lash}.png", *tables.chair_at("mother", "lashes")),
                ("ph2_use_item_6_{liner}.png", *tables.chair_at("mother", "liner")), ("ph2_mummy_hair1_1.png", *tables.chair_at("mother", "front_hair"))]
BABY_MAKEUP = [("ph2_babby_hair1_2.png", *tables.chair_at("baby", "back_hair")), ("ph2_b_body.png", *tables.chair_at("baby", "body")), ("ph2_b_white_bg.png", *tables.chair_at("baby", "eye_white")),
               ("ph2_use_item_babby_7_{eye}.png", *tables.chair_at("baby", "left_eye")), ("ph2_use_item_babby_7_{eye}.png", *tables.chair_at("baby", "right_eye")),
               ("ph2_b_face.png", *tables.chair_at("baby", "face")), ("ph2_b_lips.png", *tables.chair_at("baby", "lips")), ("ph2_use_item_babby_4_{brow}.png", *tables.chair_at("baby", "eyebrows")),
               ("ph2_b_Eyelash_left.png", *tables.chair_at("baby", "left_lash")), ("ph2_b_Eyelash_right.png", *tables.chair_at("baby", "right_lash")),
               ("ph2_b_Eyeliner_left.png", *tables.chair_at("baby", "left_liner")), ("ph2_b_Eyeliner_right.png", *tables.chair_at("baby", "right_liner")),
               ("ph2_b_dress_1.png", *tables.chair_at("baby", "dress")), ("ph2_babby_hair1_1.png", *tables.chair_at("baby", "front_hair"))]


def makeup(res, colour=2):
    s = Screen(res)
    s.place("ph2_i_pad_bg.png", 512, 384)
    for item, plate, pos in MAKEUP_ITEMS:
        s.place("ph2_panel.png", *plate, -1.0 if item >= 4 else 1.0, 1.0)
        n = min(colour, 6 if item in (2, 3) else 5)
        s.place(f"ph2_panel_item_{item}_{n}.png", *pos, 0.9, 1.0)
    s.place("ph2_chair.png", *tables.chair_at("prop", "chair"))
    look = dict(eye=1, brow=1, lips=1, lash=1, liner=1)
    for name, x, y in BABY_MAKEUP:
        s.place(name.format(**look), x, y)
    s.place("ph2_mummy_hair1_2.png", *tables.chair_at("mother", "back_hair"))
    for name, x, y in MUMMY_MAKEUP:
        s.place(name.format(**look), x, y)
    s.place("ph2_table.png", *tables.chair_at("prop", "table"))
    s.menu_item("btn_next.png", 915, 710)
    s.menu_item("btn_pre.png", 68, 710)
    settings_panel(s, open_=False)
    s.place("Indication_Hand.png", 150, 590)
    return s


def dressup_first_visit(who):
    """A character's pictures on a first visit: every look 1, the pieces that
    can be taken off (look 6) hidden."""
    out = []
    for part in tables.dressup_parts(who):
        value = 6 if part["shows"] == "worn" else 1
        if tables.dressup_part_shows(part["shows"], value):
            out.append((part["picture"].replace("%d", "1"), *part["position"]))
    return out


def dressup(res, n=2, done=False):
    s = Screen(res)
    s.place("phase3_i-pad_bg.png", 512, 384)
    for name, x, y in dressup_first_visit("baby") + dressup_first_visit("mother"):
        s.place(name, x, y)
    for k, item in enumerate(tables.dressup_items()):
        s.place("ph3_panel.png", *item["plate"], -1.0 if item["right"] else 1.0, 1.0)
        s.place(item["shelf"].replace("%d", str(n if k < 4 else max(1, n - 1))), *item["preview"])
    points = tables.dressup_points()
    s.place("btn_done.png", *points["done_button"])
    s.menu_item("btn_pre.png", *points["previous_menu"])
    settings_panel(s, open_=False)
    s.place("Indication_Hand.png", *points["hint"])
    s.place("Indication2.png", *points["done_button"], 0.8, 0.8)
    return s


def variants_sheet(res):
    """Every make-up and wardrobe preview in rows, with the variant names."""
    rows = [("lips", [f"ph2_panel_item_1_{j}.png" for j in range(1, 6)], V.LIPS),
            ("eye shadow", [f"ph2_panel_item_2_{j}.png" for j in range(1, 7)], V.EYE_SHADOWS),
            ("blush", [f"ph2_panel_item_3_{j}.png" for j in range(1, 7)], V.BLUSHES),
            ("eyebrows", [f"ph2_panel_item_4_{j}.png" for j in range(1, 6)], V.BROWS),
            ("lashes", [f"ph2_panel_item_5_{j}.png" for j in range(1, 6)], V.LASHES),
            ("eye liner", [f"ph2_panel_item_6_{j}.png" for j in range(1, 6)], V.LINERS),
            ("eye colour", [f"ph2_panel_item_7_{j}.png" for j in range(1, 6)], V.EYE_COLOURS),
            ("mother's hair", [f"ph3_hair_mummy_{j}.png" for j in range(1, 6)], V.MUMMY_HAIR),
            ("baby's hair", [f"ph3_hair_{j}.png" for j in range(1, 6)], V.BABY_HAIR),
            ("mother's dress", [f"ph3_dress_mummy_{j}.png" for j in range(1, 6)], V.MUMMY_DRESSES),
            ("baby's dress", [f"ph3_dress_{j}.png" for j in range(1, 6)], V.BABY_DRESSES),
            ("necklace", [f"ph3_nakelace_{j}.png" for j in range(1, 7)], V.NECKLACES),
            ("over-garment", [f"ph3_cloth_{j}.png" for j in range(1, 7)], V.OVER_GARMENTS)]
    cw, ch = 150, 210
    img = Image.new("RGBA", (140 + cw * 6, ch * len(rows)), (250, 246, 250, 255))
    dr = ImageDraw.Draw(img)
    f = ImageFont.truetype("/usr/share/fonts/truetype/noto/NotoSans-Regular.ttf", 13)
    for r, (label, names, table) in enumerate(rows):
        dr.text((8, r * ch + ch / 2), label, font=f, fill=(60, 40, 60, 255), anchor="lm")
        for c, n in enumerate(names):
            p = res / n
            if not p.is_file():
                continue
            im = Image.open(p).convert("RGBA")
            x, y = 140 + c * cw + (cw - im.width) // 2, r * ch + 6 + (180 - im.height) // 2
            img.alpha_composite(im, (x, y))
            vname = table.get(c + 1, {}).get("name", "none (take off)")
            dr.text((140 + c * cw + cw / 2, r * ch + 196), f"{c + 1}: {vname}", font=f, fill=(60, 40, 60, 255),
                    anchor="mm")
    return img


def titles_strip(res):
    shots = []
    for name in T.TITLES:
        s = main_screen(res, name)
        shots.append(s.img.resize((512, 384), Image.LANCZOS))
    cols = 4
    rows = (len(shots) + cols - 1) // cols
    img = Image.new("RGBA", (512 * cols, 384 * rows), (255, 255, 255, 255))
    for i, sh in enumerate(shots):
        img.alpha_composite(sh, ((i % cols) * 512, (i // cols) * 384))
    return img


def main(res: pathlib.Path, out: pathlib.Path):
    out.mkdir(parents=True, exist_ok=True)
    missing = set()
    for name, s in (("main_screen", main_screen(res)), ("level_screen", level_screen(res, 1)),
                    ("level_screen_4", level_screen(res, 4)), ("character_selection", character_selection(res)),
                    ("language_popup", language_popup(res)), ("language_popup_end", language_popup(res, 55 * 92 - 568)),
                    ("makeup_shelves", makeup(res, 2)), ("makeup_shelves_6", makeup(res, 6)),
                    ("dressup_shelves", dressup(res, 3))):
        if name == "makeup_shelves":
            settings_panel(s, open_=True)
        s.save(out / f"preview_{name}.png")
        missing |= set(s.missing)
    titles_strip(res).convert("RGB").save(out / "preview_main_screen_titles.png")
    variants_sheet(res).convert("RGB").save(out / "preview_menus_variants.png")
    if missing:
        print("not yet generated:", ", ".join(sorted(missing)))


if __name__ == "__main__":
    main(pathlib.Path(sys.argv[1]), pathlib.Path(sys.argv[2]))
