"""Canvas sizes and tool geometry of the salon's and the spa's pictures.

The game places every picture by its centre (anchor (0.5, 0.5)) unless noted,
and most tools follow the finger at a fixed offset while an invisible sprite
(or a point at another offset) does the actual work.  The pictures are drawn
so that the part of the tool that works sits where the game tests it; the
offsets below are the game's, in design points with y up, measured from the
finger T.  `to_canvas` turns such an offset into canvas pixels.

docs/sizes-salon-spa.md explains each size; the check script compares the
written files with this table.
"""
from __future__ import annotations

# name -> (width, height) in pixels (= design points at scale 1)
SIZES: dict[str, tuple[int, int]] = {
    # --- salon: scenery ------------------------------------------------------
    "ph4_i-pad_bg.png": (1024, 768),
    "ph4_panel.png": (1024, 104),
    "Left_Arrow.png": (92, 116),
    "btn_next.png": (104, 104),
    "btn_pre.png": (104, 104),
    # legacy corner buttons (inert, placed at scale (1.333, 0.75))
    "homeBtn.png": (72, 96),
    "reloadBtn.png": (72, 96),
    "soundBtn.png": (72, 96),
    "mapBtn.png": (72, 96),
    "take_a_picture.png": (72, 96),
    # --- salon: the twelve shelf tools ---------------------------------------
    "Hairsaloon_shampoo.png": (128, 156),
    "Hairsaloon_towel.png": (196, 104),
    "ph4_shower.png": (180, 150),
    "Hairsaloon_hair_grow.png": (128, 156),
    "Hairsaloon_comb.png": (226, 96),
    "Hairsaloon_drayer.png": (200, 150),
    "Hairsaloon_scissor.png": (190, 130),
    "Hairsaloon_trimmer.png": (210, 112),
    "Hairsaloon_lazer.png": (206, 116),
    "Hairsaloon_hair_strightner.png": (232, 104),
    "Hairsaloon_hair_curler.png": (232, 104),
    "Hairsaloon_hair_roll_curler.png": (146, 120),
    # --- salon: colour bottles (tinted body + untinted overlay) --------------
    "Hairsaloon_color_bottle.png": (96, 132),
    "color_bottle_grayscale02.png": (96, 132),
    # --- salon: hair strands (the cutting tools' length unit) ----------------
    "Straight_Hair_1.png": (44, 220),
    "Straight_Hair_2.png": (44, 220),
    "Curl_Hair_1.png": (44, 220),
    "Curl_Hair_2.png": (44, 220),
    "Soft_Curl_Hair_1.png": (44, 220),
    "Soft_Curl_Hair_2.png": (44, 220),
    # their outlines (the game draws them under the strands, darker)
    "Straight_Hair_1_edge.png": (44, 220),
    "Straight_Hair_2_edge.png": (44, 220),
    "Curl_Hair_1_edge.png": (44, 220),
    "Curl_Hair_2_edge.png": (44, 220),
    "Soft_Curl_Hair_1_edge.png": (44, 220),
    "Soft_Curl_Hair_2_edge.png": (44, 220),
    # all twelve on one sheet, each with a 2-pixel border: (44 + 4) x 12, 220 + 4
    "Hair_Locks.png": (576, 224),
    # the hair mass under the front strands, and its outline
    "Hair_Mass_Mother.png": (360, 280),
    "Hair_Mass_Mother_edge.png": (360, 280),
    "Hair_Mass_Baby.png": (370, 260),
    "Hair_Mass_Baby_edge.png": (370, 260),
    # the baby's fringe: the same mass down to just over her eyes, drawn under
    # her brows (so it fills the forehead her first lock covers)
    "Hair_Mass_Baby_Fringe.png": (370, 260),
    "Hair_Mass_Baby_Fringe_edge.png": (370, 260),
    # --- salon: followers, probe, bubbles, drops -----------------------------
    "ShampooHand.png": (132, 132),
    "Towel_On_Face.png": (168, 128),
    "Moving_Shower.png": (150, 150),
    "Black_Dot.png": (40, 40),
    "ShampooBubble.png": (60, 60),
    "sprywater.png": (24, 32),
    "HairParticleImage.png": (44, 44),
    # --- spa: scenery ----------------------------------------------------------
    "ph2_i_pad_bg.png": (1024, 768),
    "ph2_chair.png": (380, 360),
    "ph2_table.png": (672, 196),
    "ph2_panel.png": (158, 50),
    "ph1_panel_item_1.png": (112, 104),
    "ph1_panel_item_2.png": (112, 104),
    "ph1_panel_item_3.png": (112, 104),
    "ph1_panel_item_4.png": (112, 104),
    "ph1_panel_item_5.png": (112, 104),
    "ph1_panel_item_6.png": (112, 104),
    "ph1_panel_item_7.png": (112, 104),
    "ph1_panel_item_8.png": (112, 104),
    # --- spa: tools in the hand ---------------------------------------------------
    "Face_Mask_01_brush.png": (180, 150),
    "Face_Mask_02_brush.png": (180, 150),
    "Face_Mask_03_brush.png": (180, 150),
    "ph1_pimple_cleaner.png": (164, 184),
    "ph1_tweezer_back_part.png": (124, 108),
    "ph1_tweezer_up_part.png": (124, 108),
    "ph1_shower.png": (200, 150),
    "ph1_towel.png": (140, 140),
    "spa_drop.png": (26, 34),
    # --- spa: the clock (also the stream boxes, towel hit box, erase stamp) ----
    "ph1_clock_p1.png": (194, 182),
    "ph1_clock_p2.png": (26, 26),
    "ph1_clock_p3.png": (58, 16),
    "ph1_clock_p4.png": (16, 80),
}

