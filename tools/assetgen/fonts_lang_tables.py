"""The 55 languages of the game: code, name in its own script, and the title.

The order is the game's language index. Three codes of the list ("ad", "em",
"px") name no language of their own; they show the English name and title.
The titles of the eleven languages that have a title picture are the same
words the pictures show."""

from __future__ import annotations

# (code, name written in the language itself, the title "Dazzle Duo" in that language)
LANGUAGES: list[tuple[str, str, str]] = [
    ("ad", "English", "Dazzle Duo"),
    ("af", "Afrikaans", "Skitterende Duo"),
    ("ar", "العربية", "الثنائي المتألق"),
    ("be", "Беларуская", "Бліскучы дуэт"),
    ("bg", "Български", "Блестящото дуо"),
    ("bn", "বাংলা", "ঝলমলে জুটি"),
    ("bs", "Bosanski", "Blistavi duo"),
    ("ca", "Català", "Duo Enlluernador"),
    ("cs", "Čeština", "Zářivé duo"),
    ("da", "Dansk", "Glitrende duo"),
    ("de", "Deutsch", "Glitzer-Duo"),
    ("el", "Ελληνικά", "Λαμπερό δίδυμο"),
    ("em", "English", "Dazzle Duo"),
    ("en", "English", "Dazzle Duo"),
    ("eo", "Esperanto", "Brila Duopo"),
    ("es", "Español", "Dúo Deslumbrante"),
    ("et", "Eesti", "Sädelev duo"),
    ("fa", "فارسی", "زوج درخشان"),
    ("fi", "Suomi", "Säihkyvä duo"),
    ("fr", "Français", "Duo Éblouissant"),
    ("he", "עברית", "הצמד המנצנץ"),
    ("hi", "हिन्दी", "चमकती जोड़ी"),
    ("hr", "Hrvatski", "Blistavi duo"),
    ("hu", "Magyar", "Ragyogó páros"),
    ("id", "Bahasa Indonesia", "Duo Memukau"),
    ("it", "Italiano", "Duo Scintillante"),
    ("ja", "日本語", "キラキラデュオ"),
    ("ka", "ქართული", "ბრწყინვალე დუეტი"),
    ("kn", "ಕನ್ನಡ", "ಹೊಳೆಯುವ ಜೋಡಿ"),
    ("ko", "한국어", "반짝반짝 듀오"),
    ("lt", "Lietuvių", "Spindintis duetas"),
    ("lv", "Latviešu", "Mirdzošais duets"),
    ("mk", "Македонски", "Блескаво дуо"),
    ("mr", "मराठी", "चमकदार जोडी"),
    ("nl", "Nederlands", "Stralend Duo"),
    ("no", "Norsk", "Glitrende duo"),
    ("pa", "ਪੰਜਾਬੀ", "ਚਮਕਦੀ ਜੋੜੀ"),
    ("pl", "Polski", "Olśniewający duet"),
    ("pt", "Português", "Dupla Deslumbrante"),
    ("px", "English", "Dazzle Duo"),
    ("ro", "Română", "Duo Strălucitor"),
    ("ru", "Русский", "Блестящий дуэт"),
    ("sk", "Slovenčina", "Žiarivé duo"),
    ("sl", "Slovenščina", "Bleščeči duo"),
    ("sq", "Shqip", "Dyshja e Shkëlqyer"),
    ("sr", "Српски", "Блистави дуо"),
    ("sv", "Svenska", "Glittrande duo"),
    ("ta", "தமிழ்", "மின்னும் ஜோடி"),
    ("te", "తెలుగు", "మెరిసే జంట"),
    ("th", "ไทย", "คู่หูเจิดจรัส"),
    ("tr", "Türkçe", "Göz Kamaştıran İkili"),
    ("uk", "Українська", "Блискучий дует"),
    ("ur", "اردو", "چمکتی جوڑی"),
    ("vi", "Tiếng Việt", "Bộ Đôi Rực Rỡ"),
    ("zh", "中文", "闪耀二人组"),
]

CODES = [c for c, _, _ in LANGUAGES]
NAMES = [n for _, n, _ in LANGUAGES]
TITLES = [t for _, _, t in LANGUAGES]
