"""The shared table of window texts through the Python module: every row
byte for byte, through the calls a user makes one at a time (a text, an
Error or a Refused, a CutWarning first for a cut text) and through the batch
calls, which give the table's own two columns."""

import unittest
import warnings

import quarnel
import window_texts


class WindowTextsTest(unittest.TestCase):
    def test_the_module_gives_the_table(self):
        rows = list(window_texts.rows())
        self.assertGreater(len(rows), 100)
        for row in rows:
            with self.subTest(row=str(row)):
                self.assertEqual(one_at_a_time(row), (row.status, row.text))
                self.assertEqual(in_a_batch(row), (row.status, row.text))


def one_at_a_time(row):
    """The status and text a row's single call gives, as the table shows them."""
    with warnings.catch_warnings(record=True) as caught:
        warnings.simplefilter("always")
        try:
            if row.name == "interpolate":
                text = quarnel.interpolate(*row.texts, decimal_mark=row.mark)
            else:
                text = quarnel.convert(row.name, *row.texts, decimal_mark=row.mark)
            status = "ok"
        except quarnel.Error as error:
            status, text = "error", str(error)
        except quarnel.Refused:
            status, text = "refused", ""
    cut = [warning for warning in caught if warning.category is quarnel.CutWarning]
    return ("cut" if cut else status), text


def in_a_batch(row):
    if row.name == "interpolate":
        return quarnel.interpolate_many([row.texts], decimal_mark=row.mark)[0]
    return quarnel.convert_many(row.name, row.texts, decimal_mark=row.mark)[0]


if __name__ == "__main__":
    unittest.main()
