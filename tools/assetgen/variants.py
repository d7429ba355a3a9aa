"""Colour and style variants of everything the player can put on the characters.

One table per make-up item and per wardrobe item, indexed by the number the
game puts into the picture name ("ph2_use_item_1_3.png" is lip colour 3).
The character pictures and the shelf previews both read these tables, so a
preview always shows exactly the look its tap applies.

Every entry has a short `name` (used in previews and contact sheets) and the
colours its pictures are drawn with.  Colours are (r, g, b), 0..255.
Number 1 is always the default look the game starts with.
"""
from __future__ import annotations

# ---------------------------------------------------------------- make-up ---
# Item 1: lip colours.
LIPS = {
    1: {"name": "rosy", "color": (226, 112, 128), "gloss": 0.45},
    2: {"name": "cherry red", "color": (222, 30, 62), "gloss": 0.55},
    3: {"name": "coral", "color": (255, 124, 76), "gloss": 0.5},
    4: {"name": "berry", "color": (150, 36, 110), "gloss": 0.5},
    5: {"name": "bubble-gum pink", "color": (255, 96, 190), "gloss": 0.7},
}

# Item 2: eye shadows (6 = none).
EYE_SHADOWS = {
    1: {"name": "pink", "color": (255, 120, 180)},
    2: {"name": "purple", "color": (160, 90, 220)},
    3: {"name": "sky blue", "color": (70, 160, 245)},
    4: {"name": "mint green", "color": (60, 200, 140)},
    5: {"name": "gold", "color": (240, 180, 40)},
}

# Item 3: blushes (6 = none).  `shape` is the mark on each cheek.
BLUSHES = {
    1: {"name": "soft pink", "color": (255, 120, 150), "shape": "round"},
    2: {"name": "peach", "color": (255, 150, 90), "shape": "round"},
    3: {"name": "strawberry", "color": (235, 50, 80), "shape": "round"},
    4: {"name": "lilac", "color": (190, 110, 230), "shape": "round"},
    5: {"name": "heart cheeks", "color": (255, 80, 140), "shape": "heart"},
}

# Item 4: eyebrows (mother and baby take the same number).
# `weight` scales the brow's thickness, `arch` its curve.
BROWS = {
    1: {"name": "soft brown", "color": (140, 90, 60), "weight": 1.0, "arch": 0.22},
    2: {"name": "dark brown", "color": (82, 48, 30), "weight": 1.35, "arch": 0.16},
    3: {"name": "blonde", "color": (214, 170, 90), "weight": 0.9, "arch": 0.26},
    4: {"name": "black arched", "color": (50, 36, 44), "weight": 1.1, "arch": 0.38},
    5: {"name": "auburn", "color": (190, 80, 40), "weight": 1.15, "arch": 0.24},
}

# Item 5: lashes. `length` scales the lash flicks, `count` is flicks per eye.
LASHES = {
    1: {"name": "natural", "color": (70, 40, 40), "length": 1.0, "count": 3},
    2: {"name": "long black", "color": (30, 20, 30), "length": 1.7, "count": 5},
    3: {"name": "brown curls", "color": (168, 92, 40), "length": 1.5, "count": 5},
    4: {"name": "blue", "color": (40, 100, 220), "length": 1.5, "count": 4},
    5: {"name": "purple glam", "color": (130, 40, 170), "length": 1.9, "count": 6},
}

# Item 6: eye liners. `wing` is the length of the flick at the outer corner.
LINERS = {
    1: {"name": "thin brown", "color": (96, 56, 44), "width": 1.0, "wing": 0.0},
    2: {"name": "black wing", "color": (26, 20, 28), "width": 1.6, "wing": 0.35},
    3: {"name": "blue", "color": (30, 120, 230), "width": 1.5, "wing": 0.25},
    4: {"name": "green", "color": (20, 160, 90), "width": 1.5, "wing": 0.25},
    5: {"name": "hot pink", "color": (240, 40, 150), "width": 1.6, "wing": 0.35},
}

# Item 7: eye colours (iris).
EYE_COLOURS = {
    1: {"name": "brown", "color": (126, 78, 44)},
    2: {"name": "blue", "color": (52, 132, 232)},
    3: {"name": "green", "color": (52, 168, 84)},
    4: {"name": "violet", "color": (140, 70, 210)},
    # Human eye colours only: a bright yellow iris reads as a cat's eye.
    5: {"name": "grey", "color": (118, 138, 156)},
}

# ---------------------------------------------------------------- dress-up --
# Mother's hair styles. `back` says whether the style has a back-hair picture
# (the game shows one only for styles 1, 4 and 5).
MUMMY_HAIR = {
    1: {"name": "long straight", "color": (236, 188, 147), "back": True},
    2: {"name": "short bob", "color": (150, 90, 56), "back": False},
    3: {"name": "top bun", "color": (250, 212, 120), "back": False},
    4: {"name": "long curls", "color": (196, 92, 56), "back": True},
    5: {"name": "high ponytail", "color": (96, 62, 50), "back": True},
}

