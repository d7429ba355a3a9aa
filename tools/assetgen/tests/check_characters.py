#!/usr/bin/env python3
"""Checks of the character pictures: they line up where the scenes place them.

    check_characters.py [--res DIR]

Without --res the pictures are generated into a temporary folder first.
Every check places pictures at the scenes' points (design space, y up,
centred) and looks at what the player would see.
"""
from __future__ import annotations

import argparse
import pathlib
import struct
import sys
import tempfile
import unittest

import numpy as np
from PIL import Image

HERE = pathlib.Path(__file__).resolve().parent
GEN = HERE.parent
REPO = GEN.parent.parent
sys.path.insert(0, str(GEN))

import data_tables as tables  # noqa: E402
import pics_characters as PC  # noqa: E402
import pics_menus_ui_dressup as SHELF  # noqa: E402
import variants as V  # noqa: E402

RES: pathlib.Path | None = None
W, H = 1024, 768


def load(name):
    return Image.open(RES / name).convert("RGBA")


def placed(name, pos, flip=False):
    """Alpha (0..255) of a picture placed centred at pos, as a full-screen array."""
    im = load(name)
    if flip:
        im = im.transpose(Image.FLIP_LEFT_RIGHT)
    a = np.zeros((H, W), np.uint8)
    w, h = im.size
    x0 = int(round(pos[0] - w / 2))
    y0 = int(round(H - pos[1] - h / 2))
    src = np.asarray(im)[..., 3]
    xs0, ys0 = max(0, -x0), max(0, -y0)
    xs1, ys1 = min(w, W - x0), min(h, H - y0)
    if xs1 > xs0 and ys1 > ys0:
        a[y0 + ys0:y0 + ys1, x0 + xs0:x0 + xs1] = src[ys0:ys1, xs0:xs1]
    return a


def at(a, p):
    x, y = int(round(p[0])), int(round(H - p[1]))
    return int(a[y, x]) if 0 <= x < W and 0 <= y < H else 0


def near(a, p, radius):
    x, y = int(round(p[0])), int(round(H - p[1]))
    win = a[max(0, y - radius):y + radius + 1, max(0, x - radius):x + radius + 1]
    return win.size > 0 and int(win.max()) > 128


# The faces of each scene: face picture (None when the body carries the face),
# eye-white picture, eyeball picture and the two eye points, and how far the
# eyes glance toward the finger (points).
FACES = {
    "main mother": ("MOM_charactr.png", tables.main_at("mother", "body"), "MOM_eye-back.png", tables.main_at("mother", "eye_back"), "MOM_eye-colour.png",
                    [tables.main_at("mother", "left_eye"), tables.main_at("mother", "right_eye")], 0),
    "main baby": ("BABY_character.png", tables.main_at("baby", "body"), "BABY_eye-back.png", tables.main_at("baby", "eye_back"), "BABY_eye-colour.png",
                  [tables.main_at("baby", "left_eye"), tables.main_at("baby", "right_eye")], 0),
    "salon mother": ("mummy_face.png", (524, 448.77), "ph4_Eye_white_bg.png", (524.97, 434.83), "ph4_eyeball.png",
                     [(461.09, 440.83), (590.79, 425.83)], 512 * 0.012),
    "salon baby": ("body.png", (546.05, 282.1), "ph4_baby_white_bg.png", (567.93, 394.86), "ph4_baby_eyeball.png",
                   [(514.92, 390.89), (615.76, 397.86)], 512 * 0.012),
    "spa mother": ("ph2_m_face.png", tables.chair_at("mother", "face"), "ph2_m_Eye_white_bg.png", tables.chair_at("mother", "eye_white"), "ph2_use_item_7_1.png",
                   [tables.chair_at("mother", "left_eye"), tables.chair_at("mother", "right_eye")], 512 * 0.0165),
    "spa baby": ("ph2_b_face.png", tables.chair_at("baby", "face"), "ph2_b_white_bg.png", tables.chair_at("baby", "eye_white"), "ph2_use_item_babby_7_1.png",
                 [tables.chair_at("baby", "left_eye"), tables.chair_at("baby", "right_eye")], 512 * 0.0165),
    "dress mother": ("ph3_mummy_face.png", (564, 577), "ph3_mummy_Eye_white_bg.png", (564, 568),
                     "ph3_mummy_eyecolor_1.png", [(521, 572), (607, 562)], 512 * 0.0165),
    "dress baby": ("ph3_face.png", (360, 397), "ph3_white_bg.png", (377, 377), "ph3_eyeclor_baby_1.png",
                   [(343, 374), (409, 379)], 512 * 0.0165),
}

