"""The Python module as a user calls it: its texts, its exceptions and
warnings, the arguments it refuses, the details, the batch calls and what
they do with rows that are no text, the other threads while a batch runs,
its documentation."""

import ast
import doctest
import pydoc
import threading
import time
import unittest
import warnings
from pathlib import Path

import quarnel


class TextsTest(unittest.TestCase):
    def test_gives_the_window_s_texts(self):
        self.assertEqual(quarnel.convert("bar", "1"), "14.5038")
        self.assertEqual(quarnel.convert("CelBox", "1"), "33.79999")
        self.assertEqual(quarnel.convert("cel", "1,5", decimal_mark=","), "34,7")
        self.assertEqual(quarnel.interpolate("20", "100", "100", "137.9", "50"), "114.212497711182")
        self.assertEqual(quarnel.interpolate("20", "100", "100", "137,9", "50", decimal_mark=","), "114,212497711182")

    def test_an_error_raises_the_error_box_s_text(self):
        with self.assertRaises(quarnel.Error) as raised:
            quarnel.convert("bar", "abc")
        self.assertEqual(str(raised.exception), "'abc' is not a valid floating point value.")
        self.assertNotIsInstance(raised.exception, ValueError)
        with self.assertRaises(quarnel.Error) as raised:
            quarnel.interpolate("100", "100", "100", "137.9", "50")
        self.assertEqual(str(raised.exception), "Floating point division by zero.")

    def test_a_text_the_window_converts_nothing_for_is_refused_saying_why(self):
        for text, why in [
            ("", "bar: '' holds no number; nothing is converted"),
            (" - ", "bar: ' - ' holds no number; nothing is converted"),
            ("1E6", "bar: '1E6' is not strictly between -999999.99 and 999999.99; nothing is converted"),
        ]:
            with self.subTest(text=text), self.assertRaises(quarnel.Refused) as raised:
                quarnel.convert("bar", text)
            self.assertIsInstance(raised.exception, ValueError)
            self.assertNotIsInstance(raised.exception, quarnel.Error)
            self.assertEqual(str(raised.exception), why)

    def test_a_longer_text_is_read_as_the_field_keeps_it_with_a_warning(self):
        with self.assertWarns(quarnel.CutWarning) as warned:
            self.assertEqual(quarnel.convert("bar", "123456.789"), "1790591.28546")
        self.assertEqual(
            str(warned.warning),
            "bar: '123456.789' is longer than the 8 characters the field takes; the window keeps '123456.7'",
        )
        self.assertEqual(warned.filename, __file__, "the warning names the caller's line")
        with self.assertWarns(quarnel.CutWarning), self.assertRaises(quarnel.Error) as raised:
            quarnel.convert("far", "abcdefghij")
        self.assertEqual(str(raised.exception), "'abcdefgh' is not a valid floating point value.")
        with warnings.catch_warnings():
            warnings.simplefilter("error", quarnel.CutWarning)
            with self.assertRaises(quarnel.CutWarning):
                quarnel.convert("ksi", "1.23456😀")

    def test_a_long_result_comes_whole(self):
        text = "x" * 40_000
        with self.assertRaises(quarnel.Error) as raised:
            quarnel.interpolate("20", "100", "100", "137.9", text)
        self.assertEqual(str(raised.exception), f"'{text}' is not a valid floating point value.")


class ArgumentsTest(unittest.TestCase):
    def test_a_float_is_refused_since_it_has_lost_the_typed_digits(self):
        with self.assertRaisesRegex(TypeError, "float has already lost the digits that were typed"):
            quarnel.convert("bar", 137.9)
        with self.assertRaisesRegex(TypeError, "^design_temp: a str is needed, not float"):
            quarnel.interpolate("20", "100", "100", "137.9", 50.0)
        for value in (1, True, b"1", None):
            with self.subTest(value=value), self.assertRaises(TypeError):
                quarnel.convert("bar", value)

    def test_a_lone_surrogate_is_a_value_error_that_says_where(self):
        for call in (lambda: quarnel.convert("bar", "1\ud800"), lambda: quarnel.interpolate("1\ud800", "", "", "", "")):
            with self.assertRaisesRegex(ValueError, "lone surrogate, U\\+D800 at index 1") as raised:
                call()
            self.assertNotIsInstance(raised.exception, UnicodeError)

    def test_a_wrong_field_or_decimal_mark_is_a_value_error(self):
        for call in (
            lambda: quarnel.convert("kpa", "1"),
            lambda: quarnel.convert("interpolate", "1"),
            lambda: quarnel.convert("bar\0x", "1"),
            lambda: quarnel.convert("bar", "1", decimal_mark="1"),
            lambda: quarnel.convert("bar", "1", decimal_mark="E"),
            lambda: quarnel.convert("bar", "1", decimal_mark=""),
            lambda: quarnel.convert("bar", "1", decimal_mark=".."),
            lambda: quarnel.convert("bar", "1", decimal_mark="·"),
            lambda: quarnel.convert_many("kpa", ["1"]),
        ):
            with self.assertRaises(ValueError) as raised:
                call()
            self.assertNotIsInstance(raised.exception, quarnel.Refused)
        with self.assertRaisesRegex(ValueError, "^unknown field 'kpa': the fields are bar, psi, cel"):
            quarnel.convert("kpa", "1")
        with self.assertRaises(TypeError):
            quarnel.convert("bar", "1", ",")  # the mark is a keyword