# Baby's hair styles (back-hair pictures for 1, 3 and 4).
BABY_HAIR = {
    1: {"name": "soft curls", "color": (236, 188, 147), "back": True},
    2: {"name": "top tuft with bow", "color": (240, 200, 120), "back": False, "accent": (255, 110, 170)},
    3: {"name": "pigtails", "color": (170, 104, 62), "back": True, "accent": (120, 200, 250)},
    4: {"name": "little bob", "color": (120, 76, 52), "back": True},
    5: {"name": "top knot", "color": (226, 120, 70), "back": False, "accent": (180, 120, 240)},
}

# Mother's dresses.  `sleeves`: the dresses whose sleeves lie over the arm
# (2 and 5 have an arm overlay picture).
MUMMY_DRESSES = {
    1: {"name": "pink day dress", "color": (255, 140, 180), "trim": (255, 255, 255), "length": "knee", "sleeves": None},
    2: {"name": "lilac ball gown", "color": (178, 132, 236), "trim": (255, 228, 130), "length": "floor", "sleeves": "puff"},
    3: {"name": "mint sundress", "color": (110, 214, 170), "trim": (255, 250, 240), "length": "knee", "sleeves": None},
    4: {"name": "sky-blue gown", "color": (110, 180, 250), "trim": (255, 255, 255), "length": "floor", "sleeves": None},
    5: {"name": "sunny party dress", "color": (255, 214, 80), "trim": (255, 120, 120), "length": "knee", "sleeves": "long"},
}

# Baby's dresses.
BABY_DRESSES = {
    1: {"name": "pink polka dress", "color": (255, 160, 196), "trim": (255, 255, 255), "pattern": "dots"},
    2: {"name": "sky romper", "color": (130, 196, 250), "trim": (255, 240, 150), "pattern": "stripes"},
    3: {"name": "mint tutu", "color": (130, 226, 186), "trim": (255, 200, 230), "pattern": "tutu"},
    4: {"name": "sunny flower dress", "color": (255, 220, 110), "trim": (255, 140, 120), "pattern": "flowers"},
    5: {"name": "lilac star dress", "color": (190, 150, 240), "trim": (255, 255, 255), "pattern": "stars"},
}

# Necklaces and the baby's matching face design (6 = none).  `motif` is the
# pendant shape and also the shape painted on the baby's cheeks.
NECKLACES = {
    1: {"name": "heart", "color": (255, 70, 130), "chain": (255, 210, 90), "motif": "heart"},
    2: {"name": "star", "color": (255, 200, 40), "chain": (255, 230, 150), "motif": "star"},
    3: {"name": "flower", "color": (180, 110, 240), "chain": (255, 240, 250), "motif": "flower"},
    4: {"name": "pearls and moon", "color": (90, 170, 250), "chain": (250, 250, 255), "motif": "moon"},
    5: {"name": "butterfly", "color": (60, 200, 150), "chain": (255, 210, 90), "motif": "butterfly"},
}

# Over-garments (6 = none).
OVER_GARMENTS = {
    # Deeper than every dress (the dresses are pastel), so each one stands out
    # on each dress; the shelf icons are drawn from the same entries.
    1: {"name": "berry cardigan", "color": (200, 40, 110), "trim": (255, 230, 240), "kind": "cardigan"},
    2: {"name": "plum cape", "color": (96, 48, 150), "trim": (255, 228, 130), "kind": "cape"},
    3: {"name": "teal jacket", "color": (0, 140, 130), "trim": (255, 255, 255), "kind": "jacket"},
    4: {"name": "navy long coat", "color": (40, 70, 160), "trim": (255, 220, 120), "kind": "coat"},
    5: {"name": "coral floral shawl", "color": (235, 85, 70), "trim": (255, 240, 215), "kind": "shawl"},
}

# How many values each item has, and the value that means "nothing worn".
NONE_VALUE = 6

TABLES = {
    "lips": LIPS, "eye_shadow": EYE_SHADOWS, "blush": BLUSHES, "brows": BROWS, "lashes": LASHES,
    "liner": LINERS, "eye_colour": EYE_COLOURS, "mummy_hair": MUMMY_HAIR, "baby_hair": BABY_HAIR,
    "mummy_dress": MUMMY_DRESSES, "baby_dress": BABY_DRESSES, "necklace": NECKLACES,
    "over_garment": OVER_GARMENTS,
}


def color_of(table: str, value: int) -> tuple[int, int, int]:
    """Main colour of a variant; raises KeyError for an unknown table or value."""
    return TABLES[table][value]["color"]