# Parts that must lie on a face: (face key, picture, point, share of its
# opaque pixels that must be over the face or its eyes).
ON_FACE = [
    ("main mother", "MOM_lips.png", tables.main_at("mother", "lips"), 0.98), ("main mother", "MOM_eye-brow.png", tables.main_at("mother", "eyebrows"), 0.98),
    ("main mother", "MOM_eye-lash.png", tables.main_at("mother", "lashes"), 0.9), ("main baby", "BABY_lips.png", tables.main_at("baby", "lips"), 0.98),
    ("main baby", "BABY_eye-brow.png", tables.main_at("baby", "eyebrows"), 0.98), ("main baby", "BABY_eye-lash.png", tables.main_at("baby", "lashes"), 0.9),
    ("salon mother", "mummy_happy.png", (517.03, 330.98), 0.98),
    ("salon mother", "mummy_eyebrow_angry.png", (531.94, 471.79), 0.98),
    ("salon mother", "mummy_eyeani_2.png", (526.92, 439.83), 0.9),
    ("salon baby", "baby_sad.png", (581.88, 320.04), 0.98), ("salon baby", "baby_eyeani_L_2.png", (520.92, 389.92), 0.9),
    ("salon baby", "baby_eyeani_R_3.png", (626.79, 402.89), 0.9),
    ("spa mother", "ph2_use_item_1_3.png", tables.chair_at("mother", "lips"), 0.98), ("spa mother", "ph2_use_item_2_2.png", tables.chair_at("mother", "eye_shadow"), 0.95),
    ("spa mother", "ph2_use_item_3_4.png", tables.chair_at("mother", "blush"), 0.95), ("spa mother", "ph2_use_item_5_5.png", tables.chair_at("mother", "lashes"), 0.85),
    ("spa mother", "ph2_use_item_6_2.png", tables.chair_at("mother", "liner"), 0.9), ("spa mother", "ph1_mummy_EB.png", tables.chair_at("mother", "blink"), 0.9),
    ("spa baby", "ph2_b_lips.png", tables.chair_at("baby", "lips"), 0.98), ("spa baby", "ph2_use_item_babby_4_2.png", tables.chair_at("baby", "eyebrows"), 0.98),
    ("spa baby", "ph2_b_Eyelash_right.png", tables.chair_at("baby", "right_lash"), 0.85), ("spa baby", "ph2_face_design_use_3.png", tables.chair_at("baby", "face_design"), 0.95),
    ("dress mother", "ph3_lips_mummy_4.png", (558, 500), 0.98),
    ("dress mother", "ph3_mummy_eyeshadoo_3.png", (563, 580), 0.95),
    ("dress mother", "ph3_mummy_blush_5.png", (564, 524), 0.95),
    ("dress mother", "ph3_mummy_eyelinear_2.png", (565, 569), 0.85),
    ("dress baby", "ph3_lips_1.png", (388, 332), 0.98), ("dress baby", "Eyeliner_left.png", (345, 373), 0.9),
    ("dress baby", "ph3_face_design_use_5.png", (380, 338), 0.95),
]

# Spa face markers (invisible tests of the masks, the shower and the towel):
# 0-22 on the mother's face, 23-40 on the baby's.
MARKERS = [(561, 606), (581, 600), (599, 590), (599, 606), (612, 572), (624, 594), (653, 594), (609, 553), (610, 534),
           (540, 521), (550, 500), (569, 512), (561, 496), (564, 471), (575, 457), (598, 446), (629, 454), (644, 473),
           (659, 487), (643, 495), (661, 505), (672, 513), (638, 516), (427, 475), (409, 478), (416, 454), (420, 432),
           (424, 421), (338, 411), (351, 393), (382, 394), (378, 378), (396, 370), (414, 362), (366, 406), (447, 404),
           (464, 407), (457, 392), (445, 385), (437, 370), (440, 480)]


