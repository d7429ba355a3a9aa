"""Language tables and fonts.

- "MultiLanguage.plist": key "Dazzle Duo" -> 55 titles, in language index order.
- "LanguageName.plist": arrays "Name" (each language in its own script) and
  "LanguageCode" (the code its row shows, "DE", "US"), 55 entries each.
- The fonts the game asks for, made from free fonts of Debian's packages and
  subset to the characters the game shows:
    "GROBOLD.ttf"     <- Cherry Bomb One (a heavy, round, bubbly display face)
    "Arial.ttf"       <- Liberation Sans (metric-compatible with Arial)
    "Arial Bold.ttf"  <- Liberation Sans Bold
  and, for the scripts those lack, Noto fonts listed in order of preference in
  "FontFallbacks.plist" (an array of file names).
- The licences of those packages beside them, "FontLicense_<package>.txt".
"""

from __future__ import annotations

import io
import math
import pathlib
import unicodedata
from xml.sax.saxutils import escape

from fontTools import subset
from fontTools.ttLib import TTFont, scaleUpem
from fontTools.ttLib.tables._g_l_y_f import Glyph, GlyphComponent

from fonts_lang_tables import LANGUAGES, NAMES, SHOWN_CODES, TITLES

NOTO = "/usr/share/fonts/truetype/noto/"
CJK_REGULAR = "/usr/share/fonts/opentype/noto/NotoSansCJK-Regular.ttc"
CJK_BOLD = "/usr/share/fonts/opentype/noto/NotoSansCJK-Bold.ttc"
CJK_SC_FACE = 2        # the collection's Simplified Chinese face; it carries kana and hangul too
LIBERATION = "/usr/share/fonts/truetype/liberation/"
CHERRY = "/usr/share/fonts/opentype/cherrybomb/"

# The names the game asks for: file name -> (source file, face index, Debian package).
GAME_FONTS = {
    "GROBOLD.ttf": (CHERRY + "CherryBomb-Regular.otf", 0, "fonts-cherrybomb"),
    "Arial.ttf": (LIBERATION + "LiberationSans-Regular.ttf", 0, "fonts-liberation"),
    "Arial Bold.ttf": (LIBERATION + "LiberationSans-Bold.ttf", 0, "fonts-liberation"),
}

# Fallbacks in order of preference, regular and bold: of those that have every
# character of a text, the engine takes the one nearest the weight of the
# label's face (the list's regular "Arial", the title's bold "GROBOLD").
_SCRIPTS = ["", "Arabic", "Hebrew", "Devanagari", "Bengali", "Gurmukhi", "Tamil", "Telugu", "Kannada", "Thai",
            "Georgian"]
FALLBACKS = {}
WEIGHTS = {"GROBOLD.ttf": 700, "Arial.ttf": 400, "Arial Bold.ttf": 700}
for _style, _weight, _cjk in (("Regular", 400, CJK_REGULAR), ("Bold", 700, CJK_BOLD)):
    for s in _SCRIPTS:
        FALLBACKS[f"NotoSans{s}-{_style}.ttf"] = (NOTO + f"NotoSans{s}-{_style}.ttf", 0, "fonts-noto-core")
    FALLBACKS[f"NotoSansCJKsc-{_style}.otf"] = (_cjk, CJK_SC_FACE, "fonts-noto-cjk")
    WEIGHTS.update({name: _weight for name in FALLBACKS if name not in WEIGHTS})
LATIN_FALLBACKS = {"NotoSans-Regular.ttf", "NotoSans-Bold.ttf"}   # also carry the Latin letters, for any text

# Faces that get the letters they lack built from their own glyphs.
STACKED = {"Arial.ttf"}

# The bold fallbacks write only the title label (the names are regular, the
# codes Latin): drawn smaller, so that every letter of the kept characters
# lies within TITLE_LINE em, which is also their line height. The label's
# two lines then take the same room whatever the script (the Arabic face's own
# line is 2.1 em, Noto Sans' 1.36), and the title stays on the stage.
TITLE_LINE = 0.78
TITLE_FACES = {name for name in FALLBACKS if name.endswith("-Bold.ttf")}

LICENSES = {
    "fonts-cherrybomb": "/usr/share/doc/fonts-cherrybomb/copyright",
    "fonts-liberation": "/usr/share/doc/fonts-liberation/copyright",
    "fonts-noto-core": "/usr/share/doc/fonts-noto-core/copyright",
    "fonts-noto-cjk": "/usr/share/doc/fonts-noto-cjk/copyright",
}

TITLE_KEY = "Dazzle Duo"
FALLBACK_LIST = "FontFallbacks.plist"

# Characters every Latin face keeps whatever the texts: printable ASCII and Latin-1.
BASIC = {chr(c) for c in range(0x20, 0x7F)} | {chr(c) for c in range(0xA0, 0x100)}
# Kept in every face when present: they steer shaping (joiners, the dotted circle
# shapers draw for a lone mark) or separate words.
SHAPING = {" ", "\u00a0", "\u200c", "\u200d", "\u25cc", "-"}


