"""The languages of the game (app/Languages.csv): code, name in its own script, and the title.

The order is the game's language index. Three codes of the list ("ad", "em",
"px") name no language of their own; they show the English title, and each
row of the list its own English ("English (US)", "(Australia)", "(World)",
beside "English (UK)" for "en"), so that a parent can tell the rows apart.
The titles of the eleven languages that have a title picture are the same
words the pictures show. The others are shown as a label that wraps at 580
points, so their words are short enough never to be broken in the middle."""

from __future__ import annotations

import data_tables

# (code, name written in the language itself, the title "Dazzle Duo" in that
# language), one row of the game's language list (app/Languages.csv) each.
LANGUAGES: list[tuple[str, str, str]] = [tuple(row) for row in data_tables.rows("app/Languages.csv")]
assert all(len(row) == 3 for row in LANGUAGES), "app/Languages.csv: code,name,title on every row"

CODES = [c for c, _, _ in LANGUAGES]
# The code each row of the language list shows: two capitals a parent knows
# (the language's own code; for the four English rows the country, so that
# no two rows look alike and "UK" stays Ukrainian's).
SHOWN_CODE_EXCEPTIONS = {"ad": "US", "em": "AU", "en": "GB", "px": "EN"}
SHOWN_CODES = [SHOWN_CODE_EXCEPTIONS.get(c, c.upper()) for c in CODES]
NAMES = [n for _, n, _ in LANGUAGES]
TITLES = [t for _, _, t in LANGUAGES]