def openings(key):
    """The eye openings of a face: transparent pixels enclosed by skin, near each eye."""
    face, fpos, _, _, _, eyes, _ = FACES[key]
    f = placed(face, fpos) > 200
    out = np.zeros_like(f)
    for e in eyes:
        x, y = int(round(e[0])), int(round(H - e[1]))
        r = 60
        fw = f[y - r:y + r, x - r:x + r]
        rows_enclosed = np.cumsum(fw, axis=1).astype(bool) & np.cumsum(fw[:, ::-1], axis=1)[:, ::-1].astype(bool)
        cols_enclosed = np.cumsum(fw, axis=0).astype(bool) & np.cumsum(fw[::-1], axis=0)[::-1].astype(bool)
        out[y - r:y + r, x - r:x + r] |= rows_enclosed & cols_enclosed & ~fw
    return out


def face_area(key):
    face, fpos, white, wpos, _, _, _ = FACES[key]
    return np.maximum(placed(face, fpos), placed(white, wpos))


class PictureFormat(unittest.TestCase):
    def test_every_picture_is_rgba_without_profile_or_time(self):
        for name, _, _ in PC.PARTS:
            data = (RES / name).read_bytes()
            self.assertEqual(data[:8], b"\x89PNG\r\n\x1a\n", name)
            pos, chunks = 8, []
            while pos < len(data):
                n, tag = struct.unpack(">I4s", data[pos:pos + 8])
                chunks.append(tag)
                if tag == b"IHDR":
                    w, h, depth, colour = struct.unpack(">IIBB", data[pos + 8:pos + 18])
                    self.assertEqual((depth, colour), (8, 6), name)
                pos += 12 + n
            self.assertFalse({b"iCCP", b"tIME", b"sRGB", b"gAMA"} & set(chunks), name)

    def test_names_are_the_games(self):
        needed = set((REPO / "tests" / "assets" / "data" / "assets.txt").read_text().splitlines())
        self.assertTrue(needed, "the list of the game's files is empty")
        unknown = [n for n, _, _ in PC.PARTS if n not in needed]
        self.assertEqual(unknown, [])
        self.assertEqual(len({n for n, _, _ in PC.PARTS}), len(PC.PARTS), "a name is drawn twice")

    def test_canvases_are_tight_around_their_point(self):
        # The canvas is centred on the placement point; on each axis the
        # drawing must reach an edge, or the canvas is larger than needed.
        # Pictures swapped on one sprite share the size of the largest.
        groups = {}
        for name, _, _ in PC.PARTS:
            groups.setdefault(PC.GROUP_OF.get(name, name), []).append(name)
        for key, names in groups.items():
            gaps_x, gaps_y = [], []
            for name in names:
                a = np.asarray(load(name))[..., 3]
                rows = np.flatnonzero(a.any(axis=1))
                cols = np.flatnonzero(a.any(axis=0))
                self.assertTrue(len(rows), name + " is empty")
                h, w = a.shape
                gaps_x.append(min(cols[0], w - 1 - cols[-1]))
                gaps_y.append(min(rows[0], h - 1 - rows[-1]))
            self.assertLessEqual(min(gaps_x), 3, key)
            self.assertLessEqual(min(gaps_y), 3, key)

    def test_swapped_pictures_share_one_canvas(self):
        self.assertIn("mummy_happy.png", PC.GROUP_OF)
        self.assertIn("baby_eb.png", PC.GROUP_OF)
        for key, names in PC.GROUPS.items():
            sizes = {load(n).size for n in names}
            self.assertEqual(len(sizes), 1, "%s: %s" % (key, sorted(sizes)))

    def test_same_bytes_every_time(self):
        with tempfile.TemporaryDirectory() as d:
            sample = [p for p in PC.PARTS if p[0] in ("ch_MOM.png", "ph2_use_item_2_3.png", "mask_babby_2_1.png",
                                                         "ph3_cloth_up_use_4.png", "MOM_hair.png")]
            for name, placement, draw in sample:
                size = load(name).size if name in PC.GROUP_OF else None
                PC.render_to(pathlib.Path(d) / name, draw, placement, size)
                self.assertEqual((pathlib.Path(d) / name).read_bytes(), (RES / name).read_bytes(), name)


