#!/usr/bin/python3
"""Checks of the salon's and the spa's pictures (run by CTest, or by hand):

    pics_salon_spa_check.py [RESOURCES_DIR]

Without a folder it draws the pictures into a temporary one first.  Checks:
the PNG format the engine expects, the canvas sizes the game's layout and hit
tests rely on, tinted pictures drawn in white and light grey, strand pictures
sharing one canvas with the root at the bottom and the tip at the top, tools
whose working part lies where the game tests it, buttons and page arrows that
stay on screen at the game's positions, and the same bytes on a second,
parallel run.
"""
from __future__ import annotations

import math
import pathlib
import re
import struct
import sys
import tempfile
import unittest

HERE = pathlib.Path(__file__).resolve().parent
sys.path.insert(0, str(HERE))

import numpy as np  # noqa: E402
from PIL import Image  # noqa: E402

import pics_salon_spa as M  # noqa: E402
import pics_salon_spa_geom as G  # noqa: E402

RES: pathlib.Path | None = None
WRITTEN: list[str] = []
_TMP = None


def res() -> pathlib.Path:
    global RES, _TMP, WRITTEN
    if RES is None:
        _TMP = tempfile.TemporaryDirectory(prefix="salon-spa-")
        RES = pathlib.Path(_TMP.name)
        WRITTEN = M.generate(RES, 1)
    return RES


def rgba(name: str) -> np.ndarray:
    with Image.open(res() / name) as im:
        return np.array(im.convert("RGBA"))


def alpha_at(a: np.ndarray, x: float, y: float, radius: int = 0) -> int:
    """Largest alpha within `radius` pixels of canvas point (x, y)."""
    h, w = a.shape[:2]
    xi, yi = int(round(x)), int(round(y))
    x0, x1 = max(0, xi - radius), min(w, xi + radius + 1)
    y0, y1 = max(0, yi - radius), min(h, yi + radius + 1)
    if x0 >= x1 or y0 >= y1:
        return 0
    return int(a[y0:y1, x0:x1, 3].max())


def chunks(data: bytes) -> list[bytes]:
    out, pos = [], 8
    while pos < len(data):
        (length,) = struct.unpack(">I", data[pos:pos + 4])
        out.append(data[pos + 4:pos + 8])
        pos += 12 + length
    return out


def on_screen_extent(name: str, x: float, scale_x: float = 1.0, flip: bool = False) -> tuple[float, float]:
    """Screen x range of the visible pixels of a picture centred at x."""
    a = rgba(name)[..., 3]
    cols = np.nonzero(a.max(axis=0) > 8)[0]
    w = a.shape[1]
    lo, hi = cols.min(), cols.max() + 1
    if flip:
        lo, hi = w - hi, w - lo
    return x + (lo - w / 2) * scale_x, x + (hi - w / 2) * scale_x


class Files(unittest.TestCase):
    def test_every_name_is_written_once_with_its_size(self):
        res()
        if WRITTEN:
            self.assertEqual(sorted(WRITTEN), sorted(G.SIZES))
        for name, (w, h) in G.SIZES.items():
            with self.subTest(name=name):
                with Image.open(res() / name) as im:
                    self.assertEqual(im.size, (w, h))

    def test_png_is_8_bit_rgba_without_profile_or_time(self):
        for name in G.SIZES:
            with self.subTest(name=name):
                data = (res() / name).read_bytes()
                self.assertEqual(data[:8], b"\x89PNG\r\n\x1a\n")
                depth, colour = data[24], data[25]
                self.assertEqual((depth, colour), (8, 6))
                kinds = set(chunks(data))
                self.assertFalse(kinds & {b"iCCP", b"sRGB", b"gAMA", b"tIME", b"cHRM"}, kinds)

    def test_alpha_is_straight_not_premultiplied(self):
        # the anti-aliased edge of a white lock keeps its light colour; a
        # premultiplied file would darken it towards black
        a = rgba("Straight_Hair_1.png").astype(int)
        edge = (a[..., 3] > 10) & (a[..., 3] < 160)
        self.assertGreater(int(edge.sum()), 100)
        self.assertGreaterEqual(int(a[..., :3][edge].min()), 150)

    def test_backgrounds_are_opaque_and_full_screen(self):
        for name in G.BACKGROUNDS:
            with self.subTest(name=name):
                a = rgba(name)
                self.assertEqual(a.shape[:2], (768, 1024))
                self.assertEqual(int(a[..., 3].min()), 255)

    def test_same_bytes_on_a_second_parallel_run(self):
        with tempfile.TemporaryDirectory(prefix="salon-spa-again-") as d:
            again = M.generate(pathlib.Path(d), 3)
            self.assertEqual(sorted(again), sorted(G.SIZES))
            for name in G.SIZES:
                with self.subTest(name=name):
                    self.assertEqual((pathlib.Path(d) / name).read_bytes(), (res() / name).read_bytes())


