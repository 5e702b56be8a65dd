"""The Calc extension in a headless LibreOffice Calc: the built quarnel.oxt is
unpacked where -env:BUNDLED_EXTENSIONS points, as Debian's package lays it out
for all users (and added to one user's profile by unopkg).

Most tests write a spreadsheet of formulas, which a headless Calc recalculates
on load in a scratch profile and saves as CSV: every row of the shared table
of window texts gives, through QUARNELCONVERT or QUARNELINTERPOLATE, its
result or an error value that ISERROR finds, and through the companion
QUARNELCONVERTSTATUS or QUARNELINTERPOLATESTATUS its status and details; in an
office whose locale's decimal mark is the row's without a decimal mark
argument, in the other with one. A table of cases that only a spreadsheet has
follows (empty cells, numbers, ranges, decimal marks). The tests that change
the office's locale, read the Function Wizard's descriptions and save an
.xlsx file drive one running office through its UNO bridge.

Usage: test_calc.py OXT PYTHON_MODULE_DIR SOFFICE
scripts/test-package-install uses recalculate() on the installed extension.
"""

import csv
import os
import re
import subprocess
import sys
import tempfile
import time
import unittest
import zipfile
from pathlib import Path
from xml.sax.saxutils import escape, quoteattr

sys.path.insert(0, str(Path(__file__).resolve().parent.parent / "python"))
import window_texts  # noqa: E402

OFFICE_LOCALES = {".": "en-US", ",": "de-DE"}
# In a saved document Calc names an add-in's function by its implementation
# and method; the display names QUARNELCONVERT and the others are what a
# person types.
FUNCTIONS = {name: f"IO.GITHUB.QUARNEL.CALC.FUNCTIONS.{name.upper()}"
             for name in ("convert", "convertstatus", "interpolate", "interpolatestatus")}
# A text longer than this goes into a cell of its own, which the formula names.
LONGEST_LITERAL = 200
# The error values, by the status of what the result function was given.
ERROR_VALUES = {"refused": "#N/A", "error": "#VALUE!", "cut": "#VALUE!", "invalid": "Err:502"}
# The window's texts in an office whose locale's decimal mark is U+066B,
# which cannot be a mark: "." is.
ARABIC_OFFICE = "ar-EG"


class Written:
    """An argument or a formula written as it stands: 1.5, [.Z1], [.Z1:.Z2]."""

    def __init__(self, formula):
        self.formula = formula


def column_name(index):
    return chr(ord("A") + index)


def text_cell(text):
    return f'<table:table-cell office:value-type="string"><text:p>{escape(text)}</text:p></table:table-cell>'


def formula_row(row_number, calls):
    """A row: in columns A, B, ... one formula for each call, (function,
    arguments) or a Written formula, in which {row} is the row's number; after
    them the texts too long for a literal. Each argument is a text or a
    Written one."""
    long_texts = []

    def argument(value):
        if not isinstance(value, str):
            return value.formula
        if len(value) <= LONGEST_LITERAL:
            return '"' + value.replace('"', '""') + '"'
        if value not in long_texts:
            long_texts.append(value)
        return f"[.{column_name(len(calls) + long_texts.index(value))}{row_number}]"

    formulas = []
    for call in calls:
        if isinstance(call, Written):
            formulas.append(call.formula.format(row=row_number))
        else:
            function, arguments = call
            formulas.append(f"{FUNCTIONS[function]}({';'.join(argument(value) for value in arguments)})")
    cells = "".join(f"<table:table-cell table:formula={quoteattr('of:=' + formula)}/>" for formula in formulas)
    return f"<table:table-row>{cells}{''.join(text_cell(text) for text in long_texts)}</table:table-row>"


def spreadsheet_of_rows(rows):
    """A flat ODF spreadsheet with one row for each list of calls; no results
    are cached, so every formula is computed on load."""
    table = "\n".join(formula_row(number, calls) for number, calls in enumerate(rows, start=1))
    return f"""<?xml version="1.0" encoding="UTF-8"?>
<office:document xmlns:office="urn:oasis:names:tc:opendocument:xmlns:office:1.0"
 xmlns:table="urn:oasis:names:tc:opendocument:xmlns:table:1.0"
 xmlns:text="urn:oasis:names:tc:opendocument:xmlns:text:1.0"
 xmlns:of="urn:oasis:names:tc:opendocument:xmlns:of:1.2"
 office:version="1.3" office:mimetype="application/vnd.oasis.opendocument.spreadsheet">
<office:body><office:spreadsheet><table:table table:name="Sheet1">
{table}
</table:table></office:spreadsheet></office:body></office:document>
"""


