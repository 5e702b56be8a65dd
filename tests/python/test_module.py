"""The Python module as a user calls it: its texts, its exceptions and
warning, the arguments it refuses, the batch calls, its documentation."""

import ast
import doctest
import pydoc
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
        with self.assertRaisesRegex(TypeError, "^design_temp must be a str, not float"):
            quarnel.interpolate("20", "100", "100", "137.9", 50.0)
        for value in (1, True, b"1", None):
            with self.subTest(value=value), self.assertRaises(TypeError):
                quarnel.convert("bar", value)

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

    def test_refuses_what_is_not_texts(self):
        with self.assertRaises(TypeError):
            quarnel.convert_many("bar", "123")  # one str, not an iterable of texts
        with self.assertRaisesRegex(TypeError, "float has already lost"):
            quarnel.convert_many("bar", ["1", 2.5])
        with self.assertRaisesRegex(TypeError, "5 texts, not 4"):
            quarnel.interpolate_many([("20", "100", "100", "137.9")])


class DocumentationTest(unittest.TestCase):
    def test_the_examples_are_true(self):
        failures, tried = doctest.testmod(quarnel, extraglobs={"quarnel": quarnel})
        self.assertEqual(failures, 0)
        self.assertGreater(tried, 8)

    def test_help_shows_examples(self):
        shown = pydoc.render_doc(quarnel, renderer=pydoc.plaintext)
        for example in ('quarnel.convert("bar", "1")', "quarnel.convert_many(", "Refused", "CutWarning"):
            self.assertIn(example, shown)

    def test_the_type_hints_name_what_the_module_has(self):
        stub = ast.parse((Path(quarnel.__file__).parent / "quarnel.pyi").read_text())
        hinted = {node.name for node in stub.body if isinstance(node, (ast.FunctionDef, ast.ClassDef))}
        public = {name for name in dir(quarnel) if not name.startswith("_")}
        self.assertEqual(hinted, public)
        self.assertEqual(quarnel.__version__, "2.1")


if __name__ == "__main__":
    unittest.main()
