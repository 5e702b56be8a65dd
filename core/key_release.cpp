#include "core/key_release.h"

#include <algorithm>

namespace quarnel {

namespace {

bool SameIgnoringAsciiCase(std::string_view a, std::string_view b) {
  const auto lower = [](char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; };
  // std::equal rather than std::ranges::equal, which the libc++ of Debian 12's
  // emscripten (the page's build) does not have.
  return std::equal(a.begin(), a.end(), b.begin(), b.end(),
                    [&](char x, char y) { return lower(x) == lower(y); });
}

}  // namespace

std::optional<UnitField> FindUnitField(std::string_view name) {
  for (const UnitField& field : kUnitFields) {
    if (SameIgnoringAsciiCase(name, field.name) || SameIgnoringAsciiCase(name, field.short_name))
      return field;
  }
  return std::nullopt;
}

std::optional<std::string> ConvertOnKeyRelease(UnitDirection direction, std::string_view text, char mark) {
  const std::optional<double> value = ValueInConversionRange(text, mark);
  if (!value) return std::nullopt;
  // The cut reads the full text, not the value: its 15 digits decide the cut.
  return CutToFiveDecimals(ConvertValue(direction, *value, mark), mark);
}

}  // namespace quarnel
