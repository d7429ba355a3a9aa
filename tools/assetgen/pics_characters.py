"""Pictures of the mother and the baby for every scene.

Each scene places the characters' parts at its own points.  A rig per
character and scene (pics_characters_rig) is fixed by that scene's two eye
positions; every part is drawn from the same face and body model through the
rig and cut on a canvas centred on the point the scene places it at, so the
parts of one scene line up and the characters look the same everywhere.

`PARTS` lists every picture: name, rig, placement, and what it shows.
"""
from __future__ import annotations

import multiprocessing
import pathlib

import cairo

import pics_characters_draw as D
import style
import data_tables as tables
import variants as V
from pics_characters_rig import Rig, canvas_size, render_to

M, B = D.MOTHER, D.BABY

# Eye positions of each scene (left eye, right eye), scene points.
MOTHER_RIGS = {
    "main": Rig(tables.main_at("mother", "left_eye"), tables.main_at("mother", "right_eye")),
    "salon": Rig((461.09, 440.83), (590.79, 425.83)),
    "spa": Rig(tables.chair_at("mother", "left_eye"), tables.chair_at("mother", "right_eye")),
    "dress": Rig((521, 572), (607, 562)),
    # 0.92 of the first drawing, about her feet: her hair stays clear of the
    # top edge and of the back arrow above her left shoulder.
    "select": Rig((243.36, 589.99), (320.64, 581.06)),
}
BABY_RIGS = {
    "main": Rig(tables.main_at("baby", "left_eye"), tables.main_at("baby", "right_eye")),
    "salon": Rig((514.92, 390.89), (615.76, 397.86)),
    "spa": Rig(tables.chair_at("baby", "left_eye"), tables.chair_at("baby", "right_eye")),
    "dress": Rig((343, 374), (409, 379)),
    "select": Rig((727, 313.6), (795, 318.4)),
}

# Points where the game places the character pictures that the drawings
# also depend on (lips, brows ...): the part is drawn around that point.
MOTHER_POINTS = {
    "main": {"lips": tables.main_at("mother", "lips"), "brows": tables.main_at("mother", "eyebrows")},
    "salon": {"lips": (517.03, 330.98), "brows": (531.94, 471.79)},
    "spa": {"lips": tables.chair_at("mother", "lips"), "brows": tables.chair_at("mother", "eyebrows"),
            "blush": tables.chair_at("mother", "blush"), "neck": tables.chair_at("mother", "necklace")},
    "dress": {"lips": (558, 500), "brows": (565, 597), "blush": (564, 524), "neck": (545, 429)},
}
BABY_POINTS = {
    "main": {"lips": tables.main_at("baby", "lips"), "brows": tables.main_at("baby", "eyebrows")},
    "salon": {"lips": (581.88, 320.04), "brows": (567.93, 431.83)},
    "spa": {"lips": tables.chair_at("baby", "lips"), "brows": tables.chair_at("baby", "eyebrows"),
            "design": tables.chair_at("baby", "face_design")},
    "dress": {"lips": (388, 332), "brows": (375, 402), "design": (380, 338)},
}


def anchor(rig, point, default):
    return rig.to_head(point) if point else default


def mother_anchor(scene, key):
    rig = MOTHER_RIGS[scene]
    p = MOTHER_POINTS.get(scene, {}).get(key)
    defaults = {"lips": (-0.12, -1.62), "brows": (0.06, 0.6), "blush": (0.0, -1.15), "neck": (-0.35, -3.2)}
    if key == "neck":
        return rig.to_upright(p) if p else defaults[key]
    return anchor(rig, p, defaults[key])


def baby_anchor(scene, key):
    rig = BABY_RIGS[scene]
    p = BABY_POINTS.get(scene, {}).get(key)
    defaults = {"lips": (0.2, -1.45), "brows": (0.05, 0.75), "design": (0.08, -1.1)}
    return anchor(rig, p, defaults[key])


# ------------------------------------------------------------- framing ----
def head(rig, fn):
    def draw(ctx):
        ctx.save()
        rig.head(ctx)
        fn(ctx)
        ctx.restore()
    return draw


def upright(rig, fn, floor=0.0):
    def draw(ctx):
        ctx.save()
        ctx.rectangle(-200, floor, 1500, 1200)
        ctx.clip()
        rig.upright(ctx)
        fn(ctx)
        ctx.restore()
    return draw


def seq(*fns):
    def draw(ctx):
        for f in fns:
            f(ctx)
    return draw


def pixels(fn):
    """A small picture drawn in scene points around (0, 0)."""
    return fn


def nx_of(rig, g):
    return D.chin_upright(rig, g)[0]


# ------------------------------------------------------------- mother -----
def m_eye_whites(scene):
    rig = MOTHER_RIGS[scene]
    return head(rig, lambda c: D.eye_whites(c, rig, M))


def m_iris(scene, value):
    rig = MOTHER_RIGS[scene]
    return head(rig, lambda c: D.iris(c, rig, M, V.EYE_COLOURS[value]["color"], (-1.0, 0.0)))


