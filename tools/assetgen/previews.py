#!/usr/bin/env python3
"""Scene previews composed from the generated pictures.

    previews.py --res DIR --out PREVIEWDIR

For the menus and each activity it places the pictures where the scenes place
them (design space 1024 x 768, y up, pictures centred on their point, in the
scenes' drawing order) and adds tiles that show every colour or style variant
on the characters.  A picture that is missing is listed in red on the sheet.
"""
from __future__ import annotations

import argparse
import math
import pathlib
import sys

from PIL import Image, ImageDraw

HERE = pathlib.Path(__file__).resolve().parent
sys.path.insert(0, str(HERE))

import data_tables as tables  # noqa: E402
import variants as V  # noqa: E402

W, H = 1024, 768


class Scene:
    def __init__(self, res: pathlib.Path, bg: str | None, colour=(236, 226, 240)):
        self.res = res
        self.img = Image.new("RGBA", (W, H), colour + (255,))
        self.missing: list[str] = []
        self._cache: dict[str, Image.Image | None] = {}
        if bg:
            self.put(bg, (512, 384))

    def load(self, name):
        if name not in self._cache:
            p = self.res / name
            self._cache[name] = Image.open(p).convert("RGBA") if p.exists() else None
            if self._cache[name] is None:
                self.missing.append(name)
        return self._cache[name]

    def put(self, name, pos, scale=(1.0, 1.0), flip=False, rotation=0.0, anchor=(0.5, 0.5), tint=None,
            opacity=255):
        im = self.load(name)
        if im is None:
            return
        if tint:
            r, g, b, a = im.split()
            r = r.point(lambda v: v * tint[0] // 255)
            g = g.point(lambda v: v * tint[1] // 255)
            b = b.point(lambda v: v * tint[2] // 255)
            im = Image.merge("RGBA", (r, g, b, a))
        if flip:
            im = im.transpose(Image.FLIP_LEFT_RIGHT)
        sx, sy = scale
        w, h = im.size
        if (sx, sy) != (1.0, 1.0):
            im = im.resize((max(1, round(w * abs(sx))), max(1, round(h * abs(sy)))), Image.BILINEAR)
        if opacity < 255:
            a = im.getchannel("A").point(lambda v: v * opacity // 255)
            im.putalpha(a)
        if rotation:
            # rotate about the anchor: pad so the anchor is the centre
            w2, h2 = im.size
            ax, ay = anchor[0] * w2, (1 - anchor[1]) * h2
            pw = int(2 * max(ax, w2 - ax)) + 2
            ph = int(2 * max(ay, h2 - ay)) + 2
            pad = Image.new("RGBA", (pw, ph), (0, 0, 0, 0))
            pad.alpha_composite(im, (int(pw / 2 - ax), int(ph / 2 - ay)))
            im = pad.rotate(-rotation, resample=Image.BICUBIC, expand=True)
            anchor = (0.5, 0.5)
        w2, h2 = im.size
        x = pos[0] - anchor[0] * w2
        y = H - pos[1] - (1 - anchor[1]) * h2
        x, y = int(round(x)), int(round(y))
        # clip to the screen (alpha_composite takes no negative offsets)
        cx0, cy0 = max(0, -x), max(0, -y)
        cx1, cy1 = min(im.size[0], W - x), min(im.size[1], H - y)
        if cx1 <= cx0 or cy1 <= cy0:
            return
        self.img.alpha_composite(im.crop((cx0, cy0, cx1, cy1)), (x + cx0, y + cy0))

    def crop(self, box_scene, size):
        x0, y0, x1, y1 = box_scene
        c = self.img.crop((x0, H - y1, x1, H - y0))
        return c.resize(size, Image.LANCZOS)


def label(img, text, xy, colour=(60, 40, 60)):
    ImageDraw.Draw(img).text(xy, text, fill=colour)


def sheet(tiles, cols, tile_size, title, missing):
    tw, th = tile_size
    rows = (len(tiles) + cols - 1) // cols
    top = 30
    miss = sorted(set(missing))
    extra = 14 * ((len(miss) + 5) // 6) + (10 if miss else 0)
    out = Image.new("RGBA", (cols * (tw + 8) + 8, top + rows * (th + 22) + extra), (250, 246, 250, 255))
    d = ImageDraw.Draw(out)
    d.text((8, 8), title, fill=(120, 20, 80))
    for i, (name, im) in enumerate(tiles):
        x = 8 + (i % cols) * (tw + 8)
        y = top + (i // cols) * (th + 22)
        out.paste(im.convert("RGBA").resize((tw, th), Image.LANCZOS), (x, y))
        d.text((x, y + th + 4), name, fill=(40, 40, 40))
    y = top + rows * (th + 22)
    for i in range(0, len(miss), 6):
        d.text((8, y), "missing: " + ", ".join(miss[i:i + 6]), fill=(220, 0, 0))
        y += 14
    return out


# ---------------------------------------------------------------- menus ----
def main_screen(res, eyes_closed=False):
    s = Scene(res, "main_screen_bg.png")
    mom = [("MOM_eye-liner.png", tables.main_at("mother", "liner")), ("MOM_eye-back.png", tables.main_at("mother", "eye_back")), ("MOM_charactr.png", tables.main_at("mother", "body")),
           ("MOM_eye-colour.png", tables.main_at("mother", "left_eye")), ("MOM_eye-colour.png", tables.main_at("mother", "right_eye")), ("MOM_eye-brow.png", tables.main_at("mother", "eyebrows")),
           ("MOM_hair.png", tables.main_at("mother", "hair")), ("MOM_lips.png", tables.main_at("mother", "lips"))]
    baby = [("BABY_eye-liner.png", tables.main_at("baby", "liner")), ("BABY_eye-back.png", tables.main_at("baby", "eye_back")), ("BABY_character.png", tables.main_at("baby", "body")),
            ("BABY_hair.png", tables.main_at("baby", "hair")), ("BABY_eye-colour.png", tables.main_at("baby", "left_eye")), ("BABY_eye-colour.png", tables.main_at("baby", "right_eye")),
            ("BABY_lips.png", tables.main_at("baby", "lips")), ("BABY_eye-brow.png", tables.main_at("baby", "eyebrows"))]
    for n, p in mom:
        s.put(n, p)
    if eyes_closed:
        s.put("mom_eb.png", tables.main_at("mother", "blink"))
    else:
        s.put("MOM_eye-lash.png", tables.main_at("mother", "lashes"))
    for n, p in baby:
        s.put(n, p)
    s.put("baby_eb.png" if eyes_closed else "BABY_eye-lash.png", tables.main_at("baby", "lashes"))
    for n, p, sc in (("play.png", (280, 280), (0.85, 1.0)), ("mulity.png", (850, 700), (0.85, 1.0)),
                     ("sound-on2.png", (140, 115), (0.85, 1.0)), ("vocal-on2.png", (750, 700), (0.85, 1.0))):
        s.put(n, p, sc)
    s.put("title.png", (310, 560))
    return s


def preview_menus(res, out):
    a = main_screen(res)
    b = main_screen(res, eyes_closed=True)
    c = Scene(res, "lvl_bg.png")
    c.put("ch_MOM.png", (282, 450))
    c.put("ch_BABY.png", (761, 250))
    c.put("btn_pre.png", (36 + 76.8, 710), (0.85, 1.0))
    c.put("mulity.png", (850, 700), (0.85, 1.0))
    tiles = [("main screen", a.img), ("main screen, blinking", b.img), ("character selection", c.img)]
    return sheet(tiles, 3, (512, 384), "Menus: main screen and character selection",
                 a.missing + b.missing + c.missing)


# ---------------------------------------------------------------- salon ----
def put_strands(s, who, kind, hair=None):
    """The strands of one set in the game's default style (salon/StrandTables.csv)."""
    import pics_salon_spa_hair as HAIR
    for p, rot, k, state in (hair or HAIR.strand_table(who))[kind]:
        s.put(HAIR.STATE_PICTURE[state], p, anchor=HAIR.ANCHOR[kind], rotation=rot, tint=HAIR.HAIR_TINT,
              scale=(1.0, k))


def salon_scene(res, who, expr="normal", lids=1, glance=(0, 0)):
    s = Scene(res, "ph4_i-pad_bg.png")
    if who == "mother":
        eyes = [((461.09, 440.83)), ((590.79, 425.83))]
        put_strands(s, who, "back")
        s.put("ph4_Eye_white_bg.png", (524.97, 434.83))
        for e in eyes:
            s.put("ph4_eyeball.png", (e[0] + glance[0], e[1] + glance[1]))
        s.put("mummy_char_body.png", (547.02, 155.32))
        s.put("mummy_face.png", (524, 448.77))
        br = {"normal": "normal", "happy": "happy", "angry": "angry", "sad": "sad", "blow": "blow_1"}[expr]
        mo = {"normal": "normal", "happy": "happy", "angry": "weird", "sad": "sad", "blow": "blow1"}[expr]
        s.put("mummy_eyebrow_%s.png" % br, (531.94, 471.79))
        s.put("mummy_%s.png" % mo, (517.03, 330.98))
        s.put("mummy_eyeani_%d.png" % lids, (526.92, 439.83))
        put_strands(s, who, "front")
    else:
        eyes = [(514.92, 390.89), (615.76, 397.86)]
        put_strands(s, who, "back")
        s.put("ph4_baby_white_bg.png", (567.93, 394.86))
        for e in eyes:
            s.put("ph4_baby_eyeball.png", (e[0] + glance[0], e[1] + glance[1]))
        s.put("body.png", (546.05, 282.1))
        br = {"normal": "normal", "happy": "happy", "angry": "angry", "sad": "sad", "blow": "blow1"}[expr]
        mo = {"normal": "normal", "happy": "happy", "angry": "weird", "sad": "sad", "blow": "blow1"}[expr]
        s.put("baby_eyebrow_%s.png" % br, (567.93, 431.83))
        s.put("baby_%s.png" % mo, (581.88, 320.04))
        s.put("baby_eyeani_L_%d.png" % lids, (520.92, 389.92))
        s.put("baby_eyeani_R_%d.png" % lids, (626.79, 402.89))
        put_strands(s, who, "front")
    s.put("ph4_panel.png", (512, 45))
    return s


def preview_salon(res, out):
    tiles, missing = [], []
    for who in ("mother", "baby"):
        s = salon_scene(res, who)
        tiles.append(("%s's salon" % who, s.img))
        missing += s.missing
        box = (330, 200, 730, 620) if who == "mother" else (360, 180, 760, 600)
        for expr, lids in (("normal", 1), ("happy", 1), ("angry", 1), ("sad", 1), ("blow", 3), ("blow", 4),
                           ("normal", 2)):
            t = salon_scene(res, who, expr, lids, glance=(8, 3) if expr == "happy" else (0, 0))
            tiles.append(("%s %s, lids %d" % (who, expr, lids), t.crop(box, (384, 403)).resize((512, 384))))
    return sheet(tiles, 4, (512, 384), "Salon: heads, bodies, expressions, blinking, blowing", missing)


# ---------------------------------------------------------------- spa ------
# The spa's tables (spa/*.csv): mask pieces per mask, pimples, the left and right brows' hairs.
MASK_M = {m: [pos for pos, _ in pieces] for m, pieces in tables.spa_mask_pieces("mother").items()}
MASK_B = {m: [pos for pos, _ in pieces] for m, pieces in tables.spa_mask_pieces("baby").items()}
PIMPLES = [h["position"] for h in tables.spa_pimples()]
HAIRS = tables.spa_hairs()


def mother_makeup_layer(s, look, spa=False):
    hair = look.get("mhair", 1)
    if hair in (1, 4, 5):
        s.put("ph2_mummy_hair%d_2.png" % hair, tables.chair_at("mother", "back_hair"))
    s.put("ph2_m_body.png", tables.chair_at("mother", "body"))
    s.put("ph2_m_Eye_white_bg.png", tables.chair_at("mother", "eye_white"))
    s.put("ph2_use_item_7_%d.png" % look.get("eye", 1), tables.chair_at("mother", "left_eye"))
    s.put("ph2_use_item_7_%d.png" % look.get("eye", 1), tables.chair_at("mother", "right_eye"))
    s.put("ph2_m_face.png", tables.chair_at("mother", "face"))
    s.put("ph2_use_item_4_%d.png" % look.get("brow", 1), tables.chair_at("mother", "eyebrows"))
    s.put("ph2_use_item_1_%d.png" % look.get("lips", 1), tables.chair_at("mother", "lips"))
    if not spa:
        if look.get("blush", 6) <= 5:
            s.put("ph2_use_item_3_%d.png" % look["blush"], tables.chair_at("mother", "blush"))
        if look.get("shadow", 6) <= 5:
            s.put("ph2_use_item_2_%d.png" % look["shadow"], tables.chair_at("mother", "eye_shadow"))
        s.put("ph2_use_item_5_%d.png" % look.get("lash", 1), tables.chair_at("mother", "lashes"))
        s.put("ph2_use_item_6_%d.png" % look.get("liner", 1), tables.chair_at("mother", "liner"))
        if look.get("neck", 6) <= 5:
            s.put("ph2_mummy_neck_%d.png" % look["neck"], tables.chair_at("mother", "necklace"))
        s.put("ph2_mummy_hair%d_1.png" % hair, tables.chair_at("mother", "front_hair"))


def baby_makeup_layer(s, look, spa=False):
    hair = look.get("bhair", 1)
    if hair in (1, 3, 4):
        s.put("ph2_babby_hair%d_2.png" % hair, tables.chair_at("baby", "back_hair"))
    s.put("ph2_b_body.png", tables.chair_at("baby", "body"))
    s.put("ph2_b_white_bg.png", tables.chair_at("baby", "eye_white"))
    s.put("ph2_use_item_babby_7_%d.png" % look.get("eye", 1), tables.chair_at("baby", "left_eye"))
    s.put("ph2_use_item_babby_7_%d.png" % look.get("eye", 1), tables.chair_at("baby", "right_eye"))
    s.put("ph2_b_face.png", tables.chair_at("baby", "face"))
    s.put("ph2_b_lips.png", tables.chair_at("baby", "lips"))
    s.put("ph2_use_item_babby_4_%d.png" % look.get("brow", 1), tables.chair_at("baby", "eyebrows"))
    s.put("ph2_b_Eyelash_left.png", tables.chair_at("baby", "left_lash"))
    s.put("ph2_b_Eyelash_right.png", tables.chair_at("baby", "right_lash"))
    s.put("ph2_b_Eyeliner_left.png", tables.chair_at("baby", "left_liner"))
    s.put("ph2_b_Eyeliner_right.png", tables.chair_at("baby", "right_liner"))
    s.put("ph2_b_dress_1.png", tables.chair_at("baby", "dress"))
    if not spa:
        if look.get("neck", 6) <= 5:
            s.put("ph2_face_design_use_%d.png" % look["neck"], tables.chair_at("baby", "face_design"))
        s.put("ph2_babby_hair%d_1.png" % hair, tables.chair_at("baby", "front_hair"))


def spa_scene(res, mask=0, dirt=True, pimples=True, hairs=True, eye_masks=False, closed=False, drops=False,
              zoom=False):
    s = Scene(res, "ph2_i_pad_bg.png")
    s.put("ph2_chair.png", tables.chair_at("prop", "chair"))
    mother_makeup_layer(s, {}, spa=True)
    if dirt:
        s.put("face_mask_02_durt.png", tables.chair_at("mother", "dirt_b"))
        s.put("face_mask_01_durt.png", tables.chair_at("mother", "dirt_a"))
    if pimples:
        for p in PIMPLES:
            s.put("ph1_pimple_1.png", p, (0.85, 0.85))
    if hairs:
        for h in HAIRS:
            s.put(h["picture"], h["position"], flip=h["mirrored"])
    if mask:
        for i, p in enumerate(MASK_M[mask], 1):
            s.put("mask_mummy_%d_%d.png" % (mask, i), p)
    baby_makeup_layer(s, {}, spa=True)
    if mask:
        for i, p in enumerate(MASK_B[mask], 1):
            s.put("mask_babby_%d_%d.png" % (mask, i), p)
    if drops:
        homes = tables.spa_markers()
        for p in homes:
            s.put("spa_drop.png", p)
    s.put("ph2_use_item_5_1.png", tables.chair_at("mother", "lashes"))
    s.put("ph2_use_item_6_1.png", tables.chair_at("mother", "liner"))
    if closed:
        s.put("ph1_mummy_EB.png", tables.chair_at("mother", "blink"))
        s.put("ph1_babby_EB.png", tables.chair_at("baby", "blink"))
    s.put("ph2_mummy_hair1_1.png", tables.chair_at("mother", "front_hair"))
    s.put("ph2_babby_hair1_1.png", tables.chair_at("baby", "front_hair"))
    s.put("ph2_table.png", tables.chair_at("prop", "table"))
    if eye_masks:
        s.put("ph1_eye_mask_mummy.png", (614, 560))
        s.put("ph1_eye_mask_baby.png", (401, 440))
        s.put("ph1_clock_p1.png", (686, 334))
    if zoom:
        big = s.img.resize((int(W * 1.15), int(H * 1.15)), Image.LANCZOS)
        ox, oy = int(512 * 1.15 - 512), int(384 * 1.15 - 384)
        s.img = big.crop((ox, oy, ox + W, oy + H))
    return s


def preview_spa(res, out):
    variants = [("start: dirt, pimples, stray hairs", {}), ("eyes closed (brush in hand)", {"closed": True}),
                ("purple mask on", {"mask": 1, "closed": True}), ("pink mask on", {"mask": 2, "dirt": False}),
                ("blue mask on", {"mask": 3, "dirt": False, "pimples": False, "hairs": False}),
                ("water drops after the shower", {"dirt": False, "drops": True}),
                ("zoomed close-up", {"dirt": False, "zoom": True}),
                ("eye masks and clock", {"dirt": False, "pimples": False, "hairs": False, "eye_masks": True})]
    tiles, missing = [], []
    for title, kw in variants:
        s = spa_scene(res, **kw)
        tiles.append((title, s.img))
        missing += s.missing
    return sheet(tiles, 4, (512, 384), "Spa: the treatment on both characters", missing)


# ---------------------------------------------------------------- make-up --
def makeup_scene(res, look):
    s = Scene(res, "ph2_i_pad_bg.png")
    s.put("ph2_chair.png", tables.chair_at("prop", "chair"))
    mother_makeup_layer(s, look)
    baby_makeup_layer(s, look)
    s.put("ph2_table.png", tables.chair_at("prop", "table"))
    return s


MAKEUP_ITEMS = [("lips", "lips", V.LIPS, range(1, 6)), ("eye shadow", "shadow", V.EYE_SHADOWS, range(1, 6)),
                ("blush", "blush", V.BLUSHES, range(1, 6)), ("eyebrows", "brow", V.BROWS, range(1, 6)),
                ("lashes", "lash", V.LASHES, range(1, 6)), ("eye liner", "liner", V.LINERS, range(1, 6)),
                ("eye colour", "eye", V.EYE_COLOURS, range(1, 6))]


def preview_makeup(res, out):
    tiles, missing = [], []
    full = makeup_scene(res, {"blush": 1, "shadow": 2, "lips": 2, "neck": 1})
    tiles.append(("make-up scene", full.img))
    missing += full.missing
    for title, key, table, values in MAKEUP_ITEMS:
        for v in values:
            s = makeup_scene(res, {key: v})
            box = (300, 330, 720, 650) if key in ("brow", "eye") else (500, 420, 715, 630)
            tiles.append(("%s %d: %s" % (title, v, table[v]["name"]), s.crop(box, (420, 320) if key in ("brow", "eye")
                                                                           else (320, 310)).resize((256, 192))))
            missing += s.missing
    return sheet([(n, im.resize((256, 192))) for n, im in tiles], 6, (256, 192),
                 "Make-up: every colour on the faces", missing)


# ---------------------------------------------------------------- dress-up -
# The preview's keys for the look variables the dress-up's parts follow.
DRESSUP_LOOK_KEYS = {"ph3_mummy_hair": "mhair", "ph3_baby_hair": "bhair", "ph3_mummy_dress": "mdress",
                     "ph3_baby_dress": "bdress", "ph3_muumy_neckless": "neck", "ph3_mummy_cloth_up": "cloth",
                     "var_eyeBall": "eye", "var_eyeBraow": "brow", "var_lips": "lips", "var_faceBlush": "blush",
                     "var_eyeShadow": "shadow", "var_eyeLance": "lash", "var_eyeLiner": "liner"}
# Unset, the pieces that can be taken off are off (look 6) and the rest is look 1.
DRESSUP_OFF_BY_DEFAULT = ("neck", "cloth", "blush", "shadow")


def dressup_scene(res, look):
    """The dress-up with `look` (keys of DRESSUP_LOOK_KEYS), the mother then the baby."""
    s = Scene(res, "phase3_i-pad_bg.png")
    for who in ("mother", "baby"):
        for part in tables.dressup_parts(who):
            key = DRESSUP_LOOK_KEYS[part["look"]] if part["look"] else None
            value = look.get(key, 6 if key in DRESSUP_OFF_BY_DEFAULT else 1) if key else 1
            if tables.dressup_part_shows(part["shows"], value):
                s.put(part["picture"].replace("%d", str(value)), part["position"])
    return s


def preview_dressup(res, out):
    tiles, missing = [], []
    s = dressup_scene(res, {})
    tiles.append(("dress-up, first visit", s.img))
    missing += s.missing
    for v in range(1, 6):
        look = {"mhair": v, "bhair": v, "mdress": v, "bdress": v, "neck": v, "cloth": v}
        s = dressup_scene(res, look)
        tiles.append(("%d: %s, %s, %s" % (v, V.MUMMY_HAIR[v]["name"], V.BABY_HAIR[v]["name"], V.NECKLACES[v]["name"]),
                      s.img))
        missing += s.missing
    for v in range(1, 6):
        s = dressup_scene(res, {"mdress": v})
        tiles.append(("mother's dress %d without over-garment" % v, s.img))
    s = dressup_scene(res, {"eye": 2, "brow": 4, "lips": 2, "blush": 1, "shadow": 3, "lash": 2, "liner": 2})
    tiles.append(("make-up carried over from the make-up scene", s.img))
    return sheet(tiles, 4, (512, 384), "Dress-up: every hair style, dress, necklace with face design and over-garment",
                 missing)


def contact_sheet(res, out):
    """Every character picture with its name and size, on a checked background."""
    import pics_characters as PC
    names = [n for n, _, _ in PC.PARTS]
    cell, cols = 150, 10
    rows = (len(names) + cols - 1) // cols
    img = Image.new("RGBA", (cols * cell, rows * (cell + 24) + 30), (250, 246, 250, 255))
    d = ImageDraw.Draw(img)
    d.text((6, 8), "Character pictures (%d)" % len(names), fill=(120, 20, 80))
    missing = []
    for i, n in enumerate(names):
        x, y = (i % cols) * cell, 30 + (i // cols) * (cell + 24)
        for k in range(0, cell - 8, 12):
            for j in range(0, cell - 8, 12):
                if (k // 12 + j // 12) % 2:
                    d.rectangle((x + 4 + k, y + 4 + j, x + 15 + k, y + 15 + j), fill=(226, 232, 240))
        p = res / n
        if not p.exists():
            missing.append(n)
            continue
        im = Image.open(p).convert("RGBA")
        w, h = im.size
        k = min(1.0, (cell - 10) / max(w, h))
        im = im.resize((max(1, int(w * k)), max(1, int(h * k))), Image.LANCZOS)
        img.alpha_composite(im, (x + (cell - im.size[0]) // 2, y + (cell - im.size[1]) // 2))
        d.text((x + 3, y + cell), n[:24], fill=(40, 40, 40))
        d.text((x + 3, y + cell + 11), "%d x %d" % (w, h), fill=(110, 110, 110))
    if missing:
        d.text((200, 8), "missing: " + ", ".join(missing[:8]), fill=(220, 0, 0))
    return img


def main(argv=None):
    ap = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    ap.add_argument("--res", required=True)
    ap.add_argument("--out", required=True)
    a = ap.parse_args(argv)
    res, out = pathlib.Path(a.res), pathlib.Path(a.out)
    out.mkdir(parents=True, exist_ok=True)
    for name, fn in (("menus", preview_menus), ("salon", preview_salon), ("spa", preview_spa),
                     ("makeup", preview_makeup), ("dressup", preview_dressup)):
        fn(res, out).convert("RGB").save(out / ("preview_%s.png" % name))
        print("wrote", out / ("preview_%s.png" % name))
    contact_sheet(res, out).convert("RGB").save(out / "contact_characters.png")
    print("wrote", out / "contact_characters.png")
    return 0


if __name__ == "__main__":
    sys.exit(main())