def spreadsheet(calls):
    """A spreadsheet with one formula row for each (function, arguments)."""
    return spreadsheet_of_rows([[call] for call in calls])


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


def office_environment(home, module_dir):
    environment = dict(os.environ, HOME=str(home), PYTHONDONTWRITEBYTECODE="1")
    if module_dir:
        environment["PYTHONPATH"] = module_dir
    return environment


def recalculate_rows(rows, office_locale, scratch, bundled=None, soffice="soffice", module_dir=None, profile=None):
    """The texts of each row's cells, as a headless Calc computes them.
    `bundled` is the folder holding the unpacked extension, None the
    installed office's own; `module_dir` holds the Python module, None the
    installed one; `profile` is a seeded profile to use, None a new one."""
    work = Path(tempfile.mkdtemp(dir=scratch))
    if profile is None:
        profile = work / "profile"
        seed_profile(profile, office_locale)
    (work / "table.fods").write_text(spreadsheet_of_rows(rows), encoding="utf-8")
    command = [soffice, f"-env:UserInstallation=file://{profile}"]
    if bundled:
        command.append(f"-env:BUNDLED_EXTENSIONS=file://{bundled}")
    # Comma-separated, quoted with ", in UTF-8.
    command += ["--headless", "--convert-to", "csv:Text - txt - csv (StarCalc):44,34,76", "--outdir", str(work),
                str(work / "table.fods")]
    ran = subprocess.run(command, env=office_environment(work, module_dir), capture_output=True, text=True,
                         timeout=300)
    output = work / "table.csv"
    if ran.returncode != 0 or not output.exists():
        raise AssertionError(f"soffice failed ({ran.returncode}): {ran.stdout}{ran.stderr}")
    with output.open(encoding="utf-8", newline="") as table:
        return list(csv.reader(table))


def recalculate(calls, office_locale, scratch, **options):
    """Each (function, arguments) call's cell text, as a headless Calc
    computes it; the options are recalculate_rows()'s."""
    return [cells[0] if cells else "" for cells in recalculate_rows([[call] for call in calls], office_locale,
                                                                    scratch, **options)]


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


def status_text(row):
    """The companion's text for a row of the shared table: its status word,
    then the details that apply, as quarnel-convert's columns give them."""
    parts = [row.status]
    if row.status == "cut":
        parts += [f"kept: {row.kept}", f"computed: {row.computed}"]
    parts += [f"{name}: {value}" for name, value in (("reason", row.reason), ("note", row.note)) if value]
    return "; ".join(parts)


def table_calls(row, mark_argument):
    """The result and companion calls of a shared table's row."""
    if row.name == "interpolate":
        function, arguments = "interpolate", list(row.texts)
    else:
        function, arguments = "convert", [row.name, *row.texts]
    if mark_argument:
        arguments.append(row.mark)
    return [(function, arguments), Written("IF(ISERROR([.A{row}]);1;0)"), (function + "status", arguments)]


