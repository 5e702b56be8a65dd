# Type hints for the quarnel module (quarnel.c), a binding over libquarnel.
from collections.abc import Iterable, Sequence
from typing import Literal

__version__: str

Status = Literal["ok", "error", "refused", "cut"]

class Error(Exception):
    """The error box's text: a text that is not a number, or arithmetic that faults."""

class Refused(ValueError):
    """A text the window converts nothing for: empty, a lone sign, or out of range."""

class CutWarning(UserWarning):
    """A unit-field text longer than the field takes, read as the field keeps it."""

def convert(field: str, text: str, /, *, decimal_mark: str = ".") -> str: ...
def interpolate(
    low_temp: str, low_stress: str, up_temp: str, up_stress: str, design_temp: str, /, *, decimal_mark: str = "."
) -> str: ...
def convert_many(field: str, texts: Iterable[str], /, *, decimal_mark: str = ".") -> list[tuple[Status, str]]: ...
def interpolate_many(
    rows: Iterable[Sequence[str]], /, *, decimal_mark: str = "."
) -> list[tuple[Literal["ok", "error"], str]]: ...
