// The design-stress interpolation on five arbitrary field texts, split at
// "|" bytes.
#include <array>
#include <cstdint>

#include "tests/fuzz/fuzz_check.h"

using namespace quarnel;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  auto [mark, rest] = fuzz::StartInput({reinterpret_cast<const char*>(data), size});
  std::array<std::string_view, 5> fields;
  // Each field takes the bytes up to the next "|". Once the bars run out the rest stay empty, so
  // "a|b" gives "a", "b" and three empty fields, and bytes after a fifth bar are dropped.
  for (auto& field : fields) {
    const std::size_t bar = rest.find('|');
    field = rest.substr(0, bar);
    rest = bar == std::string_view::npos ? std::string_view() : rest.substr(bar + 1);
  }

  try {
    const std::string stress =
        InterpolateDesignStress({fields[0], fields[1], fields[2], fields[3], fields[4]}, mark);
    fuzz::ExpectReadsBack(stress, mark);
  } catch (const EConvertError&) {
  } catch (const EMathError& error) {
    // Reading errors and other math errors are allowed outcomes; only an underflow counts as a
    // broken invariant.
    if (dynamic_cast<const EUnderflow*>(&error) != nullptr) fuzz::Fail("underflow raised", fields[0]);
  }
  fuzz::ExpectCleanStatus(fields[0]);
  return 0;
}
