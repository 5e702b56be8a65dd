"""The Calc extension in a headless LibreOffice Calc: the built quarnel.oxt is
unpacked where -env:BUNDLED_EXTENSIONS points, as Debian's package lays it out
for all users (and added to one user's profile by unopkg); a spreadsheet of formulas is recalculated on load in a scratch
profile and saved as CSV, and every cell is compared with the shared table of
window texts byte for byte. Rows read with "." run in an office whose locale
is en-US, rows read with "," in one whose locale is de-DE. Arguments that are
not texts get a message in the cell.

Usage: test_calc.py OXT PYTHON_MODULE_DIR SOFFICE
scripts/test-package-install uses recalculate() on the installed extension.
"""

import csv
import os
import subprocess
import sys
import tempfile
import unittest
import zipfile
from pathlib import Path
from xml.sax.saxutils import escape, quoteattr

sys.path.insert(0, str(Path(__file__).resolve().parent.parent / "python"))
import window_texts  # noqa: E402

OFFICE_LOCALES = {".": "en-US", ",": "de-DE"}
# In a saved document Calc names an add-in's function by its implementation
# and method; the display names QUARNELCONVERT and QUARNELINTERPOLATE are
# what a person types.
FUNCTIONS = {"convert": "IO.GITHUB.QUARNEL.CALC.FUNCTIONS.CONVERT",
             "interpolate": "IO.GITHUB.QUARNEL.CALC.FUNCTIONS.INTERPOLATE"}
# A text longer than this goes into a cell of its own, which the formula names.
LONGEST_LITERAL = 200
COLUMNS = "BCDEF"


def text_cell(text):
    return f'<table:table-cell office:value-type="string"><text:p>{escape(text)}</text:p></table:table-cell>'


def formula_row(row_number, function, arguments):
    """A row: the formula in column A, and in columns B to F the texts too
    long for a literal. Each argument is a text or an already written
    formula argument (a number, a cell, a range)."""
    cells, parts = [], []
    for column, argument in zip(COLUMNS, arguments):
        if isinstance(argument, str) and len(argument) > LONGEST_LITERAL:
            cells.append(text_cell(argument))
            parts.append(f"[.{column}{row_number}]")
        else:
            cells.append("<table:table-cell/>")
            parts.append('"' + argument.replace('"', '""') + '"' if isinstance(argument, str) else argument.formula)
    formula = f"of:={FUNCTIONS[function]}({';'.join(parts)})"
    return f"<table:table-row><table:table-cell table:formula={quoteattr(formula)}/>{''.join(cells)}</table:table-row>"


class Written:
    """An argument written into the formula as it stands: 1.5, [.Z1], [.Z1:.Z2]."""

    def __init__(self, formula):
        self.formula = formula


def spreadsheet(calls):
    """A flat ODF spreadsheet with one formula row for each (function,
    arguments); no results are cached, so every formula is computed on load."""
    rows = "\n".join(formula_row(number, function, arguments)
                     for number, (function, arguments) in enumerate(calls, start=1))
    return f"""<?xml version="1.0" encoding="UTF-8"?>
<office:document xmlns:office="urn:oasis:names:tc:opendocument:xmlns:office:1.0"
 xmlns:table="urn:oasis:names:tc:opendocument:xmlns:table:1.0"
 xmlns:text="urn:oasis:names:tc:opendocument:xmlns:text:1.0"
 xmlns:of="urn:oasis:names:tc:opendocument:xmlns:of:1.2"
 office:version="1.3" office:mimetype="application/vnd.oasis.opendocument.spreadsheet">
<office:body><office:spreadsheet><table:table table:name="Sheet1">
{rows}
</table:table></office:spreadsheet></office:body></office:document>
"""


def seed_profile(profile, office_locale):
    """A scratch profile that recalculates every file on load, in the locale given."""
    (profile / "user").mkdir(parents=True)
    items = [
        ("/org.openoffice.Office.Calc/Formula/Load", "ODFRecalcMode", "0"),
        ("/org.openoffice.Setup/L10N", "ooSetupSystemLocale", office_locale),
    ]
    (profile / "user" / "registrymodifications.xcu").write_text(
        '<?xml version="1.0" encoding="UTF-8"?>\n<oor:items xmlns:oor="http://openoffice.org/2001/registry" '
        'xmlns:xs="http://www.w3.org/2001/XMLSchema" xmlns:xsi="http://www.w3.org/2001/XMLSchema-instance">\n'
        + "".join(f'<item oor:path="{path}"><prop oor:name="{name}" oor:op="fuse"><value>{value}</value></prop></item>\n'
                  for path, name, value in items)
        + "</oor:items>\n")