BACKGROUNDS = ("ph4_i-pad_bg.png", "ph2_i_pad_bg.png")

# Pictures the game tints: drawn in white and light grey only.
TINTED = ("Straight_Hair_1.png", "Straight_Hair_2.png", "Curl_Hair_1.png", "Curl_Hair_2.png",
          "Soft_Curl_Hair_1.png", "Soft_Curl_Hair_2.png", "Hairsaloon_color_bottle.png",
          "HairParticleImage.png", "Straight_Hair_1_edge.png", "Straight_Hair_2_edge.png", "Curl_Hair_1_edge.png",
          "Curl_Hair_2_edge.png", "Soft_Curl_Hair_1_edge.png", "Soft_Curl_Hair_2_edge.png", "Hair_Mass_Mother.png",
          "Hair_Mass_Mother_edge.png", "Hair_Mass_Baby.png", "Hair_Mass_Baby_edge.png",
          "Hair_Mass_Baby_Fringe.png", "Hair_Mass_Baby_Fringe_edge.png", "Hair_Locks.png")

# Where a strand's root lies, as a fraction of the picture height from the bottom
# (front strands 0.05, back strands 0.04: the lock starts just below both).
STRAND_ROOT_FRACTION = 0.045

# ---------------------------------------------------------------------------
# Tool geometry: offsets from the finger T, design points, y up.
# ---------------------------------------------------------------------------
# Spa mask brushes: the brush is drawn at T + (-50, 60); the erase stamp that
# uncovers the mask goes to T + (-80, 95); the 20 x 20 square that counts the
# face markers has its corner at T + (0, 80).  The brush head spans both, so
# the child sees the mask appear under the bristles and the markers that the
# head covers count.
BRUSH_CENTRE = (-50, 60)
BRUSH_TRAIL = (-80, 95)
BRUSH_COUNT_SQUARE = (0, 80, 20, 20)
# The pink and blue brushes are mirrored by the game; their files are drawn
# mirrored so that on screen all three brushes hold their head over both points.
MIRRORED_BRUSHES = ("Face_Mask_02_brush.png", "Face_Mask_03_brush.png")

# Spa shower: drawn at T + (-65, 50); spray at T + (-110, 55); the water's
# stream boxes run down and to the left from T + (-210, -90).
SPA_SHOWER_CENTRE = (-65, 50)
SPA_SHOWER_SPRAY = (-110, 55)
SPA_STREAM_BOXES = ((-210, -90), (-310, -230), (-410, -370), (-510, -510))

# Spa towel: drawn at T + (0, 80); its hit box (the clock at 0.25) at the same point.
SPA_TOWEL_CENTRE = (0, 80)

# Pimple cleaner: drawn at T + (60, 80); its working tip at T + (125, 125).
CLEANER_CENTRE = (60, 80)
CLEANER_TIP = (125, 125)

# Tweezers: anchor (1, 0) at T + (0, 20); tip at T + (-90, 100).
TWEEZER_ANCHOR = (0, 20)
TWEEZER_TIP = (-90, 100)

# Salon moving shower: anchor (0.5, 0.95) at T + (0, 90) (baby 80); the
# rinsing probe (Black_Dot at scale 2) at T + (-70, 51).
SALON_SHOWER_ANCHOR = (0.5, 0.95)
SALON_SHOWER_HEAD = (0, 90)
SALON_SHOWER_PROBE = (-70, 51)

# Clock hands, in the face's own coordinates (y up from its bottom-left).
CLOCK_SHORT_HAND_AT = (100, 90)     # anchor (1, 0.6)
CLOCK_LONG_HAND_AT = (95, 92)       # anchor (0.6, 0)


def to_canvas(name: str, offset: tuple[float, float], centre: tuple[float, float]) -> tuple[float, float]:
    """Canvas pixel (x right, y down) of a point given as a finger offset, for a
    picture whose centre is placed at finger offset `centre`."""
    w, h = SIZES[name]
    return (w / 2.0 + offset[0] - centre[0], h / 2.0 - (offset[1] - centre[1]))