# The salon's hairlines (scene points, left temple to right temple) and the
# crowns the hair grows from: just under the strand roots of each salon.
SALON_SCALP = {
    "mother": ([(404, 470), (414, 494), (419, 548), (440, 566), (480, 574), (534, 581), (590, 572),
                (628, 548), (645, 520), (656, 492), (668, 472)], (530, 600)),
    "baby": ([(416, 410), (430, 446), (446, 474), (480, 484), (530, 488), (580, 486), (625, 476),
              (652, 458), (670, 420)], (548, 540)),
}


def m_face(scene):
    rig = MOTHER_RIGS[scene]
    if scene == "salon":
        line, crown = SALON_SCALP["mother"]
        return head(rig, lambda c: (D.face(c, rig, M), D.scalp(c, rig, M, line, crown)))
    return head(rig, lambda c: D.face(c, rig, M))


def m_brows(scene, value=1, expr="normal"):
    rig = MOTHER_RIGS[scene]
    v = V.BROWS[value]
    a = mother_anchor(scene, "brows")
    return head(rig, lambda c: D.brows(c, rig, M, a, v["color"], v["weight"], v["arch"], expr))


def m_mouth(scene, kind="lips", value=1):
    rig = MOTHER_RIGS[scene]
    a = mother_anchor(scene, "lips")
    return head(rig, lambda c: D.mouth(c, rig, M, a, kind, V.LIPS[value]["color"]))


def m_lashes(scene, value=1):
    rig = MOTHER_RIGS[scene]
    v = V.LASHES[value]
    return head(rig, lambda c: D.lashes(c, rig, M, (-1, 1), v["color"], v["length"], v["count"]))


def m_liner(scene, value=1):
    rig = MOTHER_RIGS[scene]
    v = V.LINERS[value]
    return head(rig, lambda c: D.liner(c, rig, M, (-1, 1), v["color"], v["width"], v["wing"]))


def m_shadow(scene, value):
    rig = MOTHER_RIGS[scene]
    return head(rig, lambda c: D.eye_shadow(c, rig, M, V.EYE_SHADOWS[value]["color"]))


def m_blush(scene, value):
    rig = MOTHER_RIGS[scene]
    v = V.BLUSHES[value]
    a = mother_anchor(scene, "blush")
    return head(rig, lambda c: D.blush(c, rig, M, a, v["color"], v["shape"]))


def m_lids(scene, state):
    rig = MOTHER_RIGS[scene]
    return head(rig, lambda c: D.lids(c, rig, M, (-1, 1), state))


def m_hair_front(scene, style_no):
    rig = MOTHER_RIGS[scene]
    draw = head(rig, lambda c: D.mother_hair_front(c, rig, style_no))
    # The spa draws the mother's front hair over the baby (the make-up, with
    # the same picture, under her): her locks pass behind the baby's head.
    return behind_baby(scene, draw) if scene in BABY_IN_FRONT else draw


# Scenes whose mother's front hair is drawn after the baby.
BABY_IN_FRONT = ("spa",)


def cut_away(draw, rig, path):
    """draw(ctx) with what lies inside path(ctx) (head units of rig) left transparent."""
    def fn(ctx):
        ctx.push_group()
        draw(ctx)
        ctx.save()
        rig.head(ctx)
        ctx.set_operator(cairo.OPERATOR_CLEAR)
        path(ctx)
        ctx.fill()
        ctx.restore()
        ctx.pop_group_to_source()
        ctx.paint()
    return fn


def behind_baby(scene, draw):
    rig = BABY_RIGS[scene]
    return cut_away(draw, rig, lambda c: D.baby_silhouette(c, rig, D.BABY))


def behind_mothers_face(scene, draw):
    """A picture of the baby that passes behind her mother's face (with its outline)."""
    rig = MOTHER_RIGS[scene]
    return cut_away(draw, rig, lambda c: D.head_path(c, D.MOTHER, grow=D.lw(rig, 2.0)))


def m_hair_back(scene, style_no):
    rig = MOTHER_RIGS[scene]
    return head(rig, lambda c: D.mother_hair_back(c, rig, style_no))


def m_necklace(scene, value):
    rig = MOTHER_RIGS[scene]
    a = mother_anchor(scene, "neck")
    return upright(rig, lambda c: D.necklace(c, rig, a, value))


def m_neck(rig, c):
    D.mother_neck(c, rig, nx_of(rig, M), D.chin_upright(rig, M)[1], M.skin)


def m_body_skin(rig, floor, arms=True):
    nx = nx_of(rig, M)

    def fn(c):
        D.mother_legs(c, rig, nx, floor)
        m_neck(rig, c)
        D.S.smooth_path(c, D.mother_torso(nx), closed=True, tension=0.6)
        D.fo(c, rig, M.skin, 3, D.SKIN_LINE["mother"])
        if arms:
            D.mother_arms(c, rig, nx)
    return fn