class CalcTest(unittest.TestCase):
    oxt = module_dir = soffice = None  # from the command line

    @classmethod
    def setUpClass(cls):
        cls.scratch = tempfile.TemporaryDirectory()
        cls.extensions = Path(cls.scratch.name) / "extensions"
        with zipfile.ZipFile(cls.oxt) as oxt:
            oxt.extractall(cls.extensions / "quarnel")

    @classmethod
    def tearDownClass(cls):
        cls.scratch.cleanup()

    def recalculate_rows(self, rows, office_locale):
        return recalculate_rows(rows, office_locale, self.scratch.name, self.extensions, self.soffice,
                                self.module_dir)

    def test_the_cells_give_the_table(self):
        rows = list(window_texts.rows())
        for office_mark, office_locale in OFFICE_LOCALES.items():
            # Each row in each office: with the office's mark, and with a
            # decimal mark argument where the row's is another.
            cells = self.recalculate_rows([table_calls(row, row.mark != office_mark) for row in rows],
                                          office_locale)
            self.assertEqual(len(cells), len(rows))
            for row, (result, is_error, status, *_) in zip(rows, cells):
                with self.subTest(row=str(row), office=office_locale):
                    if row.status == "ok":
                        self.assertEqual((result, is_error), (row.text, "0"))
                    else:
                        self.assertEqual((result, is_error), (ERROR_VALUES[row.status], "1"))
                    self.assertEqual(status, status_text(row))
        self.assertEqual({row.mark for row in rows}, set(OFFICE_LOCALES), "every row's decimal mark has an office")

    def test_what_only_a_spreadsheet_gives(self):
        number = ('invalid; reason: text is a number, whose typed digits are lost: give it as text, for example '
                  '"1.5", or from a cell formatted as text')
        empty = "refused; reason: bar: '' holds no number; nothing is converted"
        bad_mark = 'invalid; reason: decimalmark must be one character, for example "." or ","'
        # (office locale, arguments of QUARNELCONVERT, its cell, its companion's)
        cases = [
            ("en-US", ["bar", Written("[.Z1]")], "#N/A", empty),  # an empty cell is an empty field
            ("en-US", ["bar", Written('""')], "#N/A", empty),
            ("en-US", ["bar", Written("1.5")], "Err:502", number),
            ("en-US", ["bar", Written('VALUE("1.5")')], "Err:502", number),
            ("en-US", ["bar", Written("TRUE()")], "Err:502", number),
            ("en-US", ["bar", Written('TEXT(1;"0")')], "14.5038", "ok"),
            ("en-US", [Written("[.Z1:.Z2]"), "1"], "Err:502",
             "invalid; reason: field must be one cell or one text, not a range"),
            ("en-US", ["kpa", "1"], "Err:502",
             "invalid; reason: unknown field 'kpa': the fields are bar, psi, cel, far, nmm, ksi, or the window's "
             "names Bar, Psi, CelBox, FarBox, NewtonBox, KsiBox, in any letter case"),
            # the decimal mark argument, and those that cannot be one
            ("en-US", ["cel", "1,5", ","], "34,7", "ok"),
            ("de-DE", ["cel", "1.5", "."], "34.7", "ok"),
            ("de-DE", ["cel", "1.5"], "#VALUE!", "error; reason: '1.5' is not a valid floating point value."),
            ("en-US", ["bar", "1", "1"], "Err:502",
             "invalid; reason: invalid decimal mark '1': one printable ASCII character is needed, other than a "
             "digit, +, -, E, e and the space"),
            ("en-US", ["bar", "1", "٫"], "Err:502",
             "invalid; reason: invalid decimal mark '٫': one printable ASCII character is needed"),
            ("en-US", ["bar", "1", ".."], "Err:502", bad_mark),
            ("en-US", ["bar", "1", ""], "Err:502", bad_mark),
            ("en-US", ["bar", "1", Written("[.Z1]")], "Err:502", bad_mark),
            # an office whose decimal mark cannot be one reads and writes "."
            (ARABIC_OFFICE, ["cel", "1.5"], "34.7", "ok"),
            (ARABIC_OFFICE, ["cel", "-17.777778"], "#VALUE!", "cut; kept: -17.7777; computed: ok"),
            (ARABIC_OFFICE, ["cel", "1,5", ","], "34,7", "ok"),
        ]
        by_office = {}
        for case in cases:
            by_office.setdefault(case[0], []).append(case)
        for office_locale, office_cases in by_office.items():
            cells = self.recalculate_rows([[("convert", arguments), ("convertstatus", arguments)]
                                           for _, arguments, _, _ in office_cases], office_locale)
            self.assertEqual(len(cells), len(office_cases))
            for (_, arguments, value, status), row in zip(office_cases, cells):
                with self.subTest(office=office_locale, arguments=arguments):
                    self.assertEqual(row, [value, status])

    def test_the_error_values_are_found_by_formulas(self):
        convert, interpolate = FUNCTIONS["convert"], FUNCTIONS["interpolate"]
        # (a formula, what it gives)
        cases = [
            (f'IFERROR({convert}("bar";"abc");"caught")', "caught"),
            (f'IFERROR({convert}("bar";"1");"caught")', "14.5038"),
            (f'ISNA({convert}("bar";"1000000"))', "TRUE"),
            (f'ISERROR({interpolate}("20";"100";"100";"137.9";[.Z1]))', "TRUE"),
            # an empty design temperature is the error box's, as in the window
            (f'{FUNCTIONS["interpolatestatus"]}("20";"100";"100";"137.9";[.Z1])',
             "error; reason: '' is not a valid floating point value."),
        ]
        # (a result formula, the error number Calc's ERRORTYPE gives for it)
        error_numbers = [
            (f'{convert}("bar";"1000000")', "32767"),  # #N/A
            (f'{convert}("bar";"123456.789")', "519"),  # #VALUE!
            (f'{convert}("kpa";"1")', "502"),  # invalid argument
            # a missing argument is Calc's own error: every text is required
            (f'{convert}("bar")', "504"),
            (f'{interpolate}("20";"100";"100";"137.9")', "504"),
        ]
        cells = self.recalculate_rows([[Written(formula)] for formula, _ in cases]
                                      + [[Written(formula), Written("ORG.OPENOFFICE.ERRORTYPE([.A{row}])")]
                                         for formula, _ in error_numbers], "en-US")
        self.assertEqual([row[0] for row in cells[:len(cases)]], [expected for _, expected in cases])
        self.assertEqual([row[1] for row in cells[len(cases):]], [expected for _, expected in error_numbers])

    def test_unopkg_adds_the_oxt_for_one_user(self):
        Path(self.scratch.name).chmod(0o755)  # for unopkg's user to reach its home below
        home = Path(tempfile.mkdtemp(dir=self.scratch.name))
        home.chmod(0o777)
        seed_profile(home / "profile", "en-US")
        add_for_one_user(Path(self.oxt).resolve(), home / "profile", self.soffice)
        cells = recalculate([("convert", ["bar", "1"])], "en-US", self.scratch.name, soffice=self.soffice,
                            module_dir=self.module_dir, profile=home / "profile")
        self.assertEqual(cells, ["14.5038"])