class DetailsTest(unittest.TestCase):
    def test_tell_what_each_computation_says_of_itself(self):
        cases = [
            (lambda: quarnel.convert_details("bar", "1"), ("ok", "14.5038", "ok", "", "", "")),
            (
                lambda: quarnel.convert_details("far", "abcdefghij"),
                ("cut", "'abcdefgh' is not a valid floating point value.", "error", "abcdefgh",
                 "'abcdefgh' is not a valid floating point value.", ""),
            ),
            (
                lambda: quarnel.convert_details("bar", "1,5", decimal_mark=","),
                ("ok", "21,7557", "ok", "", "", ""),
            ),
            (
                lambda: quarnel.interpolate_details("20", "100", "100", "137.9", "-500"),
                ("ok", "-146.349960327148", "ok", "", "", "extrapolated"),
            ),
            (
                lambda: quarnel.interpolate_details("20", "100", "100", "137.9", "20"),
                ("ok", "100", "ok", "", "", ""),
            ),
        ]
        for call, expected in cases:
            with self.subTest(expected=expected):
                self.assertEqual(call(), quarnel.Details(*expected))
        details = quarnel.convert_details("bar", "")
        self.assertEqual(details._fields, ("status", "result", "computed", "kept", "reason", "note"))
        self.assertIsInstance(details, tuple)
        self.assertEqual(details.reason, "bar: '' holds no number; nothing is converted")

    def test_never_raise_for_any_text(self):
        for value, why in [
            (None, "text: a str is needed, not NoneType"),
            (float("nan"), "text: a str is needed, not float (NaN, as an empty pandas cell reads"),
            (137.9, "text: a str is needed, not float: a float has already lost the digits"),
            (b"1", "text: a str is needed, not bytes: decode the bytes first"),
            ("\udcff", "text: a lone surrogate, U+DCFF at index 0, is no character"),
        ]:
            with self.subTest(value=value):
                details = quarnel.convert_details("bar", value)
                self.assertEqual(details[:4], ("invalid", details.reason, "invalid", ""))
                self.assertTrue(details.reason.startswith(why), details.reason)
        details = quarnel.interpolate_details("20", "100", "100", "137.9", None)
        self.assertEqual(details.reason, "design_temp: a str is needed, not NoneType")

    def test_a_call_wrong_whatever_its_texts_still_raises(self):
        with self.assertRaises(ValueError):
            quarnel.convert_details("kpa", None)
        with self.assertRaises(ValueError):
            quarnel.interpolate_details("", "", "", "", "", decimal_mark="E")

    def test_interpolate_warns_of_an_extrapolation_beside_the_unchanged_result(self):
        with self.assertWarns(quarnel.ExtrapolationWarning) as warned:
            self.assertEqual(quarnel.interpolate("20", "100", "100", "137.9", "-500"), "-146.349960327148")
        self.assertEqual(
            str(warned.warning),
            "the design temperature '-500' lies outside the two points' temperatures '20' and '100': "
            "the design stress is extrapolated",
        )
        self.assertEqual(warned.filename, __file__, "the warning names the caller's line")
        self.assertTrue(issubclass(quarnel.ExtrapolationWarning, UserWarning))
        with warnings.catch_warnings():
            warnings.simplefilter("error")
            for inside in ("20", "50", "100"):
                quarnel.interpolate("20", "100", "100", "137.9", inside)
            with self.assertRaises(quarnel.Error):
                quarnel.interpolate("100", "100", "100", "137.9", "50")