def m_main_character():
    rig = MOTHER_RIGS["main"]
    nx = nx_of(rig, M)

    def body(c):
        D.mother_legs(c, rig, nx, -12.9)
        m_neck(rig, c)
        D.mother_dress(c, rig, nx, 1)
        D.mother_arms(c, rig, nx)
    return seq(upright(rig, body), m_face("main"))


# The width of the mother's back hair on the title screen, of its width elsewhere.
MAIN_HAIR_WIDTH = 0.86


def m_main_hair():
    rig = MOTHER_RIGS["main"]
    nx = nx_of(rig, M)

    def draw(ctx):
        ctx.push_group()
        ctx.save()
        rig.head(ctx)
        # The title screen stands her at its right edge: there her hair falls
        # closer to her shoulders, so all of her stays well inside the screen.
        ctx.save()
        ctx.scale(MAIN_HAIR_WIDTH, 1.0)
        D.mother_hair_back(ctx, rig, 1)
        ctx.restore()
        ctx.set_operator(cairo.OPERATOR_CLEAR)
        D.head_path(ctx, M)
        ctx.fill()
        ctx.restore()
        ctx.save()
        rig.upright(ctx)
        ctx.set_operator(cairo.OPERATOR_CLEAR)
        style.rounded_rect_path(ctx, nx - 0.55, -3.6, 1.1, 3.0, 0.3)
        ctx.fill()
        style.smooth_path(ctx, D.mother_torso(nx), closed=True, tension=0.6)
        ctx.fill()
        ctx.restore()
        ctx.pop_group_to_source()
        ctx.paint()
        m_hair_front("main", 1)(ctx)
    return draw


def m_select():
    rig = MOTHER_RIGS["select"]
    nx = nx_of(rig, M)

    def body(c):
        D.mother_legs(c, rig, nx, -11.6)
        m_neck(rig, c)
        D.mother_dress(c, rig, nx, 1)
        D.mother_arms(c, rig, nx)
    return seq(m_hair_back("select", 1), upright(rig, body), m_eye_whites("select"),
               head(rig, lambda c: (D.iris(c, rig, M, V.EYE_COLOURS[1]["color"], (-1.0, 0.0)),
                                    D.iris(c, rig, M, V.EYE_COLOURS[1]["color"], (1.0, 0.0)))),
               m_face("select"), m_brows("select"), m_mouth("select", "happy"), m_lashes("select"),
               m_hair_front("select", 1))


def m_salon_body():
    rig = MOTHER_RIGS["salon"]
    nx = nx_of(rig, M)

    def body(c):
        m_neck(rig, c)
        D.salon_cape(c, rig, nx, -2.95, -7.2, 3.3)
    return upright(rig, body)


def m_spa_body():
    rig = MOTHER_RIGS["spa"]
    nx = nx_of(rig, M)

    def body(c):
        m_neck(rig, c)
        D.mother_robe(c, rig, nx, -10.3)
    return upright(rig, body)


def m_dress_part(kind, value=None):
    rig = MOTHER_RIGS["dress"]
    nx = nx_of(rig, M)
    floor = (10 - rig.mid[1]) / rig.s
    if kind == "body":
        return upright(rig, m_body_skin(rig, floor, arms=False))
    if kind == "hand":
        return upright(rig, lambda c: D.mother_arms(c, rig, nx))
    if kind == "dress":
        return upright(rig, lambda c: D.mother_dress(c, rig, nx, value))
    if kind == "sleeves":
        return upright(rig, lambda c: D.mother_sleeves(c, rig, nx, value))
    if kind == "cloth_back":
        return upright(rig, lambda c: D.over_garment_back(c, rig, nx, value))
    if kind == "cloth_up":
        return upright(rig, lambda c: D.over_garment_front(c, rig, nx, value))
    raise ValueError(kind)


def m_spa_bits(kind, *args):
    rig = MOTHER_RIGS["spa"]
    if kind == "dirt":
        return head(rig, lambda c: D.dirt(c, rig, M, args[0]))
    if kind == "eb":
        return head(rig, lambda c: D.closed_eyes(c, rig, M))
    if kind == "eye_mask":
        centre = rig.to_head((614, 560))
        return head(rig, lambda c: D.eye_mask(c, rig, M, centre, (200, 170, 240), (255, 110, 170)))
    raise ValueError(kind)


# Mask pieces: (position, size in eye units). The positions are the game's
# (spa/SpaMasks.csv); the sizes, piece by piece, are the drawing's own.
MASK_SIZES = {
    "mother": {1: [(0.62, 1.7), (3.4, 1.05), (1.4, 1.6), (1.4, 1.6), (1.3, 0.55)],
               2: [(4.4, 4.2)],
               3: [(0.62, 1.7), (3.4, 1.05), (1.4, 1.6), (1.4, 1.6), (1.3, 0.55)]},
    "baby": {1: [(0.68, 1.4), (3.7, 1.1), (1.35, 1.35), (1.35, 1.35), (1.15, 0.45)],
             2: [(4.8, 4.0)],
             3: [(0.68, 1.4), (3.7, 1.1), (1.35, 1.35), (1.35, 1.35), (1.15, 0.45)]},
}


