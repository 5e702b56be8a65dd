#include "convert/window_text.h"

#include <strings.h>

#include <cassert>

#include "core/error_text.h"
#include "core/errors.h"
#include "core/interpolation.h"

namespace quarnel::convert {

namespace {

constexpr std::size_t kUnitFieldTexts = 1;

}  // namespace

std::optional<Computation> FindComputation(std::string_view name) {
  if (const std::optional<UnitField> field = FindUnitField(name)) return Computation{field, kUnitFieldTexts};
  // The process never sets a locale, so the comparison is ASCII's.
  if (name.size() == kInterpolate.size() && strncasecmp(name.data(), kInterpolate.data(), name.size()) == 0)
    return Computation{std::nullopt, kInterpolationTexts};
  return std::nullopt;
}

Outcome WindowText::Compute(const Computation& computation, std::span<const std::string_view> texts) {
  assert(texts.size() == computation.texts);
  try {
    if (computation.field) return ConvertUnitField(*computation.field, texts[0]);
    // The window's order of the fields is not the order of reading.
    text_ = InterpolateDesignStress(/*low_stress=*/texts[1], /*high_stress=*/texts[3], /*low_temp=*/texts[0],
                                    /*high_temp=*/texts[2], /*design_temp=*/texts[4]);
    return Outcome::kOk;
  } catch (const Exception& error) {
    text_ = ErrorBoxText(error.Message());
    return Outcome::kError;
  }
}

Outcome WindowText::ConvertUnitField(const UnitField& field, std::string_view text) {
  // A freshly opened window's paired field is empty, and stays so when the
  // range gate refuses the text.
  paired_.Clear();
  if (!ConvertOnKeyRelease(field.direction, text, paired_)) {
    text_.clear();
    return Outcome::kRefused;
  }
  text_ = paired_.text();
  return Outcome::kOk;
}

}  // namespace quarnel::convert
