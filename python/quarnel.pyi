# Type hints for the quarnel module (quarnel.c), a binding over libquarnel.
from collections.abc import Iterable
from typing import Literal, NamedTuple, TypeAlias, overload


__version__: str

# The words a computation's status and its details are told in; typing only.
_Status: TypeAlias = Literal["ok", "error", "refused", "cut", "invalid"]
_Computed: TypeAlias = Literal["ok", "error", "refused", "invalid"]

class Error(Exception):
    """The error box's text: a text that is not a number, or arithmetic that faults."""

class Refused(ValueError):
    """A text the window converts nothing for: empty, a lone sign, or out of range."""

class CutWarning(UserWarning):
    """A unit-field text longer than the field takes, read as the field keeps it."""

class ExtrapolationWarning(UserWarning):
    """A design temperature outside the two points' temperatures: the design stress is extrapolated."""

class Details(NamedTuple):
    status: _Status
    result: str
    computed: _Computed
    kept: str
    reason: str
    note: Literal["", "extrapolated"]

def convert(field: str, text: str, /, *, decimal_mark: str = ".") -> str: ...
def interpolate(
    low_temp: str, low_stress: str, up_temp: str, up_stress: str, design_temp: str, /, *, decimal_mark: str = "."
) -> str: ...

# The calls that never raise for a text take any value, and tell one that
# is no str as the status "invalid". The overloads name their positional-only
# arguments in the older way, which stubtest of Debian 12 reads for them.
def convert_details(field: str, text: object, /, *, decimal_mark: str = ".") -> Details: ...
def interpolate_details(
    low_temp: object,
    low_stress: object,
    up_temp: object,
    up_stress: object,
    design_temp: object,
    /,
    *,
    decimal_mark: str = ".",
) -> Details: ...
@overload
def convert_many(
    __field: str, __texts: Iterable[object], *, decimal_mark: str = ".", details: Literal[False] = False
) -> list[tuple[_Status, str]]: ...
@overload
def convert_many(__field: str, __texts: Iterable[object], *, decimal_mark: str = ".", details: Literal[True]) -> list[Details]: ...
@overload
def convert_many(
    __field: str, __texts: Iterable[object], *, decimal_mark: str = ".", details: bool
) -> list[tuple[_Status, str]] | list[Details]: ...
@overload
def interpolate_many(
    __rows: Iterable[object], *, decimal_mark: str = ".", details: Literal[False] = False
) -> list[tuple[Literal["ok", "error", "invalid"], str]]: ...
@overload
def interpolate_many(__rows: Iterable[object], *, decimal_mark: str = ".", details: Literal[True]) -> list[Details]: ...
@overload
def interpolate_many(
    __rows: Iterable[object], *, decimal_mark: str = ".", details: bool
) -> list[tuple[Literal["ok", "error", "invalid"], str]] | list[Details]: ...