def mask_pieces(who):
    out = {}
    for mask_no, pieces in tables.spa_mask_pieces(who).items():
        sizes = MASK_SIZES[who][mask_no]
        assert len(sizes) == len(pieces), (who, mask_no)
        out[mask_no] = [(pos, size) for (pos, _), size in zip(pieces, sizes)]
    return out


MUMMY_MASK = mask_pieces("mother")
BABY_MASK = mask_pieces("baby")


def mask(g, rigs, scene, mask_no, index, pos, size, lips_key_anchor):
    rig = rigs[scene]
    centre = rig.to_head(pos)
    whole = mask_no == 2
    return head(rig, lambda c: D.mask_piece(c, rig, g, mask_no, centre, size, index + 1,
                                            mouth_anchor=lips_key_anchor, whole=whole))


# ------------------------------------------------------------- baby -------
def b_eye_whites(scene):
    rig = BABY_RIGS[scene]
    return head(rig, lambda c: D.eye_whites(c, rig, B))


def b_iris(scene, value):
    rig = BABY_RIGS[scene]
    return head(rig, lambda c: D.iris(c, rig, B, V.EYE_COLOURS[value]["color"], (-1.0, 0.0)))


def b_face(scene):
    rig = BABY_RIGS[scene]
    return head(rig, lambda c: D.face(c, rig, B))


def b_brows(scene, value=1, expr="normal"):
    rig = BABY_RIGS[scene]
    v = V.BROWS[value]
    a = baby_anchor(scene, "brows")
    col = style.lighter(v["color"], 0.12)
    return head(rig, lambda c: D.brows(c, rig, B, a, col, v["weight"] * 0.9, v["arch"], expr))


def b_mouth(scene, kind="normal"):
    rig = BABY_RIGS[scene]
    a = baby_anchor(scene, "lips")
    return head(rig, lambda c: D.mouth(c, rig, B, a, kind, B.lips))


def b_lashes(scene, sides):
    rig = BABY_RIGS[scene]
    v = V.LASHES[1]
    return head(rig, lambda c: D.lashes(c, rig, B, sides, v["color"], 0.9, 3, baby=True))


def b_liner(scene, sides):
    rig = BABY_RIGS[scene]
    v = V.LINERS[1]
    return head(rig, lambda c: D.liner(c, rig, B, sides, style.lighter(v["color"], 0.25), 0.8, 0.0))


def b_lids(scene, sides, state):
    rig = BABY_RIGS[scene]
    return head(rig, lambda c: D.lids(c, rig, B, sides, state))


def b_hair_front(scene, style_no):
    rig = BABY_RIGS[scene]
    return head(rig, lambda c: D.baby_hair_front(c, rig, style_no))


def b_hair_back(scene, style_no):
    rig = BABY_RIGS[scene]
    return head(rig, lambda c: D.baby_hair_back(c, rig, style_no))


def b_design(scene, value):
    rig = BABY_RIGS[scene]
    a = baby_anchor(scene, "design")
    return head(rig, lambda c: D.face_design(c, rig, a, value))


def b_body(scene, dress=None, base=None):
    rig = BABY_RIGS[scene]
    nx = nx_of(rig, B)
    floor = -6.6

    def fn(c):
        if base == "stool":
            D.stool(c, rig, nx, floor + 0.05, -rig.mid[1] / rig.s - 0.5)
        elif base == "stage":
            D.stage(c, rig, nx, floor + 0.1, -rig.mid[1] / rig.s - 0.5)
        D.baby_body_skin(c, rig, nx, floor=floor)
        if dress:
            D.baby_dress(c, rig, nx, dress)
    return upright(rig, fn)


def b_dress(scene, value):
    rig = BABY_RIGS[scene]
    nx = nx_of(rig, B)
    return upright(rig, lambda c: D.baby_dress(c, rig, nx, value))


def b_main_hair():
    rig = BABY_RIGS["main"]

    def draw(ctx):
        ctx.push_group()
        ctx.save()
        rig.head(ctx)
        D.baby_hair_back(ctx, rig, 1)
        ctx.set_operator(cairo.OPERATOR_CLEAR)
        D.head_path(ctx, B)
        ctx.fill()
        ctx.restore()
        ctx.pop_group_to_source()
        ctx.paint()
        b_hair_front("main", 1)(ctx)
    return draw


def b_salon_body():
    rig = BABY_RIGS["salon"]
    nx = nx_of(rig, B)

    def body(c):
        D.baby_body_skin(c, rig, nx, with_arms=False, with_legs=False)
        D.salon_cape(c, rig, nx, -1.95, -8.0, 2.9, colour=(150, 215, 250))
    line, crown = SALON_SCALP["baby"]
    return seq(upright(rig, body), b_face("salon"), head(rig, lambda c: D.scalp(c, rig, B, line, crown)))


