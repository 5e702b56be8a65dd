// One key release in a unit field on arbitrary field text: the gate may
// refuse or raise a reading error, but once it accepts, the conversion and
// the cut never fail, and the whole release gives what its steps give. The
// cut alone is driven on every text, refused ones too.
#include <cstdint>

#include "tests/fuzz/fuzz_check.h"

using namespace quarnel;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const auto [mark, input] = fuzz::StartInput({reinterpret_cast<const char*>(data), size});
  std::string_view text = input;
  if (text.empty()) return 0;
  const auto direction = static_cast<UnitDirection>(static_cast<unsigned char>(text[0]) % 6);
  text.remove_prefix(1);

  bool accepted = false;
  try {
    accepted = InConversionRange(text, mark);
  } catch (const EConvertError&) {
  } catch (const EOverflow&) {
  }
  fuzz::ExpectCleanStatus(text);

  // The cut on its own takes any text, the gate's refusals included: it
  // reads it or raises its own error.
  try {
    fuzz::ExpectReadsBack(CutToFiveDecimals(text, mark), mark);
  } catch (const EVariantError&) {
  } catch (const EOverflow&) {
  }
  fuzz::ExpectCleanStatus(text);
  if (!accepted) {
    // The whole release refuses the text, or fails as the gate did.
    try {
      if (ConvertOnKeyRelease(direction, text, mark)) fuzz::Fail("a release converted a refused text", text);
    } catch (const EConvertError&) {
    } catch (const EOverflow&) {
    }
    fuzz::ExpectCleanStatus(text);
    return 0;
  }

  try {
    const std::string full = ConvertUnits(direction, text, mark);
    const std::string final_text = CutToFiveDecimals(full, mark);
    fuzz::ExpectReadsBack(final_text, mark);
    // The whole release, reading the text once, gives the same final text.
    if (ConvertOnKeyRelease(direction, text, mark) != final_text) {
      fuzz::Fail("a release differs from its steps", text);
    }
  } catch (...) {
    fuzz::Fail("an accepted conversion failed", text);
  }
  fuzz::ExpectCleanStatus(text);
  return 0;
}