class SizeTable(unittest.TestCase):
    def test_size_table_lists_every_picture_with_its_size(self):
        doc = (HERE / "docs" / "sizes-salon-spa.md").read_text(encoding="utf-8")
        listed: dict[str, tuple[int, int]] = {}
        for line in doc.splitlines():
            cells = [c.strip() for c in line.split("|")]
            if len(cells) < 4 or '"' not in cells[1]:
                continue
            m = re.fullmatch(r"(\d+) × (\d+)", cells[2])
            if not m:
                continue
            for name in re.findall(r'"([^"]+\.png)"', cells[1]):
                listed[name] = (int(m.group(1)), int(m.group(2)))
        self.assertEqual(listed, G.SIZES)


class TintedPictures(unittest.TestCase):
    def test_tinted_pictures_are_white_and_light_grey(self):
        for name in G.TINTED:
            with self.subTest(name=name):
                a = rgba(name).astype(int)
                seen = a[..., 3] > 24
                self.assertGreater(int(seen.sum()), 50)
                rgb = a[..., :3][seen]
                self.assertLessEqual(int((rgb.max(axis=1) - rgb.min(axis=1)).max()), 10, "not neutral grey")
                self.assertGreaterEqual(int(rgb.mean()), 200, "too dark for a tint to show")
                self.assertGreaterEqual(int(rgb.min()), 150)

    def test_bottle_overlay_leaves_the_tinted_body_visible(self):
        body = rgba("Hairsaloon_color_bottle.png")[..., 3] > 128
        over = rgba("color_bottle_grayscale02.png")[..., 3] > 128
        share = (body & ~over).sum() / body.sum()
        self.assertGreater(share, 0.5)


class Strands(unittest.TestCase):
    NAMES = [n for n in G.SIZES if n.endswith("_Hair_1.png") or n.endswith("_Hair_2.png")]

    def test_all_variants_share_one_canvas(self):
        self.assertEqual(len(self.NAMES), 6)
        self.assertEqual(len({G.SIZES[n] for n in self.NAMES}), 1)

    def test_lock_runs_from_the_root_to_near_the_top_edge(self):
        for name in self.NAMES:
            with self.subTest(name=name):
                a = rgba(name)[..., 3]
                h, w = a.shape
                rows = np.nonzero(a.max(axis=1) > 64)[0]
                # the tip ends just inside the top edge, with transparent room
                # above it: the picture height is the length unit
                self.assertLessEqual(rows.min(), 0.06 * h)
                self.assertGreaterEqual(rows.min(), 1)
                # the lock starts at the root (anchor 4-5 % up), not far below it
                root_y = h * (1 - G.STRAND_ROOT_FRACTION)
                self.assertGreaterEqual(rows.max(), root_y)
                self.assertLessEqual(rows.max(), h - 1)
                # and the root is centred, where the game rotates the strand
                xs = np.nonzero(a[int(root_y) - 2] > 64)[0]
                self.assertLess(abs((xs.min() + xs.max()) / 2 - w / 2), 3)

    def test_tapered_lock_is_thin_at_the_tip(self):
        for name in self.NAMES:
            with self.subTest(name=name):
                a = rgba(name)[..., 3] > 64
                h = a.shape[0]
                widths = a.sum(axis=1)
                self.assertGreater(widths.max(), 14)
                self.assertLess(widths[: int(h * 0.08)].mean(), widths.max() / 2)

    def test_second_flutter_frame_moves_the_tip_only(self):
        for stem in ("Straight_Hair", "Curl_Hair", "Soft_Curl_Hair"):
            with self.subTest(stem=stem):
                one, two = rgba(f"{stem}_1.png")[..., 3], rgba(f"{stem}_2.png")[..., 3]
                h = one.shape[0]
                low = slice(int(h * 0.75), h)
                top = slice(0, int(h * 0.3))
                diff_low = np.abs(one[low].astype(int) - two[low].astype(int)).mean()
                diff_top = np.abs(one[top].astype(int) - two[top].astype(int)).mean()
                self.assertLess(diff_low, 2.0)
                self.assertGreater(diff_top, 4 * max(diff_low, 0.5))

    def test_curl_variants_look_different(self):
        s = rgba("Straight_Hair_1.png")[..., 3].astype(int)
        c = rgba("Curl_Hair_1.png")[..., 3].astype(int)
        sc = rgba("Soft_Curl_Hair_1.png")[..., 3].astype(int)
        for a, b in ((s, c), (s, sc), (c, sc)):
            self.assertGreater(np.abs(a - b).mean(), 8)


