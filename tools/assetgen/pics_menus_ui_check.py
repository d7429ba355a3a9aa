#!/usr/bin/python3
"""Checks of the menu and interface pictures (run by CTest, or by hand):

    pics_menus_ui_check.py [RESOURCES_DIR]

Without a folder it draws the pictures into a temporary one first.  Checks:
the file format the engine expects, the sizes the game's layout relies on,
the tinted pictures being neutral grey, the iris covering the window, every
colour variant's preview being distinct from its neighbours, and the same
bytes on a second run.
"""
from __future__ import annotations

import pathlib
import struct
import sys
import tempfile
import unittest
import zlib

HERE = pathlib.Path(__file__).resolve().parent
sys.path.insert(0, str(HERE))

import numpy as np  # noqa: E402
from PIL import Image  # noqa: E402

import pics_menus_ui as M  # noqa: E402
import pics_menus_ui_scenes as SC  # noqa: E402

RES: pathlib.Path | None = None
_TMP = None


def res() -> pathlib.Path:
    global RES, _TMP
    if RES is None:
        _TMP = tempfile.TemporaryDirectory(prefix="menus-ui-")
        RES = pathlib.Path(_TMP.name)
        M.generate(RES, 2)
    return RES


def load(name) -> np.ndarray:
    with Image.open(res() / name) as im:
        return np.asarray(im.convert("RGBA"))


def chunks(path: pathlib.Path):
    data = path.read_bytes()
    assert data[:8] == b"\x89PNG\r\n\x1a\n", path.name
    pos, out = 8, []
    while pos < len(data):
        n, tag = struct.unpack(">I4s", data[pos:pos + 8])
        out.append((tag, data[pos + 8:pos + 8 + n]))
        pos += 12 + n
    return out


class FileFormat(unittest.TestCase):
    def test_every_picture_is_8bit_rgba_without_profile_or_time(self):
        names = M.all_pictures()
        self.assertTrue(names)
        for name in names:
            cs = chunks(res() / name)
            tags = [t for t, _ in cs]
            self.assertEqual(tags[0], b"IHDR", name)
            w, h, depth, colour = struct.unpack(">IIBB", cs[0][1][:10])
            self.assertEqual((depth, colour), (8, 6), name)
            self.assertGreater(w * h, 0, name)
            for bad in (b"iCCP", b"sRGB", b"gAMA", b"tIME", b"cHRM"):
                self.assertNotIn(bad, tags, name)
            raw = zlib.decompress(b"".join(d for t, d in cs if t == b"IDAT"))
            self.assertEqual(len(raw), h * (w * 4 + 1), name)

    def test_every_picture_shows_something(self):
        for name in M.all_pictures():
            a = load(name)[..., 3]
            self.assertGreater(int((a > 0).sum()), 0, name)

    def test_straight_alpha_keeps_colour_in_soft_edges(self):
        # a premultiplied file would show darkened colour where alpha is low
        a = load("Indication2.png").astype(int)
        soft = (a[..., 3] > 10) & (a[..., 3] < 120)
        self.assertTrue(soft.any())
        self.assertGreater(a[soft][:, :3].mean(), 150)