def b_select():
    rig = BABY_RIGS["select"]
    return seq(b_hair_back("select", 1), b_body("select", dress=1), b_eye_whites("select"),
               head(rig, lambda c: (D.iris(c, rig, B, V.EYE_COLOURS[1]["color"], (-1.0, 0.0)),
                                    D.iris(c, rig, B, V.EYE_COLOURS[1]["color"], (1.0, 0.0)))),
               b_face("select"), b_brows("select"), b_mouth("select", "happy"), b_lashes("select", (-1, 1)),
               b_hair_front("select", 1))


def b_spa_bits(kind):
    rig = BABY_RIGS["spa"]
    if kind == "eb":
        return head(rig, lambda c: D.closed_eyes(c, rig, B))
    if kind == "eye_mask":
        centre = rig.to_head((401, 440))
        return head(rig, lambda c: D.eye_mask(c, rig, B, centre, (255, 186, 214), (120, 190, 250)))
    raise ValueError(kind)


# ------------------------------------------------------------- the list ---
def build_parts():
    """[(file name, placement, draw)] for every character picture."""
    P = []

    def add(name, placement, draw, group=None):
        P.append((name, placement, draw))
        if group:
            GROUPS.setdefault(group, []).append(name)

    # Main screen.
    add("MOM_eye-back.png", tables.main_at("mother", "eye_back"), m_eye_whites("main"))
    add("MOM_charactr.png", tables.main_at("mother", "body"), m_main_character())
    add("MOM_eye-colour.png", tables.main_at("mother", "left_eye"), m_iris("main", 1))
    add("MOM_eye-brow.png", tables.main_at("mother", "eyebrows"), m_brows("main"))
    add("MOM_hair.png", tables.main_at("mother", "hair"), m_main_hair())
    add("MOM_lips.png", tables.main_at("mother", "lips"), m_mouth("main"))
    add("MOM_eye-lash.png", tables.main_at("mother", "lashes"), m_lashes("main"))
    add("mom_eb.png", tables.main_at("mother", "blink"), head(MOTHER_RIGS["main"], lambda c: D.closed_eyes(c, MOTHER_RIGS["main"], M)))
    add("MOM_eye-liner.png", tables.main_at("mother", "liner"), m_liner("main"))
    add("BABY_eye-back.png", tables.main_at("baby", "eye_back"), b_eye_whites("main"))
    # The main screen draws the baby over her mother, whose cheek comes down
    # beside the baby's curls: there the curls pass behind the mother's face.
    add("BABY_character.png", tables.main_at("baby", "body"), behind_mothers_face("main", seq(b_body("main", dress=1), b_face("main"))))
    add("BABY_hair.png", tables.main_at("baby", "hair"), behind_mothers_face("main", b_main_hair()))
    add("BABY_eye-colour.png", tables.main_at("baby", "left_eye"), b_iris("main", 1))
    add("BABY_lips.png", tables.main_at("baby", "lips"), b_mouth("main"))
    add("BABY_eye-brow.png", tables.main_at("baby", "eyebrows"), b_brows("main"))
    add("BABY_eye-lash.png", tables.main_at("baby", "lashes"), b_lashes("main", (-1, 1)), group="baby blink")
    add("baby_eb.png", tables.main_at("baby", "blink"), head(BABY_RIGS["main"], lambda c: D.closed_eyes(c, BABY_RIGS["main"], B)),
        group="baby blink")
    add("BABY_eye-liner.png", tables.main_at("baby", "liner"), b_liner("main", (-1, 1)))

    # Character selection.
    add("ch_MOM.png", (282, 450), m_select())
    add("ch_BABY.png", (761, 250), b_select())

    # Mother's salon.
    add("ph4_Eye_white_bg.png", (524.97, 434.83), m_eye_whites("salon"))
    add("ph4_eyeball.png", (461.09, 440.83), m_iris("salon", 1))
    add("mummy_char_body.png", (547.02, 155.32), m_salon_body())
    add("mummy_face.png", (524, 448.77), m_face("salon"))
    for expr, name in (("normal", "normal"), ("happy", "happy"), ("angry", "angry"), ("sad", "sad"),
                       ("blow1", "blow_1"), ("blow2", "blow_2")):
        add("mummy_eyebrow_%s.png" % name, (531.94, 471.79), m_brows("salon", 1, expr), group="mummy brows")
    for kind, name in (("lips", "normal"), ("happy", "happy"), ("weird", "weird"), ("sad", "sad"),
                       ("blow1", "blow1"), ("blow2", "blow-2")):
        add("mummy_%s.png" % name, (517.03, 330.98), m_mouth("salon", kind), group="mummy mouth")
    for i, state in enumerate(("open", "closed", "squint1", "squint2"), 1):
        add("mummy_eyeani_%d.png" % i, (526.92, 439.83), m_lids("salon", state), group="mummy lids")
    add("ph4_eyeliner.png", (524.97, 432.8), m_liner("salon"))

    # Baby's salon.
    add("ph4_baby_white_bg.png", (567.93, 394.86), b_eye_whites("salon"))
    add("ph4_baby_eyeball.png", (514.92, 390.89), b_iris("salon", 1))
    add("body.png", (546.05, 282.1), b_salon_body())
    for expr, name in (("normal", "normal"), ("happy", "happy"), ("angry", "angry"), ("sad", "sad"),
                       ("blow1", "blow1"), ("blow2", "blow2")):
        add("baby_eyebrow_%s.png" % name, (567.93, 431.83), b_brows("salon", 1, expr), group="baby brows")
    for kind, name in (("normal", "normal"), ("happy", "happy"), ("weird", "weird"), ("sad", "sad"),
                       ("blow1", "blow1"), ("blow2", "blow2")):
        add("baby_%s.png" % name, (581.88, 320.04), b_mouth("salon", kind), group="baby mouth")
    for i, state in enumerate(("open", "closed", "squint1", "squint2"), 1):
        add("baby_eyeani_L_%d.png" % i, (520.92, 389.92), b_lids("salon", (-1,), state), group="baby lids L")
        add("baby_eyeani_R_%d.png" % i, (626.79, 402.89), b_lids("salon", (1,), state), group="baby lids R")
    # The salon's baby liners lie under the background and are never seen;
    # they are cut around the eyes they belong to.
    add("ph4_baby_Eyeliner_left.png", BABY_RIGS["salon"].left, b_liner("salon", (-1,)))
    add("ph4_baby_Eyeliner_right.png", BABY_RIGS["salon"].right, b_liner("salon", (1,)))

    # Spa and make-up: mother.
    add("ph2_m_Eye_white_bg.png", tables.chair_at("mother", "eye_white"), m_eye_whites("spa"))
    add("ph2_m_face.png", tables.chair_at("mother", "face"), m_face("spa"))
    add("ph2_m_body.png", tables.chair_at("mother", "body"), m_spa_body())
    for v in range(1, 6):
        add("ph2_use_item_7_%d.png" % v, tables.chair_at("mother", "left_eye"), m_iris("spa", v), group="ph2_use_item_7_%d.png")
        add("ph2_use_item_4_%d.png" % v, tables.chair_at("mother", "eyebrows"), m_brows("spa", v), group="ph2_use_item_4_%d.png")
        add("ph2_use_item_1_%d.png" % v, tables.chair_at("mother", "lips"), m_mouth("spa", "lips", v), group="ph2_use_item_1_%d.png")
        add("ph2_use_item_3_%d.png" % v, tables.chair_at("mother", "blush"), m_blush("spa", v), group="ph2_use_item_3_%d.png")
        add("ph2_use_item_2_%d.png" % v, tables.chair_at("mother", "eye_shadow"), m_shadow("spa", v), group="ph2_use_item_2_%d.png")
        add("ph2_use_item_5_%d.png" % v, tables.chair_at("mother", "lashes"), m_lashes("spa", v), group="ph2_use_item_5_%d.png")
        add("ph2_use_item_6_%d.png" % v, tables.chair_at("mother", "liner"), m_liner("spa", v), group="ph2_use_item_6_%d.png")
        add("ph2_mummy_neck_%d.png" % v, tables.chair_at("mother", "necklace"), m_necklace("spa", v), group="ph2_mummy_neck_%d.png")
        add("ph2_mummy_hair%d_1.png" % v, tables.chair_at("mother", "front_hair"), m_hair_front("spa", v), group="ph2_mummy_hair%d_1.png")
        if V.MUMMY_HAIR[v]["back"]:
            add("ph2_mummy_hair%d_2.png" % v, tables.chair_at("mother", "back_hair"), m_hair_back("spa", v), group="ph2_mummy_hair%d_2.png")
    add("face_mask_01_durt.png", tables.chair_at("mother", "dirt_a"), m_spa_bits("dirt", "A"))
    add("face_mask_02_durt.png", tables.chair_at("mother", "dirt_b"), m_spa_bits("dirt", "B"))
    add("ph1_mummy_EB.png", tables.chair_at("mother", "blink"), m_spa_bits("eb"))
    add("ph1_eye_mask_mummy.png", (614, 560), m_spa_bits("eye_mask"))
    lips_m = mother_anchor("spa", "lips")
    for mask_no, pieces in MUMMY_MASK.items():
        for i, (pos, size) in enumerate(pieces):
            add("mask_mummy_%d_%d.png" % (mask_no, i + 1), pos, mask(M, MOTHER_RIGS, "spa", mask_no, i, pos, size, lips_m))

    # Spa and make-up: baby.
    add("ph2_b_white_bg.png", tables.chair_at("baby", "eye_white"), b_eye_whites("spa"))
    add("ph2_b_face.png", tables.chair_at("baby", "face"), b_face("spa"))
    add("ph2_b_body.png", tables.chair_at("baby", "body"), b_body("spa", base="stool"))
    add("ph2_b_lips.png", tables.chair_at("baby", "lips"), b_mouth("spa"))
    add("ph2_b_Eyelash_left.png", tables.chair_at("baby", "left_lash"), b_lashes("spa", (-1,)))
    add("ph2_b_Eyelash_right.png", tables.chair_at("baby", "right_lash"), b_lashes("spa", (1,)))
    add("ph2_b_Eyeliner_left.png", tables.chair_at("baby", "left_liner"), b_liner("spa", (-1,)))
    add("ph2_b_Eyeliner_right.png", tables.chair_at("baby", "right_liner"), b_liner("spa", (1,)))
    add("ph2_b_dress_1.png", tables.chair_at("baby", "dress"), b_dress("spa", 1))
    add("ph1_babby_EB.png", tables.chair_at("baby", "blink"), b_spa_bits("eb"))
    add("ph1_eye_mask_baby.png", (401, 440), b_spa_bits("eye_mask"))
    for v in range(1, 6):
        add("ph2_use_item_babby_7_%d.png" % v, tables.chair_at("baby", "left_eye"), b_iris("spa", v), group="ph2_use_item_babby_7_%d.png")
        add("ph2_use_item_babby_4_%d.png" % v, tables.chair_at("baby", "eyebrows"), b_brows("spa", v), group="ph2_use_item_babby_4_%d.png")
        add("ph2_face_design_use_%d.png" % v, tables.chair_at("baby", "face_design"), b_design("spa", v), group="ph2_face_design_use_%d.png")
        add("ph2_babby_hair%d_1.png" % v, tables.chair_at("baby", "front_hair"), b_hair_front("spa", v), group="ph2_babby_hair%d_1.png")
        if V.BABY_HAIR[v]["back"]:
            add("ph2_babby_hair%d_2.png" % v, tables.chair_at("baby", "back_hair"), b_hair_back("spa", v), group="ph2_babby_hair%d_2.png")
    lips_b = baby_anchor("spa", "lips")
    for mask_no, pieces in BABY_MASK.items():
        for i, (pos, size) in enumerate(pieces):
            add("mask_babby_%d_%d.png" % (mask_no, i + 1), pos, mask(B, BABY_RIGS, "spa", mask_no, i, pos, size, lips_b))

    # Spa close-up: pimples and stray eyebrow hairs (drawn in points).
    add("ph1_pimple_1.png", (0, 0), pixels(lambda c: D.pimple(c)))
    for k in range(1, 5):
        add("ph1_L_EB_%d.png" % k, (0, 0), pixels(lambda c, k=k: D.brow_hair(c, k)))
        add("ph1_R_EB_%d.png" % k, (0, 0), pixels(lambda c, k=k: D.brow_hair(c, k, mirror=True)))

    # Dress-up: mother.
    add("ph3_mummy_body.png", (566, 240), m_dress_part("body"))
    add("ph3_mummyhand.png", (561, 236), m_dress_part("hand"))
    add("dress02_uphand.png", (573, 218), m_dress_part("sleeves", 2))
    add("dress05_handup_part5.png", (573, 218), m_dress_part("sleeves", 5))
    add("ph3_mummy_Eye_white_bg.png", (564, 568), m_eye_whites("dress"))
    add("ph3_mummy_face.png", (564, 577), m_face("dress"))
    for v in range(1, 6):
        add("ph3_mummy_eyecolor_%d.png" % v, (521, 572), m_iris("dress", v), group="ph3_mummy_eyecolor_%d.png")
        add("ph3_dress_ues_mummy_%d.png" % v, (573, 218), m_dress_part("dress", v), group="ph3_dress_ues_mummy_%d.png")
        add("ph3_eyebrow_mummy_%d.png" % v, (565, 597), m_brows("dress", v), group="ph3_eyebrow_mummy_%d.png")
        add("ph3_lips_mummy_%d.png" % v, (558, 500), m_mouth("dress", "lips", v), group="ph3_lips_mummy_%d.png")
        add("ph3_mummy_blush_%d.png" % v, (564, 524), m_blush("dress", v), group="ph3_mummy_blush_%d.png")
        add("ph3_mummy_eyeshadoo_%d.png" % v, (563, 580), m_shadow("dress", v), group="ph3_mummy_eyeshadoo_%d.png")
        add("ph3_mummy_eyelansh_%d.png" % v, (565, 578), m_lashes("dress", v), group="ph3_mummy_eyelansh_%d.png")
        add("ph3_mummy_eyelinear_%d.png" % v, (565, 569), m_liner("dress", v), group="ph3_mummy_eyelinear_%d.png")
        add("ph3_necklace_use_%d.png" % v, (545, 429), m_necklace("dress", v), group="ph3_necklace_use_%d.png")
        add("ph3_cloth_back_use_%d.png" % v, (604, 222), m_dress_part("cloth_back", v), group="ph3_cloth_back_use_%d.png")
        add("ph3_cloth_up_use_%d.png" % v, (605, 204), m_dress_part("cloth_up", v), group="ph3_cloth_up_use_%d.png")
        add("ph3_hair_mummy_use_%d.png" % v, (562, 534), m_hair_front("dress", v), group="ph3_hair_mummy_use_%d.png")
        if V.MUMMY_HAIR[v]["back"]:
            add("ph3_hair_mummy-back_%d.png" % v, (559, 532), m_hair_back("dress", v), group="ph3_hair_mummy-back_%d.png")

    # Dress-up: baby.
    add("ph3_body.png", (353, 151), b_body("dress", base="stage"))
    add("ph3_white_bg.png", (377, 377), b_eye_whites("dress"))
    add("ph3_face.png", (360, 397), b_face("dress"))
    add("ph3_lips_1.png", (388, 332), b_mouth("dress"))
    add("Eyelash_left.png", (345, 376), b_lashes("dress", (-1,)))
    add("Eyelash_right.png", (413, 381), b_lashes("dress", (1,)))
    add("Eyeliner_left.png", (345, 373), b_liner("dress", (-1,)))
    add("Eyeliner_right.png", (414, 378), b_liner("dress", (1,)))
    for v in range(1, 6):
        add("ph3_eyeclor_baby_%d.png" % v, (343, 374), b_iris("dress", v), group="ph3_eyeclor_baby_%d.png")
        add("ph3_eyebrow_baby_%d.png" % v, (375, 402), b_brows("dress", v), group="ph3_eyebrow_baby_%d.png")
        add("ph3_dress_ues_%d.png" % v, (362, 124), b_dress("dress", v), group="ph3_dress_ues_%d.png")
        add("ph3_hair_use_%d.png" % v, (362, 344), b_hair_front("dress", v), group="ph3_hair_use_%d.png")
        add("ph3_face_design_use_%d.png" % v, (380, 338), b_design("dress", v), group="ph3_face_design_use_%d.png")
        if V.BABY_HAIR[v]["back"]:
            add("ph3_hair_back_%d.png" % v, (361, 342), b_hair_back("dress", v), group="ph3_hair_back_%d.png")
    return P


