// The one decimal separator of number reading and rendering, process-wide.
// It changes only between events, so a reading or rendering never sees it
// change part-way.
#pragma once

namespace quarnel {

// The current separator; "." until LoadDecimalMark says otherwise.
char DecimalMark();

// Whether `mark` can separate decimals: a printable ASCII character (number
// texts are read and written byte by byte) that is none of the other
// characters of a number text, a digit, "+", "-", "E", "e" or the space, so
// that no number text reads two ways. "." and "," can; "1", "E", " " cannot.
bool UsableAsDecimalMark(char mark);

// Sets the separator directly (tests and a command line use this): `mark`
// when it is usable as a mark, "." otherwise.
void SetDecimalMark(char mark);

// Takes the separator from the user's regional settings: the decimal point
// of the numeric locale named by the environment (LC_ALL, then LC_NUMERIC,
// then LANG). A decimal point of one character usable as a mark becomes the
// mark; any other, an unknown locale or any other failure gives ".". The
// process-wide locale is left untouched.
void LoadDecimalMark();

}  // namespace quarnel
