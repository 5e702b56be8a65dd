// ReadNumber on arbitrary bytes, and RenderNumber on arbitrary doubles.
#include <bit>
#include <cmath>
#include <cstdint>
#include <cstring>

#include "tests/fuzz/fuzz_check.h"

using namespace quarnel;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const auto [mark, text] = fuzz::StartInput({reinterpret_cast<const char*>(data), size});
  try {
    const double value = ReadNumber(text, mark);
    // Out-of-range texts may raise EOverflow, which is accepted, but a successful read must give a
    // finite value whose rendering reads back.
    if (!std::isfinite(value)) fuzz::Fail("read a non-finite value", text);
    fuzz::ExpectReadsBack(RenderNumber(value, mark), mark);
  } catch (const EConvertError&) {
  } catch (const EOverflow&) {
  }
  fuzz::ExpectCleanStatus(text);

  // The first eight bytes after the mark byte, in the machine's byte order, make a double of any
  // class, infinities and NaNs included. Its rendering must fit in 22 characters, and only a
  // finite one must read back.
  if (text.size() >= sizeof(double)) {
    std::uint64_t bits;
    std::memcpy(&bits, text.data(), sizeof bits);
    const double value = std::bit_cast<double>(bits);
    const std::string rendered = RenderNumber(value, mark);
    if (rendered.size() > 22) fuzz::Fail("rendered more than 22 characters", rendered);
    if (std::isfinite(value)) fuzz::ExpectReadsBack(rendered, mark);
  }
  return 0;
}