# ---- property lists ---------------------------------------------------------

def _plist(body: list[str]) -> str:
    return "\n".join(['<?xml version="1.0" encoding="UTF-8"?>',
                      '<!DOCTYPE plist PUBLIC "-//Apple//DTD PLIST 1.0//EN" '
                      '"http://www.apple.com/DTDs/PropertyList-1.0.dtd">',
                      '<plist version="1.0">'] + body + ["</plist>", ""])


def _string_array(items: list[str], indent: str) -> list[str]:
    return [indent + "<array>"] + [f"{indent}\t<string>{escape(s)}</string>" for s in items] + [indent + "</array>"]


def multi_language_plist() -> str:
    return _plist(["<dict>", f"\t<key>{escape(TITLE_KEY)}</key>"] + _string_array(TITLES, "\t") + ["</dict>"])


def language_name_plist() -> str:
    return _plist(["<dict>", "\t<key>Name</key>"] + _string_array(NAMES, "\t")
                  + ["\t<key>LanguageCode</key>"] + _string_array(SHOWN_CODES, "\t") + ["</dict>"])


def fallback_plist() -> str:
    # The file names first (as older readers take them), then the weights.
    body = _string_array(list(FALLBACKS), "")[:-1]
    body += ["\t<dict>", "\t\t<key>FontWeights</key>", "\t\t<dict>"]
    for name, weight in WEIGHTS.items():
        body += [f"\t\t\t<key>{escape(name)}</key>", f"\t\t\t<integer>{weight}</integer>"]
    body += ["\t\t</dict>", "\t</dict>", "</array>"]
    return _plist(body)


# ---- fonts ------------------------------------------------------------------

def shown_text() -> set[str]:
    """Every character the game writes with a font: names, codes and titles."""
    chars: set[str] = set()
    for (code, name, title), shown in zip(LANGUAGES, SHOWN_CODES):
        for text in (code, shown, name, title):
            # Shapers split two-part vowel signs (Tamil, Bengali, Kannada...) into
            # their parts and may compose others: keep both spellings' glyphs.
            for form in ("NFC", "NFD"):
                chars |= set(unicodedata.normalize(form, text))
    return chars


def _load(src: str, index: int) -> TTFont:
    return TTFont(src, fontNumber=index, lazy=False) if src.endswith(".ttc") else TTFont(src, lazy=False)


# Marks the Latin faces lack as separate glyphs, by the glyph that draws them:
# above the letter, or below it (a dot).
ABOVE = {"\u0300": "grave", "\u0301": "acute", "\u0302": "circumflex", "\u0303": "tilde"}
BELOW = {"\u0323": "dotaccent"}


def add_stacked_letters(font: TTFont, chars: set[str]) -> list[str]:
    """Builds the letters of `chars` the face lacks from its own letter and
    accent glyphs (composite glyphs: Vietnamese "ế", "ệ" in Liberation Sans).
    A second accent above stands to the upper right of the first, as
    Vietnamese sets it; the dot below is the face's dot accent under the
    letter. Returns the letters added."""
    cmap = font.getBestCmap()
    glyf, hmtx = font["glyf"], font["hmtx"]
    added = []
    for ch in sorted(chars):
        if ord(ch) in cmap or len(unicodedata.normalize("NFD", ch)) < 2:
            continue
        base, *marks = unicodedata.normalize("NFD", ch)
        if ord(base) not in cmap or any(m not in ABOVE and m not in BELOW for m in marks):
            continue
        b = glyf[cmap[ord(base)]]
        b.recalcBounds(glyf)
        mid = (b.xMin + b.xMax) / 2
        comps = [(cmap[ord(base)], 0, 0)]
        first = None    # (x offset, box) of the first accent above
        for m in marks:
            name = ABOVE.get(m) or BELOW[m]
            g = glyf[name]
            g.recalcBounds(glyf)
            dx = round(mid - (g.xMin + g.xMax) / 2)
            if m in BELOW:
                dy = round(-0.045 * font["head"].unitsPerEm - g.yMax)
            elif first is None:
                dy = round(b.yMax + 0.05 * font["head"].unitsPerEm - g.yMin) if b.yMax > g.yMin else 0
                first = (dx, g)
            else:
                fx, fg = first
                dx = round(fx + fg.xMax - g.xMin - 0.4 * (g.xMax - g.xMin))
                dy = round(fg.yMin + 0.35 * (fg.yMax - fg.yMin) - g.yMin)
            comps.append((name, dx, dy))
        glyph = Glyph()
        glyph.numberOfContours = -1
        glyph.components = []
        for name, dx, dy in comps:
            c = GlyphComponent()
            c.glyphName, c.x, c.y, c.flags = name, dx, dy, 0
            glyph.components.append(c)
        gname = "uni%04X" % ord(ch)
        font.setGlyphOrder(font.getGlyphOrder() + [gname])
        glyf[gname] = glyph
        glyph.recalcBounds(glyf)
        hmtx[gname] = (hmtx[cmap[ord(base)]][0], glyph.xMin)
        for table in font["cmap"].tables:
            if table.isUnicode():
                table.cmap[ord(ch)] = gname
        added.append(ch)
    return added