class ToolGeometry(unittest.TestCase):
    def _canvas_point(self, name, offset, centre, mirrored=False):
        x, y = G.to_canvas(name, offset, centre)
        if mirrored:
            x = G.SIZES[name][0] - x
        return x, y

    def test_mask_brush_head_covers_the_erase_point_and_the_counting_square(self):
        sx, sy, sw, sh = G.BRUSH_COUNT_SQUARE
        for name in ("Face_Mask_01_brush.png", "Face_Mask_02_brush.png", "Face_Mask_03_brush.png"):
            mirrored = name in G.MIRRORED_BRUSHES
            a = rgba(name)
            with self.subTest(name=name):
                for off in (G.BRUSH_TRAIL, (sx, sy), (sx + sw, sy + sh), (sx + sw / 2, sy + sh / 2)):
                    x, y = self._canvas_point(name, off, G.BRUSH_CENTRE, mirrored)
                    self.assertGreater(alpha_at(a, x, y), 200, f"no brush head at {off}")
                x, y = self._canvas_point(name, (0, 0), G.BRUSH_CENTRE, mirrored)
                self.assertGreater(alpha_at(a, x, y, 10), 200, "handle does not reach the finger")

    def test_mirrored_brushes_show_like_the_first_one_once_flipped(self):
        first = rgba("Face_Mask_01_brush.png")[..., 3] > 128
        for name in G.MIRRORED_BRUSHES:
            flipped = rgba(name)[:, ::-1, 3] > 128
            self.assertGreater((first == flipped).mean(), 0.97, name)

    def test_cleaner_loop_is_at_its_tip_and_grip_at_the_finger(self):
        a = rgba("ph1_pimple_cleaner.png")
        x, y = self._canvas_point("ph1_pimple_cleaner.png", G.CLEANER_TIP, G.CLEANER_CENTRE)
        self.assertGreater(alpha_at(a, x, y, 14), 200)
        self.assertLess(alpha_at(a, x, y, 2), 60, "the loop is open in its middle")
        x, y = self._canvas_point("ph1_pimple_cleaner.png", (0, 0), G.CLEANER_CENTRE)
        self.assertGreater(alpha_at(a, x, y, 12), 200)

    def test_tweezer_tips_meet_at_the_working_point(self):
        for name in ("ph1_tweezer_back_part.png", "ph1_tweezer_up_part.png"):
            a = rgba(name)
            w, h = G.SIZES[name]
            tip = (w + G.TWEEZER_TIP[0] - G.TWEEZER_ANCHOR[0], h - (G.TWEEZER_TIP[1] - G.TWEEZER_ANCHOR[1]))
            with self.subTest(name=name):
                self.assertGreater(alpha_at(a, tip[0], tip[1], 12), 200)
                self.assertGreater(alpha_at(a, w - 4, h - 4, 8), 200, "arm does not reach the hinge")

    def test_pinch_turn_closes_the_tweezers(self):
        # the game turns the back part by -5 degrees (anticlockwise on screen)
        # about the hinge: its tip must move towards the other arm's tip
        w, h = G.SIZES["ph1_tweezer_back_part.png"]
        tip = (w + G.TWEEZER_TIP[0] - G.TWEEZER_ANCHOR[0], h - (G.TWEEZER_TIP[1] - G.TWEEZER_ANCHOR[1]))

        def tip_centroid(name):
            a = rgba(name)[..., 3] > 128
            ys, xs = np.nonzero(a)
            near = np.hypot(xs - tip[0], ys - tip[1]) < 30
            return xs[near].mean(), ys[near].mean()

        bx, by = tip_centroid("ph1_tweezer_back_part.png")
        ux, uy = tip_centroid("ph1_tweezer_up_part.png")
        th = math.radians(5)
        X, Y = bx - w, -(by - h)                      # screen coordinates about the hinge
        X2, Y2 = X * math.cos(th) - Y * math.sin(th), X * math.sin(th) + Y * math.cos(th)
        px, py = w + X2, h - Y2
        self.assertLess(math.hypot(px - ux, py - uy), math.hypot(bx - ux, by - uy) - 3)

    def test_spa_shower_head_is_at_the_spray(self):
        a = rgba("ph1_shower.png")
        x, y = self._canvas_point("ph1_shower.png", G.SPA_SHOWER_SPRAY, G.SPA_SHOWER_CENTRE)
        self.assertGreater(alpha_at(a, x, y, 20), 200)
        x, y = self._canvas_point("ph1_shower.png", (0, 0), G.SPA_SHOWER_CENTRE)
        self.assertGreater(alpha_at(a, x, y, 16), 200)

    def test_clock_hands_pivot_at_the_face_centre(self):
        w, h = G.SIZES["ph1_clock_p1.png"]
        for at in (G.CLOCK_SHORT_HAND_AT, G.CLOCK_LONG_HAND_AT):
            self.assertLess(math.hypot(at[0] - w / 2, at[1] - h / 2), 4)
        face = rgba("ph1_clock_p1.png")
        self.assertGreater(alpha_at(face, w / 2, h / 2), 250)
        short = rgba("ph1_clock_p3.png")
        sw, sh = G.SIZES["ph1_clock_p3.png"]
        self.assertGreater(alpha_at(short, sw - 2, sh * 0.4, 1), 200)     # pivot, anchor (1, 0.6)
        self.assertGreater(alpha_at(short, 4, sh * 0.4, 2), 100)          # points left
        long_ = rgba("ph1_clock_p4.png")
        lw, lh = G.SIZES["ph1_clock_p4.png"]
        self.assertGreater(alpha_at(long_, lw * 0.6, lh - 2, 1), 200)    # pivot, anchor (0.6, 0)
        self.assertGreater(alpha_at(long_, lw * 0.6, 5, 2), 100)          # points up
        # the hands fit inside the dial
        self.assertLess(sw, w * 0.4)
        self.assertLess(lh, h * 0.48)

    def test_clock_reach_covers_both_faces_from_one_shower_position(self):
        # the four stream boxes (the clock at scale 1) leave no gap along the stream
        w, h = G.SIZES["ph1_clock_p1.png"]
        boxes = G.SPA_STREAM_BOXES
        for (x0, y0), (x1, y1) in zip(boxes, boxes[1:]):
            self.assertLessEqual(abs(x1 - x0), w)
            self.assertLessEqual(abs(y1 - y0), h)