class Sizes(unittest.TestCase):
    def test_full_screen_pictures_are_exactly_the_design_size(self):
        for name in ("splash_bramblo.png", "main_screen_bg.png", "lvl_bg.png", "Complete_PopupBg.png",
                     "phase3_i-pad_bg.png"):
            self.assertEqual(load(name).shape[:2], (768, 1024), name)

    def test_buttons_are_big_enough_for_a_small_finger(self):
        # (picture, horizontal and vertical scale the game shows it with, smallest side on screen)
        cases = [
            ("play.png", 0.85, 1.0, 150), ("sound-on2.png", 0.85, 1.0, 100), ("sound-off2.png", 0.85, 1.0, 100),
            ("vocal-on2.png", 0.85, 1.0, 95), ("vocal-off2.png", 0.85, 1.0, 95), ("mulity.png", 0.85, 1.0, 95),
            ("mulity.png", 0.75, 0.9, 85), ("home.png", 1.0, 1.15, 100), ("next.png", 1.0, 1.15, 105),
            ("previous.png", 1.0, 1.15, 105), ("btn_done.png", 1.0, 1.0, 90), ("PopUp_Close.png", 0.85, 1.0, 90),
            ("LevelChar_1.png", 0.8, 0.8, 400),
        ] + [(n, 0.85, 1.0, 79) for n in ("btn_setting.png", "btn_menu.png", "btn_sound_on.png",
                                           "btn_sound_off.png", "btn_micon.png", "btn_micof.png",
                                           "btn_share.png")]
        for name, sx, sy, least in cases:
            h, w = load(name).shape[:2]
            self.assertGreaterEqual(min(w * sx, h * sy), least, name)

    def test_settings_buttons_do_not_overlap_in_the_open_row(self):
        # the row's buttons are 95 points apart in a panel squeezed to 0.85
        w = load("btn_setting.png").shape[1]
        self.assertLessEqual(w * 0.85, 95 * 0.85)

    def test_corner_buttons_stay_on_screen(self):
        # done at (979, 710) with scale 1; language at (850, 700) and voice at (750, 700) at 0.85
        h, w = load("btn_done.png").shape[:2]
        self.assertLessEqual(979 + w / 2, 1024)
        self.assertLessEqual(710 + h / 2, 768)
        for name, x in (("mulity.png", 850), ("vocal-on2.png", 750)):
            h, w = load(name).shape[:2]
            self.assertLessEqual(x + w * 0.85 / 2, 1024, name)
        wl, wv = load("mulity.png").shape[1], load("vocal-on2.png").shape[1]
        self.assertLessEqual((wl + wv) * 0.85 / 2, 100)

    def test_shelf_previews_do_not_touch_their_neighbours(self):
        # make-up previews, right shelf: centres 603, 448, 269, 104 (y up)
        h = load("ph2_panel_item_4_1.png").shape[0]
        for a, b in ((603, 448), (448, 269), (269, 104)):
            self.assertLess(h, a - b)
        h = load("ph3_dress_1.png").shape[0]
        for a, b in ((578, 369), (369, 147), (602, 372), (372, 139)):
            self.assertLess(h, a - b)

    def test_language_cell_holds_flag_code_and_name(self):
        h, w = load("RoundBox.png").shape[:2]
        self.assertLessEqual(w, 600)          # the list is 600 points wide
        fh, fw = load("FlagNo_1.png").shape[:2]
        self.assertLess(fw * 0.7 / 2, w / 7.5)          # the flag stays inside the cell
        self.assertLess(w / 7.5 + fw * 0.7 / 2, w / 3.8 - 20)   # and clear of the code
        self.assertGreaterEqual(h, 88)

    def test_scroll_bar_fits_its_cap_insets(self):
        # nine-slice with insets (5, 5, 1, 1): at least 11 x 11
        for name in ("scrollbar_vertical.png", "scrollbar_horizontal.png"):
            h, w = load(name).shape[:2]
            self.assertGreaterEqual((w, h), (11, 11), name)


class TintedPictures(unittest.TestCase):
    def test_tinted_pictures_are_white_and_grey(self):
        for name in ("RoundBox.png", "scrollbar_vertical.png", "scrollbar_horizontal.png"):
            a = load(name).astype(int)
            vis = a[..., 3] >= 64     # fainter edge pixels carry rounded colour
            rgb = a[vis][:, :3]
            self.assertLessEqual(int((rgb.max(axis=1) - rgb.min(axis=1)).max()), 12, name)
            self.assertGreater(rgb.mean(), 170, name)


class Titles(unittest.TestCase):
    def test_title_pictures_say_the_title_of_the_language_table(self):
        import fonts_lang_tables as L
        import pics_menus_ui_titles as T
        index = {"title.png": "en", "Arabic.png": "ar", "German.png": "de", "Spanish.png": "es",
                 "French.png": "fr", "Hindi.png": "hi", "Japanese.png": "ja", "Korean.png": "ko",
                 "Dutch.png": "nl", "Russian.png": "ru", "Chinese(simplified).png": "zh"}
        self.assertEqual(set(index), set(T.TITLES))
        for name, code in index.items():
            words = T.TITLES[name][0]
            title = L.TITLES[L.CODES.index(code)]
            squash = lambda t: t.replace(" ", "").replace("-", "")
            self.assertEqual(squash("".join(words)), squash(title), name)

    def test_title_pictures_use_the_title_labels_faces(self):
        # The label of the other languages is "GROBOLD" with Noto Sans behind
        # it: a picture uses GROBOLD's face wherever that has every letter,
        # Noto Sans otherwise, so all titles read as one family.
        import fonts_lang as F
        import pics_menus_ui_titles as T
        from fontTools.ttLib import TTFont
        grobold = F.GAME_FONTS["GROBOLD.ttf"][0]
        has = set(TTFont(grobold).getBestCmap())
        for name, (lines, path, _index, _lang, _dir) in T.TITLES.items():
            letters = {ord(c) for c in "".join(lines)}
            if letters <= has:
                self.assertEqual(path, grobold, name)
            else:
                self.assertIn("NotoSans", path, name)

    def test_title_text_fills_the_title_area(self):
        for name in ("title.png", "Arabic.png", "Hindi.png", "Chinese(simplified).png"):
            a = load(name)[..., 3]
            ys, xs = np.nonzero(a > 128)
            self.assertGreater(xs.max() - xs.min(), 0.6 * a.shape[1], name)
            self.assertGreater(ys.max() - ys.min(), 0.6 * a.shape[0], name)