class BatchTest(unittest.TestCase):
    def test_gives_quarnel_convert_s_two_columns_for_any_iterable(self):
        expected = [("ok", "33.79999"), ("refused", ""), ("cut", "0.00014"), ("error", "'x' is not a valid floating point value.")]
        texts = ["1", "1000000", "-17.777778", "x"]
        self.assertEqual(quarnel.convert_many("cel", texts), expected)
        self.assertEqual(quarnel.convert_many("cel", tuple(texts)), expected)
        self.assertEqual(quarnel.convert_many("cel", (text for text in texts)), expected)
        self.assertEqual(quarnel.convert_many("cel", []), [])
        self.assertEqual(quarnel.convert_many("psi", ["12345678x"]), [("cut", "")])
        self.assertEqual(quarnel.convert_many("cel", ["1,5"], decimal_mark=","), [("ok", "34,7")])

    def test_interpolates_rows(self):
        rows = [("20", "100", "100", "137.9", "50"), ["100", "100", "100", "100", "50"]]
        self.assertEqual(
            quarnel.interpolate_many(rows), [("ok", "114.212497711182"), ("error", "Invalid floating point operation.")]
        )

    def test_a_row_that_is_no_text_is_invalid_saying_which_and_why_and_the_others_are_computed(self):
        texts = ["1", None, float("nan"), 2.5, b"1", 1, "\ud800", "x"]
        rows = quarnel.convert_many("bar", texts)
        self.assertEqual(rows[0], ("ok", "14.5038"))
        self.assertEqual(rows[-1], ("error", "'x' is not a valid floating point value."))
        for index, starts in [
            (1, "row 1: a str is needed, not NoneType"),
            (2, "row 2: a str is needed, not float (NaN"),
            (3, "row 3: a str is needed, not float: a float has already lost"),
            (4, "row 4: a str is needed, not bytes"),
            (5, "row 5: a str is needed, not int"),
            (6, "row 6: a lone surrogate, U+D800 at index 0"),
        ]:
            with self.subTest(row=texts[index]):
                self.assertEqual(rows[index][0], "invalid")
                self.assertTrue(rows[index][1].startswith(starts), rows[index][1])
        details = quarnel.convert_many("bar", texts, details=True)
        self.assertEqual([row[:2] for row in details], rows)
        self.assertEqual(details[1], quarnel.Details("invalid", rows[1][1], "invalid", "", rows[1][1], ""))

    def test_an_interpolation_row_that_is_not_five_texts_is_invalid(self):
        good = ("20", "100", "100", "137.9", "50")
        rows = quarnel.interpolate_many(
            [good, ("20", "100", "100", "137.9"), "20", None, ("20", "100", "100", "137.9", 50.0), good]
        )
        self.assertEqual(
            rows,
            [
                ("ok", "114.212497711182"),
                ("invalid", "row 1: 5 texts are needed, not 4"),
                ("invalid", "row 2: a sequence of 5 texts is needed, not str"),
                ("invalid", "row 3: a sequence of 5 texts is needed, not NoneType"),
                ("invalid", "row 4, design_temp: a str is needed, not float: a float has already lost the digits "
                 "that were typed; give the text as typed, for example '137.9'"),
                ("ok", "114.212497711182"),
            ],
        )

    def test_the_details_of_a_batch_are_the_single_calls(self):
        texts = ["1", "", "12345678x", "abc", "1E6"]
        self.assertEqual(quarnel.convert_many("psi", texts, details=True), [quarnel.convert_details("psi", t) for t in texts])
        rows = [("20", "100", "100", "137.9", t) for t in ("50", "120", "x")]
        self.assertEqual(quarnel.interpolate_many(rows, details=True), [quarnel.interpolate_details(*r) for r in rows])

    def test_a_batch_of_more_rows_than_one_chunk_keeps_its_order(self):
        texts = [str(i) for i in range(10_000)] + [None]
        rows = quarnel.convert_many("bar", texts)
        self.assertEqual(rows[9_999], ("ok", quarnel.convert("bar", "9999")))
        self.assertEqual(rows[10_000], ("invalid", "row 10000: a str is needed, not NoneType"))

    def test_refuses_what_is_no_iterable_of_rows(self):
        with self.assertRaises(TypeError):
            quarnel.convert_many("bar", "123")  # one str, not an iterable of texts
        with self.assertRaises(TypeError):
            quarnel.convert_many("bar", 123)
        with self.assertRaises(TypeError):
            quarnel.interpolate_many(None)


class ThreadTest(unittest.TestCase):
    def test_another_thread_runs_while_a_batch_computes(self):
        # This thread takes turns that each let the GIL go, while the batch
        # computes its rows (a chunk of 4096 at a time, ~120 chunks). A batch
        # that held the GIL would leave it only the moment between reading the
        # rows and computing them, a turn or two; one that lets it go leaves
        # it a turn at least at every chunk.
        texts = [f"{i}.5" for i in range(500_000)]
        read, done = threading.Event(), threading.Event()

        def given():
            yield from texts
            read.set()

        def batch():
            quarnel.convert_many("bar", given())
            done.set()

        worker = threading.Thread(target=batch)
        worker.start()
        read.wait()
        turns = 0
        while not done.is_set():
            turns += 1
            time.sleep(0.0005)
        worker.join()
        self.assertGreater(turns, 20, "this thread ran little while the batch computed")


class DocumentationTest(unittest.TestCase):
    def test_the_examples_are_true(self):
        failures, tried = doctest.testmod(quarnel, extraglobs={"quarnel": quarnel})
        self.assertEqual(failures, 0)
        self.assertGreater(tried, 8)

    def test_help_shows_examples(self):
        shown = pydoc.render_doc(quarnel, renderer=pydoc.plaintext)
        for example in (
            'quarnel.convert("bar", "1")',
            "quarnel.convert_many(",
            "Refused",
            "CutWarning",
            "ExtrapolationWarning",
            "convert_details(",
            "Details",
        ):
            self.assertIn(example, shown)

    def test_the_type_hints_name_what_the_module_has(self):
        stub = ast.parse((Path(quarnel.__file__).parent / "quarnel.pyi").read_text())
        hinted = {node.name for node in stub.body if isinstance(node, (ast.FunctionDef, ast.ClassDef))}
        public = {name for name in dir(quarnel) if not name.startswith("_")}
        self.assertEqual(hinted, public)
        self.assertEqual(quarnel.__version__, "2.1")


if __name__ == "__main__":
    unittest.main()