class TouchTargets(unittest.TestCase):
    def test_shelf_items_and_buttons_are_big_enough_for_a_small_finger(self):
        shown_scale = {"btn_next.png": 0.85, "btn_pre.png": 0.85}
        names = [n for n in G.SIZES if n.startswith(("Hairsaloon_", "ph1_panel_item_", "btn_"))]
        names += ["ph4_shower.png", "Left_Arrow.png", "color_bottle_grayscale02.png"]
        for name in names:
            w, h = G.SIZES[name]
            with self.subTest(name=name):
                self.assertGreaterEqual(min(w * shown_scale.get(name, 1.0), h), 88)

    def test_buttons_and_arrows_stay_on_screen_where_the_game_puts_them(self):
        cases = [
            ("btn_next.png", 991.8, 0.85, False),     # spa, make-up, dress-up, salon
            ("btn_pre.png", 144.8, 0.85, False),      # spa, make-up, dress-up
            ("btn_pre.png", 112.8, 0.85, False),      # character selection
            ("Left_Arrow.png", 30, 1.0, False),       # mother's salon
            ("Left_Arrow.png", 994, 1.0, True),
            ("Left_Arrow.png", 55.77, 1.0, False),    # baby's salon
            ("Left_Arrow.png", 971.31, 1.0, True),
        ]
        for name, x, k, flip in cases:
            with self.subTest(name=name, x=x):
                lo, hi = on_screen_extent(name, x, k, flip)
                self.assertGreaterEqual(lo, -0.5)
                self.assertLessEqual(hi, 1024.5)

    def test_the_salons_legacy_buttons_show_nothing_to_touch(self):
        # they do nothing; beside the next and the settings buttons any shape
        # of theirs would look like one more button
        for name in ("homeBtn.png", "reloadBtn.png", "soundBtn.png", "mapBtn.png", "take_a_picture.png"):
            with self.subTest(name=name):
                a = rgba(name)
                self.assertEqual(a.shape[:2], G.SIZES[name][::-1])
                self.assertEqual(int(a[..., 3].max()), 0)

    def test_salon_tools_do_not_reach_under_the_page_arrows(self):
        # shelf taps test the arrows first, so a tool under an arrow's box
        # could not be picked there; the arrows' boxes are their whole canvas
        tools = {1: [("Hairsaloon_shampoo.png", 218.55), ("Hairsaloon_towel.png", 518), ("ph4_shower.png", 834.47)],
                 2: [("Hairsaloon_hair_grow.png", 221.47), ("Hairsaloon_comb.png", 518),
                     ("Hairsaloon_drayer.png", 799.61)],
                 3: [("Hairsaloon_scissor.png", 221.47), ("Hairsaloon_trimmer.png", 547.99),
                     ("Hairsaloon_lazer.png", 810.64)],
                 4: [("Hairsaloon_hair_strightner.png", 225.52), ("Hairsaloon_hair_curler.png", 535.02),
                     ("Hairsaloon_hair_roll_curler.png", 851.5)]}
        aw = G.SIZES["Left_Arrow.png"][0]
        for salon, prev_x, next_x in (("mother", 30, 994), ("baby", 55.77, 971.31)):
            for page, row in tools.items():
                arrows = [next_x] + ([prev_x] if page > 1 else [])
                for name, x in row:
                    w = G.SIZES[name][0]
                    for ax in arrows:
                        with self.subTest(salon=salon, tool=name, arrow=ax):
                            apart = abs(x - ax)
                            self.assertGreaterEqual(apart, (w + aw) / 2)

    def test_spa_items_stand_within_their_shelf(self):
        # items at x 59-69 on the left and 946-966 on the right stay on screen
        for i, x in enumerate((63, 59, 69, 65, 946, 966, 958, 949), 1):
            name = f"ph1_panel_item_{i}.png"
            with self.subTest(name=name):
                lo, hi = on_screen_extent(name, x)
                self.assertGreaterEqual(lo, 0)
                self.assertLessEqual(hi, 1024)


if __name__ == "__main__":
    if len(sys.argv) > 1 and not sys.argv[1].startswith("-"):
        RES = pathlib.Path(sys.argv.pop(1))
    unittest.main(verbosity=1)
