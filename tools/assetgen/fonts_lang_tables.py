"""The 55 languages of the game: code, name in its own script, and the title.

The order is the game's language index. Three codes of the list ("ad", "em",
"px") name no language of their own; they show the English title, and each
row of the list its own English ("English (US)", "(Australia)", "(World)",
beside "English (UK)" for "en"), so that a parent can tell the rows apart.
The titles of the eleven languages that have a title picture are the same
words the pictures show. The others are shown as a label that wraps at 580
points, so their words are short enough never to be broken in the middle."""

from __future__ import annotations

# (code, name written in the language itself, the title "Dazzle Duo" in that language)
LANGUAGES: list[tuple[str, str, str]] = [
    ("ad", "English (US)", "Dazzle Duo"),
    ("af", "Afrikaans", "Blink Duo"),
    ("ar", "العربية", "الثنائي المتألق"),
    ("be", "Беларуская", "Яркі дуэт"),
    ("bg", "Български", "Ярко дуо"),
    ("bn", "বাংলা", "ঝলমলে জুটি"),
    ("bs", "Bosanski", "Blistavi duo"),
    ("ca", "Català", "Duo Brillant"),
    ("cs", "Čeština", "Zářivé duo"),
    ("da", "Dansk", "Skønne duo"),
    ("de", "Deutsch", "Glitzer-Duo"),
    ("el", "Ελληνικά", "Όμορφο δίδυμο"),
    ("em", "English (Australia)", "Dazzle Duo"),
    ("en", "English (UK)", "Dazzle Duo"),
    ("eo", "Esperanto", "Brila Duopo"),
    ("es", "Español", "Dúo Deslumbrante"),
    ("et", "Eesti", "Sädelev duo"),
    ("fa", "فارسی", "زوج درخشان"),
    ("fi", "Suomi", "Ihana duo"),
    ("fr", "Français", "Duo Éblouissant"),
    ("he", "עברית", "הצמד המנצנץ"),
    ("hi", "हिन्दी", "चमकती जोड़ी"),
    ("hr", "Hrvatski", "Blistavi duo"),
    ("hu", "Magyar", "Csodás páros"),
    ("id", "Bahasa Indonesia", "Duo Cantik"),
    ("it", "Italiano", "Duo Stellare"),
    ("ja", "日本語", "キラキラデュオ"),
    ("ka", "ქართული", "ლამაზი დუეტი"),
    ("kn", "ಕನ್ನಡ", "ಸುಂದರ ಜೋಡಿ"),
    ("ko", "한국어", "반짝반짝 듀오"),
    ("lt", "Lietuvių", "Puikus duetas"),
    ("lv", "Latviešu", "Spožais duets"),
    ("mk", "Македонски", "Убаво дуо"),
    ("mr", "मराठी", "चमकदार जोडी"),
    ("nl", "Nederlands", "Stralend Duo"),
    ("no", "Norsk", "Flotte duo"),
    ("pa", "ਪੰਜਾਬੀ", "ਚਮਕਦੀ ਜੋੜੀ"),
    ("pl", "Polski", "Lśniący duet"),
    ("pt", "Português", "Dupla Linda"),
    ("px", "English (World)", "Dazzle Duo"),
    ("ro", "Română", "Duo Minunat"),
    ("ru", "Русский", "Блестящий дуэт"),
    ("sk", "Slovenčina", "Krásne duo"),
    ("sl", "Slovenščina", "Sijoči duo"),
    ("sq", "Shqip", "Dyshja e Bukur"),
    ("sr", "Српски", "Диван дуо"),
    ("sv", "Svenska", "Fina duon"),
    ("ta", "தமிழ்", "அழகு ஜோடி"),
    ("te", "తెలుగు", "మెరిసే జంట"),
    ("th", "ไทย", "คู่หูน่ารัก"),
    ("tr", "Türkçe", "Parlak İkili"),
    ("uk", "Українська", "Гарний дует"),
    ("ur", "اردو", "چمکتی جوڑی"),
    ("vi", "Tiếng Việt", "Đôi bạn rực rỡ"),
    ("zh", "中文", "闪耀二人组"),
]

CODES = [c for c, _, _ in LANGUAGES]
# The code each row of the language list shows: two capitals a parent knows
# (the language's own code; for the four English rows the country, so that
# no two rows look alike and "UK" stays Ukrainian's).
SHOWN_CODE_EXCEPTIONS = {"ad": "US", "em": "AU", "en": "GB", "px": "EN"}
SHOWN_CODES = [SHOWN_CODE_EXCEPTIONS.get(c, c.upper()) for c in CODES]
NAMES = [n for _, n, _ in LANGUAGES]
TITLES = [t for _, _, t in LANGUAGES]
