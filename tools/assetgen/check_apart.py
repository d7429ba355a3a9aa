#!/usr/bin/env python3
"""Where the mother and the baby stand together, each keeps her own face.

    check_apart.py RESOURCES_DIR

Each scene in which both characters stand is listed in its drawing order
(later entries draw on top; a "%d" runs over the values the scene can show).
Two rules are measured on the built pictures placed where the scenes place
them:

- face: no picture of one character covers the other's face (her head's skin,
  with the baby's ears), in any style, colour or outfit the scene can show;
- in front: the baby stands in front of her mother, so a picture of the mother
  that a scene draws above the baby (the spa's front pictures) covers nothing
  of the baby at all; the spa then looks as the make-up, where the whole baby
  is drawn after the mother.

The faces come from the characters' model (pics_characters), drawn through
each scene's rig, so they are the faces the pictures were drawn around.
"""
from __future__ import annotations

import pathlib
import sys

import cairo
import numpy as np
from PIL import Image

import data_tables as tables
import pics_characters as PC
import pics_characters_draw as D

W, H = 1024, 768
SOLID = 128     # a covered pixel counts from this alpha on
COVERING = 64   # an upper pixel hides what is under it from this alpha on
FIVE = range(1, 6)
FACE = "face"   # an entry that marks where a character's face is drawn

# (who, picture, point, values): "m" the mother, "b" the baby.
MAIN = [  # charcreate: the mother's layer, then the baby's (liners at -1 in their layer)
    ("m", "MOM_eye-liner.png", tables.main_at("mother", "liner"), ()), ("m", "MOM_eye-back.png", tables.main_at("mother", "eye_back"), ()),
    ("m", "MOM_charactr.png", tables.main_at("mother", "body"), ()), ("m", FACE, None, ()),
    ("m", "MOM_eye-colour.png", tables.main_at("mother", "left_eye"), ()), ("m", "MOM_eye-colour.png", tables.main_at("mother", "right_eye"), ()),
    ("m", "MOM_eye-brow.png", tables.main_at("mother", "eyebrows"), ()), ("m", "MOM_hair.png", tables.main_at("mother", "hair"), ()),
    ("m", "MOM_lips.png", tables.main_at("mother", "lips"), ()), ("m", "MOM_eye-lash.png", tables.main_at("mother", "lashes"), ()),
    ("m", "mom_eb.png", tables.main_at("mother", "blink"), ()),
    ("b", "BABY_eye-liner.png", tables.main_at("baby", "liner"), ()), ("b", "BABY_eye-back.png", tables.main_at("baby", "eye_back"), ()),
    ("b", "BABY_character.png", tables.main_at("baby", "body"), ()), ("b", FACE, None, ()),
    ("b", "BABY_hair.png", tables.main_at("baby", "hair"), ()), ("b", "BABY_eye-colour.png", tables.main_at("baby", "left_eye"), ()),
    ("b", "BABY_eye-colour.png", tables.main_at("baby", "right_eye"), ()), ("b", "BABY_lips.png", tables.main_at("baby", "lips"), ()),
    ("b", "BABY_eye-brow.png", tables.main_at("baby", "eyebrows"), ()), ("b", "BABY_eye-lash.png", tables.main_at("baby", "lashes"), ()),
    ("b", "baby_eb.png", tables.main_at("baby", "blink"), ()),
]

SELECT = [("m", "ch_MOM.png", (282, 450), ()), ("m", FACE, None, ()),
          ("b", "ch_BABY.png", (761, 250), ()), ("b", FACE, None, ())]

