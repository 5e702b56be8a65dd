"""The shared table of window texts (tests/convert/window_texts.tsv), read
for the tests of the front ends written in Python: each row with the decimal
mark its section gives, its computation's name and texts, and the status and
text the window shows for them, and what the computation says of itself."""

import locale
from dataclasses import dataclass
from pathlib import Path

TABLE = Path(__file__).resolve().parent.parent / "convert" / "window_texts.tsv"


@dataclass
class Row:
    mark: str
    section: str  # "decimal mark ," or "locale de_DE.UTF-8"
    name: str
    texts: list[str]
    computed: str  # how the text computed ended
    kept: str  # what a unit field keeps of a cut text
    reason: str  # the error box's text, or why nothing was converted
    note: str  # "extrapolated", or empty
    status: str
    text: str

    def __str__(self):
        shown = "\t".join([self.name, *self.texts])
        return f"{self.section}: {shown[:60]!r}" + (f" ({len(shown)} characters)" if len(shown) > 60 else "")


def locale_decimal_mark(name):
    """The decimal point of a locale, compiled into the build tree (LOCPATH)."""
    previous = locale.setlocale(locale.LC_NUMERIC)
    try:
        locale.setlocale(locale.LC_NUMERIC, name)
        return locale.localeconv()["decimal_point"]
    finally:
        locale.setlocale(locale.LC_NUMERIC, previous)


def rows(path=TABLE):
    mark = section = None
    for line in path.read_text(encoding="utf-8").split("\n"):
        if line.startswith("# decimal mark "):
            mark, section = line[-1], line[2:]
        elif line.startswith("# locale "):
            section = line[2:]
            mark = locale_decimal_mark(line[len("# locale "):])
        if not line or line.startswith("#"):
            continue
        if mark is None:
            raise ValueError(f"a row before the first section: {line!r}")
        *computation, computed, kept, reason, note, status, text = line.split("\t")
        yield Row(mark, section, computation[0], computation[1:], computed, kept, reason, note, status, text)
