// The six unit fields and what one key release in a unit field does. The
// window runs these steps on its fields; quarnel-convert runs the same steps
// on texts, so both give the same text for the same typed text.
#pragma once

#include <array>
#include <optional>
#include <string>
#include <string_view>

#include "core/unit_conversion.h"

namespace quarnel {

// A unit field, the field its conversion writes into, and the direction.
struct UnitField {
  UnitDirection direction;
  std::string_view name;         // the window's unit field: "Bar"
  std::string_view paired_name;  // its paired field: "Psi"
  std::string_view short_name;   // a command line's name for it: "bar"
};

inline constexpr std::array<UnitField, 6> kUnitFields{{
    {UnitDirection::BarToPsi, "Bar", "Psi", "bar"},
    {UnitDirection::PsiToBar, "Psi", "Bar", "psi"},
    {UnitDirection::CelToFar, "CelBox", "FarBox", "cel"},
    {UnitDirection::FarToCel, "FarBox", "CelBox", "far"},
    {UnitDirection::NewtonToKsi, "NewtonBox", "KsiBox", "nmm"},
    {UnitDirection::KsiToNewton, "KsiBox", "NewtonBox", "ksi"},
}};

// The unit field whose window name or short name is `name`, in any letter
// case ("Bar", "bar", "CELBOX", "nmm"); none for any other text.
std::optional<UnitField> FindUnitField(std::string_view name);

// The paired field as a key release sees it: a text that is written and
// read back.
class PairedField {
 public:
  virtual std::string Text() const = 0;
  virtual void Write(const std::string& text) = 0;

 protected:
  ~PairedField() = default;
};

// One key release in a unit field holding `text`, read and written with the
// decimal mark `mark`:
//   1. InConversionRange(text) — false: `paired` is emptied, since it would
//      otherwise show the conversion of an earlier text, and false is
//      returned;
//   2. ConvertUnits(direction, text), the full text, written into `paired`;
//   3. CutToFiveDecimals of the paired field's text read back, the final
//      text, written into `paired`, which ends with it; true is returned.
// So `paired` ends with the conversion of `text` or with nothing. Errors
// pass through: one from step 1 or 2 comes before anything is written, one
// from step 3 leaves the full text in `paired`.
bool ConvertOnKeyRelease(UnitDirection direction, std::string_view text, PairedField& paired, char mark);

}  // namespace quarnel