def recalculate(calls, office_locale, scratch, bundled=None, soffice="soffice", module_dir=None, profile=None):
    """Each call's cell text, as a headless Calc computes it. `bundled` is the
    folder holding the unpacked extension, None the installed office's own;
    `module_dir` holds the Python module, None the installed one; `profile`
    is a seeded profile to use, None a new one."""
    work = Path(tempfile.mkdtemp(dir=scratch))
    if profile is None:
        profile = work / "profile"
        seed_profile(profile, office_locale)
    (work / "table.fods").write_text(spreadsheet(calls), encoding="utf-8")
    command = [soffice, f"-env:UserInstallation=file://{profile}"]
    if bundled:
        command.append(f"-env:BUNDLED_EXTENSIONS=file://{bundled}")
    # Comma-separated, quoted with ", in UTF-8.
    command += ["--headless", "--convert-to", "csv:Text - txt - csv (StarCalc):44,34,76", "--outdir", str(work),
                str(work / "table.fods")]
    environment = dict(os.environ, HOME=str(work), PYTHONDONTWRITEBYTECODE="1")
    if module_dir:
        environment["PYTHONPATH"] = module_dir
    ran = subprocess.run(command, env=environment, capture_output=True, text=True, timeout=300)
    output = work / "table.csv"
    if ran.returncode != 0 or not output.exists():
        raise AssertionError(f"soffice failed ({ran.returncode}): {ran.stdout}{ran.stderr}")
    with output.open(encoding="utf-8", newline="") as table:
        return [cells[0] if cells else "" for cells in csv.reader(table)]


def add_for_one_user(oxt, profile, soffice):
    """Adds the extension to one user's profile with unopkg, which refuses to
    run as root for one user: as root it runs as nobody."""
    unopkg = Path(soffice).resolve().parent / "unopkg"
    home = profile.parent
    as_user = ["setpriv", "--reuid=nobody", "--regid=nogroup", "--clear-groups"] if os.geteuid() == 0 else []
    for folder in (home, *profile.rglob("*")):
        folder.chmod(0o777 if folder.is_dir() else 0o666)
    ran = subprocess.run([*as_user, "env", f"HOME={home}", unopkg, "add", "--suppress-license",
                          f"-env:UserInstallation=file://{profile}", oxt],
                         capture_output=True, text=True, timeout=300)
    if ran.returncode != 0:
        raise AssertionError(f"unopkg add failed ({ran.returncode}): {ran.stdout}{ran.stderr}")


class CalcTest(unittest.TestCase):
    oxt = module_dir = soffice = None  # from the command line

    @classmethod
    def setUpClass(cls):
        cls.scratch = tempfile.TemporaryDirectory()
        cls.extensions = Path(cls.scratch.name) / "extensions"
        with zipfile.ZipFile(cls.oxt) as oxt:
            oxt.extractall(cls.extensions / "quarnel")

    def recalculate(self, calls, office_locale):
        return recalculate(calls, office_locale, self.scratch.name, self.extensions, self.soffice, self.module_dir)

    @classmethod
    def tearDownClass(cls):
        cls.scratch.cleanup()

    def test_the_cells_give_the_table(self):
        rows = list(window_texts.rows())
        for mark, office_locale in OFFICE_LOCALES.items():
            ours = [row for row in rows if row.mark == mark]
            calls = [("interpolate" if row.name == "interpolate" else "convert",
                      row.texts if row.name == "interpolate" else [row.name, *row.texts]) for row in ours]
            cells = self.recalculate(calls, office_locale)
            self.assertEqual(len(cells), len(ours))
            for row, cell in zip(ours, cells):
                with self.subTest(row=str(row), office=office_locale):
                    self.assertEqual(cell, row.text)
        self.assertEqual(sum(len([r for r in rows if r.mark == m]) for m in OFFICE_LOCALES), len(rows),
                         "every row's decimal mark has an office locale")

    def test_unopkg_adds_the_oxt_for_one_user(self):
        Path(self.scratch.name).chmod(0o755)  # for unopkg's user to reach its home below
        home = Path(tempfile.mkdtemp(dir=self.scratch.name))
        home.chmod(0o777)
        seed_profile(home / "profile", "en-US")
        add_for_one_user(Path(self.oxt).resolve(), home / "profile", self.soffice)
        cells = recalculate([("convert", ["bar", "1"])], "en-US", self.scratch.name, soffice=self.soffice,
                            module_dir=self.module_dir, profile=home / "profile")
        self.assertEqual(cells, ["14.5038"])

    def test_an_argument_that_is_not_a_text_gets_a_message(self):
        number = ('text is a number or an empty cell, whose typed digits are lost: give it as text, '
                  'for example "1.5", or TEXT(A1; "0.00")')
        cases = [
            (("convert", ["bar", Written("1.5")]), number),
            (("convert", ["bar", Written("[.Z1]")]), number),  # an empty cell
            (("convert", [Written("[.Z1:.Z2]"), "1"]), "field must be one text, not a range"),
            (("convert", ["bar"]), "text is missing"),
            (("interpolate", ["20", "100", "100", "137.9"]), "designtemp is missing"),
            (("convert", ["kpa", "1"]), "unknown field 'kpa': the fields are bar, psi, cel, far, nmm, ksi, or the "
                                        "window's names Bar, Psi, CelBox, FarBox, NewtonBox, KsiBox, in any letter case"),
            (("convert", ["bar", "1,5"]), "'1,5' is not a valid floating point value."),
            (("convert", ["bar", Written('TEXT(1;"0")')]), "14.5038"),
        ]
        cells = self.recalculate([call for call, _ in cases], "en-US")
        for (call, expected), cell in zip(cases, cells):
            with self.subTest(call=call):
                self.assertEqual(cell, expected)


if __name__ == "__main__":
    CalcTest.oxt, CalcTest.module_dir, CalcTest.soffice = sys.argv[1:4]
    unittest.main(argv=sys.argv[:1])