class FacesLineUp(unittest.TestCase):
    def test_eye_openings_are_filled_by_the_eye_whites(self):
        # Inside each face's outline no hole may show the background.
        for key, (face, fpos, white, wpos, _, eyes, _) in FACES.items():
            holes = openings(key)
            wh = placed(white, wpos) > 200
            for e in eyes:
                x, y = int(round(e[0])), int(round(H - e[1]))
                r = 60
                hole = holes[y - r:y + r, x - r:x + r]
                ww = wh[y - r:y + r, x - r:x + r]
                self.assertGreater(hole.sum(), 50, "%s: no eye opening at %s" % (key, e))
                uncovered = hole & ~ww
                self.assertLess(uncovered.sum(), 0.02 * hole.sum(), "%s: eye white misses the opening at %s" % (key, e))

    def test_eye_whites_stay_inside_the_head(self):
        for key, (face, fpos, white, wpos, _, _, _) in FACES.items():
            wh = placed(white, wpos) > 128
            head = (placed(face, fpos) > 0) | openings(key)
            self.assertEqual(int((wh & ~head).sum()), 0, "%s: eye white shows outside the head" % key)

    def test_eyeballs_sit_in_the_eye_whites_with_room_to_glance(self):
        for key, (face, fpos, white, wpos, ball, eyes, glance) in FACES.items():
            wh = placed(white, wpos) > 128
            for e in eyes:
                for dx in sorted({0.0, -glance * 0.85, glance * 0.85}):
                    b = placed(ball, (e[0] + dx, e[1])) > 128
                    outside = b & ~wh
                    self.assertLess(outside.sum(), 0.03 * b.sum(),
                                    "%s: eyeball at %s shifted %.1f leaves the eye white" % (key, e, dx))

    def test_parts_lie_on_their_face(self):
        for key, name, pos, share in ON_FACE:
            face = face_area(key) > 100
            part = placed(name, pos) > 128
            self.assertGreater(part.sum(), 20, name)
            on = (part & face).sum() / part.sum()
            self.assertGreaterEqual(on, share, "%s: only %.0f%% on the %s face" % (name, 100 * on, key))

    def test_blink_pictures_cover_the_open_eyes(self):
        cases = [("spa mother", "ph1_mummy_EB.png", tables.chair_at("mother", "blink")), ("spa baby", "ph1_babby_EB.png", tables.chair_at("baby", "blink")),
                 ("main mother", "mom_eb.png", tables.main_at("mother", "blink")), ("main baby", "baby_eb.png", tables.main_at("baby", "blink")),
                 ("salon mother", "mummy_eyeani_2.png", (526.92, 439.83))]
        for key, name, pos in cases:
            _, _, white, wpos, ball, eyes, _ = FACES[key]
            lid = placed(name, pos) > 200
            for e in eyes:
                b = placed(ball, e) > 128
                self.assertGreater((b & lid).sum(), 0.95 * b.sum(), "%s leaves an eyeball open at %s" % (name, e))
        # the baby's salon lids close one eye each
        for name, pos, e in (("baby_eyeani_L_2.png", (520.92, 389.92), (514.92, 390.89)),
                             ("baby_eyeani_R_2.png", (626.79, 402.89), (615.76, 397.86))):
            b = placed("ph4_baby_eyeball.png", e) > 128
            self.assertGreater((b & (placed(name, pos) > 200)).sum(), 0.95 * b.sum(), name)


