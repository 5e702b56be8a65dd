"""The shared table of window texts through the Python module: every row
byte for byte, every column: through the calls a user makes one at a time (a
text, an Error or a Refused, a CutWarning first for a cut text, an
ExtrapolationWarning beside an extrapolated stress), through the calls that
give Details, and through the batch calls, in both their forms."""

import unittest
import warnings

import quarnel
import window_texts


class WindowTextsTest(unittest.TestCase):
    def test_the_module_gives_the_table(self):
        rows = list(window_texts.rows())
        self.assertGreater(len(rows), 100)
        for row in rows:
            expected = quarnel.Details(row.status, row.text, row.computed, row.kept, row.reason, row.note)
            with self.subTest(row=str(row)):
                self.assertEqual(one_at_a_time(row), (row.status, row.text, row.note))
                self.assertEqual(details_of(row), expected)
                self.assertEqual(in_a_batch(row, details=True), expected)
                self.assertEqual(in_a_batch(row, details=False), (row.status, row.text))


def one_at_a_time(row):
    """The status, text and note a row's single call gives, as the table shows them."""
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
    categories = [warning.category for warning in caught]
    note = "extrapolated" if quarnel.ExtrapolationWarning in categories else ""
    return ("cut" if quarnel.CutWarning in categories else status), text, note


def details_of(row):
    if row.name == "interpolate":
        return quarnel.interpolate_details(*row.texts, decimal_mark=row.mark)
    return quarnel.convert_details(row.name, *row.texts, decimal_mark=row.mark)


def in_a_batch(row, details):
    if row.name == "interpolate":
        return quarnel.interpolate_many([row.texts], decimal_mark=row.mark, details=details)[0]
    return quarnel.convert_many(row.name, row.texts, decimal_mark=row.mark, details=details)[0]


if __name__ == "__main__":
    unittest.main()
