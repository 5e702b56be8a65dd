// The one decimal separator of number reading and rendering, process-wide.
// It changes only between events, so a reading or rendering never sees it
// change part-way.
#pragma once

namespace quarnel {

// The current separator; "." until LoadDecimalMark says otherwise.
char DecimalMark();

// Sets the separator directly (tests use this).
void SetDecimalMark(char mark);

// Takes the separator from the user's regional settings: the decimal point
// of the numeric locale named by the environment (LC_ALL, then LC_NUMERIC,
// then LANG). A one-byte decimal point becomes the mark; a longer one, an
// unknown locale or any other failure gives ".". The process-wide locale is
// left untouched.
void LoadDecimalMark();

}  // namespace quarnel