SPA_MOTHER_LAYER = [
    ("m", "ph2_mummy_hair1_2.png", tables.chair_at("mother", "back_hair"), ()), ("m", "ph2_m_body.png", tables.chair_at("mother", "body"), ()),
    ("m", "ph2_m_Eye_white_bg.png", tables.chair_at("mother", "eye_white"), ()), ("m", "ph2_use_item_7_1.png", tables.chair_at("mother", "left_eye"), ()),
    ("m", "ph2_use_item_7_1.png", tables.chair_at("mother", "right_eye"), ()), ("m", "ph2_m_face.png", tables.chair_at("mother", "face"), ()), ("m", FACE, None, ()),
    ("m", "ph2_use_item_4_1.png", tables.chair_at("mother", "eyebrows"), ()), ("m", "ph2_use_item_1_1.png", tables.chair_at("mother", "lips"), ()),
    ("m", "face_mask_02_durt.png", tables.chair_at("mother", "dirt_b"), ()), ("m", "face_mask_01_durt.png", tables.chair_at("mother", "dirt_a"), ()),
]
SPA_BABY_LAYER = [
    ("b", "ph2_babby_hair1_2.png", tables.chair_at("baby", "back_hair"), ()), ("b", "ph2_b_body.png", tables.chair_at("baby", "body"), ()),
    ("b", "ph2_b_white_bg.png", tables.chair_at("baby", "eye_white"), ()), ("b", "ph2_use_item_babby_7_1.png", tables.chair_at("baby", "left_eye"), ()),
    ("b", "ph2_use_item_babby_7_1.png", tables.chair_at("baby", "right_eye"), ()), ("b", "ph2_b_face.png", tables.chair_at("baby", "face"), ()),
    ("b", FACE, None, ()), ("b", "ph2_b_lips.png", tables.chair_at("baby", "lips"), ()),
    ("b", "ph2_use_item_babby_4_1.png", tables.chair_at("baby", "eyebrows"), ()), ("b", "ph2_b_Eyelash_left.png", tables.chair_at("baby", "left_lash"), ()),
    ("b", "ph2_b_Eyelash_right.png", tables.chair_at("baby", "right_lash"), ()), ("b", "ph2_b_Eyeliner_left.png", tables.chair_at("baby", "left_liner"), ()),
    ("b", "ph2_b_Eyeliner_right.png", tables.chair_at("baby", "right_liner"), ()), ("b", "ph2_b_dress_1.png", tables.chair_at("baby", "dress"), ()),
]
# In front of both layers, by z-order: the mother's eye pictures (12), the
# blink and closed-eye pictures (13, 14), the front hair (15) and, at the end,
# the eye masks on their faces.
SPA_MOTHER_EYES = [("m", "ph2_use_item_5_1.png", tables.chair_at("mother", "lashes"), ()), ("m", "ph2_use_item_6_1.png", tables.chair_at("mother", "liner"), ())]
SPA_BLINKS = [("m", "ph1_mummy_EB.png", tables.chair_at("mother", "blink"), ()), ("b", "ph1_babby_EB.png", tables.chair_at("baby", "blink"), ())]
SPA_FRONT_HAIR = [("m", "ph2_mummy_hair1_1.png", tables.chair_at("mother", "front_hair"), ()), ("b", "ph2_babby_hair1_1.png", tables.chair_at("baby", "front_hair"), ())]
SPA_EYE_MASKS = [("m", "ph1_eye_mask_mummy.png", (614, 560), ()), ("b", "ph1_eye_mask_baby.png", (401, 440), ())]

SPA = (SPA_MOTHER_LAYER + SPA_BABY_LAYER + SPA_MOTHER_EYES + SPA_BLINKS + SPA_BLINKS + SPA_FRONT_HAIR
       + SPA_EYE_MASKS)
# Zoomed in, the front pictures are children of the layers (the layers scale
# alike, so what covers what stays as at scale 1).
SPA_ZOOMED = (SPA_MOTHER_LAYER + SPA_MOTHER_EYES + SPA_BLINKS[:1] + SPA_FRONT_HAIR[:1]
              + SPA_BABY_LAYER + SPA_BLINKS[1:] + SPA_FRONT_HAIR[1:])

