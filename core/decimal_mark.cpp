#include "core/decimal_mark.h"

#include <langinfo.h>
#include <locale.h>

#include <array>
#include <cstdlib>

namespace quarnel {

namespace {

// The variables that name the numeric locale, in their order of precedence.
constexpr std::array<const char*, 3> kLocaleVariables = {"LC_ALL", "LC_NUMERIC", "LANG"};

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

LocaleDecimalMark UserLocaleDecimalMark() {
  LocaleDecimalMark result;
  for (const char* variable : kLocaleVariables) {
    const char* value = std::getenv(variable);
    if (value != nullptr && *value != '\0') {
      result.variable = variable;
      result.locale = value;
      break;
    }
  }
  // "" asks for the locale the environment names, by the same precedence. A
  // locale object of its own keeps the process-wide locale (and other
  // threads' view of it) as it is.
  const locale_t user_locale = newlocale(LC_NUMERIC_MASK, "", locale_t{});
  if (user_locale == locale_t{}) {
    result.problem = LocaleDecimalMark::Problem::kNotInstalled;
    return result;
  }
  const char* point = nl_langinfo_l(RADIXCHAR, user_locale);
  result.point = point != nullptr ? point : "";
  freelocale(user_locale);
  if (result.point.size() == 1 && UsableAsDecimalMark(result.point[0])) {
    result.mark = result.point[0];
  } else {
    result.problem = LocaleDecimalMark::Problem::kUnusablePoint;
  }
  return result;
}

}  // namespace quarnel