class RunningOffice:
    """One headless office with the extension, driven through its UNO bridge."""

    def __init__(self, scratch, extensions, soffice, module_dir, office_locale):
        import uno
        from com.sun.star.connection import NoConnectException

        work = Path(tempfile.mkdtemp(dir=scratch))
        seed_profile(work / "profile", office_locale)
        pipe = f"quarnel_calc_test_{os.getpid()}"
        self.process = subprocess.Popen(
            [soffice, f"-env:UserInstallation=file://{work / 'profile'}",
             f"-env:BUNDLED_EXTENSIONS=file://{extensions}", "--headless", "--norestore",
             f"--accept=pipe,name={pipe};urp;"],
            env=office_environment(work, module_dir), stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        local = uno.getComponentContext()
        resolver = local.ServiceManager.createInstanceWithContext("com.sun.star.bridge.UnoUrlResolver", local)
        deadline = time.monotonic() + 300  # a start on a loaded machine
        while True:
            try:
                self.context = resolver.resolve(f"uno:pipe,name={pipe};urp;StarOffice.ComponentContext")
                break
            except NoConnectException:
                if self.process.poll() is not None or time.monotonic() > deadline:
                    raise
                time.sleep(0.2)
        self.desktop = self.service("com.sun.star.frame.Desktop")
        self.work = work

    def service(self, name, *arguments):
        manager = self.context.ServiceManager
        if arguments:
            return manager.createInstanceWithArgumentsAndContext(name, arguments, self.context)
        return manager.createInstanceWithContext(name, self.context)

    def load(self, url):
        from com.sun.star.beans import PropertyValue

        return self.desktop.loadComponentFromURL(url, "_blank", 0, (PropertyValue("Hidden", 0, True, 0),))

    def set_locale(self, office_locale):
        """Changes the office's locale (Tools > Options > Language Settings)."""
        from com.sun.star.beans import PropertyValue

        settings = self.service("com.sun.star.configuration.ConfigurationProvider").createInstanceWithArguments(
            "com.sun.star.configuration.ConfigurationUpdateAccess",
            (PropertyValue("nodepath", 0, "/org.openoffice.Setup/L10N", 0),))
        settings.replaceByName("ooSetupSystemLocale", office_locale)
        settings.commitChanges()

    def close(self):
        try:
            self.desktop.terminate()
        except Exception:  # the bridge goes with the office
            pass
        self.process.wait(timeout=120)


class RunningOfficeTest(unittest.TestCase):
    oxt = module_dir = soffice = None  # from the command line

    @classmethod
    def setUpClass(cls):
        cls.scratch = tempfile.TemporaryDirectory()
        extensions = Path(cls.scratch.name) / "extensions"
        with zipfile.ZipFile(cls.oxt) as oxt:
            oxt.extractall(extensions / "quarnel")
        cls.office = RunningOffice(cls.scratch.name, extensions, cls.soffice, cls.module_dir, "en-US")

    @classmethod
    def tearDownClass(cls):
        cls.office.close()
        cls.scratch.cleanup()

    def new_sheet(self):
        document = self.office.load("private:factory/scalc")
        self.addCleanup(document.close, True)
        return document, document.Sheets.getByIndex(0)

    def test_a_change_of_locale_takes_effect_at_the_next_recalculation(self):
        document, sheet = self.new_sheet()
        cell = sheet.getCellByPosition(0, 0)
        cell.setFormula('=QUARNELCONVERT("cel";"1,5")')
        status = sheet.getCellByPosition(1, 0)
        status.setFormula('=QUARNELCONVERTSTATUS("cel";"1,5")')
        self.addCleanup(self.office.set_locale, "en-US")
        for office_locale, text, status_word in [("en-US", "#VALUE!", "error"), ("de-DE", "34,7", "ok"),
                                                 (ARABIC_OFFICE, "#VALUE!", "error"), ("de-DE", "34,7", "ok")]:
            self.office.set_locale(office_locale)
            document.calculateAll()
            with self.subTest(office=office_locale):
                self.assertEqual((cell.getString(), status.getString().split(";")[0]), (text, status_word))

    def test_the_function_wizard_shows_required_arguments_and_their_descriptions(self):
        descriptions = self.office.service("com.sun.star.sheet.FunctionDescriptions")
        functions = {}
        for index in range(descriptions.getCount()):
            function = {value.Name: value.Value for value in descriptions.getByIndex(index)}
            if function["Name"].startswith("QUARNEL"):
                functions[function["Name"]] = function
        texts = ["field", "text"]
        interpolation = ["lowtemp", "lowstress", "uptemp", "upstress", "designtemp"]
        expected = {"QUARNELCONVERT": texts, "QUARNELCONVERTSTATUS": texts,
                    "QUARNELINTERPOLATE": interpolation, "QUARNELINTERPOLATESTATUS": interpolation}
        self.assertEqual(sorted(functions), sorted(expected))
        for name, required in expected.items():
            with self.subTest(function=name):
                arguments = functions[name]["Arguments"]
                self.assertEqual([(argument.Name, argument.IsOptional) for argument in arguments],
                                 [(argument, False) for argument in required] + [("decimalmark", True)])
                self.assertTrue(functions[name]["Description"])
                for argument in arguments:
                    self.assertGreater(len(argument.Description), 20, argument.Name)

    def test_an_xlsx_file_keeps_the_formulas(self):
        import uno
        from com.sun.star.beans import PropertyValue

        formulas = ['=QUARNELCONVERT("bar";"1")', '=QUARNELCONVERTSTATUS("cel";"-17.777778")',
                    '=QUARNELINTERPOLATE("20";"100";"100";"137,9";"120";",")',
                    '=QUARNELINTERPOLATESTATUS("20";"100";"100";"137.9";"120")']
        values = ["14.5038", "cut; kept: -17.7777; computed: ok", "147,374992370605", "ok; note: extrapolated"]
        document, sheet = self.new_sheet()
        for row, formula in enumerate(formulas):
            sheet.getCellByPosition(0, row).setFormula(formula)
        path = self.office.work / "sheet.xlsx"
        document.storeToURL(uno.systemPathToFileUrl(str(path)),
                            (PropertyValue("FilterName", 0, "Calc MS Excel 2007 XML", 0),))
        with zipfile.ZipFile(path) as xlsx:
            stored = re.findall(r"<f[^>]*>([^<]*)</f>", xlsx.read("xl/worksheets/sheet1.xml").decode())
        # Named by the compatibility name where the office writes it
        # (LibreOffice 7.4 writes the component's name).
        self.assertEqual(len(stored), len(formulas))
        for formula, written in zip(formulas, stored):
            name = formula[1:formula.index("(")]
            self.assertIn(written[:written.index("(")], (name, FUNCTIONS[name[len("QUARNEL"):].lower()]))
        reopened = self.office.load(uno.systemPathToFileUrl(str(path)))
        self.addCleanup(reopened.close, True)
        reopened.calculateAll()
        cells = [reopened.Sheets.getByIndex(0).getCellByPosition(0, row) for row in range(len(formulas))]
        self.assertEqual([cell.getFormula() for cell in cells],
                         [re.sub(r"=(\w+)\(", lambda name: f"={FUNCTIONS[name[1][len('QUARNEL'):].lower()]}(", formula)
                          for formula in formulas])
        self.assertEqual([cell.getString() for cell in cells], values)


if __name__ == "__main__":
    arguments = sys.argv[1:4]
    CalcTest.oxt, CalcTest.module_dir, CalcTest.soffice = arguments
    RunningOfficeTest.oxt, RunningOfficeTest.module_dir, RunningOfficeTest.soffice = arguments
    unittest.main(argv=sys.argv[:1])