MAKEUP = [  # the mother's layer, then the baby's, every style and colour
    ("m", "ph2_mummy_hair%d_2.png", tables.chair_at("mother", "back_hair"), (1, 4, 5)), ("m", "ph2_m_body.png", tables.chair_at("mother", "body"), ()),
    ("m", "ph2_m_Eye_white_bg.png", tables.chair_at("mother", "eye_white"), ()), ("m", "ph2_use_item_7_%d.png", tables.chair_at("mother", "left_eye"), FIVE),
    ("m", "ph2_use_item_7_%d.png", tables.chair_at("mother", "right_eye"), FIVE), ("m", "ph2_m_face.png", tables.chair_at("mother", "face"), ()), ("m", FACE, None, ()),
    ("m", "ph2_use_item_4_%d.png", tables.chair_at("mother", "eyebrows"), FIVE), ("m", "ph2_use_item_1_%d.png", tables.chair_at("mother", "lips"), FIVE),
    ("m", "ph2_use_item_3_%d.png", tables.chair_at("mother", "blush"), FIVE), ("m", "ph2_use_item_2_%d.png", tables.chair_at("mother", "eye_shadow"), FIVE),
    ("m", "ph2_use_item_5_%d.png", tables.chair_at("mother", "lashes"), FIVE), ("m", "ph2_use_item_6_%d.png", tables.chair_at("mother", "liner"), FIVE),
    ("m", "ph2_mummy_neck_%d.png", tables.chair_at("mother", "necklace"), FIVE), ("m", "ph2_mummy_hair%d_1.png", tables.chair_at("mother", "front_hair"), FIVE),
    ("b", "ph2_babby_hair%d_2.png", tables.chair_at("baby", "back_hair"), (1, 3, 4)), ("b", "ph2_b_body.png", tables.chair_at("baby", "body"), ()),
    ("b", "ph2_b_white_bg.png", tables.chair_at("baby", "eye_white"), ()), ("b", "ph2_use_item_babby_7_%d.png", tables.chair_at("baby", "left_eye"), FIVE),
    ("b", "ph2_use_item_babby_7_%d.png", tables.chair_at("baby", "right_eye"), FIVE), ("b", "ph2_b_face.png", tables.chair_at("baby", "face"), ()),
    ("b", FACE, None, ()), ("b", "ph2_b_lips.png", tables.chair_at("baby", "lips"), ()),
    ("b", "ph2_use_item_babby_4_%d.png", tables.chair_at("baby", "eyebrows"), FIVE), ("b", "ph2_b_Eyelash_left.png", tables.chair_at("baby", "left_lash"), ()),
    ("b", "ph2_b_Eyelash_right.png", tables.chair_at("baby", "right_lash"), ()), ("b", "ph2_b_Eyeliner_left.png", tables.chair_at("baby", "left_liner"), ()),
    ("b", "ph2_b_Eyeliner_right.png", tables.chair_at("baby", "right_liner"), ()), ("b", "ph2_b_dress_1.png", tables.chair_at("baby", "dress"), ()),
    ("b", "ph2_face_design_use_%d.png", tables.chair_at("baby", "face_design"), FIVE), ("b", "ph2_babby_hair%d_1.png", tables.chair_at("baby", "front_hair"), FIVE),
]