class SceneGeometry(unittest.TestCase):
    def test_face_markers_lie_on_the_faces(self):
        mother = face_area("spa mother")
        baby = face_area("spa baby")
        for i, p in enumerate(MARKERS):
            face = mother if i <= 22 else baby
            self.assertTrue(near(face, p, 3), "marker %d at %s is off the face" % (i, p))

    def test_mask_pieces_lie_on_the_faces(self):
        for who, table, key in (("mummy", PC.MUMMY_MASK, "spa mother"), ("babby", PC.BABY_MASK, "spa baby")):
            face = face_area(key) > 100
            for mask_no, pieces in table.items():
                for i, (pos, _) in enumerate(pieces, 1):
                    name = "mask_%s_%d_%d.png" % (who, mask_no, i)
                    m = placed(name, pos) > 128
                    self.assertGreater(m.sum(), 100, name)
                    self.assertEqual(int((m & ~face).sum()), 0, name + " spills off the face")

    def test_masks_leave_the_eyes_free(self):
        # The snapshot has holes at the eyes: a mask piece there would show
        # through them before it is painted on.
        for who, table, key in (("mummy", PC.MUMMY_MASK, "spa mother"), ("babby", PC.BABY_MASK, "spa baby")):
            holes = openings(key)
            for mask_no, pieces in table.items():
                for i, (pos, _) in enumerate(pieces, 1):
                    m = placed("mask_%s_%d_%d.png" % (who, mask_no, i), pos) > 128
                    self.assertLess(int((m & holes).sum()), 8, "mask_%s_%d_%d covers an eye" % (who, mask_no, i))

    def test_pimples_and_stray_hairs_lie_on_the_mother_face(self):
        face = face_area("spa mother")
        for p in ((571, 602), (660, 588), (605, 526), (559, 511), (656, 500), (583, 447)):
            self.assertTrue(near(face, p, 0), "pimple at %s" % (p,))
        for p in ((592, 575), (578, 573), (570, 586), (551, 588), (552, 579), (540, 582), (633, 569), (650, 566),
                  (653, 576), (665, 568), (671, 574), (682, 568)):
            self.assertTrue(near(face, p, 0), "brow hair at %s" % (p,))

    def test_front_hair_leaves_pimples_and_stray_hairs_in_sight(self):
        hair = placed("ph2_mummy_hair1_1.png", tables.chair_at("mother", "front_hair"))
        for p in ((571, 602), (660, 588), (605, 526), (559, 511), (656, 500), (583, 447), (592, 575), (540, 582),
                  (633, 569), (682, 568)):
            self.assertLess(at(hair, p), 64, "the spa's front hair hides %s" % (p,))

    def test_eye_masks_cover_the_eyes(self):
        for key, name, pos in (("spa mother", "ph1_eye_mask_mummy.png", (614, 560)),
                               ("spa baby", "ph1_eye_mask_baby.png", (401, 440))):
            _, _, white, wpos, _, _, _ = FACES[key]
            wh = placed(white, wpos) > 128
            m = placed(name, pos) > 200
            self.assertGreater((wh & m).sum(), 0.95 * wh.sum(), name)

    def test_strand_roots_grow_from_the_salon_heads(self):
        # First roots of the salon's position tables.
        cases = [("mummy_face.png", (524, 448.77), [(417.16, 501.7), (419.1, 513.7), (421.05, 526.67), (422.18, 538.67),
                                                     (413.1, 495.71), (411.16, 484.76), (411.16, 472.77)]),
                 ("body.png", (546.05, 282.1), [(438.07, 441.8), (434.18, 456.8), (434.18, 471.79), (433.04, 485.74),
                                                (443.1, 428.83), (447.15, 412.86), (453.15, 399.89)])]
        for face, pos, roots in cases:
            a = placed(face, pos)
            for r in roots:
                self.assertTrue(near(a, r, 12), "%s: root %s is away from the head" % (face, r))

    def test_hair_and_clothes_join_the_body(self):
        # front hair reaches the head, dresses cover the body's middle, the
        # necklace lies on the neck area below the chin
        body = placed("ph3_mummy_body.png", (566, 240)) > 128
        for v in range(1, 6):
            d = placed("ph3_dress_ues_mummy_%d.png" % v, (573, 218)) > 128
            self.assertTrue(d[H - 300, 566 - 10:566 + 10].all(), "mother's dress %d leaves the waist bare" % v)
            self.assertLess((d & ~body).sum() / d.sum(), 0.7, v)
            bd = placed("ph3_dress_ues_%d.png" % v, (362, 124)) > 128
            bb = placed("ph3_body.png", (353, 151)) > 128
            self.assertGreater((bd & bb).sum() / bd.sum(), 0.5, "baby's dress %d floats" % v)
        face = face_area("dress mother") > 100
        for v in range(1, 6):
            n = placed("ph3_necklace_use_%d.png" % v, (545, 429)) > 128
            self.assertLess((n & face).sum(), 0.05 * n.sum(), "necklace %d lies on the face" % v)
            self.assertGreater((n & body).sum(), 0.5 * n.sum(), "necklace %d is off the body" % v)


