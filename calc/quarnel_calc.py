"""QUARNELCONVERT and QUARNELINTERPOLATE for LibreOffice Calc: the window's
texts in a cell, from the Python module quarnel (over libquarnel).

A result is text, so that Calc never rounds it again; an error is the error
box's text in the cell. Every argument must be text: a number (or an empty
cell, which Calc passes as the number 0) has already lost the digits that
were typed, so it is refused with a message in the cell. Numbers are read and
written with the decimal mark of the office's locale, as Calc reads a number
typed into a cell.
"""

import uno
import unohelper
from com.sun.star.lang import Locale, XServiceInfo
from com.sun.star.util.NumberFormat import NUMBER

# Not imported by name: the module io.github... would be Python's own io.
XFunctions = uno.getClass("io.github.quarnel.calc.XFunctions")

try:
    import quarnel
except ImportError as error:
    # A method that cannot run would show a bare Err:504 in every cell.
    quarnel = None
    LOAD_ERROR = f"The Quarnel Python module could not be loaded: {error}"

IMPLEMENTATION_NAME = "io.github.quarnel.calc.Functions"
SERVICE_NAMES = ("com.sun.star.sheet.AddIn",)


class ArgumentRefused(Exception):
    """An argument that is not a text; its message goes into the cell."""


def text_of(value, name):
    """Calc passes an `any` as str (text), float (a number, a truth value or
    an empty cell), a tuple of tuples (a range) or None (left out)."""
    if isinstance(value, str):
        return value
    if value is None:
        raise ArgumentRefused(f"{name} is missing")
    if isinstance(value, float):
        raise ArgumentRefused(
            f"{name} is a number or an empty cell, whose typed digits are lost: "
            f'give it as text, for example "1.5", or TEXT(A1; "0.00")'
        )
    raise ArgumentRefused(f"{name} must be one text, not a range")


def decimal_mark_of(document, context):
    """The decimal mark Calc reads typed numbers with: 1.5 in the standard
    number format of the office's locale, "1.5" or "1,5"."""
    formatter = context.ServiceManager.createInstanceWithContext("com.sun.star.util.NumberFormatter", context)
    formatter.attachNumberFormatsSupplier(document)
    key = document.getNumberFormats().getStandardFormat(NUMBER, Locale())
    return formatter.convertNumberToString(key, 1.5)[1]


class Functions(unohelper.Base, XFunctions, XServiceInfo):
    def __init__(self, context):
        self.context = context
        # Finding the mark takes a formatter, which costs more than a
        # conversion: it is found once for each document that calls.
        self.document = None
        self.mark = "."

    def mark_for(self, document):
        if document != self.document:
            self.mark = decimal_mark_of(document, self.context)
            self.document = document
        return self.mark

    def convert(self, caller, field, text):
        return self.cell_text(caller, lambda mark: quarnel.convert_many(
            text_of(field, "field"), [text_of(text, "text")], decimal_mark=mark))

    def interpolate(self, caller, lowtemp, lowstress, uptemp, upstress, designtemp):
        names = ("lowtemp", "lowstress", "uptemp", "upstress", "designtemp")
        values = (lowtemp, lowstress, uptemp, upstress, designtemp)
        return self.cell_text(caller, lambda mark: quarnel.interpolate_many(
            [[text_of(value, name) for value, name in zip(values, names)]], decimal_mark=mark))

    def cell_text(self, caller, compute):
        """What the window shows, as the cell's text: the result, the error
        box's text, or nothing where the window converts nothing. A method
        that raised would show only #VALUE!, so none does."""
        if quarnel is None:
            return LOAD_ERROR
        try:
            _status, text = compute(self.mark_for(caller))[0]
            return text
        except (ArgumentRefused, ValueError) as refused:
            return str(refused)

    # XServiceInfo
    def getImplementationName(self):
        return IMPLEMENTATION_NAME

    def supportsService(self, name):
        return name in SERVICE_NAMES

    def getSupportedServiceNames(self):
        return SERVICE_NAMES


g_ImplementationHelper = unohelper.ImplementationHelper()
g_ImplementationHelper.addImplementation(Functions, IMPLEMENTATION_NAME, SERVICE_NAMES)