DRESSUP = [  # the mother's layer, her front hair on the scene, then the baby's layer
    ("m", "ph3_hair_mummy-back_%d.png", (559, 532), (1, 4, 5)), ("m", "ph3_cloth_back_use_%d.png", (604, 222), FIVE),
    ("m", "ph3_mummy_body.png", (566, 240), ()), ("m", "ph3_mummy_Eye_white_bg.png", (564, 568), ()),
    ("m", "ph3_mummy_eyecolor_%d.png", (521, 572), FIVE), ("m", "ph3_mummy_eyecolor_%d.png", (607, 562), FIVE),
    ("m", "ph3_dress_ues_mummy_%d.png", (573, 218), FIVE), ("m", "ph3_mummyhand.png", (561, 236), ()),
    ("m", "dress02_uphand.png", (573, 218), ()), ("m", "dress05_handup_part5.png", (573, 218), ()),
    ("m", "ph3_mummy_face.png", (564, 577), ()), ("m", FACE, None, ()),
    ("m", "ph3_eyebrow_mummy_%d.png", (565, 597), FIVE), ("m", "ph3_lips_mummy_%d.png", (558, 500), FIVE),
    ("m", "ph3_mummy_blush_%d.png", (564, 524), FIVE), ("m", "ph3_mummy_eyeshadoo_%d.png", (563, 580), FIVE),
    ("m", "ph3_mummy_eyelansh_%d.png", (565, 578), FIVE), ("m", "ph3_mummy_eyelinear_%d.png", (565, 569), FIVE),
    ("m", "ph3_necklace_use_%d.png", (545, 429), FIVE), ("m", "ph3_cloth_up_use_%d.png", (605, 204), FIVE),
    ("m", "ph3_hair_mummy_use_%d.png", (562, 534), FIVE),
    ("b", "ph3_hair_back_%d.png", (361, 342), (1, 3, 4)), ("b", "ph3_body.png", (353, 151), ()),
    ("b", "ph3_white_bg.png", (377, 377), ()), ("b", "ph3_eyeclor_baby_%d.png", (343, 374), FIVE),
    ("b", "ph3_eyeclor_baby_%d.png", (409, 379), FIVE), ("b", "ph3_face.png", (360, 397), ()), ("b", FACE, None, ()),
    ("b", "ph3_lips_1.png", (388, 332), ()), ("b", "ph3_eyebrow_baby_%d.png", (375, 402), FIVE),
    ("b", "Eyelash_left.png", (345, 376), ()), ("b", "Eyelash_right.png", (413, 381), ()),
    ("b", "Eyeliner_left.png", (345, 373), ()), ("b", "Eyeliner_right.png", (414, 378), ()),
    ("b", "ph3_dress_ues_%d.png", (362, 124), FIVE), ("b", "ph3_hair_use_%d.png", (362, 344), FIVE),
    ("b", "ph3_face_design_use_%d.png", (380, 338), FIVE),
]

# (name, rig scene of the model, drawing order)
SCENES = [("main screen", "main", MAIN), ("character selection", "select", SELECT), ("spa", "spa", SPA),
          ("spa, zoomed in", "spa", SPA_ZOOMED), ("make-up", "spa", MAKEUP), ("dress-up", "dress", DRESSUP)]
WHO = {"m": "the mother", "b": "the baby"}


def face_mask(rig_scene: str, who: str) -> np.ndarray:
    """The face of one character in one scene (True where her head's skin shows), screen rows down."""
    surface = cairo.ImageSurface(cairo.FORMAT_ARGB32, W, H)
    ctx = cairo.Context(surface)
    ctx.translate(0, H)
    ctx.scale(1, -1)
    if who == "m":
        PC.MOTHER_RIGS[rig_scene].head(ctx)
        D.head_path(ctx, D.MOTHER)
    else:
        rig = PC.BABY_RIGS[rig_scene]
        rig.head(ctx)
        D.baby_silhouette(ctx, rig, D.BABY, margin=0.0)
    ctx.set_source_rgba(1, 1, 1, 1)
    ctx.fill()
    surface.flush()
    a = np.frombuffer(surface.get_data(), np.uint8).reshape(H, surface.get_stride())[:, :W * 4]
    return a.reshape(H, W, 4)[..., 3] >= SOLID


class Pictures:
    def __init__(self, res: pathlib.Path):
        self.res = res
        self._cache: dict = {}

    def placed(self, name: str, point) -> np.ndarray:
        """Alpha of a picture centred on a design point, as a full-screen array (rows down)."""
        key = (name, point)
        if key not in self._cache:
            src = np.asarray(Image.open(self.res / name).convert("RGBA"))[..., 3]
            self._cache[key] = place(src, point)
        return self._cache[key]


