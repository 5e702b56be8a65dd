// The six unit fields and what one key release in a unit field does. The
// window writes its result into the paired field; quarnel-convert and the
// library give it as text, so all give the same text for the same typed
// text.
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

// What one key release in a unit field holding `text` leaves in its paired
// field, read and written with the decimal mark `mark`: the final text,
// CutToFiveDecimals of ConvertUnits(direction, text); none when the range
// gate refuses the text. The typed text is read once. Errors pass through,
// all of them before any result, so the window writes the paired field at
// most once a release. With the mark ".":
//   CelToFar "1" -> "33.79999"   BarToPsi "" -> none   PsiToBar "1a" -> EConvertError
std::optional<std::string> ConvertOnKeyRelease(UnitDirection direction, std::string_view text, char mark);

}  // namespace quarnel
