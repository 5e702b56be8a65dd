"""QUARNELCONVERT and QUARNELINTERPOLATE for LibreOffice Calc, with their
companions QUARNELCONVERTSTATUS and QUARNELINTERPOLATESTATUS: the window's
texts in a cell, from the Python module quarnel (over libquarnel).

A cell holds a result only when it belongs to the texts given: the result is
text, so that Calc never rounds it again. Anything else is an error value,
which ISERROR, IFERROR and conditional formatting find:
  #N/A     refused: the window converts nothing (an empty text, a lone sign,
           a value out of range);
  #VALUE!  error: the error box's text; or cut: a unit-field text longer
           than the field takes, whose result would belong to the kept text;
  Err:502  invalid: the call cannot be read (an unknown field, a number or a
           range where a text belongs, a decimal mark that cannot be one).
The companion, given the same arguments, says which and why, as
quarnel-convert's detail columns do: "ok", "ok; note: extrapolated",
"cut; kept: -17.7777; computed: ok", "refused; reason: bar: '' holds no
number; nothing is converted", "error; reason: 'abc' is not a valid floating
point value.".

Every argument but the decimal mark must be text: a number has already lost
the digits that were typed. Calc passes an empty cell as the number 0, so 0
is read as an empty field. Without a decimal mark argument, numbers are read
and written with the mark of the office's locale, as Calc reads a number
typed into a cell, read again at every call, so that a change of locale
takes effect at the next recalculation; a locale whose mark cannot be one
(the Arabic U+066B) gives ".", as the window does.
"""

from types import SimpleNamespace

import uno
import unohelper
from com.sun.star.lang import IllegalArgumentException, Locale, XServiceInfo
from com.sun.star.uno import RuntimeException
from com.sun.star.util.NumberFormat import NUMBER

# Not imported by name: the module io.github... would be Python's own io.
XFunctions = uno.getClass("io.github.quarnel.calc.XFunctions")

try:
    import quarnel
except ImportError as error:
    quarnel = None
    LOAD_ERROR = f"the Quarnel Python module could not be loaded: {error}"

IMPLEMENTATION_NAME = "io.github.quarnel.calc.Functions"
SERVICE_NAMES = ("com.sun.star.sheet.AddIn",)
INTERPOLATION_NAMES = ("lowtemp", "lowstress", "uptemp", "upstress", "designtemp")


def unread(reason):
    """What a call that cannot be read says of itself, in quarnel.Details'
    form."""
    return SimpleNamespace(status="invalid", result="", computed="invalid", kept="", reason=reason, note="")


class Unreadable(Exception):
    """A call that cannot be read; its message is the reason."""


def text_of(cell, name):
    """The text of a Cell argument (XFunctions.idl): Calc passes one value as
    a table of one row of one value, a str for a text, a float for a number
    or a truth value, and 0.0 for an empty cell."""
    if len(cell) != 1 or len(cell[0]) != 1:
        raise Unreadable(f"{name} must be one cell or one text, not a range")
    value = cell[0][0]
    if isinstance(value, str):
        return value
    if value == 0:
        return ""
    raise Unreadable(f"{name} is a number, whose typed digits are lost: give it as text, "
                     f'for example "1.5", or from a cell formatted as text')


def given_mark(value):
    """The decimal mark argument: None when it is left out."""
    if value is None or (isinstance(value, str) and len(value) == 1):
        return value
    raise Unreadable('decimalmark must be one character, for example "." or ","')


class OfficeMark:
    """The decimal mark of the office's locale, read at each call: 1.5 in the
    standard number format of the office's locale, which follows a change of
    locale at once."""

    def __init__(self, context):
        manager = context.ServiceManager
        formats = manager.createInstanceWithContext("com.sun.star.util.NumberFormatsSupplier", context)
        self.formatter = manager.createInstanceWithContext("com.sun.star.util.NumberFormatter", context)
        self.formatter.attachNumberFormatsSupplier(formats)
        # The format, not what it gives: the locale's standard number format.
        self.standard = formats.getNumberFormats().getStandardFormat(NUMBER, Locale())
        self.usable = {}  # what the library says of each mark, which never changes

    def __call__(self):
        mark = self.formatter.convertNumberToString(self.standard, 1.5)[1:-1]
        if mark not in self.usable:
            self.usable[mark] = usable_mark(mark)
        return mark if self.usable[mark] else "."


def usable_mark(mark):
    """Whether the library takes `mark` as a decimal mark."""
    try:
        quarnel.convert_details("bar", "1", decimal_mark=mark)
    except ValueError:
        return False
    return True


def status_text(details):
    """The companion's text: the status word, then the details that apply."""
    parts = [details.status]
    if details.status == "cut":
        parts += [f"kept: {details.kept}", f"computed: {details.computed}"]
    if details.reason:
        parts.append(f"reason: {details.reason}")
    if details.note:
        parts.append(f"note: {details.note}")
    return "; ".join(parts)


def cell_value(details):
    """The result cell: the result of the texts given, or an error value."""
    if details.status == "ok":
        return details.result
    if details.status == "refused":
        return None  # #N/A
    if details.status == "invalid":
        raise IllegalArgumentException(details.reason, None, 0)  # Err:502
    raise RuntimeException(details.reason, None)  # #VALUE!


class Functions(unohelper.Base, XFunctions, XServiceInfo):
    def __init__(self, context):
        self.context = context
        self.office_mark = None  # made at the first call, not when Calc lists the functions

    def details(self, compute, cells, names, decimalmark):
        """What the library says of the texts in `cells`, computed by
        `compute` with the decimal mark."""
        if quarnel is None:
            return unread(LOAD_ERROR)
        try:
            mark = given_mark(decimalmark)
            if mark is None:
                if self.office_mark is None:
                    self.office_mark = OfficeMark(self.context)
                mark = self.office_mark()
            return compute(*(text_of(cell, name) for cell, name in zip(cells, names)), decimal_mark=mark)
        except (Unreadable, ValueError) as unreadable:
            return unread(str(unreadable))

    def convert_details(self, field, text, decimalmark):
        return self.details(quarnel.convert_details, (field, text), ("field", "text"), decimalmark)

    def interpolate_details(self, texts, decimalmark):
        return self.details(quarnel.interpolate_details, texts, INTERPOLATION_NAMES, decimalmark)

    def convert(self, field, text, decimalmark):
        return cell_value(self.convert_details(field, text, decimalmark))

    def convertstatus(self, field, text, decimalmark):
        return status_text(self.convert_details(field, text, decimalmark))

    def interpolate(self, lowtemp, lowstress, uptemp, upstress, designtemp, decimalmark):
        return cell_value(self.interpolate_details((lowtemp, lowstress, uptemp, upstress, designtemp), decimalmark))

    def interpolatestatus(self, lowtemp, lowstress, uptemp, upstress, designtemp, decimalmark):
        return status_text(self.interpolate_details((lowtemp, lowstress, uptemp, upstress, designtemp), decimalmark))

    # XServiceInfo
    def getImplementationName(self):
        return IMPLEMENTATION_NAME

    def supportsService(self, name):
        return name in SERVICE_NAMES

    def getSupportedServiceNames(self):
        return SERVICE_NAMES


g_ImplementationHelper = unohelper.ImplementationHelper()
g_ImplementationHelper.addImplementation(Functions, IMPLEMENTATION_NAME, SERVICE_NAMES)