class MenuFraming(unittest.TestCase):
    # The menus show whole characters: nothing of them runs into an edge of
    # the screen (the title screen's mother stands at its right, the
    # character choice's mother reaches up towards its top); the title
    # screen's mother ends at the bottom edge by design, a bust to the floor.
    MARGIN = 40

    def test_title_screen_mother_stays_inside_the_right_edge(self):
        parts = [("MOM_charactr.png", tables.main_at("mother", "body")), ("MOM_hair.png", tables.main_at("mother", "hair")), ("MOM_eye-back.png", tables.main_at("mother", "eye_back")),
                 ("MOM_eye-brow.png", tables.main_at("mother", "eyebrows")), ("MOM_eye-lash.png", tables.main_at("mother", "lashes"))]
        mother = np.zeros((H, W), bool)
        for name, pos in parts:
            mother |= placed(name, pos) > 64
        cols = np.flatnonzero(mother.any(axis=0))
        self.assertLessEqual(int(cols[-1]), W - self.MARGIN, "the mother reaches x %d" % cols[-1])

    def test_character_choice_mother_stays_below_the_top_edge(self):
        mother = placed("ch_MOM.png", (282, 450)) > 64
        rows = np.flatnonzero(mother.any(axis=1))
        self.assertGreaterEqual(int(rows[0]), self.MARGIN, "the mother's hair is %d points from the top" % rows[0])


class OverGarments(unittest.TestCase):
    def test_over_garments_leave_face_and_necklace_in_sight(self):
        face = face_area("dress mother") > 100
        for c in range(1, 6):
            up = placed("ph3_cloth_up_use_%d.png" % c, (605, 204)) > 128
            self.assertEqual(int((up & face).sum()), 0, "over-garment %d covers the face" % c)
            for n in range(1, 6):
                neck = placed("ph3_necklace_use_%d.png" % n, (545, 429)) > 128
                self.assertLess((neck & up).sum(), 0.1 * neck.sum(),
                                "over-garment %d hides necklace %d" % (c, n))

    def test_back_part_stays_behind_the_body(self):
        # the back of an over-garment shows beside the body, not as a patch
        # floating away from it
        body = placed("ph3_mummy_body.png", (566, 240)) > 128
        arms = placed("ph3_mummyhand.png", (561, 236)) > 128
        for c in range(1, 6):
            back = placed("ph3_cloth_back_use_%d.png" % c, (604, 222)) > 128
            self.assertGreater((back & (body | arms)).sum(), 0.3 * back.sum(), c)


def mean_colour(name):
    a = np.asarray(load(name)).astype(float)
    m = a[..., 3] > 128
    return a[m][:, :3].mean(axis=0), m


def lab(rgb):
    """CIE L*a*b* (D65) of 8-bit sRGB colours, for distances as the eye sees them."""
    c = np.asarray(rgb, float) / 255.0
    c = np.where(c > 0.04045, ((c + 0.055) / 1.055) ** 2.4, c / 12.92)
    xyz = c @ np.array([[0.4124, 0.2126, 0.0193], [0.3576, 0.7152, 0.1192], [0.1805, 0.0722, 0.9505]])
    xyz = xyz / np.array([0.95047, 1.0, 1.08883])
    f = np.where(xyz > 0.008856, np.cbrt(xyz), 7.787 * xyz + 16 / 116)
    return np.stack([116 * f[..., 1] - 16, 500 * (f[..., 0] - f[..., 1]), 200 * (f[..., 1] - f[..., 2])], -1)


