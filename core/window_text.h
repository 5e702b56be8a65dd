// What the window shows for one computation given as texts: the paired
// field's text after a key release in a unit field, or the design stress
// after "Calculate". Both come from the core's own steps, ConvertOnKeyRelease
// and InterpolateDesignStress, the ones the window calls, so the texts are
// the window's, digit for digit. quarnel-convert and the library (libquarnel)
// both give their texts from here.
#pragma once

#include <cstddef>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "core/key_release.h"

namespace quarnel {

// The name of the interpolation box's computation, beside the unit fields',
// and the number of texts it takes, the most any computation takes.
inline constexpr std::string_view kInterpolate = "interpolate";
inline constexpr std::size_t kInterpolationTexts = 5;

// A computation a name can ask for: a key release in a unit field, or the
// interpolation (no field).
struct Computation {
  std::optional<UnitField> field;
  std::size_t texts;  // how many texts it takes: 1, or 5 for the interpolation
};

// The computation `name` names: a unit field by either of its names, or
// "interpolate", each in any letter case; none for any other name.
std::optional<Computation> FindComputation(std::string_view name);

// How a computation ended.
enum class Outcome { kOk, kError, kRefused };

// Runs computations one after the other, reusing its strings, so that a
// result no longer than an earlier one allocates nothing here. It reads and
// writes nothing but its arguments and results: a command line, a table or
// a library call each say what it gives in their own way. Each object is
// used by one thread at a time; objects of their own share nothing.
class WindowText {
 public:
  // Reads and writes numbers with the decimal mark `decimal_mark`, which
  // must be UsableAsDecimalMark.
  explicit WindowText(char decimal_mark) : mark_(decimal_mark) {}

  // Runs `computation` on `texts`, as many as it takes, as pasted into a
  // freshly opened window: for a unit field, one key release on the text
  // the field keeps (KeptByTypingLimit; Cut() tells when that is not the
  // whole text); for the interpolation, whose fields take any length, the
  // five texts in the window's order of the fields (lower temperature and
  // stress, upper temperature and stress, design temperature) and
  // "Calculate". Text() is
  //   kOk:      the paired field's final text, or the design stress;
  //   kError:   the error box's text, the message with its period rule;
  //   kRefused: empty, as the paired field is: the range gate refused.
  //   cel {"1"} -> kOk "33.79999"   bar {""} -> kRefused ""
  //   bar {"abc"} -> kError "'abc' is not a valid floating point value."
  //   bar {"123456.789"} -> kOk "1790591.28546", Cut(), Kept() "123456.7"
  Outcome Compute(const Computation& computation, std::span<const std::string_view> texts);

  const std::string& Text() const { return text_; }
  // Whether the last computation's unit-field text was longer than the field
  // takes, so that it ran on Kept(), the part the field keeps: a view of the
  // text given, valid as long as that text is.
  bool Cut() const { return cut_; }
  std::string_view Kept() const { return kept_; }
  // Whether the last computation was an interpolation that ended kOk with
  // the design temperature outside the two points' temperatures: the
  // digits are the same, but the stress is extrapolated.
  bool Extrapolated() const { return extrapolated_; }

 private:
  Outcome ConvertUnitField(const UnitField& field, std::string_view text);

  char mark_;
  std::string text_;
  bool cut_ = false;
  std::string_view kept_;
  bool extrapolated_ = false;
};

// The word for how a computation ended, as a table's status column and a
// library's caller name it: "cut" whenever the text was cut, whatever became
// of the text kept, or else "ok", "error" or "refused" for the outcome.
std::string_view StatusWord(Outcome outcome, bool cut);

// Why the range gate refused `text` in the unit field `name` (as a caller
// named it), for a person to read: the text holds no number at all (an
// empty text, a lone sign), or its value lies outside the range. With the
// mark ".":
//   bar {""}    -> "bar: '' holds no number; nothing is converted"
//   bar {"1E6"} -> "bar: '1E6' is not strictly between -999999.99 and
//                   999999.99; nothing is converted"
std::string RefusalReason(std::string_view name, std::string_view text, char mark);

}  // namespace quarnel