class Iris(unittest.TestCase):
    def test_iris_covers_the_window_at_scale_one_and_clears_it_at_seventeen(self):
        a = load(M.IRIS_PICTURE)[..., 3]
        h, w = a.shape
        self.assertGreaterEqual((w, h), (1024, 768))
        cy, cx = h // 2, w // 2
        # at scale 1 the window (1024 x 768 about the centre) is covered except the small hole
        win = a[cy - 384:cy + 384, cx - 512:cx + 512]
        yy, xx = np.mgrid[-384:384, -512:512]
        outside_hole = np.hypot(xx + 0.5, yy + 0.5) > SC.IRIS_HOLE + 2
        self.assertEqual(int((win[outside_hole] < 255).sum()), 0)
        # the hole is clear, and 17 times it is wider than the window's half diagonal
        self.assertEqual(int(a[cy - 20:cy + 20, cx - 20:cx + 20].max()), 0)
        self.assertGreater(17 * SC.IRIS_HOLE, np.hypot(512, 384))


class Variants(unittest.TestCase):
    FAMILIES = [
        [f"ph2_panel_item_1_{j}.png" for j in range(1, 6)],
        [f"ph2_panel_item_2_{j}.png" for j in range(1, 7)],
        [f"ph2_panel_item_3_{j}.png" for j in range(1, 7)],
        [f"ph2_panel_item_4_{j}.png" for j in range(1, 6)],
        [f"ph2_panel_item_5_{j}.png" for j in range(1, 6)],
        [f"ph2_panel_item_6_{j}.png" for j in range(1, 6)],
        [f"ph2_panel_item_7_{j}.png" for j in range(1, 6)],
        [f"ph3_hair_mummy_{j}.png" for j in range(1, 6)],
        [f"ph3_hair_{j}.png" for j in range(1, 6)],
        [f"ph3_dress_mummy_{j}.png" for j in range(1, 6)],
        [f"ph3_dress_{j}.png" for j in range(1, 6)],
        [f"ph3_nakelace_{j}.png" for j in range(1, 7)],
        [f"ph3_cloth_{j}.png" for j in range(1, 7)],
        [f"FlagNo_{j}.png" for j in range(1, 56)],
    ]

    def test_each_variant_differs_visibly_from_every_other_of_its_item(self):
        for fam in self.FAMILIES:
            pics = [load(n).astype(np.float32) for n in fam]
            for i in range(len(pics)):
                for j in range(i + 1, len(pics)):
                    a, b = pics[i], pics[j]
                    self.assertEqual(a.shape, b.shape, (fam[i], fam[j]))
                    pa = a[..., :3] * a[..., 3:4] / 255.0
                    pb = b[..., :3] * b[..., 3:4] / 255.0
                    changed = (np.abs(pa - pb).max(axis=-1) > 40).sum()
                    self.assertGreater(int(changed), 150, (fam[i], fam[j]))

    def test_previews_use_the_variant_colours(self):
        import variants as V
        cases = [("ph2_panel_item_1_%d.png", V.LIPS), ("ph2_panel_item_2_%d.png", V.EYE_SHADOWS),
                 ("ph2_panel_item_7_%d.png", V.EYE_COLOURS), ("ph3_dress_%d.png", V.BABY_DRESSES),
                 ("ph3_dress_mummy_%d.png", V.MUMMY_DRESSES), ("ph3_cloth_%d.png", V.OVER_GARMENTS)]
        for pattern, table in cases:
            for k, v in table.items():
                a = load(pattern % k).astype(int)
                vis = a[..., 3] == 255
                d = np.abs(a[vis][:, :3] - np.array(v["color"])).max(axis=1)
                self.assertGreater(int((d <= 6).sum()), 100, pattern % k)


class Determinism(unittest.TestCase):
    def test_a_second_run_writes_the_same_bytes(self):
        with tempfile.TemporaryDirectory(prefix="menus-ui-again-") as other:
            names = M.generate(pathlib.Path(other), 2)
            self.assertEqual(sorted(names), sorted(M.all_pictures()))
            for n in names:
                self.assertEqual((pathlib.Path(other) / n).read_bytes(), (res() / n).read_bytes(), n)


if __name__ == "__main__":
    if len(sys.argv) > 1 and not sys.argv[1].startswith("-"):
        RES = pathlib.Path(sys.argv.pop(1))
    unittest.main(verbosity=1)
