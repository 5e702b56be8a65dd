// The decimal separator: which characters can be one, and what the user's
// regional settings give. The core keeps no separator of its own: every
// reading and rendering is given the one to use (number_text.h). The window
// holds its own and passes it; quarnel-convert and the library pass the mark
// they are given.
#pragma once

#include <string>

namespace quarnel {

// The separator wherever no other is given or usable.
inline constexpr char kDefaultDecimalMark = '.';

// Whether `mark` can separate decimals: a printable ASCII character (number
// texts are read and written byte by byte) that is none of the other
// characters of a number text, a digit, "+", "-", "E", "e" or the space, so
// that no number text reads two ways. "." and "," can; "1", "E", " " cannot.
bool UsableAsDecimalMark(char mark);

// What the user's regional settings give for the separator: the decimal
// point of the numeric locale named by the environment (LC_ALL, then
// LC_NUMERIC, then LANG, the first that is set and not empty). A decimal
// point of one character usable as a mark is the mark; any other, a locale
// that is not installed or any other failure gives ".", and says why.
struct LocaleDecimalMark {
  enum class Problem {
    kNone,           // the mark is the locale's decimal point (the C locale's "." when none is named)
    kNotInstalled,   // the locale cannot be loaded
    kUnusablePoint,  // its decimal point cannot be a mark: `point`
  };
  char mark = kDefaultDecimalMark;
  Problem problem = Problem::kNone;
  std::string variable;  // the variable that names the locale: "LC_ALL"; empty when none does
  std::string locale;    // the locale it names: "de_DE.UTF-8"
  std::string point;     // the locale's decimal point, where it is loaded
};
// Reads the settings and changes nothing, the process-wide locale included.
LocaleDecimalMark UserLocaleDecimalMark();

}  // namespace quarnel