class GarmentsStandOut(unittest.TestCase):
    STANDS_OUT = 25.0   # CIE76 distance of a garment's colour from the dress under it

    def test_every_garment_stands_out_on_every_dress(self):
        for g in range(1, 6):
            cloth = np.asarray(load("ph3_cloth_up_use_%d.png" % g)).astype(float)
            worn = lab(cloth[cloth[..., 3] > 250][:, :3].mean(axis=0))
            for d in range(1, 6):
                dress = np.asarray(load("ph3_dress_ues_mummy_%d.png" % d)).astype(float)
                under = lab(dress[dress[..., 3] > 250][:, :3].mean(axis=0))
                self.assertGreater(float(np.linalg.norm(worn - under)), self.STANDS_OUT,
                                   "over-garment %d fades into dress %d" % (g, d))

    def test_each_shelf_icon_shows_the_garment_it_puts_on(self):
        # the icon is drawn in the worn garment's own colour, and the worn
        # garment carries the icon's pattern colour (the shawl's flowers)
        for g, entry in V.OVER_GARMENTS.items():
            for name, share in (("ph3_cloth_%d.png" % g, 0.08), ("ph3_cloth_up_use_%d.png" % g, 0.3)):
                a = np.asarray(load(name)).astype(float)
                px = a[a[..., 3] > 250][:, :3]
                d = np.linalg.norm(px - np.array(entry["color"], float), axis=1)
                self.assertGreater((d < 40).mean(), share, "%s is not in the colour of %s" % (name, entry["name"]))
        flowers = np.asarray(load("ph3_cloth_up_use_5.png")).astype(float)
        px = flowers[flowers[..., 3] > 250][:, :3]
        trim = np.array(V.OVER_GARMENTS[5]["trim"], float)
        self.assertGreater((np.linalg.norm(px - trim, axis=1) < 30).mean(), 0.02, "the worn shawl has no flowers")


class VariantsAreDistinct(unittest.TestCase):
    FAMILIES = [("ph2_use_item_1_%d.png", 5), ("ph2_use_item_2_%d.png", 5), ("ph2_use_item_3_%d.png", 5),
                ("ph2_use_item_4_%d.png", 5), ("ph2_use_item_5_%d.png", 5), ("ph2_use_item_6_%d.png", 5),
                ("ph2_use_item_7_%d.png", 5), ("ph2_use_item_babby_4_%d.png", 5), ("ph2_use_item_babby_7_%d.png", 5),
                ("ph3_hair_mummy_use_%d.png", 5), ("ph3_hair_use_%d.png", 5), ("ph3_dress_ues_mummy_%d.png", 5),
                ("ph3_dress_ues_%d.png", 5), ("ph3_necklace_use_%d.png", 5), ("ph3_face_design_use_%d.png", 5),
                ("ph3_cloth_up_use_%d.png", 5), ("ph3_mummy_eyeshadoo_%d.png", 5), ("ph3_mummy_blush_%d.png", 5)]

    def test_each_variant_differs_in_colour_or_shape(self):
        for pattern, n in self.FAMILIES:
            looks = [mean_colour(pattern % v) for v in range(1, n + 1)]
            for i in range(n):
                for j in range(i + 1, n):
                    ci, mi = looks[i]
                    cj, mj = looks[j]
                    dc = float(np.linalg.norm(ci - cj))
                    if mi.shape == mj.shape:
                        iou = (mi & mj).sum() / max(1, (mi | mj).sum())
                    else:
                        iou = 0.0
                    self.assertTrue(dc > 25 or iou < 0.85,
                                    "%s: %d and %d look alike (colour %.0f, overlap %.2f)" % (pattern, i + 1, j + 1, dc, iou))

    def test_pictures_use_the_variant_colours(self):
        # the make-up pictures are drawn in their table's colour
        for pattern, table in (("ph2_use_item_1_%d.png", V.LIPS), ("ph3_mummy_eyecolor_%d.png", V.EYE_COLOURS),
                               ("ph2_use_item_6_%d.png", V.LINERS)):
            for v, entry in table.items():
                a = np.asarray(load(pattern % v)).astype(float)
                m = a[..., 3] > 250
                d = np.linalg.norm(a[m][:, :3] - np.array(entry["color"], float), axis=1)
                self.assertGreater((d < 60).mean(), 0.2, pattern % v)


def main():
    global RES
    ap = argparse.ArgumentParser()
    ap.add_argument("--res")
    a, rest = ap.parse_known_args()
    tmp = None
    if a.res:
        RES = pathlib.Path(a.res)
    else:
        tmp = tempfile.TemporaryDirectory(prefix="characters-")
        RES = pathlib.Path(tmp.name)
        PC.generate(RES, 2)
        # The wardrobe's over-garment icons are drawn with the menus; their
        # check looks at them beside the worn pictures.
        for g in V.OVER_GARMENTS:
            SHELF.cloth(RES / ("ph3_cloth_%d.png" % g), g)
    prog = unittest.main(argv=[sys.argv[0]] + rest, exit=False, verbosity=1)
    if tmp:
        tmp.cleanup()
    return 0 if prog.result.wasSuccessful() else 1


if __name__ == "__main__":
    sys.exit(main())
