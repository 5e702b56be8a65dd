/*
 * Maps a computation's name to a unit field or to the interpolation, runs it through
 * WindowText::Compute, and words how it ended. Compute first resets the cut, kept and extrapolated
 * state, so none of it carries over from an earlier run. Any Exception becomes the error box's
 * text with kError, and a refused unit field leaves the text empty.
 */
#include "core/window_text.h"

#include <strings.h>

#include <cassert>

#include "core/error_text.h"
#include "core/errors.h"
#include "core/interpolation.h"
#include "core/number_text.h"
#include "core/typing_limit.h"

namespace quarnel {

namespace {

constexpr std::size_t kUnitFieldTexts = 1;

}  // namespace

std::optional<Computation> FindComputation(std::string_view name) {
  // A unit field's name is tried first, so the case-insensitive comparison with "interpolate" runs
  // only when FindUnitField finds no field by that name.
  if (const std::optional<UnitField> field = FindUnitField(name)) return Computation{field, kUnitFieldTexts};
  // The process never sets a locale, so the comparison is ASCII's.
  if (name.size() == kInterpolate.size() && strncasecmp(name.data(), kInterpolate.data(), name.size()) == 0)
    return Computation{std::nullopt, kInterpolationTexts};
  return std::nullopt;
}

Outcome WindowText::Compute(const Computation& computation, std::span<const std::string_view> texts) {
  assert(texts.size() == computation.texts);
  cut_ = false;
  kept_ = {};
  extrapolated_ = false;
  try {
    if (computation.field) {
      // The conversion runs on the kept part only; cut_ records that bytes were dropped, as when
      // "123456.789" keeps 8 of its 10 bytes.
      kept_ = KeptByTypingLimit(texts[0]);
      cut_ = kept_.size() != texts[0].size();
      return ConvertUnitField(*computation.field, kept_);
    }
    // The window's order of the fields is not the order of reading.
    const InterpolationInputs inputs{.low_stress = texts[1],
                                     .high_stress = texts[3],
                                     .low_temp = texts[0],
                                     .high_temp = texts[2],
                                     .design_temp = texts[4]};
    text_ = InterpolateDesignStress(inputs, mark_);
    // This is reached only after the interpolation succeeded, so extrapolated_ stays false
    // whenever an error is thrown.
    extrapolated_ = DesignTemperatureOutside(inputs, mark_);
    return Outcome::kOk;
  } catch (const Exception& error) {
    text_ = ErrorBoxText(error.Message());
    return Outcome::kError;
  }
}

Outcome WindowText::ConvertUnitField(const UnitField& field, std::string_view text) {
  std::optional<std::string> final_text = ConvertOnKeyRelease(field.direction, text, mark_);
  // A freshly opened window's paired field is empty, and stays so when the
  // range gate refuses the text.
  if (!final_text) {
    text_.clear();
    return Outcome::kRefused;
  }
  text_ = *final_text;
  return Outcome::kOk;
}

std::string_view StatusWord(Outcome outcome, bool cut) {
  if (cut) return "cut";
  switch (outcome) {
    case Outcome::kOk:
      return "ok";
    case Outcome::kError:
      return "error";
    case Outcome::kRefused:
      // kRefused, and any value outside the named enumerators, leaves the switch for the shared
      // return below.
      break;
  }
  return "refused";
}

std::string RefusalReason(std::string_view name, std::string_view text, char mark) {
  bool holds_number = true;
  try {
    // Only whether ReadNumber throws matters; its value is dropped, and a text that does read is
    // reported as lying outside the range.
    ReadNumber(text, mark);
  } catch (const Exception&) {
    holds_number = false;
  }
  const std::string subject = std::string(name) + ": '" + std::string(text) + "'";
  if (!holds_number) return subject + " holds no number; nothing is converted";
  return subject + " is not strictly between " + RenderNumber(-kConversionLimit, mark) + " and " +
         RenderNumber(kConversionLimit, mark) + "; nothing is converted";
}

}  // namespace quarnel