def place(src: np.ndarray, point) -> np.ndarray:
    a = np.zeros((H, W), np.uint8)
    h, w = src.shape
    x0, y0 = int(round(point[0] - w / 2.0)), int(round(H - point[1] - h / 2.0))
    xs0, ys0 = max(0, -x0), max(0, -y0)
    xs1, ys1 = min(w, W - x0), min(h, H - y0)
    if xs1 > xs0 and ys1 > ys0:
        a[y0 + ys0:y0 + ys1, x0 + xs0:x0 + xs1] = src[ys0:ys1, xs0:xs1]
    return a


def names(pattern: str, values) -> list[str]:
    return [pattern % v for v in values] if "%d" in pattern else [pattern]


def faults_of(order, faces: dict, alpha) -> list[tuple[str, str, int]]:
    """(rule, what covers what, pixels) for every picture that breaks a rule.

    `faces` maps "m"/"b" to a face mask, `alpha(name, point)` gives a placed picture."""
    out = []
    drawn_face: set[str] = set()
    baby_so_far = np.zeros((H, W), bool)
    for who, pattern, point, values in order:
        if pattern == FACE:
            drawn_face.add(who)
            continue
        other = "b" if who == "m" else "m"
        for name in names(pattern, values):
            a = alpha(name, point)
            covering = a >= COVERING
            if other in drawn_face:
                n = int((covering & faces[other]).sum())
                if n:
                    out.append(("face", "%s's %s over %s's face" % (WHO[who], name, WHO[other]), n))
            if who == "m":
                n = int((covering & baby_so_far).sum())
                if n:
                    out.append(("in front", "%s's %s over %s" % (WHO[who], name, WHO[other]), n))
            else:
                baby_so_far |= a >= SOLID
    return out


def check(res: pathlib.Path) -> list[str]:
    pics = Pictures(res)
    failed = []
    for title, rig_scene, order in SCENES:
        faces = {w: face_mask(rig_scene, w) for w in "mb"}
        faults = faults_of(order, faces, pics.placed)
        if not faults:
            print("ok        %s: neither covers the other's face; nothing of the mother over the baby" % title)
        for rule, what, n in faults:
            print("COVERS    %s (%s): %s, %d pixels" % (title, rule, what, n))
            failed.append(title)
    return failed


def _selfcheck() -> None:
    # Two 10 x 10 squares; the mother's second picture lies half over the
    # baby, who was drawn first; the baby's face is her square.
    sq = np.full((10, 10), 255, np.uint8)
    pics = {"b.png": place(sq, (100, 100)), "m.png": place(sq, (105, 100)), "far.png": place(sq, (300, 300))}
    faces = {"m": np.zeros((H, W), bool), "b": pics["b.png"] >= SOLID}
    order = [("b", "b.png", (100, 100), ()), ("b", FACE, None, ()), ("m", "m.png", (105, 100), ()),
             ("m", "far.png", (300, 300), ())]
    faults = faults_of(order, faces, lambda n, p: pics[n])
    assert sorted(r for r, _, _ in faults) == ["face", "in front"], faults
    assert all(n == 50 for _, _, n in faults), faults
    # Drawn before the baby, the same picture breaks no rule.
    assert faults_of([order[2]] + order[:2], faces, lambda n, p: pics[n]) == []
    # A design point higher up is a row nearer the top.
    assert place(sq, (100, 100))[H - 105, 95] == 255 and place(sq, (100, 100))[H - 106, 95] == 0


def main() -> int:
    if len(sys.argv) != 2:
        print(__doc__)
        return 2
    _selfcheck()
    failed = check(pathlib.Path(sys.argv[1]))
    print("%d scenes passed, %d failed" % (len(SCENES) - len(set(failed)), len(set(failed))))
    return 1 if failed else 0


if __name__ == "__main__":
    sys.exit(main())
