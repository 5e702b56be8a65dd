// The one decimal separator of number reading and rendering, process-wide.
// It changes only between events, so a reading or rendering never sees it
// change part-way.
#pragma once

namespace quarnel {

// The current separator; "." until LoadDecimalMark says otherwise.
char DecimalMark();

// Sets the separator directly (tests use this). Only a printable ASCII
// character (space to "~") can be the mark, since number texts are read and
// written byte by byte; any other byte gives ".".
void SetDecimalMark(char mark);

// Takes the separator from the user's regional settings: the decimal point
// of the numeric locale named by the environment (LC_ALL, then LC_NUMERIC,
// then LANG). A decimal point of one printable ASCII character becomes the
// mark; any other, an unknown locale or any other failure gives ".". The
// process-wide locale is left untouched.
void LoadDecimalMark();

}  // namespace quarnel
