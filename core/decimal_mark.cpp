#include "core/decimal_mark.h"

#include <langinfo.h>
#include <locale.h>

#include <cstring>

namespace quarnel {

namespace {

constexpr char kDefaultMark = '.';

char decimal_mark = kDefaultMark;

char AcceptedMark(char mark) { return UsableAsDecimalMark(mark) ? mark : kDefaultMark; }

char DecimalPointOfUserLocale() {
  // "" asks for the locale the environment names, with the usual precedence
  // LC_ALL, LC_NUMERIC, LANG. A locale object of its own keeps the
  // process-wide locale (and other threads' view of it) as it is.
  const locale_t user_locale = newlocale(LC_NUMERIC_MASK, "", locale_t{});
  if (user_locale == locale_t{}) return kDefaultMark;
  const char* point = nl_langinfo_l(RADIXCHAR, user_locale);
  const char mark = (point != nullptr && std::strlen(point) == 1) ? point[0] : kDefaultMark;
  freelocale(user_locale);
  return mark;
}

}  // namespace

bool UsableAsDecimalMark(char mark) {
  // A byte of a multi-byte character, a control character or NUL would make
  // texts that are not numbers read as numbers, and rendered ones
  // unreadable. A mark that is also a digit, a sign, an exponent letter or
  // the skipped space would give "33E79999" for 33.79999, or read "1E5" as 1.5.
  const bool printable_ascii = mark > ' ' && mark <= '~';
  const bool part_of_numbers =
      (mark >= '0' && mark <= '9') || mark == '+' || mark == '-' || mark == 'E' || mark == 'e';
  return printable_ascii && !part_of_numbers;
}

char DecimalMark() { return decimal_mark; }

void SetDecimalMark(char mark) { decimal_mark = AcceptedMark(mark); }

void LoadDecimalMark() { decimal_mark = AcceptedMark(DecimalPointOfUserLocale()); }

}  // namespace quarnel