def subset_font(src: str, index: int, chars: set[str], stack: bool = False) -> bytes:
    font = _load(src, index)
    if stack:
        add_stacked_letters(font, chars)
    cmap = font.getBestCmap()
    keep = sorted({ord(c) for c in chars} & set(cmap))
    opts = subset.Options()
    opts.layout_features = ["*"]       # every shaping feature (joining, conjuncts, marks)
    opts.layout_scripts = ["*"]
    opts.name_IDs = ["*"]              # keep the names, copyright and licence notices
    opts.name_languages = ["*"]
    opts.notdef_outline = True
    opts.glyph_names = False
    opts.hinting = False               # the renderer's own hinting is fine at these sizes
    opts.desubroutinize = False
    sub = subset.Subsetter(opts)
    sub.populate(unicodes=keep)
    sub.subset(font)
    # No time stamps: the same bytes on every run.
    font.recalcTimestamp = False
    if "head" in font:
        font["head"].created = 0
        font["head"].modified = 0
    buf = io.BytesIO()
    font.save(buf, reorderTables=True)
    return buf.getvalue()


def fit_title_face(data: bytes) -> tuple[bytes, float]:
    """The face drawn at the scale that puts all its letters within TITLE_LINE
    em (never larger than it was), with that as its ascent, descent and line
    height. Returns the font and the scale."""
    font = TTFont(io.BytesIO(data))
    upem = font["head"].unitsPerEm
    top, bottom = font["head"].yMax, font["head"].yMin
    scale = min(1.0, TITLE_LINE * upem / (top - bottom))
    if scale < 1.0:
        scaleUpem.scale_upem(font, round(upem * scale))
        font["head"].unitsPerEm = upem
    ascent, descent = math.ceil(top * scale), math.floor(bottom * scale)
    hhea, os2 = font["hhea"], font["OS/2"]
    hhea.ascent, hhea.descent, hhea.lineGap = ascent, descent, 0
    os2.sTypoAscender, os2.sTypoDescender, os2.sTypoLineGap = ascent, descent, 0
    os2.usWinAscent, os2.usWinDescent = ascent, -descent
    font.recalcTimestamp = False
    font["head"].created = 0
    font["head"].modified = 0
    buf = io.BytesIO()
    font.save(buf, reorderTables=True)
    return buf.getvalue(), scale


def covered(src: str, index: int) -> set[str]:
    return {chr(c) for c in _load(src, index).getBestCmap()}


def generate(out: pathlib.Path, jobs: int) -> list[str]:
    out = pathlib.Path(out)
    out.mkdir(parents=True, exist_ok=True)
    written = []

    def put(name: str, data: bytes | str) -> None:
        p = out / name
        if isinstance(data, str):
            p.write_text(data, encoding="utf-8")
        else:
            p.write_bytes(data)
        written.append(name)

    put("MultiLanguage.plist", multi_language_plist())
    put("LanguageName.plist", language_name_plist())
    put(FALLBACK_LIST, fallback_plist())

    text = shown_text()
    for name, (src, index, _pkg) in GAME_FONTS.items():
        # The list's regular face sets every Latin name itself (Vietnamese too).
        put(name, subset_font(src, index, text | BASIC | SHAPING, stack=name in STACKED))
    scales = {}
    for name, (src, index, _pkg) in FALLBACKS.items():
        extra = BASIC if name in LATIN_FALLBACKS else set()
        chars = (text | extra | SHAPING) & covered(src, index)
        data = subset_font(src, index, chars | SHAPING)
        if name in TITLE_FACES:
            data, scales[name] = fit_title_face(data)
        put(name, data)

    sources = ["# The game's fonts and where they come from: free fonts of Debian packages,",
               "# subset to the characters the game shows (licences in FontLicense_<package>.txt),",
               "# and the scale their letters are drawn at against the source's.",
               "# file\tsource font\tface in the source\tpackage\tscale"]
    for name, (src, index, pkg) in list(GAME_FONTS.items()) + list(FALLBACKS.items()):
        sources.append(f"{name}\t{src}\t{index}\t{pkg}\t{scales.get(name, 1.0):.6f}")
    put("FontSources.txt", "\n".join(sources) + "\n")
    for pkg, path in LICENSES.items():
        put(f"FontLicense_{pkg}.txt", pathlib.Path(path).read_text(encoding="utf-8", errors="replace"))
    return written