# Pictures the game swaps on one sprite (expressions, blink frames, the
# colours of a make-up item, the styles of a wardrobe item): one canvas size
# for all of them, in case the engine keeps a sprite's size when its picture
# changes.
GROUPS: dict[str, list[str]] = {}
PARTS = build_parts()
GROUP_OF = {n: g for g, names in GROUPS.items() for n in names}
PLACEMENT = {name: placement for name, placement, _ in PARTS}

_OUT = None
_SIZES: dict[str, tuple[int, int]] = {}


def _measure(index):
    name, placement, draw = PARTS[index]
    return name, canvas_size(draw, placement)


def _work(index):
    name, placement, draw = PARTS[index]
    render_to(_OUT / name, draw, placement, _SIZES.get(GROUP_OF.get(name)))
    return name


def group_sizes(sizes: dict[str, tuple[int, int]], groups) -> dict[str, tuple[int, int]]:
    out = {}
    for g in groups:
        names = GROUPS[g]
        out[g] = (max(sizes[n][0] for n in names), max(sizes[n][1] for n in names))
    return out


def generate(out: pathlib.Path, jobs: int, only=None) -> list[str]:
    """Writes the character pictures into `out`; `only` limits them to names
    starting with one of its entries (for work on a few pictures)."""
    global _OUT
    out = pathlib.Path(out)
    out.mkdir(parents=True, exist_ok=True)
    _OUT = out
    idx = [i for i, p in enumerate(PARTS) if not only or any(p[0].startswith(k) for k in only)]
    wanted = {GROUP_OF[PARTS[i][0]] for i in idx if PARTS[i][0] in GROUP_OF}
    grouped = [i for i, p in enumerate(PARTS) if GROUP_OF.get(p[0]) in wanted]
    if jobs and jobs > 1:
        ctx = multiprocessing.get_context("fork")
        with ctx.Pool(jobs) as pool:
            measured = dict(pool.map(_measure, grouped, chunksize=8))
    else:
        measured = dict(_measure(i) for i in grouped)
    _SIZES.clear()
    _SIZES.update(group_sizes(measured, wanted))
    if jobs and jobs > 1:
        with ctx.Pool(jobs) as pool:
            names = pool.map(_work, idx, chunksize=4)
    else:
        names = [_work(i) for i in idx]
    return names


if __name__ == "__main__":
    import argparse
    import time

    ap = argparse.ArgumentParser()
    ap.add_argument("--out", required=True)
    ap.add_argument("--jobs", type=int, default=1)
    ap.add_argument("--only", default="", help="comma-separated name prefixes")
    a = ap.parse_args()
    t = time.time()
    n = generate(pathlib.Path(a.out), a.jobs, [k for k in a.only.split(",") if k] or None)
    print(len(n), "pictures in %.1f s" % (time.time() - t))
